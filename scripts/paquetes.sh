#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, only those missing.
# (Qt Charts' CMake package needs Qt OpenGL's, which qt6-charts-dev does not bring: libqt6opengl6-dev.)
set -euo pipefail
PAQUETES=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools
  qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc libxlsxwriter-dev libzip-dev unixodbc-dev tdsodbc
  odbc-postgresql libsqliteodbc libsqlite3-dev libpq-dev postgresql postgresql-contrib
  poppler-utils xvfb xauth x11vnc iproute2 fonts-dejavu-core clang libclang-rt-14-dev lld ccache
  sqlite3 qt6-translations-l10n python3 python3-openpyxl desktop-file-utils)
faltan=()
for p in "${PAQUETES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltan+=("$p")
done
[ ${#faltan[@]} -eq 0 ] && exit 0
echo "Instalando paquetes: ${faltan[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${faltan[@]}"
