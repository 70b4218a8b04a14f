# Sourced by the window tests after they set $program and $source_dir: starts
# a virtual X server and the program in a real SDL window on it. Sets $object
# (the octahedron that ships), $check (the picture checker), $failures (0, the
# tests count their failures in it, fail MESSAGE prints one and counts it),
# $work, $app (the program's pid) and $window. Every test that sources it needs these tools;
# without one it skips.
object="$source_dir/data/octahedron.asc"
check="$source_dir/tests/e2e/picture_check.py"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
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
start_x_server() {
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    server=$!
    local display=""
    for _ in $(seq 100); do
        [ -s "$work/display" ] && display=":$(head -1 "$work/display")" && break
        kill -0 "$server" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$display" ] || { echo "FAIL: Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
    export DISPLAY=$display
    # the server has told its number; wait until it also takes clients
    for _ in $(seq 100); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && return
        sleep 0.1
    done
    echo "FAIL: Xvfb on $DISPLAY takes no clients: $(cat "$work/xvfb.log")"
    exit 1
}

# launch_program ARGS...: starts the program and waits for its window; sets
# $window, empty when the program ended first
launch_program() {
    SDL_VIDEODRIVER=x11 "$program" "$@" >"$work/out" 2>"$work/err" &
    app=$!
    window=""
    for _ in $(seq 100); do
        # the last window of that name whose geometry can be read
        window=$(xdotool search --name '^Lumenora SSE3$' 2>/dev/null | tail -1)
        [ -n "$window" ] && xdotool getwindowgeometry "$window" >/dev/null 2>&1 && return
        window=""
        kill -0 "$app" 2>/dev/null || return
        sleep 0.1
    done
}

# eventually COMMAND...: runs the command until it succeeds, for up to 10 s;
# fails when it never does
eventually() {
    for _ in $(seq 50); do
        "$@" && return 0
        sleep 0.2
    done
    return 1
}

# screen_lit: true when the screen shows anything but black
screen_lit() {
    xwd -root -silent >"$work/lit.xwd"
    [ "$(python3 "$check" lit "$work/lit.xwd" 0 0 1280 800)" -gt 0 ]
}

# start_program ARGS...: runs the program in its window and waits for it. A
# program that could not reach the display at once gets one more try.
start_program() {
    launch_program "$@"
    if [ -z "$window" ] && grep -q "cannot open a window" "$work/err"; then
        sleep 1
        launch_program "$@"
    fi
    if [ -z "$window" ]; then
        echo "FAIL: no window titled Lumenora SSE3 appeared on $DISPLAY ($(cat "$work/err"))"
        echo "Xvfb said: $(cat "$work/xvfb.log")"
        exit 1
    fi
    # start-up builds its maps after the window opens: wait for the first
    # frame (or a message box) on the screen, then let a few more come
    eventually screen_lit || echo "note: the screen stayed black"
    sleep 0.5
}

# wait_for_exit: waits up to 10 s for the program to end; sets $status
wait_for_exit() {
    status=""
    for _ in $(seq 100); do
        if ! kill -0 "$app" 2>/dev/null; then
            wait "$app"
            status=$?
            app=""
            return
        fi
        sleep 0.1
    done
}
