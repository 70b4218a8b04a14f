#!/usr/bin/env bash
# Whole-program runs over the mesh formats: the README's batch example, each
# format opened at start-up, by N, by M and dropped, drawn in every mode and
# saved again in every format with the same counts.
set -uo pipefail
program=$1
source_dir=$2
source "$source_dir/tests/e2e/lib/run.bash"
meshes="$source_dir/tests/data/meshes"

stats_of() { # file: "V F" as the program reads it, or "refused"
    printf 'stats\n' >"$work/stats.txt"
    "$program" --headless --screen 640x480 --script "$work/stats.txt" "$1" 2>/dev/null |
        awk '/^vertices/ { print $2, $4; found = 1 } END { if (!found) print "refused" }'
}

# the README's batch example, as printed there
cd "$work" || exit 1
cp "$meshes/cube_binary.stl" scan.stl
printf 'key T\nkey H\n' >ops.txt
"$program" --headless --script ops.txt --save out.ply scan.stl >out 2>err ||
    fail "batch example: status $? ($(cat err))"
[ "$(stats_of out.ply)" = "8 12" ] || fail "batch example saved $(stats_of out.ply)"
cd - >/dev/null || exit 1

# every format: start-up, N, M and a drop; all 21 modes drawn; saved in
# every format and read back with the same counts
for name in cube.obj cube_binary.ply cube_binary.stl cube_ascii.stl two_meshes.gltf \
    two_meshes.glb two_meshes.dae cube_decagon.off; do
    file="$meshes/$name"
    counts=$(stats_of "$file")
    [ "$counts" = refused ] && { fail "$name refused at start-up"; continue; }
    read -r v f <<<"$counts"
    {
        printf 'key N\nopen %s\nstats\n' "$file"
        printf 'key M\nopen %s\nstats\n' "$file"
        printf 'drop %s\nstats\n' "$file"
        for _ in $(seq 21); do printf 'key SPACE\nframes 1\n'; done
        for ext in obj ply stl glb 3ds asc; do printf 'save %s/%s.%s\n' "$work" "$name" "$ext"; done
    } >"$work/run.txt"
    "$program" --headless --screen 640x480 --script "$work/run.txt" "$file" >"$work/out" 2>"$work/err" ||
        fail "$name: status $? ($(cat "$work/err"))"
    expected="vertices $v faces $f
vertices $((2 * v)) faces $((2 * f))
vertices $v faces $f"
    got=$(awk '{ print $1, $2, $3, $4 }' "$work/out")
    [ "$got" = "$expected" ] || fail "$name: N, M and drop gave $(echo $got)"
    for ext in obj ply stl glb 3ds asc; do
        back=$(stats_of "$work/$name.$ext")
        want="$v $f"
        # STL stores no vertex list: identical positions join, unused vertices are gone
        [ "$ext" = stl ] && want="$(python3 "$source_dir/tools/mesh_counts.py" "$work/$name.stl" |
            awk '{ print $3, $5 }')"
        [ "$back" = "$want" ] || fail "$name saved as .$ext reads back $back, expected $want"
    done
done

# a save that fills the disk (at most 4 KiB a file) keeps the file saved
# before byte for byte, says so and ends with status 1
mkdir "$work/full"
awk 'BEGIN {
    for (i = 0; i < 1002; i++) printf "v %d %d 0\n", i, i % 2
    for (i = 1; i <= 1000; i++) printf "f %d %d %d\n", i, i + 1, i + 2
}' >"$work/strip.obj"
for ext in ply stl obj glb; do
    saved="$work/full/out.$ext"
    "$program" --headless --screen 640x480 --frames 1 --save "$saved" "$meshes/cube.obj" ||
        fail "first save as .$ext: status $?"
    cp "$saved" "$work/before"
    (
        ulimit -f 4
        trap '' XFSZ
        exec "$program" --headless --screen 640x480 --frames 1 --save "$saved" "$work/strip.obj"
    ) >/dev/null 2>"$work/err"
    status=$?
    [ "$status" -eq 1 ] || fail "save as .$ext on a full disk: status $status, expected 1"
    grep -q "Cannot write $saved." "$work/err" || fail "no message for .$ext: $(cat "$work/err")"
    cmp -s "$saved" "$work/before" || fail "out.$ext changed on a full disk"
done
[ "$(ls -A "$work/full" | wc -l)" -eq 4 ] || fail "files left behind: $(ls -A "$work/full")"

# a file no reader takes: the message, status 1
printf 'solid nothing\n' >"$work/junk.stl"
"$program" --headless --screen 640x480 --frames 1 "$work/junk.stl" >/dev/null 2>"$work/err"
[ $? -eq 1 ] || fail "junk start-up file did not end with status 1"
grep -qx "Not an 3d object file or read error." "$work/err" || fail "junk file message missing"

finish "mesh formats"
