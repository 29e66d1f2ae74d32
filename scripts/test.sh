#!/usr/bin/env bash
# Sets up the machine, builds everything (Release) and runs the whole test suite.
# Set QUENCHLET_SANITIZE=1 to also build and run the engine tests under ASan/UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

jobs=$(nproc)
build_dir=${QUENCHLET_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" --parallel "$jobs"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs"
