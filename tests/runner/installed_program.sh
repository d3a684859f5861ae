#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks the tree a desktop sees:
# the program and its launcher, the App library found through a
# relative RPATH, the QML module, the desktop entry, the icons and the
# AppStream record (validated), the libraries loaded at first use beside
# the App library, then starts the installed program offscreen:
# it must reach its first frame from the installed library, without the web
# engine, and end cleanly on SIGTERM.
# Usage: installed_program.sh <build folder> <app id>
set -euo pipefail
build="$1"; id="$2"
work="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/VessanyHome bin/vessany-home lib/vessany-home/libApp.so lib/vessany-home/libVessanyRemoteScreen.so \
         lib/vessany-home/libVessanyQrScanning.so lib/vessany-home/libVessanyLogArchive.so lib/vessany-home/libVessanyBluetooth.so \
         lib/vessany-home/libVessanyVideoPlayer.so lib/vessany-home/libVessanyRoomRecorder.so lib/vessany-home/libVessanyRsaCrypto.so \
         lib/vessany-home/libVessanyWindow.so lib/vessany-home/libVessanyAppEntry.so \
         lib/vessany-home/qml/Vessany/qmldir lib/vessany-home/qml/VessanyWindow/qmldir \
         lib/vessany-home/qml/Vessany/AppContent.qml share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/256x256/apps/$id.png \
         share/icons/hicolor/64x64/apps/$id.png; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
{ [ -x "$prefix/bin/vessany-home" ] && [ ! -L "$prefix/bin/vessany-home" ]; } || fail "vessany-home is not the launcher"
for size in 64 256; do
  file "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -q "PNG image data, $size x $size" \
    || fail "the ${size} px icon is not ${size}x${size}"
done
runpath="$(readelf -d "$prefix/bin/VessanyHome" | grep -E 'RUNPATH|RPATH' || true)"
grep -qF '[$ORIGIN/../lib/vessany-home]' <<<"$runpath" || fail "RPATH is not relative: $runpath"

# One id everywhere: desktop entry, its icon, the AppStream record, the program.
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "the desktop entry names another icon"
grep -q "<id>$id</id>" "$prefix/share/metainfo/$id.metainfo.xml" || fail "the metainfo has another id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/share/metainfo/$id.metainfo.xml" \
  || fail "the metainfo launches another desktop entry"
strings -el "$prefix/bin/VessanyHome" | grep -qxF "$id" || fail "the program does not know its id"
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"

export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
export XDG_CACHE_HOME="$work/home/cache" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
log="$work/log"
(cd "$work" && unset GLIBC_TUNABLES && PATH="$prefix/bin:$PATH" exec vessany-home) >"$log" 2>&1 &
pid=$!
wait_for_line() {  # pattern what
  for _ in $(seq 1 600); do
    grep -q "$1" "$log" && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  cat "$log"; fail "$2"
}
wait_for_line "\[Main\] first frame" "no first frame"
# The App library is loaded after the window's first frame; its pages follow.
wait_for_line "\[StartupTiming\] the app's pages drawn" "the app's pages were not drawn"
grep -qF "$prefix/lib/vessany-home/libApp.so" "/proc/$pid/maps" || fail "the installed library was not the one loaded"
[ "$(readlink "/proc/$pid/exe")" = "$(readlink -f "$prefix/bin/VessanyHome")" ] || fail "the launcher did not start the program"
tr '\0' '\n' <"/proc/$pid/environ" | grep -qx 'GLIBC_TUNABLES=glibc.malloc.tcache_max=128' \
  || fail "the launcher did not start the program with its allocator setting"
if grep -q "$build" "/proc/$pid/maps"; then fail "something was loaded from the build folder"; fi
if grep -q libQt6WebEngineCore "/proc/$pid/maps"; then fail "the web engine was loaded for the first screen"; fi
# The player's screen loads its library (and GStreamer) with its first session.
if grep -q -e libgst -e libVessanyRemoteScreen "/proc/$pid/maps"; then fail "the remote screen's stack was loaded for the first frame"; fi
if grep -q -e libZXing -e libVessanyQrScanning "/proc/$pid/maps"; then fail "the QR reader was loaded for the first frame"; fi
if grep -q -e libzip -e libVessanyLogArchive "/proc/$pid/maps"; then fail "the zip writer was loaded for the first frame"; fi
if grep -q -e libQt6Bluetooth -e libVessanyBluetooth "/proc/$pid/maps"; then fail "Bluetooth was loaded for the first frame"; fi
# The camera, the video player, the room recorder and the remote screen's picture load Qt Multimedia with their feature.
if grep -q -e libQt6Multimedia -e libVessanyVideoPlayer -e libVessanyRoomRecorder "/proc/$pid/maps"; then fail "Qt Multimedia was loaded for the first frame"; fi
# OpenSSL's libcrypto comes with the first key a service or the DAC set-up makes or reads (TLS has Qt's own plug-in).
if grep -q -e libcrypto -e libssl -e libVessanyRsaCrypto "/proc/$pid/maps"; then fail "OpenSSL was loaded for the first frame"; fi
# The compatibility effects bring a run-time shader compiler: only pages that
# need them load them, never the first screen.
if grep -q -e Qt5Compat -e libQt6ShaderTools "/proc/$pid/maps"; then fail "the compatibility effects were loaded for the first frame"; fi
kill -TERM "$pid"
status=0; wait "$pid" || status=$?
pid=""
[ "$status" = 0 ] || { cat "$log"; fail "exit code $status after SIGTERM"; }
echo "installed program OK"
