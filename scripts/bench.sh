#!/usr/bin/env bash
# Builds the benchmarks optimised and prints the figures the speed goals are
# stated in: the lexer against a plain walk over the same characters, the
# formatter against the lexer, and READ / WRITE round trips of the
# development server against a bare loopback echo.
#
# Each benchmark runs several times and the fastest run counts, so that a
# busy machine disturbs the ratios less. Set TMPDIR to choose the filesystem
# the WRITE benchmark writes to (the server writes an item as a temporary
# file renamed over the old one).
#   scripts/bench.sh [repetitions]
set -euo pipefail
cd "$(dirname "$0")/.."

repetitions=${1:-5}
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORVANE_BUILD_UI=OFF >/dev/null
cmake --build "$build" --target bench_lexer bench_qmclient >/dev/null

# Prints "name fastest-real-time unit" for every benchmark of one program.
fastest() {
  "$@" --benchmark_repetitions="$repetitions" --benchmark_format=csv 2>/dev/null |
    awk -F, 'NR > 1 && $1 !~ /_(mean|median|stddev|cv)"?$/ {
               name = $1; gsub(/"/, "", name); sub(/\/real_time$/, "", name)
               if (!(name in best) || $3 + 0 < best[name]) { best[name] = $3 + 0; unit[name] = $5 }
             }
             END { for (n in best) print n, best[n], unit[n] }'
}

lexer=$(fastest "$build/benchmarks/language/bench_lexer" --benchmark_min_time=0.5)
echo "$lexer" | sort
echo "$lexer" | awk '{ t[$1] = $2 }
  END {
    printf "lexer / baseline:    %.2fx (goal: at most 8x)\n", t["BM_Lexer"] / t["BM_Baseline"]
    printf "formatter / lexer:   %.2fx (goal: at most 1x)\n", t["BM_Formatter"] / t["BM_Lexer"]
  }'

server=$(fastest "$build/benchmarks/qmclient/bench_qmclient")
echo "$server" | sort
echo "$server" | awk '{ t[$1] = $2 }
  END {
    printf "READ / echo:         %.2fx (goal: at most 2x)\n", t["BM_QMRead4K"] / t["BM_LoopbackEcho4K"]
    printf "WRITE / echo:        %.2fx (goal: at most 2x)\n", t["BM_QMWrite4K"] / t["BM_LoopbackEcho4K"]
  }'
