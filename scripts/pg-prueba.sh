#!/usr/bin/env bash
# A throwaway PostgreSQL server for the tests.
#   scripts/pg-prueba.sh iniciar DIR PUERTO   creates DIR/data and starts the server on PUERTO
#   scripts/pg-prueba.sh detener DIR          stops it (fast shutdown)
#   scripts/pg-prueba.sh cortar DIR           stops it at once (immediate shutdown)
#   scripts/pg-prueba.sh arrancar DIR         starts it again on the same port
#   scripts/pg-prueba.sh reiniciar DIR        restarts it
# The server listens on 127.0.0.1 and on a socket in DIR; it runs as the postgres user.
set -euo pipefail
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
como() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
arrancar() {
  local dir="$1" puerto
  puerto=$(cat "$dir/puerto")
  como "$bin/pg_ctl" -D "$dir/data" -l "$dir/log" -w -o \
    "-p $puerto -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" start >/dev/null
}
case "$1" in
  iniciar)
    dir="$2"; puerto="$3"
    mkdir -p "$dir"
    echo "$puerto" >"$dir/puerto"
    [ "$(id -u)" -eq 0 ] && chown -R postgres:postgres "$dir"
    como "$bin/initdb" -D "$dir/data" -U postgres -E UTF8 --locale=C.UTF-8 \
      --auth-local=trust --auth-host=scram-sha-256 >"$dir/initdb.log" 2>&1
    arrancar "$dir"
    ;;
  arrancar) arrancar "$2" ;;
  detener)
    [ -d "$2/data" ] && como "$bin/pg_ctl" -D "$2/data" -m fast -w stop >/dev/null 2>&1 || true
    ;;
  cortar)
    como "$bin/pg_ctl" -D "$2/data" -m immediate -w stop >/dev/null 2>&1 || true
    ;;
  reiniciar)
    como "$bin/pg_ctl" -D "$2/data" -m fast -w stop >/dev/null 2>&1 || true
    arrancar "$2"
    ;;
  *) echo "uso: $0 iniciar DIR PUERTO | detener DIR | cortar DIR | arrancar DIR | reiniciar DIR" >&2; exit 2 ;;
esac
