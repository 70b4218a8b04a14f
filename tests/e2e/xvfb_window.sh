#!/usr/bin/env bash
# The program in a real SDL window on a virtual X server: the window opens
# with the panel, the mode name and the statistics on the screen, and Escape
# ends the program with status 0.
set -uo pipefail
program=$1
source_dir=$2
object="$source_dir/data/octahedron.asc"
check="$source_dir/tests/e2e/picture_check.py"

for tool in Xvfb xdotool xwd python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing (tools/install-packages.sh installs it)"
        exit 0
    fi
done

work=$(mktemp -d)
server=""
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it to the given descriptor
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
server=$!
display=""
for _ in $(seq 100); do
    [ -s "$work/display" ] && display=":$(head -1 "$work/display")" && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
[ -n "$display" ] || { echo "FAIL: Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
export DISPLAY=$display

SDL_VIDEODRIVER=x11 "$program" --screen 1024x700 "$object" >"$work/out" 2>"$work/err" &
app=$!

window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^Lumenora SSE3$' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$window" ]; then
    echo "FAIL: no window titled Lumenora SSE3 appeared ($(cat "$work/err"))"
    exit 1
fi
sleep 1 # let a few frames reach the screen

xwd -root -silent >"$work/screen.xwd"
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
status=""
for _ in $(seq 100); do
    if ! kill -0 "$app" 2>/dev/null; then
        wait "$app"
        status=$?
        app=""
        break
    fi
    sleep 0.1
done
if [ -z "$status" ]; then
    echo "FAIL: Escape did not end the program"
    exit 1
fi
[ "$status" -eq 0 ] || { echo "FAIL: exit status $status after Escape"; failures=1; }
[ "$failures" -eq 0 ] || exit 1
echo "window run passed"
