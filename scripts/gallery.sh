#!/usr/bin/env bash
# Renders the UI kit gallery: every registered page as PNGs under build/gallery/ (<page>.png
# at design size, <page>@2x.png at twice the size). Painting into images needs no display.
# Extra arguments go to the gallery program, e.g. --page meters or --list.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

build_dir=${QUENCHLET_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" --parallel "$(nproc)" --target quenchlet_gallery
"$build_dir/tests/gallery/quenchlet_gallery" --out "$build_dir/gallery" "$@"
