#!/usr/bin/env bash
# Opens each mesh file given (or every OBJ, OFF, PLY, STL, glTF and COLLADA
# file under the folders given) with the program, headless, and compares its
# vertex and face counts with tools/mesh_counts.py's independent count.
# Prints one line a file: same, DIFFERENT or the program's refusal; exits 1
# if any file differs.
#   tools/check-formats.sh [--program build/lumenora] FILE_OR_FOLDER...
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program="$here/../build/lumenora"
if [ "${1:-}" = "--program" ]; then program=$2; shift 2; fi
script=$(mktemp)
trap 'rm -f "$script"' EXIT
echo stats >"$script"

files=()
for arg in "$@"; do
    if [ -d "$arg" ]; then
        while IFS= read -r -d '' f; do files+=("$f"); done < <(find "$arg" -type f \
            \( -iname '*.obj' -o -iname '*.off' -o -iname '*.ply' -o -iname '*.stl' \
               -o -iname '*.gltf' -o -iname '*.glb' -o -iname '*.dae' \) -print0 | sort -z)
    else
        files+=("$arg")
    fi
done

status=0
for f in "${files[@]}"; do
    expected=$(python3 "$here/mesh_counts.py" "$f" | awk '{ if ($2 == "unreadable") print "unreadable"; else print $(NF-2), $NF }')
    got=$("$program" --headless --screen 640x480 --script "$script" "$f" 2>/dev/null |
          awk '/^vertices/ { print $2, $4 }')
    [ -n "$got" ] || got="refused"
    if [ "$expected" = "$got" ]; then verdict=same
    elif [ "$expected" = unreadable ] || [ "$got" = refused ]; then verdict="-"
    else verdict=DIFFERENT; status=1; fi
    printf '%-10s counted %-16s read %-16s %s\n' "$verdict" "$expected" "$got" "$f"
done
exit $status
