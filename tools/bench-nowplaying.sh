#!/usr/bin/env bash
# Now-playing background against a bare animated Material window (a label and
# a running BusyIndicator) of the same size, from the same Qt: 1 s of each,
# alternating, PAIRS times, under Xvfb in a private network namespace. Prints
# the medians of frames per second, CPU and CPU per frame shown, then of
# wakeups (context switches of all threads) and CPU with each window hidden.
# The page is the background with the transport and volume rows over it
# (tst_screen_player_sections, run with VSN_BENCHMARK=<pairs>).
# Usage: bench-nowplaying.sh [build folder]   (PAIRS=15)
# The build folder needs the test target, ideally optimised and unsanitised:
#   cmake -S . -B build-rel -G Ninja --toolchain cmake/clang-16.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo
#   cmake --build build-rel --parallel 3 --target tst_screen_player_sections
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/private-network.sh"
build="$(realpath "${1:-$root/build-rel}")"
test="$build/tests/tst_screen_player_sections"
[ -x "$test" ] || { echo "no $test: build the tst_screen_player_sections target first" >&2; exit 2; }
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
echo "build: $(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt"); $(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg)"
private_network bash -c '
  set -euo pipefail
  xvfb-run -a -s "-screen 0 1600x1100x24 -nolisten tcp" env QT_QPA_PLATFORM=xcb QT_QUICK_CONTROLS_STYLE=Material \
    HOME="$1" XDG_DATA_HOME="$1/d" XDG_CONFIG_HOME="$1/c" XDG_CACHE_HOME="$1/k" VSN_SCREENSHOT_DIR="$1/shots" \
    VSN_BENCHMARK="$2" "$0" sectionsOverTheBackground 2>&1 | grep -F "[Benchmark]"
' "$test" "$home" "${PAIRS:-15}"
