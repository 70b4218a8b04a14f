#!/bin/bash
# Runs the peer's run_bench.sh with this renderer beside it: after each peer
# run, frame_bench renders the same mesh in every mode whose nearest peer mode
# that run used, then one table gives ms per frame and the ratio peer / ours
# for every mode, mesh and thread count.
#
#   bench/peer_table.sh BUILD_DIR PEER_DIR
#
# MESHES, THREADS and FRAMES pass through to run_bench.sh (defaults here: the
# four spheres, 1 4 default, 40 frames); MODES is always its four modes.
# ROUNDS=N (default 1) runs the whole table N times, each side right after the
# other as before, and gives each cell the median of each side's N medians: on
# a shared host, one round's cell can be off by a third.
set -euo pipefail
bench=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
peer=$(cd "$2" && pwd)
stamp=$(date +%Y%m%d-%H%M%S)
out=${OUT:-/tmp/peer_table-$stamp.txt}
log=${out%.txt}-modes.txt
rounds=${ROUNDS:-1}
: > "$log"
cd "$peer"
for round in $(seq "$rounds"); do
    # each round's peer lines in a file of their own: frame_bench reads the
    # peer's time of the run it follows from it
    peer_out=$out
    [ "$round" -gt 1 ] && peer_out=${out%.txt}-round$round.txt
    OUT="$peer_out" MODES="flat gouraud textured phong" THREADS="${THREADS:-1 4 default}" \
        FRAMES="${FRAMES:-40}" MESHES="${MESHES:-sphere_1k sphere_10k sphere_100k sphere_1m}" \
        PROJECT_CMD="$build/bench/frame_bench --bench {mesh} --mode {mode} --frames {frames} \
--threads {threads} --all-modes --peer-log $peer_out > $log.run; cat $log.run >> $log; head -1 $log.run" \
        ./run_bench.sh > /dev/null
done
rm -f "$log.run"
peer_files=$out
[ "$rounds" -gt 1 ] && peer_files="$out and ${out%.txt}-round2.txt .. -round$rounds.txt"
echo "ms per frame (ratio peer / Lumenora), peer lines in $peer_files, ours in $log:"
awk -f "$bench/median.awk" -f <(cat <<'AWK'
  function kv(line, key,   r) {
    if (match(line, " " key "=[^ ]*")) return substr(line, RSTART + length(key) + 2, RLENGTH - length(key) - 2)
    return ""
  }
  {
    mesh = kv($0, "tris"); mode = kv($0, "lumenora_mode"); t = kv($0, "threads")
    if (!(mesh in seen_mesh)) { seen_mesh[mesh] = 1; meshes[++nm] = mesh }
    if (!(t in seen_t)) { seen_t[t] = 1; ts[++nt] = t }
    modes[mode] = substr($1, 6)
    ours[mesh, mode, t] = ours[mesh, mode, t] " " kv($0, "median_ms")
    theirs[mesh, mode, t] = theirs[mesh, mode, t] " " kv($0, "peer_ms")
  }
  END {
    printf "| triangles | mode | peer mode |"; for (i = 1; i <= nt; i++) printf " %s threads |", ts[i]
    printf "\n|---:|---:|---|"; for (i = 1; i <= nt; i++) printf "---:|"; printf "\n"
    for (k = 1; k <= nm; k++)
      for (m = 0; m <= 20; m++) {
        if (!((meshes[k], m, ts[1]) in ours)) continue
        printf "| %s | %d | %s |", meshes[k], m, modes[m]
        for (i = 1; i <= nt; i++) {
          us = median(ours[meshes[k], m, ts[i]]); them = median(theirs[meshes[k], m, ts[i]])
          printf " %.3f (%.2f) |", us, (us > 0 ? them / us : 0)
        }
        printf "\n"
      }
  }
AWK
) "$log"
