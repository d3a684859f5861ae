#!/usr/bin/env bash
# Device API benchmark: 1,000 sequential music command round trips to the fake
# player on loopback, inside a private network namespace, alternated with the
# same request replayed over one raw keep-alive HTTP/1.1 connection; prints
# median and p99 of both and their ratio.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/private-network.sh"
bin="${1:-$root/build/tests/tst_api_command_benchmark}"
"$root/tools/bench-build.sh" "$(dirname "$(dirname "$bin")")" tst_api_command_benchmark
private_network bash -c 'VSN_BENCH=1 "$0" sequentialCommandRoundTrips | grep "^BENCH"' "$bin"
