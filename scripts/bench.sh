#!/usr/bin/env bash
# Builds the benchmarks optimised and prints the figures the speed goals are
# stated in: the lexer against a plain walk over the same characters, the
# formatter against the lexer, the checker, the editor's aids and
# torvane-lint against the lexer, READ / WRITE round trips of the development
# server against a bare loopback echo, and the server's queries over a file
# of 100,000 items against a bare listing and a bare read of its folder,
# with the memory its item cache takes for that file; the account's
# cross-reference over 2,000 items against the lexer's pass over them and
# against the bare session reads of them from the development server; then,
# from a second
# build with the windows, the source editor on a 100,000-line item: opening
# it against plain QScintilla, one keystroke at line 50,000, and its memory.
#
# Each benchmark runs several times and the fastest run counts, so that a
# busy machine disturbs the ratios less. Set TMPDIR to choose the filesystem
# the WRITE benchmark writes to (the server writes an item as a temporary
# file renamed over the old one) and where the 100,000 items are generated.
#   scripts/bench.sh [repetitions]
set -euo pipefail
cd "$(dirname "$0")/.."

repetitions=${1:-5}
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORVANE_BUILD_UI=OFF >/dev/null
cmake --build "$build" --target bench_lexer bench_checker bench_qmclient bench_devserver_query bench_xref bench_xref_server >/dev/null

# Prints "name fastest-real-time unit fastest-cpu-time" for every benchmark
# of one program.
fastest() {
  "$@" --benchmark_repetitions="$repetitions" --benchmark_format=csv 2>/dev/null |
    awk -F, 'NR > 1 && $1 !~ /_(mean|median|stddev|cv)"?$/ {
               name = $1; gsub(/"/, "", name); sub(/\/real_time$/, "", name); sub(/\/process_time$/, "", name)
               if (!(name in best) || $3 + 0 < best[name]) { best[name] = $3 + 0; unit[name] = $5 }
               if (!(name in cpu) || $4 + 0 < cpu[name]) cpu[name] = $4 + 0
             }
             END { for (n in best) print n, best[n], unit[n], cpu[n] }'
}

lexer=$(fastest "$build/benchmarks/language/bench_lexer" --benchmark_min_time=0.5)
echo "$lexer" | sort
echo "$lexer" | awk '{ t[$1] = $2 }
  END {
    printf "lexer / baseline:    %.2fx (goal: at most 8x)\n", t["BM_Lexer"] / t["BM_Baseline"]
    printf "formatter / lexer:   %.2fx (goal: at most 1x)\n", t["BM_Formatter"] / t["BM_Lexer"]
  }'

# The checker and the editor's aids after an edit (the way the editor runs
# them: only the edited line cut into tokens again), the same over the whole
# text cut afresh, and torvane-lint over a folder of 500 items, against the
# lexer's own pass over the same lines.
checker=$(fastest "$build/benchmarks/language/bench_checker" --benchmark_min_time=0.2)
echo "$checker" | sort
echo "$checker" | awk '{ t[$1] = $2; cpu[$1] = $4 }
  END {
    split("5000 20000 100000", sizes, " ")
    for (i = 1; i <= 3; i++) {
      n = sizes[i]; lexer = t["BM_LexerPass/" n]
      printf "%6d lines: tokens / lexer %.2fx, checker / lexer %.2fx, aids / lexer %.2fx (goal: at most 3x); aids %.1f ms\n",
        n, t["BM_SourceTokens/" n] / lexer, t["BM_Checker/" n] / lexer, t["BM_EditorAids/" n] / lexer, t["BM_EditorAids/" n]
      printf "%6d lines, whole text cut afresh: checker / lexer %.2fx, aids / lexer %.2fx; aids %.1f ms\n",
        n, t["BM_CheckerWholeText/" n] / lexer, t["BM_EditorAidsWholeText/" n] / lexer, t["BM_EditorAidsWholeText/" n]
    }
    # torvane-lint checks the items on one thread per core: the wall clock
    # is what a user waits, the CPU time of every thread what it costs.
    printf "torvane-lint, 500 items / 200,000 lines: %.2fx the lexer by the wall clock (goal: at most 2x), %.0f ms; CPU time of all threads %.2fx; one job %.2fx\n",
      t["BM_LintFolder"] / t["BM_LintLexerPass"], t["BM_LintFolder"],
      cpu["BM_LintFolder"] / cpu["BM_LintLexerPass"], t["BM_LintFolderOneJob"] / t["BM_LintLexerPass"]
  }'

server=$(fastest "$build/benchmarks/qmclient/bench_qmclient")
echo "$server" | sort
echo "$server" | awk '{ t[$1] = $2 }
  END {
    printf "READ / echo:         %.2fx (goal: at most 2x)\n", t["BM_QMRead4K"] / t["BM_LoopbackEcho4K"]
    printf "WRITE / echo:        %.2fx (goal: at most 2x)\n", t["BM_QMWrite4K"] / t["BM_LoopbackEcho4K"]
  }'

queries="$build/benchmarks/devserver/bench_devserver_query"
query=$(fastest "$queries" --benchmark_filter='^BM_(ListFolder|ReadEveryItem|Count|Select|SelectLike|SSelectBy|FirstQueryAfterRestart)/')
echo "$query" | sort
echo "$query" | awk '{ t[$1] = $2 }
  END {
    list = t["BM_ListFolder"]; bare = t["BM_ReadEveryItem"]
    printf "COUNT / listing:          %.4fx (goal: at most 0.2x)\n", t["BM_Count"] / list
    printf "SELECT / listing:         %.4fx (goal: at most 0.2x)\n", t["BM_Select"] / list
    printf "SELECT WITH LIKE / read:  %.2fx (goal: at most 0.5x)\n", t["BM_SelectLike"] / bare
    printf "SSELECT BY BY / read:     %.2fx (goal: at most 0.5x)\n", t["BM_SSelectBy"] / bare
    printf "first query / read:       %.2fx (goal: at most 1.5x)\n", t["BM_FirstQueryAfterRestart/manual_time"] / bare
  }'
