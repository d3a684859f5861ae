#!/usr/bin/env bash
# Start-up benchmark: wall time from process start to the first frame of the
# program and of a bare Material window with one label built from the same Qt
# (tools/bench_baseline), run alternately inside one private network
# namespace, offscreen and under Xvfb. Prints both medians of N runs and their
# ratio: the ratio holds still on a busy machine where the milliseconds don't.
# The program's first frame is the splash's backdrop; the first page drawn
# (the frame after the App's pages are loaded) is timed from the same launch.
# Then, in each mode, the splash hand-over with a saved player: from the
# splash naming the tab shell to the tab shell's first frame (its log lines
# as they arrive), median of HANDOVER_RUNS (0 skips it).
# Usage: bench-startup.sh [program]   (RUNS=9, HANDOVER_RUNS=9, MODES="offscreen xvfb", BARE_BACKEND=software:
# the bare window drawn by Qt Quick's software renderer, as the program draws where the machine has no GPU)
# Two programs, bench-startup.sh <before> <after>, set two builds against each
# other and the bare window: each round launches the three in turn, the order
# rotating, so on a loaded machine all three stand on the same footing where
# separate runs drift; both first frames and both first pages drawn are
# printed. LIBS_BEFORE / LIBS_AFTER give a build's App library folder
# (LD_LIBRARY_PATH), e.g. a copy of the parent commit's build; or copy a
# build's bin/ and lib/ folders (and its CMakeCache.txt) to one place each.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/private-network.sh"

first_frame_ms() {  # program log [page] -> milliseconds to its first frame (and to its first page drawn)
  local start end pid page="" frame=""
  : >"$2"  # emptied here: the child's own redirection may come after the first look
  start=$(date +%s%N)
  "$1" >>"$2" 2>&1 &
  pid=$!
  # The program's first frame is the splash's backdrop; its first page is the frame after the App's pages are in.
  until [ -n "$frame" ] && { [ -z "${3:-}" ] || [ -n "$page" ]; }; do
    if ! kill -0 $pid 2>/dev/null || (( ($(date +%s%N) - start) > 60000000000 )); then
      cat "$2" >&2; echo "no first frame from $1" >&2; kill $pid 2>/dev/null || true; return 1
    fi
    [ -n "$frame" ] || ! grep -q "\] first frame" "$2" || frame=$(date +%s%N)
    [ -z "${3:-}" ] || [ -n "$page" ] || ! grep -q "the app's pages drawn" "$2" || page=$(date +%s%N)
    sleep 0.005
  done
  kill -TERM $pid; wait $pid || true
  if [ -n "${3:-}" ]; then echo $(( (frame - start) / 1000000 )) $(( (page - start) / 1000000 ))
  else echo $(( (frame - start) / 1000000 )); fi
}

measure() {  # mode program baseline runs
  local mode="$1" app="$2" bare="$3" runs="$4" home a=() p=() b=() f g
  home="$(mktemp -d)"
  trap 'rm -rf "$home"' RETURN
  export HOME="$home" XDG_DATA_HOME="$home/d" XDG_CONFIG_HOME="$home/c" XDG_CACHE_HOME="$home/k"
  first_frame_ms "$app" "$home/log" page >/dev/null  # warm the file cache and the first-run files
  QT_QUICK_BACKEND="${BARE_BACKEND:-}" first_frame_ms "$bare" "$home/log" >/dev/null
  for _ in $(seq 1 "$runs"); do
    read -r f g <<<"$(first_frame_ms "$app" "$home/log" page)"
    a+=("$f"); p+=("$g")
    b+=("$(QT_QUICK_BACKEND="${BARE_BACKEND:-}" first_frame_ms "$bare" "$home/log")")
  done
  med() { printf "%s\n" "$@" | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)], v[1], v[NR]}'; }
  read -r am amin amax <<<"$(med "${a[@]}")"
  read -r pm pmin pmax <<<"$(med "${p[@]}")"
  read -r bm bmin bmax <<<"$(med "${b[@]}")"
  awk -v m="$mode" -v n="$runs" -v am="$am" -v amin="$amin" -v amax="$amax" -v bm="$bm" -v bmin="$bmin" -v bmax="$bmax" \
    -v pm="$pm" -v pmin="$pmin" -v pmax="$pmax" \
    'BEGIN { printf "%s: first frame, median of %d runs: program %d ms (min %d, max %d), bare window %d ms (min %d, max %d), ratio %.2fx; first page drawn %d ms (min %d, max %d), ratio %.2fx\n", m, n, am, amin, amax, bm, bmin, bmax, am / bm, pm, pmin, pmax, pm / bm }'
}

