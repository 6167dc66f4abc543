#!/usr/bin/env bash
# Builds the calculator and starts its window.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
vrel_install_deps
cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)" --target vrel
exec build/bin/vrel "$@"
