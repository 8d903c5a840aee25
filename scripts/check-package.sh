#!/usr/bin/env bash
# Checks the Debian package's control fields and file list.
#   scripts/check-package.sh PACKAGE.deb
#   scripts/check-package.sh --build BUILD-DIR   packs that built tree first,
#                                                into a temporary folder
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"

if [ "${1:-}" = --build ] && [ $# -eq 2 ]; then
  build="$(realpath "$2")"
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" > "$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; exit 1; }
  deb="$(ls "$work"/*.deb)"
elif [ $# -eq 1 ] && [ "${1:0:1}" != - ]; then
  deb="$1"
else
  echo "usage: $0 PACKAGE.deb | --build BUILD-DIR" >&2
  exit 2
fi

failures=0
fail() { echo "package check: $*" >&2; failures=$((failures + 1)); }

field() { dpkg-deb -f "$deb" "$1"; }
version="$(sed -n 's/^project(Torvane VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")"
app_id="$(sed -n 's/^set(TORVANE_APP_ID \(.*\))$/\1/p' "$repo/CMakeLists.txt")"

[ "$(field Package)" = torvane ] || fail "Package is '$(field Package)', not torvane"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
for name in Maintainer Description Section; do
  [ -n "$(field "$name")" ] || fail "no $name field"
done
# The Qt 6 and QScintilla runtime packages, libsodium (password hashing in
# the development server) and the SVG plugins that draw the icons.
depends="$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')"
for pattern in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6svg6 \
  'libqscintilla2-qt6-[0-9]+' 'libsodium[0-9]+'; do
  grep -Eqx "$pattern" <<< "$depends" || fail "Depends lacks $pattern: $(field Depends)"
done

files="$(dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|')"
for path in \
  /usr/bin/torvane /usr/bin/torvane-devserver /usr/bin/torvane-lint \
  /usr/share/torvane/syntax/Basic.txt /usr/share/torvane/templates/BASIC/ \
  /usr/share/torvane/snippets.xml /usr/share/torvane/help/statements.txt \
  /usr/share/torvane/demo/prepare.sh /usr/share/torvane/demo/accounts/DEMO/ \
  "/usr/share/applications/$app_id.desktop" "/usr/share/metainfo/$app_id.metainfo.xml" \
  /usr/share/icons/hicolor/scalable/apps/torvane.svg; do
  grep -qxF "$path" <<< "$files" || fail "missing $path"
done
grep -Eqx '/usr/lib/([^/]+/)?libtorvane-qmclient\.so' <<< "$files" || fail "missing the client library"
stray="$(grep -Ev '^/usr/(bin|lib|share)/' <<< "$files" | grep -v '^/$' | grep -Evx '/usr/|/usr/(bin|lib|share)/' || true)"
[ -z "$stray" ] || fail "files outside /usr/bin, /usr/lib and /usr/share: $stray"
tests="$(grep -E '/(test_|bench_|fuzz_)[^/]*$|_test$' <<< "$files" || true)"
[ -z "$tests" ] || fail "test programs in the package: $tests"

# The desktop entry starts the packaged program and shows the packaged icon.
desktop="$(dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/applications/$app_id.desktop")"
grep -qx 'Exec=torvane' <<< "$desktop" || fail "the desktop entry does not start torvane"
grep -qx 'Icon=torvane' <<< "$desktop" || fail "the desktop entry does not show the torvane icon"

if [ $failures -ne 0 ]; then
  echo "$deb: $failures package check(s) failed" >&2
  exit 1
fi
echo "$deb: control fields and file list as expected"
