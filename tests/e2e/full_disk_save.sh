#!/usr/bin/env bash
# "save obj." on a disk that fills up mid-write: the files saved before stay
# byte for byte, the message is shown and the headless run ends with status 1.
set -uo pipefail
program=$1
source_dir=$2
source "$source_dir/tests/e2e/lib/run.bash"

# a strip of 1000 triangles: its object.asc and object.3ds pass 4 KiB
awk 'BEGIN {
    n = 1002
    printf "Tri-mesh, Vertices: %d Faces: %d\r\nVertex list:\r\n", n, n - 2
    for (i = 0; i < n; i++) printf "Vertex %d: X: %d.0 Y: %d.0 Z: 0.0\r\n", i, i, i % 2
    printf "Face list:\r\n"
    for (i = 0; i < n - 2; i++) printf "Face %d: A:%d B:%d C:%d\r\n", i, i, i + 1, i + 2
}' >"$work/strip.asc"
printf 'key F8\n' >"$work/save.txt"
mkdir "$work/out"
cd "$work/out" || exit 1

"$program" --headless --screen 800x600 --script "$work/save.txt" \
    "$source_dir/data/octahedron.asc" >/dev/null 2>&1 || fail "first save: status $?"
cp object.asc object.3ds "$work/" || fail "first save wrote no files"

# at most 4 KiB a file; the signal that would end the program is ignored
(
    ulimit -f 4
    trap '' XFSZ
    exec "$program" --headless --screen 800x600 --script "$work/save.txt" "$work/strip.asc"
) >"$work/stdout" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "save on a full disk: status $status, expected 1"
grep -q "Cannot write object.asc and object.3ds." "$work/err" || fail "no message: $(cat "$work/err")"
cmp -s object.asc "$work/object.asc" || fail "object.asc changed"
cmp -s object.3ds "$work/object.3ds" || fail "object.3ds changed"
[ "$(ls -A | wc -l)" -eq 2 ] || fail "files left behind: $(ls -A)"

finish "full-disk save"
