#!/usr/bin/env bash
# Copies the shipped demo account into a development server root, once:
#   demo/prepare.sh ROOT     (ROOT/accounts/DEMO is made when it is missing)
# The server then runs on the copy; the shipped files stay as they are.
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 SERVER-ROOT" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
root="$(realpath -m "$1")"
case "$root/" in
  "$here"/*) echo "refusing to prepare a root inside the shipped demo folder" >&2; exit 1 ;;
esac
mkdir -p "$root/accounts"
if [ -e "$root/accounts/DEMO" ]; then
  echo "$root/accounts/DEMO exists already; left as it is"
  exit 0
fi
cp -R "$here/accounts/DEMO" "$root/accounts/DEMO"
echo "Demo account copied to $root/accounts/DEMO"
