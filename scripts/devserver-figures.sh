#!/usr/bin/env bash
# Figures of the development server under hostile input. Each case runs on a
# fresh server process measured with /usr/bin/time -v, over a copy of the
# demo account:
#   - SELECT ... WITH EVAL "1+1+...+1" (30,000 terms) and LIST of an I-type
#     holding it;
#   - a 130 KB chain of SPACE(65535):... (stopped by the harness after
#     TIMEOUT seconds if the server does not stop it);
#   - an I-type reading the next one twice, 31 levels deep;
#   - SIGTERM while a long query runs (seconds until the server exits);
#   - a client leaving while a long query runs (server CPU seconds in the
#     two seconds after);
#   - peak memory for writing and reading back a 60 MB record, against a
#     run that writes an empty one;
#   - with --time-limit 5: MATCHES "0X999999A" over a 1,200,000-character
#     value and MATCHES NO.CASE "0X'<30,000 a>b'" over 100,000 a's (time
#     taken), and SIGTERM while the first runs;
#   - MATCHES "0X0X...0X'y'" (50,000 codes, each one pass over the
#     1,200,000 characters: about a minute of work) with --time-limit 5
#     (time taken), SIGTERM while it runs, and its client leaving;
#   - CONCURRENT (default 4) commands "SELECT CUSTOMERS 1 1 1 ..." of TERMS
#     (default 30,000,000) ids at once (57 MB each): the server's peak memory.
#     The server runs with its address space capped at 6 GB.
#   - four commands at once just under the longest command text (1 MB) of
#     each kind of the issue (SELECT of ids, WITH F1 = "a" "a" ..., LIST of
#     ids), with --memory-limit 64 and 32 (the parse is charged before it
#     starts: 48 bytes a character): the server's peak memory against its
#     peak when idle.
#   scripts/devserver-figures.sh [SERVER-PROGRAM] [TIMEOUT]
#   TERMS=5000000 CONCURRENT=1 scripts/devserver-figures.sh OLD-SERVER   (an older server: one smaller command)
set -uo pipefail
cd "$(dirname "$0")/.."
build=build/release
cmake --build "$build" --target torvane-devserver devserver_probe >/dev/null
server=$(realpath "${1:-$build/bin/torvane-devserver}")
timeout=${2:-30}
probe=$build/benchmarks/devserver/devserver_probe
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

terms() { # terms TERM JOINER COUNT
  awk -v t="$1" -v j="$2" -v n="$3" 'BEGIN { for (i = 1; i <= n; i++) printf "%s%s", t, (i < n ? j : "") }'
}

prepare_root() {
  root=$work/root
  rm -rf "$root" && mkdir -p "$root" && cp -r demo/accounts "$root/"
  printf 'secret\n' | "$server" --root "$root" --set-password probe 2>/dev/null
  local dict=$root/accounts/DEMO/CUSTOMERS.DIC
  printf 'I\n%s\n' "$(terms 1 + 30000)" >"$dict/LONG"
  for level in $(seq 1 31); do
    if [ "$level" -eq 31 ]; then printf 'I\n1\n' >"$dict/SUM$level"
    else printf 'I\nSUM%d + SUM%d\n' $((level + 1)) $((level + 1)) >"$dict/SUM$level"; fi
  done
  printf 'SELECT CUSTOMERS WITH EVAL "%s" = 1' "$(terms 1 + 30000)" >"$work/eval"
  printf 'LIST CUSTOMERS LONG' >"$work/list-long"
  printf 'SELECT CUSTOMERS WITH EVAL "%s" = ""' "$(terms 'SPACE(65535)' : 10000)" >"$work/space"
  printf 'LIST CUSTOMERS SUM1' >"$work/doubling"
  printf 'SELECT CUSTOMERS WITH EVAL "%s" = 0' "$(terms 'LEN(SPACE(65535))' + 7000)" >"$work/slow"
}

start_server() { # start_server [SERVER-OPTION...]
  prepare_root
  : >"$work/log"
  /usr/bin/time -v -o "$work/time" prlimit --as=6442450944 "$server" --root "$root" --port 0 "$@" 2>"$work/log" &
  timer=$!
  for _ in $(seq 100); do grep -q listening "$work/log" && break; sleep 0.1; done
  port=$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/log" | head -1)
  pid=$(ps -o pid= --ppid "$timer" | tr -d ' ')
  [ -n "$pid" ] && grep -q prlimit "/proc/$pid/cmdline" 2>/dev/null && pid=$(ps -o pid= --ppid "$pid" | tr -d ' ')
}

# Ends the server (SIGTERM, then SIGKILL after 10 s) and prints how it ended
# and its peak memory.
stop_server() {
  if kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid"
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && kill -KILL "$pid"
  fi
  wait "$timer" 2>/dev/null
  local status rss
  status=$(grep -E 'Command terminated by signal|Exit status' "$work/time" | head -1 | sed 's/^[[:space:]]*//')
  rss=$(awk -F': ' '/Maximum resident set size/ { printf "%.0f MB", $2 / 1024 }' "$work/time")
  echo "    server: peak $rss; $status"
}

probe() { timeout "$timeout" "$probe" "$port" probe secret DEMO "$@" 2>&1 || echo "    (no answer within $timeout s)"; }

