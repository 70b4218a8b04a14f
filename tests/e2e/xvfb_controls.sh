#!/usr/bin/env bash
# Real key presses and clicks in the SDL window on a virtual X server: F11
# stops the turning object, the wheel zooms it and Home fits it again, F12 and a click on "mot. blur" change their option
# texts, Space changes the mode name, and Escape ends with status 0.
set -uo pipefail
program=$1
source_dir=$2
source "$source_dir/tests/e2e/lib/xvfb.bash"
start_x_server
start_program --screen 1024x700 "$object"

# digest X Y W H: a digest of a screen rectangle now
digest() {
    xwd -root -silent >"$work/screen.xwd"
    python3 "$check" digest "$work/screen.xwd" "$@"
}
# shows RECTANGLE DIGEST: true when the rectangle's digest is DIGEST; differs
# when it is not
shows() {
    [ "$(digest $1)" = "$2" ]
}
differs() {
    ! shows "$@"
}
expect_change() { # description, rectangle, action...
    local what=$1 rect=$2
    shift 2
    local before
    before=$(digest $rect)
    "$@"
    eventually differs "$rect" "$before" || fail "$what did not change the screen"
}
# stands_still: two digests of the view half a second apart agree
stands_still() {
    local first
    first=$(digest $view)
    sleep 0.5
    shows "$view" "$first"
}

panel_x=624 # screen width 1024 minus the panel's 400
view="0 30 624 600"
rotary_text="$((panel_x + 95)) 2 32 16"
blur_text="$((panel_x + 95)) 22 32 16"
mode_name="10 10 288 16"

# no window manager: the keyboard focus follows the pointer
xdotool mousemove --sync 300 300

# Space four times: from the start mode 19 to mode 2, the Gouraud-shaded object
expect_change "Space" "$mode_name" xdotool key space space space space
expect_change "the turning object" "$view" sleep 0
xdotool key F11
eventually stands_still || fail "F11 did not stop the object"
still=$(digest $view)

# the wheel zooms the still object under the pointer, still at 300 300 (a
# synchronous move to where the pointer is waits for a motion that never comes);
# Home fits it back to the start zoom
expect_change "the wheel turned up" "$view" xdotool click 4 click 4
expect_change "the wheel turned down" "$view" xdotool click 5
xdotool key Home
eventually shows "$view" "$still" || fail "Home did not bring the start zoom back"

expect_change "F12" "$rotary_text" xdotool key F12
expect_change "a click on mot. blur" "$blur_text" \
    xdotool mousemove --sync $((panel_x + 40)) 31 click 1

xdotool mousemove --sync 300 300 key --clearmodifiers Escape
wait_for_exit
if [ -z "$status" ]; then
    echo "FAIL: Escape did not end the program"
    exit 1
fi
[ "$status" -eq 0 ] || { echo "FAIL: exit status $status after Escape"; failures=1; }
[ "$failures" -eq 0 ] || exit 1
echo "window controls passed"
