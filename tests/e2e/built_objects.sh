#!/usr/bin/env bash
# Whole-program run of the objects the program builds: the heart and the
# tetrahedron of "cur object", the three Bezier surfaces, the pipe editor and
# its tube, with the counts the statistics show and the pictures they give.
set -uo pipefail
program=$1
source_dir=$2
source "$source_dir/tests/e2e/lib/run.bash"
cd "$work" || exit 1

# mode 2, zoomed out once; "set ap tol" on "4" builds the surfaces unmerged
cat >script.txt <<'SCRIPT'
key SPACE
key SPACE
key SPACE
key SPACE
key F4
key F2
frames 2
stats
snapshot heart.png
key F2
stats
key A
key A
key B
frames 2
stats
snapshot pot.png
key B
stats
key B
stats
key P
frames 2
stats
snapshot edit.png
key P
frames 2
stats
snapshot pipe.png
key H
stats
SCRIPT
timeout 120 "$program" --headless --screen 800x600 --seed 5 --script script.txt "$object" \
    >out.txt 2>err.txt || fail "status $? ($(cat err.txt))"

# the pipe editor shows the 8-segment curve but leaves the spoon's counts; "calc"
# sweeps 84 rings of its 96 points, and "rm unu ver" drops the last ring
expected='vertices 76 faces 108 edges 162 mode 2
vertices 4 faces 4 edges 6 mode 2
vertices 2592 faces 4096 edges 6656 mode 2
vertices 2106 faces 3328 edges 5408 mode 2
vertices 1296 faces 2048 edges 3328 mode 2
vertices 1296 faces 2048 edges 3328 mode 2
vertices 336 faces 656 edges 988 mode 2
vertices 332 faces 656 edges 988 mode 2'
[ "$(cat out.txt)" = "$expected" ] || fail "counts: $(cat out.txt)"

# each object lights a good part of the 400 x 500 view at (0, 30)
for picture in heart pot pipe; do
    lit=$(python3 "$check" lit "$picture.png" 0 30 400 500)
    [ "$lit" -gt 20000 ] || fail "$picture: only $lit pixels lit"
done
# the editor: yellow 6 x 6 control point markers and the green control polygon
markers=$(python3 "$check" count edit.png 0 30 400 500 FFFF00)
[ "$markers" -ge $((20 * 36)) ] || fail "editor: $markers marker pixels"
polygon=$(python3 "$check" count edit.png 0 30 400 500 00FF00)
[ "$polygon" -gt 300 ] || fail "editor: $polygon polygon pixels"

finish "built objects"
