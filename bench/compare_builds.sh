#!/bin/bash
# Compares the frame times of two builds on a machine whose speed drifts.
# Each round runs both builds' frame_bench at the same time, one worker
# each, pinned to two cores; the next round swaps the cores. A pair of
# rounds gives the ratio B / A as the geometric mean of its two rounds'
# ratios, so that a slower core or a busier moment weighs on both sides
# alike. Prints, for each mesh and mode, each side's median ms per frame and
# the median of those ratios, with each pair's ratio.
#
#   bench/compare_builds.sh BUILD_A BUILD_B MESH_FILE...
#
# MODES (default 2), PAIRS (pairs of rounds, default 3), FRAMES (default 30)
# and CORES (the two cores, default "2 3").
#
# Two forms of one change compiled into one program and switched frame by
# frame are no substitute: the change moves the code of both, and such a
# comparison has shown one form 6 % faster where two builds side by side
# showed it 11 % slower.
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: $0 BUILD_A BUILD_B MESH_FILE..." >&2; exit 2; }
bench=$(cd "$(dirname "$0")" && pwd)
a=$(cd "$1" && pwd)/bench/frame_bench
b=$(cd "$2" && pwd)/bench/frame_bench
shift 2
read -r core1 core2 <<< "${CORES:-2 3}"
frames=${FRAMES:-30}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# one side's median ms per frame on one core
frame_ms() {
    taskset -c "$1" "$2" --bench "$3" --mode "$4" --frames "$frames" --threads 1 |
        grep -o 'median_ms=[0-9.]*' | cut -d= -f2
}

for mesh in "$@"; do
    for mode in ${MODES:-2}; do
        for pair in $(seq "${PAIRS:-3}"); do
            for turn in 1 2; do
                ca=$core1 cb=$core2
                [ "$turn" = 2 ] && ca=$core2 cb=$core1
                frame_ms "$ca" "$a" "$mesh" "$mode" > "$out/a" &
                frame_ms "$cb" "$b" "$mesh" "$mode" > "$out/b" &
                wait
                if [ ! -s "$out/a" ] || [ ! -s "$out/b" ]; then
                    echo "$0: no frame time for $mesh in mode $mode" >&2
                    exit 1
                fi
                echo "$(basename "$mesh") $mode $pair $(cat "$out/a") $(cat "$out/b")"
            done
        done
    done
done | awk -f "$bench/median.awk" -f <(cat <<'AWK'
  {
    key = $1 " mode " $2
    if (!(key in seen)) { seen[key] = 1; keys[++n] = key }
    ta[key] = ta[key] " " $4; tb[key] = tb[key] " " $5
    if (($1, $2, $3) in first) ratios[key] = ratios[key] sprintf(" %.3f", sqrt(first[$1, $2, $3] * ($5 / $4)))
    else first[$1, $2, $3] = $5 / $4
  }
  END {
    for (k = 1; k <= n; k++) {
      key = keys[k]
      printf "%s: A %.3f ms, B %.3f ms, B/A %.3f (pairs:%s)\n", key, median(ta[key]),
             median(tb[key]), median(ratios[key]), ratios[key]
    }
  }
AWK
)
