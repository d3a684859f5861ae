#!/usr/bin/env bash
# The now-playing page, playing, under each renderer the app picks from: Qt
# Quick's software renderer (a machine without a GPU) and OpenGL (here Mesa's
# llvmpipe), each against the bare animated window of the same run and
# renderer; then the software page against the OpenGL bare window, the
# reference a desktop with OpenGL would draw. Under Xvfb in a private network
# namespace. Prints the benchmark's lines and the ratios across the two runs.
# Usage: bench-renderers.sh [build folder]   (RUNS=5, PICTURE=1: a picture cover)
# The build folder needs the benchmark: tools/bench-build.sh <folder> tests_presentation_widgets_lyrics
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/private-network.sh"
build="$(realpath "${1:-$root/build-rel}")"
test="$build/tests/tst_screen_now_playing_frame_benchmark"
[ -x "$test" ] || { echo "no $test: tools/bench-build.sh $build tests_presentation_widgets_lyrics" >&2; exit 2; }
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
echo "build: $(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt"); $(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg)"
run() {  # <QT_QUICK_BACKEND value or "">
  private_network bash -c '
    set -euo pipefail
    backend="$2"
    "$3/tools/xvfb-test.sh" env ASAN_OPTIONS=detect_leaks=0 ${backend:+QT_QUICK_BACKEND=$backend} QT_QPA_PLATFORM=xcb QT_QUICK_CONTROLS_STYLE=Material \
      HOME="$1" XDG_DATA_HOME="$1/d" XDG_CONFIG_HOME="$1/c" XDG_CACHE_HOME="$1/k" VSN_SCREENSHOT_DIR="$1/shots" \
      VSN_BENCH=1 VSN_BENCH_RUNS="$4" VSN_BENCH_PICTURE="$5" "$0" pageAgainstABareWindow 2>&1 | grep -F "BENCH "
  ' "$test" "$home" "$1" "$root" "${RUNS:-5}" "${PICTURE:-1}"
}
soft="$(run software)"
gl="$(run "")"
echo "software: $soft"
echo "OpenGL:   $gl"
# "page A fps, B % CPU, C ms CPU per frame" and "bare animated window X fps, Y % CPU, Z ms CPU per frame".
page_ms() { sed -E 's/.*: page [0-9.]+ fps, [0-9.]+ % CPU, ([0-9.]+) ms CPU per frame.*/\1/' <<<"$1"; }
page_cpu() { sed -E 's/.*: page [0-9.]+ fps, ([0-9.]+) % CPU.*/\1/' <<<"$1"; }
bare_ms() { sed -E 's/.*bare animated window [0-9.]+ fps, [0-9.]+ % CPU, ([0-9.]+) ms CPU per frame.*/\1/' <<<"$1"; }
bare_cpu() { sed -E 's/.*bare animated window [0-9.]+ fps, ([0-9.]+) % CPU.*/\1/' <<<"$1"; }
awk -v sm="$(page_ms "$soft")" -v sc="$(page_cpu "$soft")" -v gm="$(page_ms "$gl")" -v gc="$(page_cpu "$gl")" \
    -v bm="$(bare_ms "$gl")" -v bc="$(bare_cpu "$gl")" 'BEGIN {
  printf "software page against the OpenGL bare window: %.2fx a frame, %.2fx a second (%.1f %% of a core)\n", sm / bm, sc / bc, sc
  printf "software page against the OpenGL page: %.2fx a frame, %.2fx a second\n", sm / gm, sc / gc
}'
