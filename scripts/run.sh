#!/usr/bin/env bash
# Builds Torvane and starts it in the working folder run/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/packages.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release
bin=build/release/bin
if [ ! -x "$bin/torvane" ] || [ ! -x "$bin/torvane-devserver" ]; then
  echo "The program or the development server is not built yet: the libraries and their tests are (scripts/test.sh)."
  exit 0
fi

# The working folder, prepared once: the development server's root with a
# copy of the demo account and a user "demo" with a random password, and the
# program's own folders (settings, syntax, templates, snippets, autosave).
repo="$(pwd)"
run="$repo/run"
mkdir -p "$run"
if [ ! -d "$run/devserver/accounts/DEMO" ]; then
  demo/prepare.sh "$run/devserver"
  password="$(head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 16)"
  printf '%s\n' "$password" | "$bin/torvane-devserver" --root "$run/devserver" --set-password demo
  (umask 077 && printf '%s\n' "$password" > "$run/demo-password")
  chmod 600 "$run/demo-password"
  echo
  echo "Demo user created: user demo, password $password"
  echo "(kept in run/demo-password)"
  echo
fi
[ -d "$run/Syntax" ] || cp -R syntax "$run/Syntax"
[ -d "$run/Templates" ] || cp -R templates "$run/Templates"
mkdir -p "$run/Data" "$run/Autosave" "$run/Projects"
[ -f "$run/Data/snippets.xml" ] || cp data/snippets.xml "$run/Data/snippets.xml"
# The keyword reference is the program's own: refreshed on every start (a
# user extends it in a folder of their own, see the README).
if [ -d data/help ]; then
  mkdir -p "$run/Data/help"
  cp -R data/help/. "$run/Data/help/"
fi
if [ ! -f "$run/torvane.ini" ]; then
  cat > "$run/torvane.ini" <<'EOF'
[General]
SyntaxPath=Syntax
ProjectPath=Projects
TemplatePath=Templates
AutoSavePath=Autosave
SnippetFile=Data/snippets.xml
HelpPath=Data/help
DefaultLanguage=OpenQM Basic
AutosaveInterval=30
EOF
fi

# The connection dialog comes pre-filled from the last connection: on first
# run that is the demo account (the password is never stored).
history="${XDG_CONFIG_HOME:-$HOME/.config}/Ostrel/Torvane.conf"
if ! grep -q '^\[Last\]' "$history" 2>/dev/null; then
  mkdir -p "$(dirname "$history")"
  cat >> "$history" <<'EOF'

[Last]
Account=DEMO
DBType=Ladybridge OpenQM
Host=127.0.0.1
User=demo
EOF
fi

# The development server runs in the background while the program runs.
"$bin/torvane-devserver" --root "$run/devserver" 2> "$run/devserver.log" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
sleep 0.5
if ! kill -0 "$server" 2>/dev/null; then
  echo "The development server did not start (is port 4243 in use?):"
  cat "$run/devserver.log"
  exit 1
fi
echo "Development server on 127.0.0.1:4243 (account DEMO, user demo, password in run/demo-password)"
cd "$run"
"$repo/$bin/torvane"
