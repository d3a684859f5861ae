#!/usr/bin/env bash
# Installs every Debian package the build, the app and the tests need.
# Idempotent: does nothing when all of them are already present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config python3
  clang-16 lld-16 libclang-rt-16-dev
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-websockets-dev
  qt6-connectivity-dev qt6-multimedia-dev qt6-svg-dev qt6-httpserver-dev qt6-shadertools-dev qt6-shader-baker
  qt6-image-formats-plugins libqt6sql6-sqlite
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtqml-workerscript
  qml6-module-qtquick-shapes qml6-module-qtqml
  qml6-module-qtwebengine qml6-module-qtmultimedia gstreamer1.0-plugins-good
  qcoro-qt6-dev qtkeychain-qt6-dev libssl-dev libsqlite3-dev libzip-dev libicu-dev libavahi-client-dev libzxing-dev
  fonts-noto-cjk fonts-dejavu-core xvfb xauth imagemagick
  iproute2 python3-zeroconf util-linux avahi-daemon dbus
  opencc
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev libgstreamer-plugins-bad1.0-dev
  gstreamer1.0-plugins-bad gstreamer1.0-nice gstreamer1.0-libav gstreamer1.0-plugins-ugly gstreamer1.0-tools
  libkissfft-dev
  desktop-file-utils appstream dpkg-dev fakeroot file lintian openbox xdotool x11-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
