#!/usr/bin/env bash
# Makes the pictures of the user's guide (docs/guia/imagenes), and the README's (docs/historial.png),
# again from the program's real windows on the demo database, without a display. Each picture is one row of kCapturas in
# tests/paquete/test_capturas_guia.cpp; the same program runs with the tests, where it fails when a
# window of the guide no longer opens or the guide's folder holds a picture it does not make.
# optipng (package optipng), when present, makes the files smaller.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz"/scripts/compilar.sh normal paquete_test_capturas_guia
destino="$raiz/docs/guia/imagenes"
mkdir -p "$destino"
rm -f "$destino"/*.png
export QT_QPA_PLATFORM=offscreen VQ_CAPTURAS_GUIA="$destino" VQ_CAPTURAS_DOCS="$raiz/docs"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
"$raiz"/build/tests/paquete_test_capturas_guia -silent
if command -v optipng >/dev/null; then optipng -quiet -o2 "$destino"/*.png "$raiz/docs/historial.png"; fi
du -ch "$destino"/*.png | tail -1
