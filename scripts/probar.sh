#!/usr/bin/env bash
# Runs tests of an already built tree on SQLite and on a throwaway PostgreSQL server.
#   scripts/probar.sh [normal|san] [CTEST ARGUMENTS...]
# e.g. scripts/probar.sh normal -R datasheet     scripts/probar.sh san -R 'test_exportar'
# Exits with ctest's status.
set -uo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
modo="${1:-normal}"
shift || true
dir="$raiz/build"
[ "$modo" = san ] && dir="$raiz/build-san"

pgdir="$(mktemp -d /tmp/vq-pg.XXXXXX)"
puerto=$((50000 + RANDOM % 10000))
while (echo >/dev/tcp/127.0.0.1/$puerto) 2>/dev/null; do puerto=$((puerto + 1)); done
trap '"$raiz"/scripts/pg-prueba.sh detener "$pgdir"; rm -rf "$pgdir"' EXIT
"$raiz"/scripts/pg-prueba.sh iniciar "$pgdir" "$puerto" || { cat "$pgdir"/*.log 2>/dev/null; exit 1; }

export VQ_PG_HOST="$pgdir" VQ_PG_PUERTO="$puerto" VQ_PG_USUARIO=postgres VQ_PG_DIR="$pgdir"
export VQ_ESTADISTICAS_CLAVE="prueba_$RANDOM$RANDOM"
export QT_QPA_PLATFORM=offscreen
if [ "$modo" = san ]; then
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_odr_violation=0"
  export LSAN_OPTIONS="suppressions=$raiz/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
cd "$dir" && ctest --output-on-failure -j"${VQ_PRUEBAS_PARALELAS:-2}" "$@"
