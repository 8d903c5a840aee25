#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# As root it runs apt-get itself; otherwise it prints the one line to run.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ clang pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 libqscintilla2-qt6-dev
  qt6-svg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsodium-dev
  xvfb xauth xdotool imagemagick
  dpkg-dev appstream desktop-file-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Run:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
