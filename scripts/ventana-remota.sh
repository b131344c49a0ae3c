#!/usr/bin/env bash
# Runs a program on a virtual display (Xvfb) and serves that display to VNC clients on this
# machine only: x11vnc listens on the loopback interface, so no other machine can reach it.
# From another machine, use an SSH tunnel:  ssh -L 5900:localhost:5900 <this machine>
# Usage: scripts/ventana-remota.sh PROGRAMA [ARGUMENTOS...]   (port: VQ_VNC_PUERTO, default 5900)
# Ends when the program ends, taking the display and the VNC server with it.
set -uo pipefail
[ $# -ge 1 ] || { echo "uso: $0 PROGRAMA [ARGUMENTOS...]" >&2; exit 2; }
puerto="${VQ_VNC_PUERTO:-5900}"
if ss -ltnH "sport = :$puerto" | grep -q .; then
  echo "El puerto $puerto ya está en uso: elija otro con VQ_VNC_PUERTO." >&2
  exit 1
fi
pantalla=90
while [ -e "/tmp/.X11-unix/X$pantalla" ] || [ -e "/tmp/.X$pantalla-lock" ]; do
  pantalla=$((pantalla + 1))
done
# Everything started here is a job of this shell: a signal that arrives between starting a job
# and noting its process number must still end it, so the jobs table is asked, not variables.
terminar() {
  local trabajos
  trabajos=$(jobs -p)
  [ -n "$trabajos" ] && kill $trabajos 2>/dev/null
  wait 2>/dev/null
}
trap terminar EXIT
trap 'exit 143' TERM INT HUP
Xvfb ":$pantalla" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$pantalla" ] && break; sleep 0.1; done
x11vnc -display ":$pantalla" -localhost -rfbport "$puerto" -forever -shared -nopw -quiet \
  -o /dev/null >/dev/null 2>&1 &
for _ in $(seq 100); do ss -ltnH "sport = :$puerto" | grep -q . && break; sleep 0.1; done
if ! ss -ltnH "sport = :$puerto" | grep -q .; then
  echo "No se pudo iniciar el servidor VNC en el puerto $puerto." >&2
  exit 1
fi
DISPLAY=":$pantalla" QT_QPA_PLATFORM=xcb "$@" &
programa=$!
echo "No hay pantalla: la ventana se sirve por VNC solo en este equipo, en localhost:$puerto" \
  "(sin contraseña). Desde otro equipo, use un túnel SSH: ssh -L $puerto:localhost:$puerto <este equipo>"
wait "$programa"
