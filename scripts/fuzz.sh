#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address sanitizer) in their own
# build folder and runs each for the given number of seconds.
#   scripts/fuzz.sh [seconds] [target...]     (default 60 seconds, every target)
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
  [fuzz_query]=fuzz/fuzz_query
  [fuzz_expression]=fuzz/fuzz_expression
  [fuzz_session]=fuzz/fuzz_session
)
# scripts/fuzz.sh [seconds] [target...]: the named targets only, when given
targets=(fuzz_lexer fuzz_definition fuzz_packetdecoder fuzz_query fuzz_expression fuzz_session)
if [ "$#" -gt 1 ]; then
  targets=("${@:2}")
fi
cmake --build "$build" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  echo "== $t for ${seconds}s"
  seeds=()
  case "$t" in
    fuzz_lexer | fuzz_definition) seeds=(syntax) ;;
    fuzz_query | fuzz_expression) seeds=("fuzz/seeds/$t") ;;
  esac
  "$build/${binaries[$t]}" -max_total_time="$seconds" -max_len=4096 "$corpus" "${seeds[@]}"
done
echo "Fuzzers found nothing."
