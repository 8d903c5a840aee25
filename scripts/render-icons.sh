#!/usr/bin/env bash
# Renders the program's icon from its SVG into the PNG sizes of the hicolor
# theme, next to it under data/icons/hicolor. The PNGs are committed, so a
# build needs no renderer; run this again after changing the SVG.
# Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."

icons=data/icons/hicolor
svg=$icons/scalable/apps/torvane.svg
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is missing (apt-get install librsvg2-bin)" >&2; exit 1; }
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "$icons/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" "$svg" -o "$icons/${size}x${size}/apps/torvane.png"
done
echo "rendered $svg into $icons"
