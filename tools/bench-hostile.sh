#!/usr/bin/env bash
# Figures for docs/benchmarks.md, "Hostile peers": time and peak memory of the
# readers at their caps (an -O2 build without sanitizers), and the peak memory
# of the hostile-peer tests against a baseline function of the same test
# (run from build-tests, in a private network namespace like the tests).
#
#   tools/bench-hostile.sh            BUILD_DIR=build-tests by default
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/private-network.sh"
build=${BUILD_DIR:-$root/build-tests}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
CXX=${CXX:-$(command -v clang++-16 || command -v clang++)}
read -r -a qt_flags <<<"$(pkg-config --cflags --libs Qt6Core)"

echo "== readers at their caps (-O2, no sanitizers)"
(cd "$root" && "$CXX" -std=c++20 -O2 -fPIC -DAPP_LIBRARY -Isrc/app tools/bench_hostile/bench_hostile_parsers.cpp \
  src/app/data/services/dac/dac_net_remote_xml.cpp src/app/core/log/log_redactor.cpp src/app/core/log/secret_keys.cpp \
  src/app/data/services/multiroom/multi_room_json.cpp src/app/core/json/json_reader.cpp "${qt_flags[@]}" -o "$out/bench")
"$out/bench"

echo "== peak memory of the hostile-peer tests (ASan build without quarantine; baseline: a function of the same test that walks the same endpoints and reads a small reply)"
# No quarantine: freed memory is given back as in a normal build.
export ASAN_OPTIONS="detect_leaks=0:quarantine_size_mb=0"
peak() {  # binary, function
  private_network bash -c '/usr/bin/time -f %M "$0" "$1" >/dev/null 2>"$2"' "$1" "$2" "$out/time" || true
  tail -1 "$out/time"
}
run() {  # label, binary, baseline function, function
  local bin="$build/$2"
  [ -x "$bin" ] || bin=$(find "$build" -name "$2" -type f -perm -u+x | head -1)
  local base hostile
  base=$(peak "$bin" "$3"); hostile=$(peak "$bin" "$4")
  printf '%-44s baseline %7s KiB  hostile %7s KiB  difference %6s KiB\n' "$1" "$base" "$hostile" $((hostile - base))
}
run "DAC endless body (cap 64 KiB)" tst_dac_net_remote_client setReadsTheStatusNotAComment endlessBodyStopsAtTheCap
run "DAC hostile replies (cap 64 KiB)" tst_dac_net_remote_client setReadsTheStatusNotAComment hostileRepliesFailAsFormatErrors
run "multi-room endless 500 body (cap 4 KiB)" tst_multi_room_service readsAnAddressWithLeadingZerosAsDecimal endlessErrorBodyIsCutAtTheCap
