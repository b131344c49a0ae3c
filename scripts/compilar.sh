#!/usr/bin/env bash
# Configures and builds the project. Usage: scripts/compilar.sh [normal|san]
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
modo="${1:-normal}"
if [ "$modo" = san ]; then
  dir="$raiz/build-san"; extra=(-DVQ_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
else
  dir="$raiz/build"; extra=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
cmake -S "$raiz" -B "$dir" -G Ninja "${extra[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)"
