#!/usr/bin/env bash
# Shared libraries mapped at the first frame: the program's and a bare Material
# window's (tools/bench_baseline), offscreen in a private network namespace.
# Each is started with an empty home and the loader's own account of what it
# loads (LD_DEBUG=files) in the same stream as the program's log: the distinct
# libraries loaded before the "first frame" line are counted. (The program
# loads the App library right after that frame, too soon for a look at
# /proc/<pid>/maps to come before it.)
# LIST=1 also prints the libraries the program maps and the bare window does not.
# Usage: bench-first-frame-libs.sh [program]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/private-network.sh"

mapped_at_first_frame() {  # program out-file
  local home pid start
  home="$(mktemp -d)"
  start=$(date +%s)
  HOME="$home" XDG_DATA_HOME="$home/d" XDG_CONFIG_HOME="$home/c" XDG_CACHE_HOME="$home/k" \
    QT_QPA_PLATFORM=offscreen LD_DEBUG=files "$1" >"$home/log" 2>&1 &
  pid=$!
  until grep -q "\] first frame" "$home/log"; do
    if ! kill -0 $pid 2>/dev/null || (( $(date +%s) - start > 60 )); then
      cat "$home/log" >&2; echo "no first frame from $1" >&2; kill $pid 2>/dev/null || true; rm -rf "$home"; return 1
    fi
    sleep 0.005
  done
  kill -TERM $pid; wait $pid || true
  awk '/\] first frame/ {exit} /generating link map/ && match($0, /file=[^ ]+/) {f = substr($0, RSTART + 5, RLENGTH - 5); n = split(f, p, "/"); print p[n]}' \
    "$home/log" | sort -u >"$2"
  rm -rf "$home"
}

case "${1:-}" in
  --measure)
    out="$(mktemp -d)"
    mapped_at_first_frame "$2" "$out/app"
    mapped_at_first_frame "$3" "$out/bare"
    echo "libraries mapped at the first frame: program $(wc -l <"$out/app"), bare window $(wc -l <"$out/bare")"
    if [ "${LIST:-0}" = 1 ]; then
      echo "the program's own (not in the bare window):"
      comm -23 "$out/app" "$out/bare" | sed 's/^/  /'
    fi
    rm -rf "$out"
    exit ;;
esac

app="$(realpath "${1:-$root/build/bin/VessanyHome}")"
bare_dir="$root/build/bench-baseline"
cmake -S "$root/tools/bench_baseline" -B "$bare_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$bare_dir" >/dev/null
private_network bash -c 'bash "$0" --measure "$1" "$2"' "$(realpath "$0")" "$app" "$bare_dir/bare_window"
