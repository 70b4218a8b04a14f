#!/usr/bin/env bash
# Builds the program and runs it on data/octahedron.asc, the octahedron that
# ships: in a window when the X display answers, otherwise headless in the
# start mode (weighted transparency), saving the picture of its last frame as
# build/default-object.png.
set -euo pipefail
cd "$(dirname "$0")/.."
object=data/octahedron.asc

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target lumenora -j "$(nproc)"

if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
    echo "Opening the window on $DISPLAY; Escape ends the program."
    exec ./build/lumenora "$object"
fi
# headless: 60 frames in the start mode
picture=build/default-object.png
./build/lumenora --headless --frames 60 --snapshot "$picture" "$object"
echo "No X display answers: ran 60 frames headless in weighted transparency; the last one is in $picture"
