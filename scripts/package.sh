#!/usr/bin/env bash
# Builds the Debian package build/release/torvane_<version>_<arch>.deb with
# CPack: the program, the development server with its demo account, the
# client library, the shipped data, the desktop entry and the icon.
# Install it with: sudo apt-get install ./build/release/torvane_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/packages.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target torvane torvane-devserver torvane-lint torvane-qmclient
rm -f "$build"/torvane_*.deb
(cd "$build" && cpack -G DEB > cpack.log) || { cat "$build/cpack.log"; exit 1; }
deb="$(ls "$build"/torvane_*.deb)"
scripts/check-package.sh "$deb"
echo "Built $deb"
