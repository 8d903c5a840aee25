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
# target name and where its binary lands
declare -A binaries=(
  [fuzz_lexer]=fuzz/fuzz_lexer
  [fuzz_definition]=fuzz/fuzz_definition
  [fuzz_packetdecoder]=qmclient/fuzz_packetdecoder
)
targets=(fuzz_lexer fuzz_definition fuzz_packetdecoder)
cmake --build "$build" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  echo "== $t for ${seconds}s"
  seeds=()
  [ "$t" = fuzz_packetdecoder ] || seeds=(syntax)
  "$build/${binaries[$t]}" -max_total_time="$seconds" -max_len=4096 "$corpus" "${seeds[@]}"
done
echo "Fuzzers found nothing."
