#!/usr/bin/env bash
# Builds and runs the tariff benchmarks on SQLite and on a throwaway PostgreSQL server, printing
# each program's times beside its baselines and their ratios (replication to 20 points of sale
# beside the serial way included; pasting, undoing, importing and charting a list beside opening
# it).
# Usage: scripts/bench.sh [veces]
set -uo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cd "$raiz"
scripts/compilar.sh normal || exit 1

pgdir="$(mktemp -d /tmp/vq-bench-pg.XXXXXX)"
puerto=$((50000 + RANDOM % 10000))
while (echo >/dev/tcp/127.0.0.1/$puerto) 2>/dev/null; do puerto=$((puerto + 1)); done
trap 'scripts/pg-prueba.sh detener "$pgdir"; rm -rf "$pgdir"' EXIT
scripts/pg-prueba.sh iniciar "$pgdir" "$puerto" || { cat "$pgdir"/*.log 2>/dev/null; exit 1; }

export VQ_PG_HOST="$pgdir" VQ_PG_PUERTO="$puerto" VQ_PG_USUARIO=postgres
export VQ_ESTADISTICAS_CLAVE="banco_$RANDOM$RANDOM"
export QT_QPA_PLATFORM=offscreen
export VQ_BANCO_VECES="${1:-}"
resultado=0
for banco in bench_inicio bench_cargar_lista bench_grafico bench_pegar_bandas bench_grabar_lista \
  bench_operaciones_lista bench_consulta bench_planilla bench_exportar bench_reporte \
  bench_historial bench_programadas bench_aumento_anual bench_muchos_editores; do
  for motor in sqlite pg; do
    echo "== $banco ($motor) =="
    VQ_MOTOR=$motor "build/bench/$banco" 2>&1 | grep -v propagateSizeHints || resultado=1
  done
done
# Replication mixes SQLite and PostgreSQL targets whatever the main engine: one run is enough.
echo "== bench_replicacion (principal sqlite, destinos sqlite y pg) =="
VQ_MOTOR=sqlite build/bench/bench_replicacion 2>&1 | grep -v propagateSizeHints || resultado=1
echo "== bench_cientos_puntos (principal sqlite, 200 destinos sqlite y pg) =="
VQ_MOTOR=sqlite build/bench/bench_cientos_puntos 2>&1 | grep -v propagateSizeHints || resultado=1
exit $resultado
