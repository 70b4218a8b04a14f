#!/usr/bin/env bash
# Draws the built-in teapot in each of the 21 modes and lays the views, each
# under its mode name, side by side in docs/modes.png (seven a row, mode 0 at
# the top left). Run after a build: tools/contact-sheet.sh [OUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/modes.png}
program=build/lumenora
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 720 x 420 gives a 320 x 320 view under the 30-pixel strip with the mode name
{
    echo "key B"            # the teapot
    echo "key SPACE"        # from the start mode 19 to 20
    echo "key SPACE"        # and to 0
    for mode in $(seq 0 20); do
        echo "frames 8"
        printf 'snapshot %s/mode_%02d.png\n' "$work" "$mode"
        echo "key SPACE"
    done
} >"$work/script.txt"
"$program" --headless --screen 720x420 --seed 1 --script "$work/script.txt" data/octahedron.asc
python3 tools/contact_sheet.py "$out" 7 320 350 "$work"/mode_*.png
echo "wrote $out"
