#!/usr/bin/env bash
# The opt-in benchmarks are built only with -DVSN_BENCHMARKS=ON: turns it on
# in the build folder (configuring it afresh when it has no cache yet, as
# tools/test.sh does) and builds the named targets.
# Usage: bench-build.sh <build folder> <target>...
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
shift
if [ -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DVSN_BENCHMARKS=ON >/dev/null
else
  cmake -S "$root" -B "$build" -G Ninja --toolchain "$root/cmake/clang-16.cmake" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g0" -DVSN_SANITIZE=ON -DVSN_BENCHMARKS=ON >/dev/null
fi
cmake --build "$build" --parallel "${BENCH_BUILD_JOBS:-$(nproc)}" --target "$@"
