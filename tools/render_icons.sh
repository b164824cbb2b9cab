#!/usr/bin/env bash
# Renders the icon theme's 48 to 256 px images from the scalable icon
# (resources/hicolor/scalable/wekkary.svg) with rsvg-convert (librsvg2-bin).
# The 16 and 32 px images are the 16-colour drawings of tools/draw_icon.py.
# The output is committed, so the build needs neither; run this only after
# changing the drawing:
#   tools/render_icons.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
svg="$root/resources/hicolor/scalable/wekkary.svg"
command -v rsvg-convert >/dev/null || { echo "rsvg-convert not found: apt-get install librsvg2-bin" >&2; exit 1; }
for size in 48 64 128 256; do
  out="$root/resources/hicolor/${size}x${size}/wekkary.png"
  mkdir -p "$(dirname "$out")"
  rsvg-convert --width "$size" --height "$size" --format png --output "$out" "$svg"
  echo "$out"
done
