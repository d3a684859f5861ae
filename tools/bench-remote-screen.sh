#!/usr/bin/env bash
# The app's receiving side of the player's screen against gst-launch-1.0
# decoding the same 1280x720, 30 fps H.264 picture to a fakesink: PAIRS pairs
# of SECONDS_PER_SLICE-second slices, alternating, in a private network namespace.
# Prints CPU per second and per decoded frame of each, memory 5 s after the
# first frame and at the end of the slice, and the medians and ratios.
# (tst_remote_screen_benchmark, run with VSN_BENCHMARK=<pairs>.)
# With LONG=<seconds> it runs one session of that length instead: the delay
# from the sender's frame to the sink, and memory at 10 s and at the end.
# Usage: bench-remote-screen.sh [build folder]   (PAIRS=5 SECONDS_PER_SLICE=10, or LONG=60)
# The build folder needs the test target, ideally optimised and unsanitised:
#   cmake -S . -B build-rel -G Ninja --toolchain cmake/clang-16.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVSN_SANITIZE=OFF
#   cmake --build build-rel --parallel 2 --target tests_features_remote_screen
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/private-network.sh"
build="$(realpath "${1:-$root/build-rel}")"
test="$build/tests/tests_features_remote_screen"
"$root/tools/bench-build.sh" "$build" tests_features_remote_screen
[ -x "$test" ] || { echo "no $test: build the tests_features_remote_screen target first" >&2; exit 2; }
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
echo "build: $(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt"); $(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg)"
private_network bash -c '
  set -euo pipefail
  env QT_QPA_PLATFORM=offscreen HOME="$1" XDG_DATA_HOME="$1/d" XDG_CONFIG_HOME="$1/c" XDG_CACHE_HOME="$1/k" \
    VSN_BENCHMARK="$2" VSN_BENCHMARK_SECONDS="$3" VSN_BENCHMARK_LONG="$4" "$0" tst_remote_screen_benchmark "$5" 2>&1 | grep -F "[Benchmark]"
' "$test" "$home" "${PAIRS:-5}" "${SECONDS_PER_SLICE:-10}" "${LONG:-0}" \
  "$([ "${LONG:-0}" -gt 0 ] && echo delayAndMemoryOfALongSession || echo appAgainstGstLaunch)"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