# Alone in a process of its own, so that no memory freed by another
# benchmark hides what the cache takes.
"$queries" --benchmark_filter='^BM_CacheMemory' --benchmark_format=csv 2>/dev/null |
  awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); col[h] = i } }
           NR == 2 { printf "cache memory / records:   %.2fx heap, %.2fx resident (goal: under 3x; %.1f MB of records)\n",
                            $col["heap_ratio"], $col["rss_ratio"], $col["record_bytes"] / 1e6 }'

# The cross-reference of a generated account of 2,000 items and 500,000
# lines: built from a folder against the lexer's pass over the same items;
# built through the development server against the bare session reads of the
# same items, on loopback and with a 200 microsecond round trip before each
# read; the questions answered from it; its cache and memory.
# A run of Google Benchmark's CSV report holds the counters of its first
# benchmark only: those with counters of their own run alone.
xrefs="$build/benchmarks/xref/bench_xref"
xref=$(fastest "$xrefs" --benchmark_min_time=0.2 --benchmark_filter='^BM_(LexerPass|IndexFromFolder|WhereUsed)(/|$)'
  fastest "$xrefs" --benchmark_filter='^BM_CallTree$'
  fastest "$xrefs" --benchmark_filter='^BM_CacheLoad$')
echo "$xref" | sort
echo "$xref" | awk '{ t[$1] = $2 }
  END {
    printf "index from folder / lexer:     %.2fx (goal: at most 2x)\n", t["BM_IndexFromFolder"] / t["BM_LexerPass"]
    printf "Where Used %.3f ms, Call Tree %.3f ms (goal: under 10 ms); cache load %.0f ms (goal: under 100 ms)\n",
      t["BM_WhereUsed"] / 1000, t["BM_CallTree"], t["BM_CacheLoad"]
  }'
# The counters of one benchmark, alone in its run so that its columns are its own.
counters() {
  "$@" --benchmark_format=csv 2>/dev/null |
    awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); name[i] = h } }
             NR == 2 { for (i = 11; i <= NF; i++) if ($i != "") printf "%s=%s ", name[i], $i; print "" }'
}
counters "$xrefs" --benchmark_filter='^BM_CacheSave$' --benchmark_min_time=0.1 |
  awk '{ for (i = 1; i <= NF; i++) { split($i, kv, "="); c[kv[1]] = kv[2] } }
       END { printf "cache / text %.3f, index memory / text %.2f (goal: under 0.5)\n", c["cache/text"], c["memory/text"] }'
server_xref=$(fastest "$build/benchmarks/xref/bench_xref_server" --benchmark_min_time=0.1 --benchmark_enable_random_interleaving=true)
echo "$server_xref" | sort
echo "$server_xref" | awk '{ t[$1] = $2 }
  END {
    printf "index through server / bare reads, loopback: %.2fx (goal: at most 1.3x); 200 us round trip: %.2fx\n",
      t["BM_IndexThroughServer/0"] / t["BM_BareSessionReads/0"], t["BM_IndexThroughServer/200"] / t["BM_BareSessionReads/200"]
  }'

# The editor needs the windows, which the build above leaves out.
ui_build=build/bench-ui
cmake -S . -B "$ui_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORVANE_BUILD_UI=ON >/dev/null
cmake --build "$ui_build" --target bench_editor >/dev/null
editor_bench="$ui_build/benchmarks/ui/bench_editor"
export QT_QPA_PLATFORM=offscreen

editor=$(fastest "$editor_bench" --benchmark_filter='Open|Keystroke' --benchmark_min_time=0.2)
echo "$editor" | sort
echo "$editor" | awk '{ t[$1] = $2 }
  END {
    printf "editor open / plain: %.2fx (goal: at most 1.3x)\n", t["BM_OpenSourceEditor"] / t["BM_OpenPlainScintilla"]
    printf "keystroke, line 50,000, 700 px: %.1f ms in a name, %.1f ms opening a string (goal: at most 16 ms)\n",
      t["BM_KeystrokeInName/700/50000"], t["BM_KeystrokeOpeningString/700/50000"]
    printf "opening a string at 350 / 700 / 1400 px (20 / 42 / 85 lines on screen): %.1f / %.1f / %.1f ms\n",
      t["BM_KeystrokeOpeningString/350/50000"], t["BM_KeystrokeOpeningString/700/50000"],
      t["BM_KeystrokeOpeningString/1400/50000"]
    printf "a letter at lines 500 / 5,000 / 50,000: %.1f / %.1f / %.1f ms\n",
      t["BM_KeystrokeInName/700/500"], t["BM_KeystrokeInName/700/5000"], t["BM_KeystrokeInName/700/50000"]
  }'

# The memory counters stand after the standard columns of the CSV.
"$editor_bench" --benchmark_filter=Memory --benchmark_format=csv 2>/dev/null |
  awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) { name = $i; gsub(/"/, "", name); column[name] = i } }
           NR == 2 { printf "open item memory / UTF-16 text: %.2fx (%.1f MB for %.1f MB; goal: under 4x)\n",
                       $column["growth_per_utf16"], $column["growth_MB"], $column["text_utf16_MB"] }'
