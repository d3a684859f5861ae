#!/usr/bin/env bash
# Writes src/app/startup_order.txt, the order the App library's functions are
# linked in (src/app/CMakeLists.txt): those the program runs in its first
# minute come first, in the order they first run, so that start-up maps a few
# of the library's code pages rather than most of them. Builds the program
# with its first calls recorded (VSN_STARTUP_ORDER_PROFILE) and runs it as
# tools/bench-memory.sh does: not connected and connected first; then what a
# trip through the library's songs adds (tools/bench-library.sh roundtrip),
# so the first visit reads in the library pages' code and not the 64 KiB
# around each of its functions; then what playing and the now-playing page add.
# Usage: gen-startup-order.sh [profiling build folder]   (default build-order-profile)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-order-profile}")"
cmake -S "$root" -B "$build" -G Ninja --toolchain "$root/cmake/clang-16.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVSN_SANITIZE=OFF -DVSN_STARTUP_ORDER_PROFILE=ON -DVSN_BENCHMARKS=ON >/dev/null
nice ninja -C "$build" -j"${JOBS:-6}" VessanyHome tests_presentation_screens_library
calls="$(mktemp -d)"
trap 'rm -rf "$calls"' EXIT
VSN_STARTUP_ORDER_OUT="$calls/calls" "$root/tools/bench-memory.sh" "$build/bin/VessanyHome"
ls "$calls"/calls.home.* "$calls"/calls.playing.* >/dev/null
VSN_STARTUP_ORDER_OUT="$calls/trip" NO_BUILD=1 RUNS=1 TRIPS=1 "$root/tools/bench-library.sh" "$build" roundtrip
ls "$calls"/trip.* >/dev/null
library="$(find "$build/lib" -name libApp.so | head -1)"
python3 "$root/tools/startup_order/order_symbols.py" "$library" "$calls"/calls.home.* --then "$calls"/trip.* \
  --then "$calls"/calls.playing.* >"$root/src/app/startup_order.txt"
