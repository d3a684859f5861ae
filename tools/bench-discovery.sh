#!/usr/bin/env bash
# Discovery benchmark: time from scan start to the first player found,
# against a real mDNS responder (python3-zeroconf) in a network namespace of
# the test's own, joined by a veth pair; alternated with the time the
# responder takes to answer one plain question from a bare socket, its own
# browse answer time. Prints both medians of N runs and their ratio.
# Runs as root or as a user: tools/private-network.sh makes the namespaces
# either way. Nothing is sent outside the veth.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/private-network.sh"
test_bin="${1:-$root/build/tests/tst_mdns_real_responder}"
"$root/tools/bench-build.sh" "$(dirname "$(dirname "$test_bin")")" tst_mdns_real_responder
runs="${RUNS:-15}"
private_network bash -c '
  VSN_MDNS_BENCH="$1" "$0" benchmarkTimeToFirstDevice 2>&1 | grep -E "mdns |SKIP|FAIL"
' "$test_bin" "$runs"
