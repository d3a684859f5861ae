#!/usr/bin/env bash
# The installed program in a real X session with a window manager (openbox,
# whose title bar shows the window's icon): the window must carry its own
# icon; the screen is kept as a PNG.
# Usage: installed_screenshot.sh <build folder> <app id> <out.png>
set -euo pipefail
build="$1"; id="$2"; out="$3"
work="$(mktemp -d)"
# On a failure the program's own log says why.
trap 'rc=$?; [ $rc = 0 ] || cat "$work/log" 2>/dev/null; rm -rf "$work"' EXIT
prefix="$work/prefix"
mkdir -p "$(dirname "$out")"
cmake --install "$build" --prefix "$prefix" >/dev/null
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
export XDG_CACHE_HOME="$work/home/cache" XDG_RUNTIME_DIR="$work/runtime"
export XDG_DATA_DIRS="$prefix/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"

xvfb-run -a -s "-screen 0 1400x960x24 -nolisten tcp" bash -c '
  set -euo pipefail
  prefix="$0"; out="$1"; log="$2"
  openbox >/dev/null 2>&1 &
  wm=$!
  QT_QPA_PLATFORM=xcb "$prefix/bin/vessany-home" >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 1 600); do
    grep -q "\[Main\] first frame" "$log" && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  grep -q "\[Main\] first frame" "$log" || { cat "$log"; echo "no first frame"; exit 1; }
  # The program'\''s own window (Qt keeps unmapped helper windows of the same name).
  # No "| head" here: under pipefail a writer cut off by head fails the script,
  # and the X server goes with it.
  windows="$(xdotool search --sync --class VessanyHome)"
  window="$(printf "%s\n" "$windows" | sed -n 1p)"
  # The icon is set once the first frame is drawn.
  for _ in $(seq 1 100); do
    xprop -id "$window" _NET_WM_ICON >"$log.icon"
    icon="$(dd if="$log.icon" bs=200 count=1 status=none)"
    case "$icon" in *"not found"*|"") sleep 0.1 ;; *) break ;; esac
  done
  case "$icon" in *"not found"*|"") echo "the window has no icon: $icon"; exit 1 ;; esac
  sleep 4  # past the splash, on the first-run page
  import -window root "$out"
  kill -TERM $pid; wait $pid
  kill $wm 2>/dev/null || true
' "$prefix" "$out" "$work/log"
test -s "$out"
echo "screenshot saved to $out"
