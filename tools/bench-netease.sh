#!/usr/bin/env bash
# NetEase Cloud Music benchmark: a 2,000-song hand-over against a 25-song one
# (time to the first batch at the fake player, peak memory) and the GUI
# thread's longest stall over a new OpenAPI client's first ten requests
# against ten warm ones, and the playlist page's late pages of a 10,000-song
# playlist against a 100-song one (with its memory after 100 pages); then, over
# the real root, 2,000 covers scrolled against their first screen (memory)
# and 40 animated playing marks against none, hidden and in a hidden window
# (CPU, frames); inside a private network namespace; prints the ratios.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/private-network.sh"
build="${1:-$root/build-tests}"
"$root/tools/bench-build.sh" "$build" tests_features_netease_music
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:quarantine_size_mb=1}" QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
private_network bash -c 'for t in tst_netease_benchmark tst_netease_section_benchmark; do
  VSN_BENCH=1 "$0/tests/$t" | grep "^BENCH"; done' "$build"
