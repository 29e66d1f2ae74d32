#!/usr/bin/env bash
# Sets up the machine, builds Quenchlet.vst3 and Quenchlet.clap (Release) and installs them
# for the current user (~/.vst3 and ~/.clap). Pass --no-install to only build.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

build_dir=${QUENCHLET_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" --parallel "$(nproc)" --target Quenchlet_VST3 Quenchlet_CLAP

if [ "${1:-}" != "--no-install" ]; then
  vst3="$build_dir/source/Quenchlet_artefacts/Release/VST3/Quenchlet.vst3"
  clap="$build_dir/source/Quenchlet_artefacts/Release/CLAP/Quenchlet.clap"
  mkdir -p "$HOME/.vst3" "$HOME/.clap"
  rm -rf "$HOME/.vst3/Quenchlet.vst3"
  cp -R "$vst3" "$HOME/.vst3/"
  cp "$clap" "$HOME/.clap/"
  echo "Installed $HOME/.vst3/Quenchlet.vst3 and $HOME/.clap/Quenchlet.clap"
fi
