#!/usr/bin/env bash
# Whole-program runs of editing, headless: a vertex, a face and an edge of the
# octahedron, a control point of the teapot and one of the long pipe dragged
# with the mouse and saved; Ctrl+Z and Ctrl+Y after a drag and a
# triangulation; the overlays in snapshots.
set -uo pipefail
program=$1
source_dir=$2
source "$source_dir/tests/e2e/lib/run.bash"
cd "$work" || exit 1
cp "$source_dir/data/octahedron.asc" .

# The octahedron in mode 2 at zoom 160, turned one step about y (the first
# frame turns it before V stops it): vertex 2 is drawn at view (200, 410), the
# centroid of face 0 at (255, 303), the midpoint of edge 0 at (280, 330). A
# press lands on view (x - 1, y - 30) of its client position.
setup=$'key V\nkey F4\nkey F4\nkey SPACE\nkey SPACE\nkey SPACE\nkey SPACE\n'

# save NAME STEPS: runs the setup and STEPS, saves, keeps object.asc as NAME
save() {
    save_after "$1" "$setup$2"
}
# save_after NAME STEPS: runs STEPS, saves, keeps object.asc as NAME
save_after() {
    printf '%s\nkey F8\n' "$2" >"$work/script.txt"
    timeout 120 "$program" --headless --screen 800x600 --seed 7 --threads 2 \
        --script "$work/script.txt" octahedron.asc >"$work/out" 2>"$work/err"
    local status=$?
    [ "$status" -eq 0 ] || fail "$1: status $status ($(cat "$work/err"))"
    mv object.asc "$1" 2>/dev/null || touch "$1"
}
# vertex NAME I: the X, Y and Z of vertex I in a saved file
vertex() {
    grep "^Vertex  $2:" "$1" | tr -d '\r' | awk '{print $4, $6, $8}'
}

save base.asc ""
[ "$(vertex base.asc 2)" = "200.0 410.0 0.0" ] || fail "vertex 2 is not at (200, 410): $(vertex base.asc 2)"

# vertex 2 dragged 10 pixels right
save vertex.asc $'press 201 440\nmove 211 440\nrelease 211 440'
[ "$(vertex vertex.asc 2 | cut -d' ' -f1,2)" = "210.0 410.0" ] ||
    fail "vertex drag: $(vertex vertex.asc 2)"
[ "$(grep -c "" vertex.asc)" = "$(grep -c "" base.asc)" ] || fail "vertex drag changed the counts"

# face 0 dragged 20 pixels up: its vertices 0, 2 and 4 go with it
save face.asc $'key V\npress 256 333\nmove 256 313\nrelease 256 313'
[ "$(vertex face.asc 2 | cut -d' ' -f1,2)" = "200.0 390.0" ] || fail "face drag: $(vertex face.asc 2)"
[ "$(vertex face.asc 4 | cut -d' ' -f2)" = "230.0" ] || fail "face drag: $(vertex face.asc 4)"
[ "$(vertex face.asc 3)" = "$(vertex base.asc 3)" ] || fail "face drag moved vertex 3"

# edge 0, from vertex 0 to vertex 2, dragged 15 pixels left
save edge.asc $'key V\nkey V\npress 281 360\nmove 266 360\nrelease 266 360'
[ "$(vertex edge.asc 2 | cut -d' ' -f1)" = "185.0" ] || fail "edge drag: $(vertex edge.asc 2)"
[ "$(vertex edge.asc 4)" = "$(vertex base.asc 4)" ] || fail "edge drag moved vertex 4"

# a release over empty space changes nothing
save empty.asc $'press 201 440\nmove 211 440\nrelease 300 200'
cmp -s empty.asc base.asc || fail "a release over empty space changed the object"

# Ctrl+Z takes the drag back bit for bit, Ctrl+Y does it again, plain Z nothing
save undone.asc $'press 201 440\nmove 211 440\nrelease 211 440\nkey Z\nkey CTRL_Z'
cmp -s undone.asc base.asc || fail "Ctrl+Z did not restore the object: $(diff undone.asc base.asc)"
save redone.asc $'press 201 440\nmove 211 440\nrelease 211 440\nkey CTRL_Z\nkey CTRL_Y'
cmp -s redone.asc vertex.asc || fail "Ctrl+Y did not drag again: $(diff redone.asc vertex.asc)"

# a triangulation taken back bit for bit
save triangulated.asc $'key T'
[ "$(grep -c "^Face [0-9]" triangulated.asc)" = 32 ] || fail "T made $(grep -c "^Face [0-9]" triangulated.asc) faces"
save untriangulated.asc $'key T\nkey CTRL_Z'
cmp -s untriangulated.asc base.asc || fail "Ctrl+Z did not take back the triangulation"

# the teapot, still, with "b.der.edit" on: the control point drawn at view
# (379, 199) dragged 40 pixels down bends the spout; Ctrl+Z takes it back
teapot=$'key F11\nkey SPACE\nkey SPACE\nkey SPACE\nkey SPACE\nkey B\nkey E\nframes 2\nsnapshot net.png\n'
bend=$'press 380 229\nmove 380 249\nmove 380 269\nrelease 380 269'
save_after pot.asc "$teapot"
save_after bent.asc "$teapot$bend"
save_after straight.asc "$teapot$bend"$'\nkey CTRL_Z'
cmp -s bent.asc pot.asc && fail "the control-point drag did not change the teapot"
cmp -s straight.asc pot.asc || fail "Ctrl+Z did not take back the control-point drag"
[ "$(python3 "$check" count net.png 0 30 400 500 00FF00)" -gt 2000 ] || fail "no control net"
[ "$(python3 "$check" count net.png 0 30 400 500 FFFF00)" -gt $((60 * 36)) ] ||
    fail "no control points"

# the pipe editor: its middle control point, drawn at view (200, 250), dragged
# 30 pixels right bends the tube that "calc" sweeps
save_after tube.asc $'key P\nframes 2\nkey P'
save_after bent_tube.asc $'key P\nframes 2\npress 201 280\nmove 216 280\nmove 231 280\nrelease 231 280\nkey P'
[ "$(grep -c "^Vertex  *[0-9]" tube.asc)" -gt 0 ] || fail "no tube"
cmp -s bent_tube.asc tube.asc && fail "the pipe's control-point drag did not change the tube"
[ "$(grep -c "" bent_tube.asc)" = "$(grep -c "" tube.asc)" ] || fail "the bent tube has other counts"

# the overlays: face normals (cyan), the texture area (green) and the vertex
# markers (yellow) over the view at (0, 30)
printf '%skey O\nkey W\nframes 2\nsnapshot overlays.png\n' "$setup" >"$work/script.txt"
if timeout 120 "$program" --headless --screen 800x600 --seed 7 --threads 2 \
    --script "$work/script.txt" octahedron.asc >"$work/out" 2>"$work/err"; then
    count() { python3 "$check" count overlays.png 0 30 400 500 "$1"; }
    [ "$(count 00FFFF)" -gt 20 ] || fail "no face normals in the snapshot"
    [ "$(count 00FF00)" -gt 1000 ] || fail "no texture area in the snapshot"
    # six vertex markers and the two handles of the texture area, 36 pixels each
    [ "$(count FFFF00)" -eq $((8 * 36)) ] || fail "markers: $(count FFFF00) yellow pixels"
else
    fail "overlays: status $? ($(cat "$work/err"))"
fi

finish editing
