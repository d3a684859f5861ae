#!/usr/bin/env bash
# Starts the program in a real X window under Xvfb and saves a PNG of the
# screen once the first frame is drawn.
set -euo pipefail
app="$1"
out="$2"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
mkdir -p "${XDG_DATA_HOME:-/tmp}" "${XDG_CONFIG_HOME:-/tmp}" "${XDG_CACHE_HOME:-/tmp}"

xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
  set -euo pipefail
  QT_QPA_PLATFORM=xcb "$0" >"$2" 2>&1 &
  pid=$!
  for _ in $(seq 1 600); do  # up to 60 s on a loaded machine
    grep -q "\[Main\] first frame" "$2" && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  if ! grep -q "\[Main\] first frame" "$2"; then
    kill $pid 2>/dev/null || true
    cat "$2"; echo "no first frame"; exit 1
  fi
  sleep 0.5  # let the first animation frames settle before the picture
  import -window root "$1"
  kill -TERM $pid
  wait $pid
  count=$(grep -c "\[Main\] first frame" "$2" || true)
  if [ "$count" != 1 ]; then
    cat "$2"; echo "the first-frame line was written $count times, not once"; exit 1
  fi
' "$app" "$out" "$log"
test -s "$out"
echo "screenshot saved to $out"
