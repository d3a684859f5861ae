#!/usr/bin/env bash
# An idle connected DAC against none: BENCH_SECONDS of the DAC provider with no DAC,
# then as long connected to a fake DAC on loopback (its notification poll,
# 5 s playback poll and tunnel reads), in a private network namespace. Prints
# requests per minute, CPU and resident memory at the start and end of each.
# The fake DAC answers an empty notification poll at once unless
# HOLD_MS says how long to hold it (real DACs hold it). Both phases run in one
# test function, hence the longer function time-out.
# Usage: bench-dac-idle.sh [build folder]   (BENCH_SECONDS=300 HOLD_MS=0)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/private-network.sh"
build="$(realpath "${1:-$root/build-tests}")"
test="$build/tests/tst_dac_idle_benchmark"
"$root/tools/bench-build.sh" "$build" tst_dac_idle_benchmark
[ -x "$test" ] || { echo "no $test: build the tests_providers target first" >&2; exit 2; }
echo "build: $(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt"); $(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg)"
private_network bash -c '
  set -euo pipefail
  env QTEST_FUNCTION_TIMEOUT=3600000 QT_QPA_PLATFORM=offscreen VSN_BENCHMARK="$1" VSN_DAC_NOTIFY_HOLD_MS="$2" \
    ASAN_OPTIONS=detect_leaks=0 "$0" idleConnectedDacAgainstNone 2>&1 | grep -F "[Benchmark]"
' "$test" "${BENCH_SECONDS:-300}" "${HOLD_MS:-0}"
