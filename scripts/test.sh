#!/usr/bin/env bash
# Builds Torvane and runs every test.
#   scripts/test.sh              normal build, all tests
#   scripts/test.sh --sanitize   address + undefined-behaviour sanitizer build, all tests
#   scripts/test.sh --long       also soak tests, fuzzers (a minute each) and benchmarks
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=0; long=0
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=1 ;;
    --long) long=1 ;;
    *) echo "unknown option $arg"; exit 2 ;;
  esac
done

scripts/packages.sh

build=build/release
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ $sanitize -eq 1 ]; then
  build=build/sanitize
  flags=(-DCMAKE_BUILD_TYPE=Debug -DTORVANE_SANITIZE=ON)
fi

cmake -S . -B "$build" -G Ninja "${flags[@]}"
cmake --build "$build"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
if [ $long -eq 1 ]; then
  export TORVANE_LONG=1
fi

ctest --test-dir "$build" --output-on-failure -j2 --timeout 300

# Each benchmark must at least start and run one short pass.
for b in "$build"/benchmarks/*/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  if [ $long -eq 1 ]; then
    "$b"
  else
    "$b" --benchmark_min_time=0.01 > /dev/null
  fi
done

if [ $long -eq 1 ] && [ -x scripts/fuzz.sh ]; then
  scripts/fuzz.sh 60
fi
echo "All tests passed."
