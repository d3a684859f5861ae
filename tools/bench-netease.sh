#!/usr/bin/env bash
# NetEase Cloud Music benchmark: a 2,000-song hand-over against a 25-song one
# (time to the first batch at the fake player, peak memory) and the GUI
# thread's longest stall over a new OpenAPI client's first ten requests
# against ten warm ones, and the playlist page's late pages of a 10,000-song
# playlist against a 100-song one (with its memory after 100 pages), inside a
# private network namespace; prints the ratios.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-tests}"
"$root/tools/bench-build.sh" "$build" tests_features_netease_music
bin="$build/tests/tst_netease_benchmark"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" QT_QPA_PLATFORM=offscreen
exec unshare -n bash -c 'ip link set lo up; VSN_BENCH=1 "$0" | grep "^BENCH"' "$bin"
