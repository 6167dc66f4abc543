#!/usr/bin/env bash
# Builds the screenshot tool and saves the window in both layouts under
# screenshots/ (classic.png, split.png), drawn on the offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
vrel_install_deps
cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)" --target vrel-screenshots
QT_QPA_PLATFORM=offscreen build/bin/vrel-screenshots screenshots
