#!/usr/bin/env bash
# Builds the Debian package from a configured build and checks its files and
# its Depends: Qt's run-time packages, never a -dev package.
# Usage: debian_package.sh <build folder> <app id>
set -euo pipefail
build="$1"; id="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$(ls "$work"/out/*.deb)"
files="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for f in ./usr/bin/VessanyHome ./usr/bin/vessany-home ./usr/lib/vessany-home/libApp.so ./usr/lib/vessany-home/libVessanyRemoteScreen.so \
         ./usr/lib/vessany-home/libVessanyQrScanning.so ./usr/lib/vessany-home/libVessanyLogArchive.so ./usr/lib/vessany-home/libVessanyBluetooth.so \
         ./usr/lib/vessany-home/libVessanyVideoPlayer.so ./usr/lib/vessany-home/libVessanyRoomRecorder.so \
         ./usr/lib/vessany-home/libVessanyWindow.so ./usr/lib/vessany-home/libVessanyAppEntry.so \
         ./usr/lib/vessany-home/qml/Vessany/qmldir ./usr/lib/vessany-home/qml/VessanyWindow/qmldir ./usr/share/applications/$id.desktop \
         ./usr/share/metainfo/$id.metainfo.xml ./usr/share/icons/hicolor/scalable/apps/$id.svg \
         ./usr/share/icons/hicolor/256x256/apps/$id.png ./usr/share/icons/hicolor/64x64/apps/$id.png; do
  grep -qxF "$f" <<<"$files" || fail "not in the package: $f"
done
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for p in libqt6core6 libqt6gui6 libqt6quick6 libqt6network6 libqt6qml6 qml6-module-qtquick-controls libc6; do
  grep -qE "(^|, )$p( |,|$)" <<<"$depends" || fail "Depends lacks $p"
done
if grep -qE -- '-dev( |,|$)' <<<"$depends"; then fail "Depends names a -dev package"; fi
echo "package $(basename "$deb") OK"
