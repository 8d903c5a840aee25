#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address sanitizer) in their own
# build folder and runs each for the given number of seconds.
#   scripts/fuzz.sh [seconds]     (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build=build/fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTORVANE_FUZZ=ON -DTORVANE_BUILD_UI=ON \
  -DCMAKE_C_FLAGS="-fsanitize=address,fuzzer-no-link" -DCMAKE_CXX_FLAGS="-fsanitize=address,fuzzer-no-link" > /dev/null
targets=(fuzz_lexer fuzz_definition)
cmake --build "$build" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  echo "== $t for ${seconds}s"
  "$build/fuzz/$t" -max_total_time="$seconds" -max_len=4096 "$corpus" syntax
done
echo "Fuzzers found nothing."
