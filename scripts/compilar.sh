#!/usr/bin/env bash
# Configures and builds the project. Usage: scripts/compilar.sh [normal|san] [TARGET...]
# Without targets everything is built. When ccache is present every compilation goes through it;
# paths are made relative to the checkout, so another clone or work tree of the project reuses the
# same cache.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
modo="${1:-normal}"
shift || true
if [ "$modo" = san ]; then
  dir="$raiz/build-san"; extra=(-DVQ_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
else
  dir="$raiz/build"; extra=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
if command -v ccache >/dev/null; then
  extra+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$raiz" CCACHE_NOHASHDIR=true CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
  # The hash of a file read by many compilations is worked out once per build (the precompiled
  # header of the tests is hundreds of megabytes, read by every test's compilation).
  export CCACHE_INODECACHE="${CCACHE_INODECACHE:-true}"
fi
cmake -S "$raiz" -B "$dir" -G Ninja "${extra[@]}" >/dev/null
objetivos=()
for o in "$@"; do objetivos+=(--target "$o"); done
cmake --build "$dir" -j"$(nproc)" "${objetivos[@]}"
