#!/usr/bin/env bash
# Kills the X server under the running program, five times over. Each time
# the program must end by itself without a crash signal and without a timer
# torn down off its thread: Qt exits with 1 when its display goes away, and
# 0 would be fine too.
set -uo pipefail
app="$1"
runs="${2:-5}"
work="$(mktemp -d)"
xpid=""
apid=""
cleanup() {
  [ -n "$apid" ] && kill -KILL "$apid" 2>/dev/null
  [ -n "$xpid" ] && kill -KILL "$xpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "${XDG_DATA_HOME:-$work}" "${XDG_CONFIG_HOME:-$work}" "${XDG_CACHE_HOME:-$work}"

fail() { echo "run $1: $2"; cat "$work/app.log"; exit 1; }

for run in $(seq 1 "$runs"); do
  : >"$work/display"
  : >"$work/app.log"
  Xvfb -displayfd 5 -screen 0 800x600x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
  xpid=$!
  for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || fail "$run" "Xvfb did not start: $(cat "$work/xvfb.log")"
  display=":$(head -n1 "$work/display")"

  DISPLAY="$display" QT_QPA_PLATFORM=xcb "$app" >"$work/app.log" 2>&1 &
  apid=$!
  for _ in $(seq 1 600); do  # up to 60 s on a loaded machine
    grep -q "\[Main\] first frame" "$work/app.log" && break
    kill -0 "$apid" 2>/dev/null || break
    sleep 0.1
  done
  grep -q "\[Main\] first frame" "$work/app.log" || fail "$run" "no first frame"

  kill -KILL "$xpid"
  wait "$xpid" 2>/dev/null
  xpid=""
  for _ in $(seq 1 200); do kill -0 "$apid" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$apid" 2>/dev/null; then fail "$run" "still running 10 s after its display went away"; fi
  wait "$apid"
  code=$?
  apid=""
  # Objects with timers must end on their own thread, not under exit().
  if grep -qE "cannot be (stopped|started) from another thread|QObject::~QObject: Timers" "$work/app.log"; then
    fail "$run" "an object with timers was destroyed off its thread"
  fi
  case "$code" in
    0|1) echo "run $run: exited with $code" ;;
    *) fail "$run" "ended with $code (a signal above 128 is a crash)" ;;
  esac
done
echo "the program survived losing its display $runs times"
