#!/usr/bin/env bash
# Builds Torvane and starts it in the working folder run/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/packages.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release
if [ ! -x build/release/app/torvane ]; then
  echo "The windows are not built yet: the libraries and their tests are (scripts/test.sh)."
  exit 0
fi
mkdir -p run
cd run
exec ../build/release/app/torvane
