#!/usr/bin/env bash
# Builds everything and runs every test on SQLite and on a throwaway PostgreSQL server, then again
# under AddressSanitizer and UndefinedBehaviorSanitizer. Exits non-zero on any failure.
set -uo pipefail
raiz="$(cd "$(dirname "$0")" && pwd)"
cd "$raiz"
scripts/paquetes.sh || exit 1
scripts/compilar.sh normal || exit 1
scripts/compilar.sh san || exit 1

pgdir="$(mktemp -d /tmp/vq-pg.XXXXXX)"
puerto=$((50000 + RANDOM % 10000))
while (echo >/dev/tcp/127.0.0.1/$puerto) 2>/dev/null; do puerto=$((puerto + 1)); done
trap 'scripts/pg-prueba.sh detener "$pgdir"; rm -rf "$pgdir"' EXIT
scripts/pg-prueba.sh iniciar "$pgdir" "$puerto" || { cat "$pgdir"/*.log 2>/dev/null; exit 1; }

export VQ_PG_HOST="$pgdir" VQ_PG_PUERTO="$puerto" VQ_PG_USUARIO=postgres VQ_PG_DIR="$pgdir"
export VQ_ESTADISTICAS_CLAVE="prueba_$RANDOM$RANDOM"
export QT_QPA_PLATFORM=offscreen
resultado=0
echo "== Pruebas =="
(cd build && ctest --output-on-failure -j2) || resultado=1
echo "== Pruebas con AddressSanitizer y UndefinedBehaviorSanitizer =="
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_odr_violation=0"
export LSAN_OPTIONS="suppressions=$raiz/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd build-san && ctest --output-on-failure -j2) || resultado=1
exit $resultado
