#!/usr/bin/env bash
# Runs one screen test on its own X server. Xvfb picks a free display itself
# and says which (-displayfd), so tests started at once never race for a
# number the way `xvfb-run -a` does on a busy machine.
# VSN_OPENGL_SCREENS=1 draws every screen test with OpenGL, as the app draws on
# a desktop: for looking at the screenshots of shader effects as a user sees them.
set -u
[ "${VSN_OPENGL_SCREENS:-0}" = 1 ] && unset QT_QUICK_BACKEND
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1600x1100x24 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
for _ in $(seq 300); do
  [ -s "$dir/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$dir/display" ]; then
  echo "xvfb-test: the X server did not start" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi
DISPLAY=":$(tr -dc 0-9 <"$dir/display")" "$@"
rc=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit "$rc"
