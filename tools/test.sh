#!/usr/bin/env bash
# Installs what is missing, builds with clang-16 under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the whole test suite inside a private
# network namespace (only loopback), so nothing reaches the LAN.
# Arguments go to ctest (-R '^tst_screen_', --repeat until-fail:3 ...).
# VSN_STRESS=1 runs ctest at twice the cores with a CPU hog on every core, the
# load a busy machine puts on the tests' waits; VSN_NO_BUILD=1 runs the tests
# of the build folder as it is. Runs as root or as a user (with sudo where the
# system allows no user namespace); a folder already configured with the same
# options is not configured again.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The generators and checks are Python: no byte code in the source tree.
export PYTHONDONTWRITEBYTECODE=1
build="${BUILD_DIR:-$root/build-tests}"
if [ "${VSN_NO_BUILD:-0}" != 1 ]; then
  "$root/tools/install-deps.sh"
  # -O1 without debug info: the sanitizers' checks stay cheap at run time and
  # the build stays inside the two-core budget. The tests' own sources build at
  # -O0 (tests/CMakeLists.txt): they cost a third of the compile time there.
  configure=(-S "$root" -B "$build" -G Ninja --toolchain "$root/cmake/clang-16.cmake"
    -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g0" -DVSN_SANITIZE=ON)
  # A folder configured with these options is built as it is: the build runs
  # CMake again itself when a CMakeLists.txt changed.
  stamp="$build/tools-test-configure.txt"
  if [ ! -f "$build/CMakeCache.txt" ] || [ "$(cat "$stamp" 2>/dev/null)" != "${configure[*]}" ]; then
    cmake "${configure[@]}" >/dev/null
    echo "${configure[*]}" >"$stamp"
  fi
  cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
fi
# A sanitizer report fails the test that triggered it. Leaks inside system
# libraries are listed in tools/asan-leaks.supp.
export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$root/tools/asan-leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The tests spend most of their time waiting on timers, sockets and the X
# server (a screen test drawn by Qt Quick's software renderer computes for a
# quarter of its run), so two per core fill the machine. Three per core made
# the machine slower than the players' own time limits allow (a DAC's
# reply, a player's first byte): tests failed that pass on a busy desktop.
# Each screen test holds up to 1 GB, so memory caps the count.
cores="$(nproc)"
memory_gb=$(( $(awk '/MemAvailable/ {print $2}' /proc/meminfo) / 1048576 ))
jobs=$(( 2 * cores < memory_gb ? 2 * cores : memory_gb ))
[ "$jobs" -ge "$cores" ] || jobs="$cores"
hogs=()
if [ "${VSN_STRESS:-0}" = 1 ]; then
  jobs=$((2 * cores))
  for _ in $(seq "$cores"); do
    yes >/dev/null &
    hogs+=($!)
  done
  trap 'kill "${hogs[@]}" 2>/dev/null || true' EXIT
  echo "stress: ctest at $jobs jobs, ${#hogs[@]} CPU hogs"
fi
# The tests run in a network namespace of their own with only loopback up
# (tools/private-network.sh: as root, or as the user the tests then run as).
source "$root/tools/private-network.sh"
status=0
private_network ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 300 "$@" || status=$?
if [ "$status" != 0 ]; then
  # A failing test's whole output is long; its checks that failed, and what was
  # logged just before them, go last so that the tail of the run shows them.
  "$root/tools/failed-checks.sh" "$build/Testing/Temporary" || true
fi
exit "$status"
