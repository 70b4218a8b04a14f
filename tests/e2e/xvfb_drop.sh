#!/usr/bin/env bash
# A file dropped on the SDL window by a file manager's protocol (XDND) on a
# virtual X server opens as with N: the statistics then read as they do for
# a program started on that file.
set -uo pipefail
program=$1
source_dir=$2
object="$source_dir/data/octahedron.asc"
cube="$source_dir/tests/data/meshes/cube_binary.stl"
check="$source_dir/tests/e2e/picture_check.py"

source "$source_dir/tests/e2e/lib/xvfb.bash"
start_x_server
stats="624 250 400 150" # the statistics bitmap below the panel, screen width 1024

stats_digest() {
    xwd -root -silent >"$work/screen.xwd"
    python3 "$check" digest "$work/screen.xwd" $stats
}

# the statistics once they are drawn and stay the same (a loaded machine may
# take a while for the first frames)
settled_stats() {
    local last="" now
    for _ in $(seq 40); do
        now=$(stats_digest)
        if [ "$now" = "$last" ] &&
            [ "$(python3 "$check" lit "$work/screen.xwd" $stats)" -gt 0 ]; then
            echo "$now"
            return
        fi
        last=$now
        sleep 0.25
    done
    echo "$now"
}

start_program --screen 1024x700 "$cube"
expected=$(settled_stats)
kill "$app"
wait "$app" 2>/dev/null
app=""

start_program --screen 1024x700 "$object"
before=$(settled_stats)
[ "$before" != "$expected" ] || { echo "FAIL: the two objects show the same statistics"; exit 1; }
python3 "$source_dir/tests/e2e/xdnd_drop.py" "$window" "$cube" 300 300 ||
    { echo "FAIL: the window did not finish the drop"; exit 1; }
after=""
for _ in $(seq 40); do
    sleep 0.25
    after=$(stats_digest)
    [ "$after" = "$expected" ] && break
done
[ "$after" = "$expected" ] || { echo "FAIL: the dropped cube's statistics are not shown"; exit 1; }
kill -0 "$app" 2>/dev/null || { echo "FAIL: the program ended after the drop"; exit 1; }
echo "xvfb drop: passed"
