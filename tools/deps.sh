#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libgtk-3-dev libsdl2-dev libfreetype-dev libfontconfig-dev fonts-ipafont-gothic
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  libvorbis-dev libogg-dev zlib1g-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
  clang libclang-rt-dev
  xvfb xauth x11-utils libxtst-dev dbus at-spi2-core
  ffmpeg imagemagick
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
