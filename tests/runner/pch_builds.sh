#!/usr/bin/env bash
# Builds of a program whose precompiled header is made as the app's are (the
# same toolchain, the same ccache launcher, the same CMake code for the
# precompiled header, tests/runner/pch_project), with the README's settings:
# no ccache variable of the caller's. The system's files are only read: the
# headers are a copy put first on the include path, the package database a
# copy of its own, the cache a folder of the test's own.
# Usage: pch_builds.sh <source folder> <case>
#   upgrade          dpkg upgrades a header (dated by its package, older than
#                    the precompiled header) and rewrites its database: the
#                    next build completes after a source was edited, and the
#                    program starts; a build with nothing changed then
#                    compiles nothing.
#   package-change   a package that touches no header changes the database:
#                    the precompiled header is made again, and the compiles
#                    that use it are ccache hits.
#   header-rewritten a header the precompiled header was made from is
#                    rewritten with an older date and the database stays as it
#                    was (put back by hand, a restored backup, a bind mount):
#                    each build completes and the program reads the header's
#                    new content.
set -euo pipefail
source_dir="$1"
case_name="$2"
work="$(mktemp -d)"
trap '[ -n "${VSN_KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
unset CCACHE_SLOPPINESS CCACHE_BASEDIR CCACHE_NOHASHDIR CCACHE_DISABLE CCACHE_RECACHE
export CCACHE_DIR="$work/ccache"

cp -r "$source_dir/tests/runner/pch_project" "$work/project"
mkdir "$work/include"
cp -a "/usr/include/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/asm" "$work/include/asm"
cp -a /var/lib/dpkg/status "$work/status"
cmake -S "$work/project" -B "$work/build" -G Ninja --toolchain "$source_dir/cmake/clang-16.cmake" \
  "-DVSN_SOURCE_DIR=$source_dir" "-DSYSTEM_COPY=$work/include" "-DVSN_PACKAGE_DATABASE=$work/status" >/dev/null
build() {  # what the step was
  cmake --build "$work/build" >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "the build after $1 failed"; }
}
started() {  # the line the program prints
  "$work/build/pch_program" 2>&1 || true
}
build_and_start() {  # what the step was
  build "$1"
  started | grep -q '^started ' || fail "the program did not start after $1"
}
stat_of() { ccache --print-stats | awk -v key="$1" '$1 == key { print $2 }'; }
build_and_start "the first build"
header="$work/include/asm/unistd.h"
numbers="$work/include/asm/unistd_64.h"
grep -q '^#define __NR_getpid 39$' "$numbers" || fail "no __NR_getpid 39 in the system's $numbers"
[ "$(started)" = "started 39" ] || fail "the first build printed $(started)"

case "$case_name" in
upgrade)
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
  # The check of the precompiled header's inputs runs each time; nothing is compiled.
  cmake --build "$work/build" >"$work/log"
  ! grep -Eq "Building|Linking" "$work/log" || { cat "$work/log" >&2; fail "a build with nothing changed compiled"; }
  ;;
package-change)
  ccache --zero-stats >/dev/null
  # dpkg writes its database anew: a new file renamed over the old one.
  cp "$work/status" "$work/status-new"
  echo >>"$work/status-new"
  mv "$work/status-new" "$work/status"
  build "the package database changed"
  grep -q "Building CXX object CMakeFiles/pch_program.dir/cmake_pch.hxx.pch" "$work/log" ||
    { cat "$work/log" >&2; fail "the precompiled header was not made again after the database changed"; }
  hits=$(( $(stat_of direct_cache_hit) + $(stat_of preprocessed_cache_hit) ))
  misses=$(stat_of cache_miss)
  ccache --show-stats -v >&2
  # The precompiled header itself is made by the compiler, never answered by ccache.
  [ "$misses" = 0 ] || fail "$misses compiles were ccache misses after a database change alone"
  [ "$hits" = 1 ] || fail "$hits ccache hits, where main.cpp's compile is one"
  [ "$(started)" = "started 39" ] || fail "the program printed $(started)"
  ;;
header-rewritten)
  cp -a "$numbers" "$work/unistd_64.h.backup"
  # Each row: how the header is written, what the program then prints.
  # The first keeps the file's size: only a rebuild shows the new number.
  rewrite() {  # in place: the same inode, the content, then an older date
    sed "s/^#define __NR_getpid 39$/#define __NR_getpid $1/" "$work/unistd_64.h.backup" >"$work/edited"
    [ -z "${2:-}" ] || echo "/* $2 */" >>"$work/edited"
    cat "$work/edited" >"$numbers"
    touch -d "2001-02-03 04:05:06" "$numbers"
  }
  rewrite 93
  build "the header was rewritten at its size with an older date"
  [ "$(started)" = "started 93" ] || fail "after a rewrite at the same size the program printed $(started)"
  rewrite 94 "a longer header"
  build "the header was rewritten longer with an older date"
  [ "$(started)" = "started 94" ] || fail "after a longer rewrite the program printed $(started)"
  # A backup put back as it was, its own date with it.
  cp -a "$work/unistd_64.h.backup" "$numbers"
  build "the header was put back from a backup"
  [ "$(started)" = "started 39" ] || fail "after the backup was put back the program printed $(started)"
  # A copy of another date renamed into place, as a bind mount or a restore shows it.
  sed 's/^#define __NR_getpid 39$/#define __NR_getpid 95/' "$work/unistd_64.h.backup" >"$work/replacement"
  touch -d "1999-01-01 00:00:00" "$work/replacement"
  mv "$work/replacement" "$numbers"
  build "the header was replaced by an older file"
  [ "$(started)" = "started 95" ] || fail "after the header was replaced the program printed $(started)"
  [ "$(stat -c %Y "$work/status")" = "$(stat -c %Y /var/lib/dpkg/status)" ] || fail "the database copy changed"
  ;;
*) fail "no case $case_name" ;;
esac
echo "PASS"
