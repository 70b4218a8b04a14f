#!/usr/bin/env bash
# Mesh editing in the SDL window on a virtual X server: a vertex, a face and an
# edge of the octahedron and a control point of the teapot dragged with the
# real mouse and saved with F8, Ctrl+Z and Ctrl+Y from the real keyboard.
set -uo pipefail
program=$1
source_dir=$2
object="$source_dir/data/octahedron.asc"

source "$source_dir/tests/e2e/lib/xvfb.bash"
start_x_server
cd "$work" || exit 1
start_program --screen 800x600 "$object"
# save NAME: F8, then object.asc is kept as NAME
save() {
    rm -f object.asc
    xdotool key F8
    for _ in $(seq 50); do
        [ -s object.asc ] && break
        sleep 0.1
    done
    sleep 0.2
    mv object.asc "$1" 2>/dev/null || touch "$1"
}
vertex() { # FILE I: X, Y and Z of vertex I
    grep "^Vertex  $2:" "$1" | tr -d '\r' | awk '{print $4, $6, $8}'
}
drag() { # X1 Y1 X2 Y2: a left-button drag between client positions
    xdotool mousemove --sync "$1" "$2" mousedown 1
    sleep 0.2
    xdotool mousemove --sync $((($1 + $3) / 2)) $((($2 + $4) / 2))
    sleep 0.1
    xdotool mousemove --sync "$3" "$4"
    sleep 0.2
    xdotool mouseup 1
    sleep 0.3
}
undo() {
    xdotool key ctrl+z
    sleep 0.3
}

# no window manager: the keyboard focus follows the pointer. F11 stops the
# turning, "rotary" through "cust" (angles 0) back to "y", "edit mesh." on
# "vert", zoom 160: vertex 2 at view (200, 410), the centroid of face 0 at
# (253, 303), the midpoint of edge 0 at (280, 330); a press lands on the view
# point (x - 1, y - 30) of its client position
xdotool mousemove --sync 300 300
xdotool key F11
sleep 0.3
for key in F12 F12 F12 F12 v F4 F4; do
    xdotool key $key
    sleep 0.2
done
save base.asc
[ "$(vertex base.asc 2)" = "200.0 410.0 0.0" ] || fail "vertex 2 not at (200, 410): $(vertex base.asc 2)"

drag 201 440 211 440
save vertex.asc
[ "$(vertex vertex.asc 2 | cut -d' ' -f1,2)" = "210.0 410.0" ] || fail "vertex drag: $(vertex vertex.asc 2)"
undo
save undone.asc
cmp -s undone.asc base.asc || fail "Ctrl+Z: $(diff undone.asc base.asc)"
xdotool key ctrl+y
sleep 0.3
save redone.asc
cmp -s redone.asc vertex.asc || fail "Ctrl+Y: $(diff redone.asc vertex.asc)"
undo

xdotool key v
sleep 0.3
drag 254 333 254 313
save face.asc
[ "$(vertex face.asc 2 | cut -d' ' -f1,2)" = "200.0 390.0" ] || fail "face drag: $(vertex face.asc 2)"
undo

xdotool key v
sleep 0.3
drag 281 360 266 360
save edge.asc
[ "$(vertex edge.asc 2 | cut -d' ' -f1)" = "185.0" ] || fail "edge drag: $(vertex edge.asc 2)"
undo
save last.asc
cmp -s last.asc base.asc || fail "Ctrl+Z after the edge: $(diff last.asc base.asc)"

# "edit mesh." back to "off", the teapot with its control net: the control
# point drawn at view (187, 152) dragged 40 pixels up reshapes the lid
for key in v b e; do
    xdotool key $key
    sleep 0.3
done
save pot.asc
drag 188 182 188 142
save bent.asc
cmp -s bent.asc pot.asc && fail "the control-point drag did not change the teapot"
undo
save straight.asc
cmp -s straight.asc pot.asc || fail "Ctrl+Z did not take back the control-point drag"

xdotool mousemove --sync 300 300 key --clearmodifiers Escape
wait_for_exit
[ "${status:-1}" -eq 0 ] || fail "exit status ${status:-none} after Escape"
[ "$failures" -eq 0 ] || exit 1
echo "window editing passed"
