#!/usr/bin/env bash
# Builds the calculator and runs every test.
#   tools/test.sh              build/ with the normal flags
#   tools/test.sh --sanitize   build-asan/ with AddressSanitizer and UBSan
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
vrel_install_deps

build=build
flags=()
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan
  flags=(-DVREL_SANITIZE=ON -DVREL_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
  # Qt's own start-up allocations are not ours to chase.
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi

cmake -S . -B "$build" -G Ninja "${flags[@]}"
cmake --build "$build" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
# A test that hangs (a window waiting for an answer) fails instead of stalling CI.
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300
