#!/usr/bin/env bash
# Builds the screenshot tool and saves the window in both layouts under
# screenshots/, drawn on the offscreen platform: light and dark palettes,
# a 16 pt font, and a 1600 x 1200 screen at 200 % (NAME-classic.png,
# NAME-split.png, NAME-long-line.png, NAME-about.png for each NAME).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
vrel_install_deps
cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)" --target vrel-screenshots
tool=build/bin/vrel-screenshots
# The offscreen platform's screens: a roomy one, and 1600 x 1200 (shown at
# 200 %, 800 x 600 in the window's pixels).
roomy=$(mktemp)
small=$(mktemp)
trap 'rm -f "$roomy" "$small"' EXIT
screen() {
  echo "{\"screens\":[{\"name\":\"s\",\"x\":0,\"y\":0,\"width\":$1,\"height\":$2,\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}"
}
screen 1920 1200 >"$roomy"
screen 1600 1200 >"$small"
export QT_QPA_PLATFORM="offscreen:configfile=$roomy"
"$tool" screenshots --prefix light
"$tool" screenshots --prefix dark --dark
"$tool" screenshots --prefix font16 --font 16
QT_QPA_PLATFORM="offscreen:configfile=$small" QT_SCALE_FACTOR=2 "$tool" screenshots --prefix scaled
