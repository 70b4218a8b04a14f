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

# window_is W H: the window's size is W x H; the size found is left in $size
window_is() {
    size=$(xdotool getwindowgeometry --shell "$window" 2>&1 | awk -F= '
        /^WIDTH/ {w = $2} /^HEIGHT/ {h = $2} END {print w " x " h}')
    [ "$size" = "$1 x $2" ]
}
# layout_at PANEL_X: the mode name, and the panel and the statistics at x
# PANEL_X, on the screen now (the window sits at (0, 0) without a window
# manager); no panel left of it
layout_at() {
    xwd -root -silent >"$work/screen.xwd"
    [ "$(python3 "$check" lit "$work/screen.xwd" 10 10 288 16)" -gt 0 ] &&
        [ "$(python3 "$check" lit "$work/screen.xwd" "$1" 250 400 150)" -gt 0 ] &&
        [ "$(python3 "$check" count "$work/screen.xwd" "$1" 0 400 250 00FF00)" -gt 1000 ] &&
        [ "$(python3 "$check" count "$work/screen.xwd" 0 0 "$1" 250 00FF00)" -eq 0 ]
}
# object_centred_at X Y: the lit pixels of the view have their middle within
# 30 pixels of (X, Y)
object_centred_at() {
    local cx cy
    read -r cx cy < <(python3 "$check" centre "$work/screen.xwd" 0 30 "$1" "$2")
    [ "$cx" != none ] && [ $((cx > $1 / 2 - 30 && cx < $1 / 2 + 30)) -eq 1 ] &&
        [ $((cy > 30 + $2 / 2 - 30 && cy < 30 + $2 / 2 + 30)) -eq 1 ]
}

eventually window_is 1024 730 || { echo "FAIL: the window is $size, not 1024 x 730"; failures=1; }
# the first frame follows the start-up work and, on a busy machine, may come late
eventually layout_at 624 || { echo "FAIL: no mode name, panel or statistics at x 624"; failures=1; }

# resized to 1200 x 800: a 800 x 670 view, the panel and the statistics at x 800
# (no window manager: focus follows the pointer)
xdotool mousemove --sync 300 300 key space space space space # Gouraud shading
xdotool windowsize --sync "$window" 1200 800
eventually window_is 1200 800 || { echo "FAIL: the window is $size, not 1200 x 800"; failures=1; }
eventually layout_at 800 || { echo "FAIL: no mode name, panel or statistics at x 800"; failures=1; }
# the object turns about the middle of the new view
object_centred_at 800 670 ||
    { echo "FAIL: the object's middle is not near that of the 800 x 670 view"; failures=1; }

xdotool key --clearmodifiers Escape
wait_for_exit
if [ -z "$status" ]; then
    echo "FAIL: Escape did not end the program"
    exit 1
fi
[ "$status" -eq 0 ] || { echo "FAIL: exit status $status after Escape"; failures=1; }
[ "$failures" -eq 0 ] || exit 1
echo "window run passed"
