#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program with the given QT_QPA_PLATFORM and no display of any kind. It must say so in
# one line and exit with status 1, not die of a signal.
#   without_display.sh PROGRAM PLATFORM
set -u
programa=$1
plataforma=$2
trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT
cd "$trabajo" || exit 1

# An empty runtime folder: no Wayland compositor's socket to be found there either.
salida=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$trabajo" QT_QPA_PLATFORM="$plataforma" \
  timeout -k 5 30 "$programa" 2>&1)
estado=$?
printf '%s\n' "$salida"
if [ "$estado" -ne 1 ]; then
  echo "FAIL: exit status $estado, expected 1"
  exit 1
fi
if [ "$(printf '%s\n' "$salida" | wc -l)" -ne 1 ]; then
  echo "FAIL: expected exactly one line of output"
  exit 1
fi
case $salida in
  "brivanta-memory: no se puede mostrar el juego en ninguna pantalla (QT_QPA_PLATFORM=$plataforma"*) ;;
  *)
    echo "FAIL: not the expected line"
    exit 1
    ;;
esac
