#!/usr/bin/env bash
# Installs what is missing, builds with clang-16 under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the whole test suite inside a private
# network namespace (only loopback), so nothing reaches the LAN.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-tests}"
"$root/tools/install-deps.sh"
# -O1 without debug info: the sanitizers' checks stay cheap at run time and
# the build stays inside the two-core budget. The tests' own sources build at
# -O0 (tests/CMakeLists.txt): they cost a third of the compile time there.
cmake -S "$root" -B "$build" -G Ninja --toolchain "$root/cmake/clang-16.cmake" \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g0" -DVSN_SANITIZE=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)"
# A sanitizer report fails the test that triggered it. Leaks inside system
# libraries are listed in tools/asan-leaks.supp.
export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$root/tools/asan-leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
exec unshare -n bash -c '
  set -euo pipefail
  ip link set lo up
  ctest --test-dir "$0" --output-on-failure --parallel "$(nproc)" --timeout 300
' "$build"
