#!/usr/bin/env bash
# Sets up the machine, builds everything (Release) and runs the whole test suite.
# Under CI (CI=true), or with QUENCHLET_SANITIZE=1, the engine tests also run once more
# built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

jobs=$(nproc)
build_dir=${QUENCHLET_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" --parallel "$jobs"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs"

if [ "${CI:-}" = "true" ] || [ "${QUENCHLET_SANITIZE:-0}" = "1" ]; then
  asan_dir="${build_dir}-asan"
  cmake -S . -B "$asan_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUENCHLET_SANITIZE=ON -DQUENCHLET_BENCH=OFF
  cmake --build "$asan_dir" --parallel "$jobs" --target engine_tests
  ctest --test-dir "$asan_dir" --output-on-failure --parallel "$jobs" -L engine
fi
