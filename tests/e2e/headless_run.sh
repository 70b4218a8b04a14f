#!/usr/bin/env bash
# Whole-program runs without a window: start-up exits, the snapshot picture,
# and the statuses of bad input.
set -uo pipefail
program=$1
source_dir=$2
source "$source_dir/tests/e2e/lib/run.bash"

expect_status() { # expected, description, command...
    local expected=$1 what=$2
    shift 2
    "$@" >"$work/out" 2>"$work/err"
    local status=$?
    [ "$status" -eq "$expected" ] || fail "$what: status $status, expected $expected ($(cat "$work/err"))"
}

# no file and no script: the start-up chooser cancels, the run ends at once with 0
expect_status 0 "cancelled start-up" timeout 20 "$program" --headless --screen 800x600 --frames 3
[ -s "$work/err" ] && fail "cancelled start-up printed: $(cat "$work/err")"

# a start-up file that cannot be read ends with a failure status and its message
expect_status 1 "unreadable file" timeout 20 "$program" --headless --screen 800x600 --frames 3 \
    "$work/missing.asc"
grep -qx "Not an 3d object file or read error." "$work/err" || fail "read error message missing"

# no --headless and no display: the message and status 1 at once, never an
# invisible run on SDL's offscreen or dummy driver
for driver in "" offscreen dummy; do
    expect_status 1 "no display (SDL_VIDEODRIVER=$driver)" \
        env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER="$driver" timeout 10 "$program" "$object"
    grep -qx "no display: run with --headless, or set DISPLAY" "$work/err" ||
        fail "no display message missing: $(cat "$work/err")"
done

# bad command lines and scripts end with status 2 before running
expect_status 2 "bad option" "$program" --headless --bogus
expect_status 2 "bad screen" "$program" --headless --screen 100x100
printf 'frames 2\nwobble 3\n' >"$work/bad.txt"
expect_status 2 "bad script" "$program" --headless --script "$work/bad.txt" "$object"
grep -q "line 2" "$work/err" || fail "bad script error does not name line 2: $(cat "$work/err")"
expect_status 0 "help" "$program" --help
grep -q "^usage: lumenora" "$work/out" || fail "--help prints no usage"

# a snapshot run: the whole window picture, with the mode name and the statistics
expect_status 0 "snapshot run" timeout 60 "$program" --headless --screen 800x600 --frames 3 \
    --snapshot "$work/out.png" "$object"
if ! command -v python3 >/dev/null; then
    echo "SKIP: picture checks need python3 (tools/install-packages.sh installs it)"
elif [ -f "$work/out.png" ]; then
    size=$(python3 "$check" size "$work/out.png")
    [ "$size" = "800 630" ] || fail "snapshot size $size, expected 800 630"
    [ "$(python3 "$check" lit "$work/out.png" 10 10 288 16)" -gt 0 ] || fail "no mode name"
    [ "$(python3 "$check" lit "$work/out.png" 400 250 400 150)" -gt 0 ] || fail "no statistics"
    [ "$(python3 "$check" lit "$work/out.png" 0 0 400 8)" -eq 0 ] || fail "strip not black"
    # the top-right 400 x 250 holds the panel: green button outlines
    [ "$(python3 "$check" count "$work/out.png" 400 0 400 250 00FF00)" -gt 1000 ] ||
        fail "no panel in the top-right corner"
else
    fail "no snapshot written"
fi

# a script answers the chooser, runs frames and prints the statistics line
printf 'open %s\nframes 2\nstats\nsnapshot %s\n' "$object" "$work/script.png" >"$work/s.txt"
expect_status 0 "script run" timeout 60 "$program" --headless --screen 640x480 --script "$work/s.txt"
grep -qx 'vertices 6 faces 8 edges 12 mode 19' "$work/out" ||
    fail "stats line: $(cat "$work/out")"
[ -f "$work/script.png" ] || fail "script snapshot missing"

# the scripts that ship: the README's tour runs as it says, and the screenshot
# command makes docs/screenshot.png again, pixel for pixel
cd "$work" || exit 1
expect_status 0 "the tour" timeout 60 "$program" --headless --screen 800x600 \
    --script "$source_dir/data/tour.txt" "$object"
cd - >/dev/null || exit 1
grep -qx 'vertices 6 faces 8 edges 12 mode 2' "$work/out" || fail "tour stats line: $(cat "$work/out")"
[ -f "$work/tour-gouraud.png" ] && [ -f "$work/tour-textured.png" ] || fail "tour snapshots missing"
expect_status 0 "the screenshot" timeout 60 "$program" --headless --screen 1024x700 --seed 1 \
    --script "$source_dir/data/screenshot.txt" --snapshot "$work/screenshot.png" "$object"
if command -v python3 >/dev/null && [ -f "$work/screenshot.png" ]; then
    [ "$(python3 "$check" digest "$work/screenshot.png" 0 0 1024 730)" = \
        "$(python3 "$check" digest "$source_dir/docs/screenshot.png" 0 0 1024 730)" ] ||
        fail "docs/screenshot.png is not what data/screenshot.txt makes: remake it with the command in README.md"
fi

# a snapshot that cannot be written is a failure
expect_status 1 "unwritable snapshot" timeout 60 "$program" --headless --screen 640x480 \
    --snapshot "$work/no/such/dir/x.png" "$object"

finish "headless runs"
