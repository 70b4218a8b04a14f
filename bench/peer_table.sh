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
set -euo pipefail
build=$(cd "$1" && pwd)
peer=$(cd "$2" && pwd)
stamp=$(date +%Y%m%d-%H%M%S)
out=${OUT:-/tmp/peer_table-$stamp.txt}
log=${out%.txt}-modes.txt
: > "$log"
cd "$peer"
OUT="$out" MODES="flat gouraud textured phong" THREADS="${THREADS:-1 4 default}" \
    FRAMES="${FRAMES:-40}" MESHES="${MESHES:-sphere_1k sphere_10k sphere_100k sphere_1m}" \
    PROJECT_CMD="$build/bench/frame_bench --bench {mesh} --mode {mode} --frames {frames} \
--threads {threads} --all-modes --peer-log $out > $log.run; cat $log.run >> $log; head -1 $log.run" \
    ./run_bench.sh > /dev/null
rm -f "$log.run"
echo "ms per frame (ratio peer / Lumenora), peer lines in $out, ours in $log:"
awk '
  function kv(line, key,   r) {
    if (match(line, " " key "=[^ ]*")) return substr(line, RSTART + length(key) + 2, RLENGTH - length(key) - 2)
    return ""
  }
  {
    mesh = kv($0, "tris"); mode = kv($0, "lumenora_mode"); t = kv($0, "threads")
    if (!(mesh in seen_mesh)) { seen_mesh[mesh] = 1; meshes[++nm] = mesh }
    if (!(t in seen_t)) { seen_t[t] = 1; ts[++nt] = t }
    modes[mode] = substr($1, 6)
    cell[mesh, mode, t] = sprintf("%s (%s)", kv($0, "median_ms"), kv($0, "ratio"))
  }
  END {
    printf "| triangles | mode | peer mode |"; for (i = 1; i <= nt; i++) printf " %s threads |", ts[i]
    printf "\n|---:|---:|---|"; for (i = 1; i <= nt; i++) printf "---:|"; printf "\n"
    for (k = 1; k <= nm; k++)
      for (m = 0; m <= 20; m++) {
        if (!((meshes[k], m, ts[1]) in cell)) continue
        printf "| %s | %d | %s |", meshes[k], m, modes[m]
        for (i = 1; i <= nt; i++) printf " %s |", cell[meshes[k], m, ts[i]]
        printf "\n"
      }
  }' "$log"
