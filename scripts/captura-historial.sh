#!/usr/bin/env bash
# Makes docs/historial.png again: the "Historial" window of a list with two saved changes, grabbed
# offscreen from the real window as tests/tariffs/test_ventana_historial.cpp drives it on SQLite.
# optipng (package optipng), when present, makes the file smaller.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz"/scripts/compilar.sh normal tariffs_test_ventana_historial
carpeta="$(mktemp -d)"
trap 'rm -rf "$carpeta"' EXIT
export QT_QPA_PLATFORM=offscreen VQ_CAPTURAS="$carpeta" VQ_MOTOR=sqlite
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$carpeta}"
"$raiz"/build/tests/tariffs_test_ventana_historial -silent versionesYRestaurar
cp "$carpeta/historial.png" "$raiz/docs/historial.png"
if command -v optipng >/dev/null; then optipng -quiet -o2 "$raiz/docs/historial.png"; fi
du -h "$raiz/docs/historial.png"
