#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Tessara (Release) and installs the plug-ins into
# ~/.vst3 (VST3 bundle) and ~/.vst (VST2 library).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TESSARA_BUILD_DIR:-$root/build/release}"

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARA_COPY_PLUGINS=ON
cmake --build "$build" --parallel

echo
echo "Installed:"
echo "  $HOME/.vst3/Tessara.vst3"
echo "  $HOME/.vst/libTessara.so"
