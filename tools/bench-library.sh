#!/usr/bin/env bash
# Library benchmarks in the real QML over the fake player, under Xvfb in a
# private network namespace; each prints its figures as "BENCH ..." lines:
#  - rows: 1,000 song-row delegates against 1,000 bare rows (Image + two Texts);
#  - songs: a 100,000-song library against 1,000 songs (first page to its rows,
#    50 pages scrolled, memory), and the alphabet bar among 100,000 artists;
#  - jump: End over the songs tab, 100,000 songs against 2,000, to the last rows at rest;
#  - artist: an artist of 20,000 songs against one of 200 (first page to rows,
#    pages read before any scroll, longest stall to the album grid);
#  - folder: a flat scan folder of 100,000 songs, memory after 50 pages;
#  - playlist: "add all" of a 50,000-song playlist against a 500-song one;
#  - roundtrip: resident memory on Home before the library is opened against
#    after its songs were scrolled (PAGES pages of 200, default 196) and the
#    page closed, the first trip from the program's start (no warm-up), in
#    RUNS programs one after another (default 3), TRIPS trips each (default 1;
#    the later ones warm), drawn by Qt Quick's software renderer as the program
#    draws without a GPU (QT_QUICK_BACKEND= for OpenGL); VSN_BENCH_MAPS=1 adds
#    the growth by mapping, VSN_BENCH_END=<trip> ends the program at that
#    trip's first reading (for a heap profiler's "leaked" figures).
# Usage: bench-library.sh [build folder] [rows|songs|jump|artist|folder|playlist ...]
#   RUNS (default 5) repeats the alternated runs; SONGS sets the large playlist.
#   NO_BUILD=1 skips building the test programs (the one run must be built).
# The build folder needs the three test programs:
#   tests_presentation_widgets_library tests_presentation_screens_library tests_presentation_screens_playlist
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/private-network.sh"
build="$(realpath "${1:-$root/build-tests}")"
shift || true
which=("$@")
[ ${#which[@]} -gt 0 ] || which=(rows songs artist folder playlist)
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
[ -n "${NO_BUILD:-}" ] || "$root/tools/bench-build.sh" "$build" tests_presentation_widgets_library tests_presentation_screens_library \
  tests_presentation_screens_playlist
echo "build: $(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt"); $(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg)"
for what in "${which[@]}"; do
  case "$what" in
    rows) test=tst_screen_library_widgets; fn=rowBenchmark ;;
    songs) test=tst_screen_library_benchmark; fn=largeLibrary ;;
    jump) test=tst_screen_library_benchmark; fn=jumpToTheEnd ;;
    artist) test=tst_screen_library_benchmark; fn=largeArtist ;;
    folder) test=tst_screen_library_benchmark; fn=largeFolder ;;
    playlist) test=tst_screen_playlist_benchmark; fn=addAllOfALargePlaylist ;;
    roundtrip) test=tst_screen_library_benchmark; fn=libraryRoundTripMemory ;;
    *) echo "unknown benchmark: $what" >&2; exit 2 ;;
  esac
  [ -x "$build/tests/$test" ] || { echo "no $build/tests/$test: build its test program first" >&2; exit 2; }
  programs=1 runs="${RUNS:-5}" backend="${QT_QUICK_BACKEND:-}"
  # Memory as a user meets it: drawn by the renderer the program itself takes on a machine without a GPU.
  # and with the allocator's setting its launcher (packaging/vessany-home) starts the program with.
  tunables=
  if [ "$what" = roundtrip ]; then
    programs="${RUNS:-3}" runs="${TRIPS:-1}" backend="${QT_QUICK_BACKEND-software}" tunables="glibc.malloc.tcache_max=128"
  fi
  for _ in $(seq 1 "$programs"); do
  private_network bash -c '
    set -euo pipefail
    export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1:detect_stack_use_after_return=0:quarantine_size_mb=0"
    [ -n "$6" ] && export QT_QUICK_BACKEND="$6"
    xvfb-run -a -s "-screen 0 1600x1100x24 -nolisten tcp" env QT_QPA_PLATFORM=xcb QT_QUICK_CONTROLS_STYLE=Material \
      HOME="$1" XDG_DATA_HOME="$1/d" XDG_CONFIG_HOME="$1/c" XDG_CACHE_HOME="$1/k" VSN_SCREENSHOT_DIR="$1/shots" \
      VSN_BENCH=1 VSN_BENCH_RUNS="$2" VSN_BENCH_PAGES="$5" VSN_BENCH_SONGS="$3" VSN_ROW_BENCH="$2" ${7:+GLIBC_TUNABLES="$7"} \
      "$0" "$4" 2>&1 | grep -E "BENCH|RowBench|FAIL|Loc:"
  ' "$build/tests/$test" "$home" "$runs" "${SONGS:-50000}" "$fn" "${PAGES:-196}" "$backend" "$tunables" || true
  rm -rf "${home:?}"/*  # the next program starts cold
  done
done
