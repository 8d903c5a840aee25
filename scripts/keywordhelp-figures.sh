#!/usr/bin/env bash
# Figures of the keyword-help reader over hostile help files, each read by
# keywordhelp_probe under /usr/bin/time -v:
#   - a 200 MB help file (one entry with a long text), and one of 16,000,000
#     bytes (the largest the reader takes);
#   - 2,000,000 lines before the first entry (none can be placed), as
#     "stray line N" (36 MB) and as "x" (4 MB, under the reader's cap);
#   - a help file that is a link to /dev/zero (stopped after TIMEOUT s).
#   scripts/keywordhelp-figures.sh [PROBE-PROGRAM] [TIMEOUT]
set -uo pipefail
cd "$(dirname "$0")/.."
build=build/release
[ -n "${1:-}" ] || cmake --build "$build" --target keywordhelp_probe >/dev/null
probe=$(realpath "${1:-$build/benchmarks/language/keywordhelp_probe}")
timeout=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{ printf '[BIG]\n'; head -c 200000000 /dev/zero | tr '\0' 'x' | fold -w 100; } >"$work/big.txt"
{ printf '[BIG]\n'; head -c 15800000 /dev/zero | tr '\0' 'x' | fold -w 100; } >"$work/big-cap.txt"
awk 'BEGIN { for (i = 0; i < 2000000; i++) print "stray line " i; print "[A]"; print "x" }' >"$work/stray.txt"
awk 'BEGIN { for (i = 0; i < 2000000; i++) print "x"; print "[A]"; print "x" }' >"$work/stray-short.txt"
ln -s /dev/zero "$work/zero.txt"

for case in big big-cap stray stray-short zero; do
  echo "== $case.txt ($(du -Lh --apparent-size "$work/$case.txt" 2>/dev/null | cut -f1))"
  # The memory of the old reader on /dev/zero grows without end: it is
  # capped (2 GB) as well as stopped after TIMEOUT seconds.
  /usr/bin/time -v -o "$work/time" timeout "$timeout" prlimit --as=2147483648 "$probe" "$work/$case.txt" \
    | sed 's/^/    /'
  grep -q 'Exit status: 124' "$work/time" && echo "    (stopped after $timeout s)"
  awk -F': ' '/Maximum resident set size/ { printf "    peak %.0f MB\n", $2 / 1024 }' "$work/time"
done
