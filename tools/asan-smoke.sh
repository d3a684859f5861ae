#!/usr/bin/env bash
# Opt-in: builds the program and the smoke test with AddressSanitizer and
# UndefinedBehaviorSanitizer into their own folder, then runs the smoke test
# in a private network namespace. Leaks of what the app root owns fail it;
# leaks inside system libraries are listed in tools/asan-leaks.supp.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/private-network.sh"
build="${ASAN_BUILD_DIR:-$root/build-asan}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}" CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$build" --parallel "${JOBS:-3}" --target VessanyHome tst_smoke
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:fast_unwind_on_malloc=0"
export LSAN_OPTIONS="suppressions=$root/tools/asan-leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The smoke test checks the app's exit code, so a sanitizer report in the
# app (exit code 1 after the run) fails it.
private_network bash -c 'ctest --test-dir "$0" -R "^tst_smoke$" --output-on-failure' "$build"
