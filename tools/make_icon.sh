#!/usr/bin/env bash
# Renders the application icon's PNG images from res/icons/vrel.svg.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v rsvg-convert >/dev/null; then
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get install -y --no-install-recommends librsvg2-bin
fi
for size in 32 16; do
  rsvg-convert -w "$size" -h "$size" res/icons/vrel.svg -o "res/icons/vrel-$size.png"
done
