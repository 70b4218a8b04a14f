#!/usr/bin/env bash
# Whole-program runs of the controls: every key and every button of the
# panel, and the M and N keys with the counts the statistics show.
set -uo pipefail
program=$1
source_dir=$2
source "$source_dir/tests/e2e/lib/run.bash"
cd "$work" || exit 1

run_script() { # script file: runs headless on the octahedron, output in $work/out
    timeout 120 "$program" --headless --screen 800x600 --seed 7 --threads 2 --script "$1" \
        "$object" >"$work/out" 2>"$work/err"
}

# every key of the panel, then a click on every button (panel at x 400 on an 800 wide screen)
{
    for k in F12 F1 F3 KP_ADD F4 KP_SUBTRACT F5 TAB SPACE F6 F7 F8 F11 F9 D T F2 U V W C F B A E \
        S H P I Q O R; do
        echo "key $k"
    done
    echo "stats"
    for column in 2 130 258; do
        rows=12
        [ "$column" = 258 ] && rows=10
        for ((row = 0; row < rows; row++)); do
            echo "click $((400 + column + 5)) $((2 + 20 * row + 5))"
        done
    done
    echo "stats"
} >"$work/all.txt"
if run_script "$work/all.txt"; then
    # by key: "bezier sr." builds the teapot merged at 0.0009, "Rm red ver" merges it
    # again at 0.009 ("set ap tol" went to "3" first); by click: "Long pipe" goes from
    # "edit" to "calc" and builds the tube of the 11-segment curve, 120 rings, which
    # "Rm red ver" with "Norm. care" on leaves as it is; "dr. model" went 19 -> 20 by
    # key, 20 -> 0 by click
    expected=$'vertices 1806 faces 3492 edges 5296 mode 20\nvertices 480 faces 944 edges 1420 mode 0'
    [ "$(cat "$work/out")" = "$expected" ] || fail "every control: $(cat "$work/out")"
    [ -s object.asc ] && [ -s object.3ds ] || fail "save obj. wrote no files"
else
    fail "every control: status $? ($(cat "$work/err"))"
fi

# F8 writes object.3ds; M merges it, N replaces the object with it
printf 'key F8\nopen object.3ds\nkey M\nstats\nopen object.3ds\nkey N\nstats\ncancel\nkey M\nstats\n' \
    >"$work/merge.txt"
if run_script "$work/merge.txt"; then
    expected=$'vertices 12 faces 16 edges 24 mode 19\nvertices 6 faces 8 edges 12 mode 19\nvertices 6 faces 8 edges 12 mode 19'
    [ "$(cat "$work/out")" = "$expected" ] || fail "merge and replace: $(cat "$work/out")"
else
    fail "merge and replace: status $? ($(cat "$work/err"))"
fi

finish controls
