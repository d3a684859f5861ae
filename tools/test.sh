#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite inside a
# private network namespace (only loopback), so nothing reaches the LAN.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-tests}"
"$root/tools/install-deps.sh"
# Tests need no optimiser: an unoptimised build without debug info compiles
# in about half the time, with assertions on.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g0" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
exec unshare -n bash -c '
  set -euo pipefail
  ip link set lo up
  ctest --test-dir "$0" --output-on-failure --parallel "$(nproc)" --timeout 300
' "$build"
