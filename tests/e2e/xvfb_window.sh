#!/usr/bin/env bash
# The program in a real SDL window on a virtual X server: the window opens
# with the panel, the mode name and the statistics on the screen, and Escape
# ends the program with status 0.
set -uo pipefail
program=$1
source_dir=$2
object="$source_dir/data/octahedron.asc"
check="$source_dir/tests/e2e/picture_check.py"

source "$source_dir/tests/e2e/lib/xvfb.bash"
start_x_server
start_program --screen 1024x700 "$object"

# the first frame follows the start-up work (maps, texture): on a busy
# machine it may take longer than start_program waits, so look again for a while
for _ in $(seq 20); do
    xwd -root -silent >"$work/screen.xwd"
    [ "$(python3 "$check" count "$work/screen.xwd" 624 0 400 250 00FF00)" -gt 1000 ] && break
    sleep 0.5
done
failures=0
read -r width height < <(xdotool getwindowgeometry --shell "$window" | awk -F= '
    /^WIDTH/ {w = $2} /^HEIGHT/ {h = $2} END {print w, h}')
[ "$width $height" = "1024 730" ] || { echo "FAIL: window is $width x $height, not 1024 x 730"; failures=1; }
# the window sits at (0, 0) without a window manager: mode name and statistics are lit
[ "$(python3 "$check" lit "$work/screen.xwd" 10 10 288 16)" -gt 0 ] ||
    { echo "FAIL: no mode name on the screen"; failures=1; }
[ "$(python3 "$check" lit "$work/screen.xwd" 624 250 400 150)" -gt 0 ] ||
    { echo "FAIL: no statistics on the screen"; failures=1; }
[ "$(python3 "$check" count "$work/screen.xwd" 624 0 400 250 00FF00)" -gt 1000 ] ||
    { echo "FAIL: no panel on the screen"; failures=1; }

# Escape with the pointer over the window (no window manager: focus follows it)
xdotool mousemove --sync 300 300
xdotool key --clearmodifiers Escape
wait_for_exit
if [ -z "$status" ]; then
    echo "FAIL: Escape did not end the program"
    exit 1
fi
[ "$status" -eq 0 ] || { echo "FAIL: exit status $status after Escape"; failures=1; }
[ "$failures" -eq 0 ] || exit 1
echo "window run passed"
