#!/usr/bin/env bash
# Builds everything and runs every test on SQLite and on a throwaway PostgreSQL server, then again
# under AddressSanitizer and UndefinedBehaviorSanitizer, then fuzzes every reader of outside text
# for a bounded time (scripts/fuzz.sh). Exits non-zero on any failure.
set -uo pipefail
raiz="$(cd "$(dirname "$0")" && pwd)"
cd "$raiz"
scripts/paquetes.sh || exit 1
scripts/compilar.sh normal || exit 1
scripts/compilar.sh san || exit 1

resultado=0
echo "== Pruebas =="
scripts/probar.sh normal || resultado=1
echo "== Pruebas con AddressSanitizer y UndefinedBehaviorSanitizer =="
scripts/probar.sh san || resultado=1
echo "== Fuzzing de los lectores de archivos y textos de afuera =="
scripts/fuzz.sh || resultado=1
exit $resultado
