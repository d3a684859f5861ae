#!/usr/bin/env bash
# Prints, for each test of the last ctest run that failed, the checks that
# failed with the three lines logged before each, sanitizer reports and the
# test's time: the part of a long output that says why it failed.
set -euo pipefail
dir="${1:?usage: failed-checks.sh <build>/Testing/Temporary}"
[ -s "$dir/LastTestsFailed.log" ] || exit 0
echo
echo "==== why the failed tests failed ===="
cut -d: -f2- "$dir/LastTestsFailed.log" | while read -r name; do
  echo "---- $name"
  awk -v start="\"$name\" start time:" -v stop="\"$name\" end time:" '
    index($0, start) == 1 { inside = 1; n = 0; next }
    index($0, stop) == 1 { inside = 0 }
    !inside { next }
    after > 0 && /^   / { print; after--; last[n++] = $0; shown[n - 1] = 1; next }
    { after = 0 }
    /^(FAIL!|XPASS|QFATAL)|AddressSanitizer|runtime error:|Totals:|^Test time|Segmentation|Aborted|Timeout/ {
      if ($0 ~ /^FAIL!/) after = 3
      for (i = n - 3; i < n; i++) if (i >= 0 && (i in last) && !(i in shown)) { print last[i]; shown[i] = 1 }
      print; shown[n] = 1
    }
    { last[n++] = $0 }
  ' "$dir/LastTest.log" | cut -c1-400 | head -80
done
