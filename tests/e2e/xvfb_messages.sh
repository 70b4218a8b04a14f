#!/usr/bin/env bash
# Message boxes drawn in the SDL window on a virtual X server: a start-up file
# that is not an object shows its box until a click on OK and then ends with
# status 1; N on such a file shows the box until Escape and the program goes on.
set -uo pipefail
program=$1
source_dir=$2
source "$source_dir/tests/e2e/lib/xvfb.bash"
start_x_server
printf 'not an object\n' >"$work/bad.asc"

# box_shown, box_gone: whether the boxes' background colour covers more than
# 10000 pixels of the window, or none
box_pixels() {
    xwd -root -silent >"$work/screen.xwd"
    python3 "$check" count "$work/screen.xwd" 0 0 1024 730 1C2430
}
box_shown() { [ "$(box_pixels)" -gt 10000 ]; }
box_gone() { [ "$(box_pixels)" -eq 0 ]; }

start_program --screen 1024x700 "$work/bad.asc"
eventually box_shown || { echo "FAIL: no message box for a bad start-up file"; failures=1; }
[ "$(python3 "$check" lit "$work/screen.xwd" 0 0 1024 300)" -eq 0 ] ||
    { echo "FAIL: more than the box on the screen"; failures=1; }
kill -0 "$app" 2>/dev/null || { echo "FAIL: the program did not wait for OK"; failures=1; }
# the one-line box is 98 pixels high, centred in the 1024 x 730 window; its OK
# button spans y 382 to 401 around x 512
xdotool mousemove --sync 512 390 click 1
wait_for_exit
[ "$status" = 1 ] || { echo "FAIL: status ${status:-none} after OK, expected 1"; failures=1; }

printf 'open %s\nkey N\nframes 2\n' "$work/bad.asc" >"$work/n.txt"
start_program --screen 1024x700 --script "$work/n.txt" "$object"
eventually box_shown || { echo "FAIL: no message box after N on a bad file"; failures=1; }
xdotool mousemove --sync 300 300 key Escape
eventually box_gone || { echo "FAIL: Escape did not close the box"; failures=1; }
kill -0 "$app" 2>/dev/null || { echo "FAIL: the program ended with the box"; failures=1; }
xdotool key Escape
wait_for_exit
[ "$status" = 0 ] || { echo "FAIL: status ${status:-none} after Escape, expected 0"; failures=1; }

[ "$failures" -eq 0 ] || exit 1
echo "window message boxes passed"
