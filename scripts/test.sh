#!/usr/bin/env bash
# Sets up the machine, builds everything (Release) and runs the whole test suite.
# Under CI (CI=true), or with QUENCHLET_SANITIZE=1, two more passes follow: the engine,
# processor and CLAP-host tests built with AddressSanitizer and UndefinedBehaviorSanitizer,
# and the concurrency tests built with ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

jobs=$(nproc)
build_dir=${QUENCHLET_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" --parallel "$jobs"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" --timeout 600

if [ "${CI:-}" = "true" ] || [ "${QUENCHLET_SANITIZE:-0}" = "1" ]; then
  asan_dir="${build_dir}-asan"
  cmake -S . -B "$asan_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUENCHLET_SANITIZE=ON -DQUENCHLET_BENCH=OFF
  cmake --build "$asan_dir" --parallel "$jobs" --target engine_tests processor_tests clap_host_tests
  ctest --test-dir "$asan_dir" --output-on-failure --parallel "$jobs" --timeout 600 -L "engine|processor|clap"

  tsan_dir="${build_dir}-tsan"
  cmake -S . -B "$tsan_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENCHLET_TSAN=ON -DQUENCHLET_BENCH=OFF
  cmake --build "$tsan_dir" --parallel "$jobs" --target engine_tests processor_tests clap_host_tests
  ctest --test-dir "$tsan_dir" --output-on-failure --parallel "$jobs" --timeout 600 \
        -R "CorrectionSnapshot|EngineHost|Processor|GainLink|Clap"
fi
