#!/usr/bin/env bash
# Fuzzes the readers of outside text: builds the libFuzzer harnesses of tests/fuzz (clang, with
# AddressSanitizer and UndefinedBehaviorSanitizer) into build-fuzz/ and runs them, as many at once
# as there are processors, each for a bounded time.
#   scripts/fuzz.sh [SECONDS [HARNESS...]]
# SECONDS per harness (default 12: all of them in about a minute and a half on two processors, as
# ./test.sh runs them); HARNESS names (consultas_vqd, planilla_xlsx, ...) choose some; all by default.
#   scripts/fuzz.sh 3600            # an hour each: a longer run
#   scripts/fuzz.sh 600 planilla_xlsx
# The seeds of each harness (tests/fuzz/HARNESS/) are read, never written; what a run learns grows
# the working corpus in build-fuzz/corpus/HARNESS, which later runs start from. A crash, a
# sanitizer report, a leak, a broken promise of a reader or an input that takes more than 2 s goes
# to build-fuzz/hallazgos/ (reproduce it: build-fuzz/fuzz_HARNESS FILE) and makes the script exit
# with 1. build-fuzz/horas.txt keeps the fuzzing time each harness has had on this machine.
set -uo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cd "$raiz"
segundos="${1:-12}"
shift || true

# The readers come from the tests' shared library; only the harnesses and the readers they fuzz
# are compiled with clang.
scripts/compilar.sh normal vqcore_pruebas >/dev/null || { echo "fuzz: no compila la biblioteca" >&2; exit 1; }
dir="$raiz/build-fuzz"
extra=()
if command -v ccache >/dev/null; then
  extra+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$raiz" CCACHE_NOHASHDIR=true
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
  export CCACHE_INODECACHE="${CCACHE_INODECACHE:-true}"
fi
inicio=$(date +%s)
CC=clang CXX=clang++ cmake -S tests/fuzz -B "$dir" -G Ninja "${extra[@]}" >/dev/null &&
  cmake --build "$dir" -j"$(nproc)" >"$dir/compilacion.log" 2>&1 ||
  { cat "$dir/compilacion.log" >&2 2>/dev/null; echo "fuzz: no compilan los arneses" >&2; exit 1; }
echo "Arneses compilados en $(($(date +%s) - inicio)) s."

arneses=("$@")
if [ ${#arneses[@]} -eq 0 ]; then
  for f in tests/fuzz/*.cpp; do arneses+=("$(basename "$f" .cpp)"); done
fi
# Inputs of the readers that take a path are written to a folder in memory when there is one (a
# settings file is written back through fsync, which a busy disk can hold for seconds).
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR="$(mktemp -d /dev/shm/vqfuzz.XXXXXX)"
else
  export TMPDIR="$dir/tmp"
  rm -rf "$TMPDIR"
  mkdir -p "$TMPDIR"
fi
trap 'rm -rf "$TMPDIR"' EXIT
mkdir -p "$dir/hallazgos"
export ASAN_OPTIONS="detect_leaks=1:detect_odr_violation=0:allocator_may_return_null=1"
export LSAN_OPTIONS="suppressions=$raiz/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

# An input over 2 s counts only when it is slow again on its own: on a busy machine a harness can
# wait for the processor longer than that. Such a stop is thrown away and the run goes on.
lento() {
  local programa="$1" entrada="$2" intento
  for intento in 1 2 3; do
    "$programa" -timeout=2 "$entrada" >/dev/null 2>&1 && return 1
  done
  return 0
}

# One harness for its time: its summary line goes to hallazgos/HARNESS.resumen, the lines that
# tell a failure to hallazgos/HARNESS.falla; non-zero status when it found something.
fuzzear() {
  local a="$1" programa="$dir/fuzz_$1" registro="$dir/hallazgos/$1.log"
  rm -f "$dir/hallazgos/$a.resumen" "$dir/hallazgos/$a.falla"
  if [ ! -x "$programa" ]; then
    echo "fuzz: no hay arnés $a" >"$dir/hallazgos/$a.falla"
    return 1
  fi
  mkdir -p "$dir/corpus/$a" "$TMPDIR/$a"
  # Each harness writes its files in a folder of its own (harnesses run side by side).
  export TMPDIR="$TMPDIR/$a"
  local opciones=(-timeout=2 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$dir/hallazgos/$a-")
  [ -f "tests/fuzz/$a.dict" ] && opciones+=(-dict="tests/fuzz/$a.dict")
  # Workbooks are bigger than the other inputs.
  [ "$a" = planilla_xlsx ] && opciones+=(-max_len=32768)
  : >"$registro"
  local fin=$(($(date +%s) + segundos)) ejecuciones=0 estado=0 quedan n lenta
  while :; do
    quedan=$((fin - $(date +%s)))
    [ $quedan -gt 0 ] || break
    rm -f "$dir/hallazgos/$a-timeout-"*
    "$programa" "${opciones[@]}" -max_total_time=$quedan "$dir/corpus/$a" "tests/fuzz/$a" \
      >"$registro.parte" 2>&1
    estado=$?
    cat "$registro.parte" >>"$registro"
    n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$registro.parte" | tail -1)
    ejecuciones=$((ejecuciones + ${n:-0}))
    [ $estado -eq 0 ] && break
    lenta=$(ls "$dir/hallazgos/$a-timeout-"* 2>/dev/null | head -1)
    if [ -n "$lenta" ] && ! lento "$programa" "$lenta"; then
      echo "(descartada una entrada lenta solo por la carga de la máquina: $a)" >>"$registro"
      rm -f "$lenta"
      estado=0
      continue
    fi
    break
  done
  rm -f "$registro.parte"
  local cobertura
  cobertura=$(grep -o 'cov: [0-9]*' "$registro" | tail -1)
  echo "$a: $ejecuciones entradas en ${segundos} s, ${cobertura:-cov: ?}," \
    "corpus $(ls "$dir/corpus/$a" | wc -l) + $(ls "tests/fuzz/$a" | wc -l) semillas" \
    >"$dir/hallazgos/$a.resumen"
  if [ $estado -ne 0 ]; then
    { echo "FALLA $a (estado $estado):"
      grep -E 'ERROR:|SUMMARY:|Promesa|runtime error|Test unit written' "$registro" | head -8
    } >"$dir/hallazgos/$a.falla"
    return 1
  fi
  return 0
}

# As many harnesses at once as the machine has processors (each is one process); the summaries
# are printed in the harnesses' order once all have run.
paralelos=$(nproc)
activos=0
for a in "${arneses[@]}"; do
  if [ $activos -ge "$paralelos" ]; then
    wait -n
    activos=$((activos - 1))
  fi
  fuzzear "$a" &
  activos=$((activos + 1))
done
wait
resultado=0
for a in "${arneses[@]}"; do
  cat "$dir/hallazgos/$a.resumen" 2>/dev/null
  [ -f "$dir/hallazgos/$a.resumen" ] && echo "$a $segundos" >>"$dir/horas.txt"
  if [ -f "$dir/hallazgos/$a.falla" ]; then
    resultado=1
    cat "$dir/hallazgos/$a.falla" >&2
  fi
done
exit $resultado
