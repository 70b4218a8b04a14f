#!/usr/bin/env bash
# One script in the SDL window on a virtual X server and headless gives the
# same pictures: keys, a click on the panel and the wheel land on the same
# frames in both, whatever the window itself sends meanwhile.
set -uo pipefail
program=$1
source_dir=$2
source "$source_dir/tests/e2e/lib/xvfb.bash"
start_x_server

# write_script DIR: the script, saving its snapshots into DIR
write_script() {
    cat <<SCRIPT
key SPACE
key SPACE
key SPACE
key SPACE
frames 5
snapshot $1/a.png
click 440 31
wheel 2
frames 2
snapshot $1/b.png
key F11
wheel -1
frames 3
snapshot $1/c.png
SCRIPT
}
mkdir "$work/window" "$work/headless"
write_script "$work/window" >"$work/window.txt"
write_script "$work/headless" >"$work/headless.txt"
options=(--screen 800x600 --seed 5 --threads 2)

"$program" --headless "${options[@]}" --script "$work/headless.txt" "$object" ||
    { echo "FAIL: headless run: status $?"; failures=1; }
start_program "${options[@]}" --script "$work/window.txt" "$object"
# the pointer enters the window and moves over it while the script runs
xdotool mousemove --sync 300 300 mousemove --sync 320 310
for _ in $(seq 100); do
    [ -f "$work/window/c.png" ] && break
    sleep 0.1
done
xdotool key Escape
wait_for_exit
[ "${status:-}" = 0 ] || { echo "FAIL: window run: status ${status:-none}"; failures=1; }

for picture in a b c; do
    if [ ! -f "$work/window/$picture.png" ] || [ ! -f "$work/headless/$picture.png" ]; then
        echo "FAIL: snapshot $picture.png missing"
        failures=1
    elif [ "$(python3 "$check" digest "$work/window/$picture.png" 0 0 800 630)" != \
        "$(python3 "$check" digest "$work/headless/$picture.png" 0 0 800 630)" ]; then
        echo "FAIL: snapshot $picture.png differs between the window and headless"
        failures=1
    fi
done
[ "$failures" -eq 0 ] || exit 1
echo "window and headless scripts agree"
