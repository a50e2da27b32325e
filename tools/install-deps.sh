#!/usr/bin/env bash
# install-deps.sh -- checks every Debian package copperline needs and installs the missing ones.
set -euo pipefail

packages=(
  g++ make cmake pkg-config
  libsdl1.2-dev libsdl1.2-compat libopenmpt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xdotool imagemagick x11-utils
  ffmpeg zlib1g-dev libasound2-dev
  debhelper lintian
  libxmp-dev openmpt123 sox xmp
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
