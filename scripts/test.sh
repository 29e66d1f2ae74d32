#!/usr/bin/env bash
# Sets up the machine, builds everything (Release) and runs the whole test suite.
# Under CI (CI=true), or with QUENCHLET_SANITIZE=1, two more passes follow: the engine,
# processor, CLAP-host and UI tests built with AddressSanitizer and UndefinedBehaviorSanitizer,
# and the concurrency tests built with ThreadSanitizer.
# UI tests that need real windows, focus or the clipboard need an X display: without a
# DISPLAY, one Xvfb serves the whole run and is stopped on exit.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

start_xvfb() {
  xvfb_display_file=$(mktemp)
  # -displayfd: Xvfb picks a free display number and writes it once it accepts clients.
  Xvfb -displayfd 3 -screen 0 1280x800x24 -noreset -nolisten tcp 3>"$xvfb_display_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -f "$xvfb_display_file"' EXIT
  local deadline=$((SECONDS + 30))
  while [ ! -s "$xvfb_display_file" ]; do
    if ! kill -0 "$xvfb_pid" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
      echo "Xvfb did not start" >&2
      exit 1
    fi
    sleep 0.1
  done
  export DISPLAY=":$(tr -d '[:space:]' <"$xvfb_display_file")"
  echo "Running the tests on Xvfb display $DISPLAY"
}

if [ -z "${DISPLAY:-}" ]; then
  start_xvfb
fi

jobs=$(nproc)
build_dir=${QUENCHLET_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" --parallel "$jobs"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" --timeout 600

if [ "${CI:-}" = "true" ] || [ "${QUENCHLET_SANITIZE:-0}" = "1" ]; then
  asan_dir="${build_dir}-asan"
  cmake -S . -B "$asan_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUENCHLET_SANITIZE=ON -DQUENCHLET_BENCH=OFF
  cmake --build "$asan_dir" --parallel "$jobs" --target engine_tests processor_tests clap_host_tests ui_tests \
        design_tokens_first_use_tests editor_tests
  ctest --test-dir "$asan_dir" --output-on-failure --parallel "$jobs" --timeout 600 -L "engine|processor|clap|ui"

  tsan_dir="${build_dir}-tsan"
  cmake -S . -B "$tsan_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENCHLET_TSAN=ON -DQUENCHLET_BENCH=OFF
  cmake --build "$tsan_dir" --parallel "$jobs" --target engine_tests processor_tests clap_host_tests \
        design_tokens_first_use_tests
  ctest --test-dir "$tsan_dir" --output-on-failure --parallel "$jobs" --timeout 600 \
        -R "CorrectionSnapshot|EngineHost|Processor|GainLink|Clap|DesignTokensFirstUse"
fi
