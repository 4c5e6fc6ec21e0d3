#!/bin/sh
# Rebuilds the skin generator and redraws every skin into res/skins, and the menu icon
# into res/icons.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build-skins}
cmake -S "$root" -B "$build" -G Ninja -DR4M_BENCH=OFF >/dev/null
cmake --build "$build" --target skingen
QT_QPA_PLATFORM=offscreen "$build/tools/skingen/skingen" "$root/res/skins" "$root/res/icons"
