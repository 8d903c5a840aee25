#!/usr/bin/env bash
# Rewrites the expected golden files after a deliberate change to the
# formatter, the lexer or the shipped definitions; review the diff before
# committing it.   tests/language/golden/regenerate.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/../../.."
build="${1:-build/language}"
cmake --build "$build" --target test_language
TORVANE_SOURCE_DIR="$PWD" TORVANE_REGENERATE_GOLDEN=1 "$build/tests/language/test_language" --gtest_filter='Golden.*'
git diff --stat -- tests/language/golden
