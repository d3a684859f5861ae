#!/usr/bin/env bash
# Builds the Debian package from a configured build and checks its files and
# its Depends: Qt's run-time packages, never a -dev package, and a package for
# every QML module the shipped QML needs; lintian finds no error in it.
# Usage: debian_package.sh <build folder> <app id> <source folder>
set -euo pipefail
build="$1"; id="$2"; src="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack failed"; }
# A package made without a warning (CPack's own says "CMake Warning" or "missing file").
if grep -nE "Warning|warning:|missing file" "$work/cpack.log"; then fail "cpack warned"; fi
deb="$(ls "$work"/out/*.deb)"
files="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for f in ./usr/bin/VessanyHome ./usr/bin/vessany-home ./usr/lib/vessany-home/libApp.so ./usr/lib/vessany-home/libVessanyRemoteScreen.so \
         ./usr/lib/vessany-home/libVessanyQrScanning.so ./usr/lib/vessany-home/libVessanyLogArchive.so ./usr/lib/vessany-home/libVessanyBluetooth.so \
         ./usr/lib/vessany-home/libVessanyVideoPlayer.so ./usr/lib/vessany-home/libVessanyRoomRecorder.so \
         ./usr/lib/vessany-home/libVessanyWindow.so ./usr/lib/vessany-home/libVessanyAppEntry.so \
         ./usr/lib/vessany-home/qml/Vessany/qmldir ./usr/lib/vessany-home/qml/VessanyWindow/qmldir ./usr/share/applications/$id.desktop \
         ./usr/share/metainfo/$id.metainfo.xml ./usr/share/icons/hicolor/scalable/apps/$id.svg \
         ./usr/share/icons/hicolor/256x256/apps/$id.png ./usr/share/icons/hicolor/64x64/apps/$id.png \
         ./usr/share/doc/vessany-home/copyright ./usr/share/doc/vessany-home/changelog.Debian.gz; do
  grep -qxF "$f" <<<"$files" || fail "not in the package: $f"
done
# The libraries are private, outside the linker's paths: no script runs ldconfig for them.
dpkg-deb -e "$deb" "$work/control"
if grep -ls ldconfig "$work"/control/post* "$work"/control/pre* 2>/dev/null; then fail "a maintainer script runs ldconfig"; fi
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for p in libqt6core6 libqt6gui6 libqt6quick6 libqt6network6 libqt6qml6 qml6-module-qtquick-controls libc6; do
  grep -qE "(^|, )$p( |,|$)" <<<"$depends" || fail "Depends lacks $p"
done
if grep -qE -- '-dev( |,|$)' <<<"$depends"; then fail "Depends names a -dev package"; fi

# Each module the shipped QML imports, and each module a qmldir met on the way
# imports or depends on (not its optional imports), is in the package itself or
# comes with a package it names: dpkg says which package owns the module's qmldir.
named="$( (echo "$depends"; dpkg-deb -f "$deb" Recommends) | tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/:.*//; s/^ +| +$//g')"
qml_dir="$(qtpaths6 --query QT_INSTALL_QML)"
declare -A from=()
queue=()
while IFS=$'\t' read -r file module; do
  [ -n "${from[$module]:-}" ] || { from[$module]="$file"; queue+=("$module"); }
done < <(grep -rHE '^\s*import\s+[A-Za-z]' --include='*.qml' "$src/src/app" "$src/src/window" \
           | sed -E 's/^([^:]+):\s*import\s+([A-Za-z0-9_.]+).*/\1\t\2/')
missing=()
for ((i = 0; i < ${#queue[@]}; i++)); do
  module="${queue[$i]}"
  path="${module//.//}"
  grep -qxF "./usr/lib/vessany-home/qml/$path/qmldir" <<<"$files" && continue
  qmldir="$qml_dir/$path/qmldir"
  if [ ! -f "$qmldir" ]; then
    # A module no qmldir declares is one a linked Qt library registers; the QML can't import one that isn't.
    [[ "${from[$module]}" != *.qml ]] || missing+=("$module (imported by ${from[$module]#"$src/"}): no qmldir here nor in the package")
    continue
  fi
  owner="$(dpkg-query -S "$qmldir" | cut -d: -f1)"
  grep -qxF "$owner" <<<"$named" || missing+=("$module (imported by ${from[$module]#"$src/"}): $owner is in neither Depends nor Recommends")
  while read -r needed; do
    [ -n "${from[$needed]:-}" ] || { from[$needed]="$qmldir"; queue+=("$needed"); }
  done < <(sed -nE 's/^(default\s+)?(import|depends)\s+([A-Za-z0-9_.]+).*/\3/p' "$qmldir")
done
[ ${#missing[@]} -eq 0 ] || fail "QML modules without their package: $(printf '\n  %s' "${missing[@]}")"
echo "${#queue[@]} QML modules, each with its package"
# Debian's own checks of a binary package: an error is a fault of the package.
command -v lintian >/dev/null || fail "lintian is not installed (tools/install-deps.sh installs it)"
lintian "$deb" >"$work/lintian.log" 2>&1 || true
cat "$work/lintian.log"
if grep -q '^E:' "$work/lintian.log"; then fail "lintian reports errors"; fi
echo "package $(basename "$deb") OK"
