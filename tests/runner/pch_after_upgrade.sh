#!/usr/bin/env bash
# The system upgrades a header a precompiled header was made from: dpkg
# writes the file dated by its package (older than the precompiled header)
# and rewrites its database. The next build, made as tools/run.sh and
# tools/test.sh make theirs (the same toolchain, ccache, the same CMake code
# for the precompiled header), completes after a source was edited, and the
# program starts; a build with nothing changed then does nothing. The
# system's files are only read: the headers are a copy put first on the
# include path, the package database a copy of its own.
# Usage: pch_after_upgrade.sh <source folder>
set -euo pipefail
source_dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cp -r "$source_dir/tests/runner/pch_project" "$work/project"
mkdir "$work/include"
cp -a "/usr/include/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/asm" "$work/include/asm"
cp -a /var/lib/dpkg/status "$work/status"
cmake -S "$work/project" -B "$work/build" -G Ninja --toolchain "$source_dir/cmake/clang-16.cmake" \
  "-DVSN_SOURCE_DIR=$source_dir" "-DSYSTEM_COPY=$work/include" "-DVSN_PACKAGE_DATABASE=$work/status" >/dev/null
build_and_start() {  # what the step was
  cmake --build "$work/build" >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "the build after $1 failed"; }
  "$work/build/pch_program" | grep -q '^started ' || fail "the program did not start after $1"
}
build_and_start "the first build"

header="$work/include/asm/unistd.h"
step=0
upgrade() {  # a dpkg upgrade of the header: its content, the date its package gives it
  step=$((step + 1))
  cat "$1" >"$header.dpkg-new"
  touch -d "$2" "$header.dpkg-new"
  mv "$header.dpkg-new" "$header"
  touch "$work/status"
  # An edit since the last build (code, not a comment, so ccache compiles it
  # again): that source compiles against the precompiled header.
  echo "int editedAfterUpgrade$step() { return $step; }" >>"$work/project/main.cpp"
}
cp "$header" "$work/unistd.h.old"
{ cat "$header"; echo "/* upgraded */"; } >"$work/unistd.h.new"
upgrade "$work/unistd.h.old" "2001-02-03 04:05:06"
build_and_start "a header was dated older"
upgrade "$work/unistd.h.new" "2000-01-02 03:04:05"
build_and_start "a header was upgraded"
cmake --build "$work/build" | grep -q "no work to do" || fail "a build with nothing changed did something"
echo "PASS"
