#!/usr/bin/env bash
# Renders the application icon's PNG images from res/icons/vrel.svg:
#   res/icons/vrel-16.png, vrel-32.png       the window's own icon (Qt resources)
#   res/icons/hicolor/<size>/org.tarvenic.Vrel.png   the theme sizes the
#                                             package installs besides these two
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v rsvg-convert >/dev/null; then
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get install -y --no-install-recommends librsvg2-bin
fi
render() {
  rsvg-convert -w "$1" -h "$1" res/icons/vrel.svg -o "$2"
}
for size in 32 16; do
  render "$size" "res/icons/vrel-$size.png"
done
for size in 22 24 48 64 128 256; do
  mkdir -p "res/icons/hicolor/${size}x${size}"
  render "$size" "res/icons/hicolor/${size}x${size}/org.tarvenic.Vrel.png"
done
