#!/usr/bin/env bash
# The program in a real SDL window on a virtual X server: the window opens
# with the panel, the mode name and the statistics on the screen, a resized
# window lays itself out anew for its size, and Escape ends the program with
# status 0.
set -uo pipefail
program=$1
source_dir=$2
source "$source_dir/tests/e2e/lib/xvfb.bash"
start_x_server
start_program --screen 1024x700 "$object"

failures=0
read -r width height < <(xdotool getwindowgeometry --shell "$window" | awk -F= '
    /^WIDTH/ {w = $2} /^HEIGHT/ {h = $2} END {print w, h}')
[ "$width $height" = "1024 730" ] || { echo "FAIL: window is $width x $height, not 1024 x 730"; failures=1; }
# expect_layout PANEL_X: the mode name, and the panel and the statistics at x
# PANEL_X, on the screen now (the window sits at (0, 0) without a window manager)
expect_layout() {
    xwd -root -silent >"$work/screen.xwd"
    [ "$(python3 "$check" lit "$work/screen.xwd" 10 10 288 16)" -gt 0 ] ||
        { echo "FAIL: no mode name on the screen"; failures=1; }
    [ "$(python3 "$check" lit "$work/screen.xwd" "$1" 250 400 150)" -gt 0 ] ||
        { echo "FAIL: no statistics at x $1"; failures=1; }
    [ "$(python3 "$check" count "$work/screen.xwd" "$1" 0 400 250 00FF00)" -gt 1000 ] ||
        { echo "FAIL: no panel at x $1"; failures=1; }
}
expect_layout 624

# resized to 1200 x 800: a 800 x 670 view, the panel and the statistics at x 800
# (no window manager: focus follows the pointer)
xdotool mousemove --sync 300 300 key space space space space # Gouraud shading
xdotool windowsize --sync "$window" 1200 800
sleep 1
expect_layout 800
[ "$(python3 "$check" count "$work/screen.xwd" 624 0 176 250 00FF00)" -eq 0 ] ||
    { echo "FAIL: the panel is still at its old place"; failures=1; }
# the object turns about the middle of the new view, (400, 30 + 335)
read -r cx cy < <(python3 "$check" centre "$work/screen.xwd" 0 30 800 670)
if [ "$cx" = none ] || [ $((cx > 370 && cx < 430 && cy > 335 && cy < 395)) -eq 0 ]; then
    echo "FAIL: the object's middle is at $cx $cy, not near 400 365"
    failures=1
fi

xdotool key --clearmodifiers Escape
wait_for_exit
if [ -z "$status" ]; then
    echo "FAIL: Escape did not end the program"
    exit 1
fi
[ "$status" -eq 0 ] || { echo "FAIL: exit status $status after Escape"; failures=1; }
[ "$failures" -eq 0 ] || exit 1
echo "window run passed"
