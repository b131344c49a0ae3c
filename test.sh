#!/usr/bin/env bash
# Builds everything and runs every test on SQLite and on a throwaway PostgreSQL server, then again
# under AddressSanitizer and UndefinedBehaviorSanitizer, then fuzzes every reader of outside text
# for a bounded time (scripts/fuzz.sh). Exits non-zero on any failure. Each stage's time is printed
# at its end, and all of them together at the end.
set -uo pipefail
raiz="$(cd "$(dirname "$0")" && pwd)"
cd "$raiz"
tiempos=()
# Busy and idle time of all processors so far (clock ticks), from /proc/stat.
procesadores() { awk '/^cpu / {print $2 + $3 + $4 + $7 + $8, $5 + $6}' /proc/stat; }
etapa() {
  local nombre="$1" inicio=$SECONDS ocupado0 libre0 ocupado1 libre1 uso
  shift
  echo "== $nombre =="
  read -r ocupado0 libre0 < <(procesadores)
  "$@"
  local estado=$?
  read -r ocupado1 libre1 < <(procesadores)
  # How much of the machine the stage kept busy (everything running on it counts).
  uso=$(( (ocupado1 - ocupado0) * 100 / ((ocupado1 - ocupado0) + (libre1 - libre0) + 1) ))
  tiempos+=("$(printf '%-58s %5d s  (procesadores ocupados %3d %%)' "$nombre" $((SECONDS - inicio)) "$uso")")
  echo "== $nombre: $((SECONDS - inicio)) s =="
  return $estado
}
resumen() {
  echo "== Tiempos (carga al terminar: $(cut -d' ' -f1-3 /proc/loadavg)) =="
  printf '%s\n' "${tiempos[@]}"
  printf '%-58s %5d s\n' "Total" "$SECONDS"
}
trap resumen EXIT

etapa "Paquetes" scripts/paquetes.sh || exit 1
etapa "Compilación" scripts/compilar.sh normal || exit 1
etapa "Compilación con sanitizadores" scripts/compilar.sh san || exit 1

resultado=0
etapa "Pruebas" scripts/probar.sh normal || resultado=1
etapa "Pruebas con AddressSanitizer y UndefinedBehaviorSanitizer" scripts/probar.sh san || resultado=1
etapa "Fuzzing de los lectores de archivos y textos de afuera" scripts/fuzz.sh || resultado=1
exit $resultado