handover_ms() {  # program log -> milliseconds of the hand-over to the tab shell
  local start pid routed="" ready=""
  : >"$2"
  # A saved player, so the splash opens the tab shell; nothing answers at its address.
  mkdir -p "$XDG_DATA_HOME/Vessany/VessanyHome"
  printf '%s' '{"recent_devices":"[{\"name\":\"Bench\",\"address\":\"10.213.9.2\",\"port\":80,\"sn\":\"bench\"}]"}' \
    >"$XDG_DATA_HOME/Vessany/VessanyHome/preferences.json"
  start=$(date +%s%N)
  "$1" >>"$2" 2>&1 &
  pid=$!
  # From the splash naming the tab shell to the root's "UI ready", which comes
  # with the first frame after the replace: both lines timed as they arrive.
  until [ -n "$ready" ]; do
    if ! kill -0 $pid 2>/dev/null || (( ($(date +%s%N) - start) > 60000000000 )); then
      cat "$2" >&2; echo "no hand-over from $1" >&2; kill $pid 2>/dev/null || true; return 1
    fi
    if [ -z "$routed" ]; then grep -q "navigating to MainTabView" "$2" && routed=$(date +%s%N)
    elif grep -q "\[StartupTiming\] UI ready" "$2"; then ready=$(date +%s%N); fi
    sleep 0.002
  done
  kill -TERM $pid; wait $pid || true
  echo $(( (ready - routed) / 1000000 ))
}

handover() {  # mode program runs
  local mode="$1" app="$2" runs="$3" home h=()
  (( runs > 0 )) || return 0
  home="$(mktemp -d)"
  trap 'rm -rf "$home"' RETURN
  export HOME="$home" XDG_DATA_HOME="$home/d" XDG_CONFIG_HOME="$home/c" XDG_CACHE_HOME="$home/k"
  handover_ms "$app" "$home/log" >/dev/null  # warm-up
  for _ in $(seq 1 "$runs"); do h+=("$(handover_ms "$app" "$home/log")"); done
  printf "%s\n" "${h[@]}" | sort -n | awk -v m="$mode" -v n="$runs" \
    '{v[NR]=$1} END {printf "%s: splash hand-over to the tab shell, median of %d runs: %d ms (min %d, max %d)\n", m, n, v[int((NR+1)/2)], v[1], v[NR]}'
}