# What the server still spends in the two seconds after a client leaves
# while running the command in FILE (the probe waits MS before leaving).
cpu_after_leaving() { # cpu_after_leaving FILE MS
  probe leave "$1" "$2" >/dev/null
  local before after
  before=$(awk '{ print $14 + $15 }' "/proc/$pid/stat"); sleep 2; after=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
  echo "    server CPU in the 2 s after the client left: $(echo "($after - $before) / $(getconf CLK_TCK)" | bc -l | cut -c1-4) s"
}

# COUNT probes sending the command in FILE at the same time.
execute_at_once() { # execute_at_once COUNT FILE
  local probes=()
  for _ in $(seq "$1"); do
    probe execute "$2" | cut -c1-150 | sed 's/^/    /' &
    probes+=($!)
  done
  wait "${probes[@]}"
}

for case in eval list-long space doubling; do
  echo "== $case"
  start_server
  probe execute "$work/$case" | sed 's/^/    /'
  stop_server
done

# sigterm_during COMMAND-FILE [SERVER-OPTION...]: seconds from SIGTERM to exit
sigterm_during() {
  local command=$1
  shift
  start_server "$@"
  add_pattern_items
  probe leave "$command" 5000 >/dev/null &
  sleep 1
  began=$(date +%s.%N)
  kill -TERM "$pid"
  for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  echo "    exited $(echo "$(date +%s.%N) - $began" | bc | cut -c1-5) s after SIGTERM (gave up after 15 s)"
  kill -KILL "$pid" 2>/dev/null
  wait
}

# Long values for the pattern cases: F1 of item DIGITS is 1,200,000 digits,
# of item LETTERS 100,000 a's.
add_pattern_items() {
  head -c 1200000 /dev/zero | tr '\0' '1' >"$root/accounts/DEMO/CUSTOMERS/DIGITS"
  head -c 100000 /dev/zero | tr '\0' 'a' >"$root/accounts/DEMO/CUSTOMERS/LETTERS"
}
printf 'SELECT CUSTOMERS WITH F1 MATCHES "0X999999A"' >"$work/matches-count"
printf "SELECT CUSTOMERS WITH F1 MATCHES NO.CASE \"0X'%sb'\"" "$(head -c 30000 /dev/zero | tr '\0' a)" \
  >"$work/matches-text"

echo "== SIGTERM while a long query runs"
sigterm_during "$work/slow"

for case in matches-count matches-text; do
  echo "== $case with --time-limit 5"
  start_server --time-limit 5
  add_pattern_items
  probe execute "$work/$case" | sed 's/^/    /'
  stop_server
done
echo "== SIGTERM while MATCHES \"0X999999A\" runs"
sigterm_during "$work/matches-count" --time-limit 5

printf "SELECT CUSTOMERS WITH F1 MATCHES \"%s'y'\"" "$(terms 0X '' 50000)" >"$work/matches-many"
echo "== matches-many (50,000 0X codes) with --time-limit 5"
start_server --time-limit 5
add_pattern_items
probe execute "$work/matches-many" | sed 's/^/    /'
stop_server
echo "== SIGTERM while MATCHES \"0X0X...0X'y'\" runs"
sigterm_during "$work/matches-many"
echo "== client leaves while MATCHES \"0X0X...0X'y'\" runs"
start_server
add_pattern_items
cpu_after_leaving "$work/matches-many" 1000
stop_server

terms_count=${TERMS:-30000000}
concurrent=${CONCURRENT:-4}
python3 -c "import sys; sys.stdout.write('SELECT CUSTOMERS ' + '1 ' * $terms_count)" >"$work/huge"
echo "== $concurrent command(s) of $(du -h --apparent-size "$work/huge" | cut -f1) at once"
start_server
execute_at_once "$concurrent" "$work/huge"
stop_server

# Commands just under the longest text the server takes (1,048,576 bytes).
python3 -c "import sys; sys.stdout.write('SELECT CUSTOMERS ' + '1 ' * 524000)" >"$work/cap-ids"
python3 -c "import sys; sys.stdout.write('SELECT CUSTOMERS WITH F1 = ' + '\"a\" ' * 262000)" >"$work/cap-with"
python3 -c "import sys; sys.stdout.write('LIST CUSTOMERS ' + '1 ' * 524000)" >"$work/cap-list"
start_server
sleep 1
idle=$(awk '/VmHWM/ { printf "%.0f", $2 / 1024 }' "/proc/$pid/status")
stop_server >/dev/null
echo "== the server idle: peak $idle MB"
for limit in 64 32; do
  for case in cap-ids cap-with cap-list; do
    echo "== four $case commands of $(stat -c %s "$work/$case") bytes at once, --memory-limit $limit"
    start_server --memory-limit "$limit"
    execute_at_once 4 "$work/$case"
    stop_server
  done
done

echo "== client leaves while a long query runs"
start_server
cpu_after_leaving "$work/slow" 500
stop_server

for megabytes in 0 60; do
  echo "== write and read back a $megabytes MB record"
  start_server
  probe record CUSTOMERS "$megabytes" | sed 's/^/    /'
  stop_server
done
