#!/usr/bin/env bash
# Builds the program and opens it on the demo database (created on first run). Extra arguments
# are passed on as part of the family command line, e.g.  ./run.sh "@Server=pg/127.0.0.1:5432;"
set -euo pipefail
raiz="$(cd "$(dirname "$0")" && pwd)"
cd "$raiz"
scripts/paquetes.sh
# Only what it runs: the programs and the SQLite extension (./test.sh builds the rest).
scripts/compilar.sh normal tarifas vqdemo vqsqlite
export VQ_CARPETA_APLICACION="${VQ_CARPETA_APLICACION:-$raiz/datos}"
mkdir -p "$VQ_CARPETA_APLICACION"
[ -f "$VQ_CARPETA_APLICACION/tarifas.db" ] || build/vqdemo "$VQ_CARPETA_APLICACION"
linea=" ; @server=sqlite/local; @dbname=tarifas; @usuario=ADMIN; @Password=; @ParametroAdicional=; orvanta@ ; @UsuarioLogeado = ADMIN; @Caja=1;"
if [ $# -gt 0 ]; then linea="$* $linea"; fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  # No display: a virtual one, served by VNC on the loopback interface only.
  exec scripts/ventana-remota.sh build/tarifas "$linea"
fi
exec build/tarifas "$linea"
