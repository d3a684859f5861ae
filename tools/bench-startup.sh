#!/usr/bin/env bash
# Start-up benchmark: wall time from process start to the first frame,
# offscreen, inside a private network namespace; prints the median of N runs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
app="${1:-$root/build/bin/VessanyHome}"
runs="${RUNS:-9}"
exec unshare -n bash -c '
  set -euo pipefail
  ip link set lo up
  app="$0"; runs="$1"
  home="$(mktemp -d)"; trap "rm -rf $home" EXIT
  times=()
  for _ in $(seq 1 "$runs"); do
    log="$home/log"
    start=$(date +%s%N)
    HOME="$home" XDG_DATA_HOME="$home/d" XDG_CONFIG_HOME="$home/c" XDG_CACHE_HOME="$home/k" \
      QT_QPA_PLATFORM=offscreen "$app" >"$log" 2>&1 &
    pid=$!
    until grep -q "\[Main\] first frame" "$log"; do sleep 0.005; done
    end=$(date +%s%N)
    kill -TERM $pid; wait $pid || true
    times+=($(( (end - start) / 1000000 )))
  done
  printf "%s\n" "${times[@]}" | sort -n | awk "{a[NR]=\$1} END {print \"first frame, median of \" NR \" runs: \" a[int((NR+1)/2)] \" ms (min \" a[1] \", max \" a[NR] \")\"}"
' "$app" "$runs"