measure_pair() {  # mode before after baseline runs
  local mode="$1" before="$2" after="$3" bare="$4" runs="$5" home b=() a=() pb=() pa=() c=() i f g
  local lb="${LIBS_BEFORE:-}" la="${LIBS_AFTER:-}"
  home="$(mktemp -d)"
  trap 'rm -rf "$home"' RETURN
  export HOME="$home" XDG_DATA_HOME="$home/d" XDG_CONFIG_HOME="$home/c" XDG_CACHE_HOME="$home/k"
  LD_LIBRARY_PATH="$lb" first_frame_ms "$before" "$home/log" page >/dev/null  # warm-up
  LD_LIBRARY_PATH="$la" first_frame_ms "$after" "$home/log" page >/dev/null
  first_frame_ms "$bare" "$home/log" >/dev/null
  run_before() { read -r f g <<<"$(LD_LIBRARY_PATH="$lb" first_frame_ms "$before" "$home/log" page)"; b+=("$f"); pb+=("$g"); }
  run_after() { read -r f g <<<"$(LD_LIBRARY_PATH="$la" first_frame_ms "$after" "$home/log" page)"; a+=("$f"); pa+=("$g"); }
  run_bare() { c+=("$(first_frame_ms "$bare" "$home/log")"); }
  for i in $(seq 1 "$runs"); do
    case $((i % 3)) in
      0) run_before; run_after; run_bare ;;
      1) run_after; run_bare; run_before ;;
      2) run_bare; run_before; run_after ;;
    esac
  done
  med() { printf "%s\n" "$@" | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)], v[1], v[NR]}'; }
  local bm bl bh am al ah cm cl ch pbm pbl pbh pam pal pah
  read -r bm bl bh <<<"$(med "${b[@]}")"
  read -r am al ah <<<"$(med "${a[@]}")"
  read -r pbm pbl pbh <<<"$(med "${pb[@]}")"
  read -r pam pal pah <<<"$(med "${pa[@]}")"
  read -r cm cl ch <<<"$(med "${c[@]}")"
  awk -v m="$mode" -v n="$runs" -v bm="$bm" -v bl="$bl" -v bh="$bh" -v am="$am" -v al="$al" -v ah="$ah" \
      -v cm="$cm" -v cl="$cl" -v ch="$ch" 'BEGIN { printf "%s, %d rounds: first frame before %d ms (%d-%d), %.2fx; after %d ms (%d-%d), %.2fx; bare window %d ms (%d-%d)\n", m, n, bm, bl, bh, bm / cm, am, al, ah, am / cm, cm, cl, ch }'
  awk -v m="$mode" -v bm="$pbm" -v bl="$pbl" -v bh="$pbh" -v am="$pam" -v al="$pal" -v ah="$pah" -v cm="$cm" \
      'BEGIN { printf "%s: first page drawn before %d ms (%d-%d), %.2fx; after %d ms (%d-%d), %.2fx\n", m, bm, bl, bh, bm / cm, am, al, ah, am / cm }'
}

case "${1:-}" in
  --measure) shift; measure "$1" "$2" "$3" "$4"; handover "$1" "$2" "$5"; exit ;;
  --measure-pair) shift; measure_pair "$@"; exit ;;
esac

app="$(realpath "${1:-$root/build/bin/VessanyHome}")"
after="$(realpath "${2:-$app}")"  # the same program: one program against the bare window
runs="${RUNS:-9}"
handover_runs="${HANDOVER_RUNS:-9}"
modes="${MODES:-offscreen xvfb}"
# The baseline gets the program's build type, read from the program's build folder.
build_type="$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$(dirname "$app")/../CMakeCache.txt" 2>/dev/null || true)"
bare_dir="$root/build/bench-baseline"
cmake -S "$root/tools/bench_baseline" -B "$bare_dir" -G Ninja -DCMAKE_BUILD_TYPE="${build_type:-RelWithDebInfo}" >/dev/null
cmake --build "$bare_dir" >/dev/null
bare="$bare_dir/bare_window"
echo "program build: ${build_type:-unknown}; $(nproc) cores; load $(cut -d" " -f1-3 /proc/loadavg)"

private_network bash -c '
  set -euo pipefail
  script="$0"; app="$1"; bare="$2"; runs="$3"; modes="$4"; hruns="$5"; after="$6"
  if [ "$after" = "$app" ]; then what=(--measure "$app" "$bare" "$runs" "$hruns")
  else what=(--measure-pair "$app" "$after" "$bare" "$runs"); fi
  for mode in $modes; do
    case "$mode" in
      offscreen) QT_QPA_PLATFORM=offscreen bash "$script" "${what[0]}" offscreen "${what[@]:1}" ;;
      xvfb) xvfb-run -a -s "-screen 0 1280x900x24 -nolisten tcp" \
              env QT_QPA_PLATFORM=xcb bash "$script" "${what[0]}" xvfb "${what[@]:1}" ;;
      *) echo "unknown mode $mode" >&2; exit 2 ;;
    esac
  done
' "$(realpath "$0")" "$app" "$bare" "$runs" "$modes" "$handover_runs" "$after"
