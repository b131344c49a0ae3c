#!/usr/bin/env bash
# Draws the program's icon at the sizes desktops look for (resources/escritorio/png/tarifas-N.png)
# from resources/escritorio/tarifas.svg. Run it after changing the drawing; the PNGs are kept in the
# repository so that a build needs no drawing tools. Needs rsvg-convert (librsvg2-bin); optipng
# (optipng), when present, makes the files smaller.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
origen="$raiz/resources/escritorio/tarifas.svg"
destino="$raiz/resources/escritorio/png"
command -v rsvg-convert >/dev/null || { echo "falta rsvg-convert (apt-get install librsvg2-bin)" >&2; exit 1; }
mkdir -p "$destino"
for n in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$n" -h "$n" "$origen" -o "$destino/tarifas-$n.png"
  if command -v optipng >/dev/null; then optipng -quiet -o5 "$destino/tarifas-$n.png"; fi
done
