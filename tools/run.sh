#!/usr/bin/env bash
# Installs what is missing, builds and starts Vessany Home.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The generators and checks are Python: no byte code in the source tree.
export PYTHONDONTWRITEBYTECODE=1
build="${BUILD_DIR:-$root/build}"
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja --toolchain "$root/cmake/clang-16.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only the program and what it links; the test executables are built by tools/test.sh.
cmake --build "$build" --parallel "$(nproc)" --target VessanyHome
# Through its launcher, as the desktop starts it.
exec "$build/bin/vessany-home" "$@"
