#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program with the given QT_QPA_PLATFORM ("-": unset) and no display of any kind. It
# must end with status 1, not die of a signal, and say so in the game's one line, naming the
# platforms it asked for, with the reason Qt gave on a line of its own below. Any further arguments
# go to the program (-platform: the platform it names is asked for first).
#   without_display.sh PROGRAM PLATFORM ASKED REASON [ARG...]   (ASKED: the list, commas for semicolons)
set -u
programa=$1
plataforma=$2
pedidas=$(printf '%s' "$3" | tr , ';')
motivo=$4
shift 4

# Where the machine has the device the platform draws on, it may have a screen after all.
case $plataforma in
  linuxfb) ls /dev/fb* >/dev/null 2>&1 && { echo "a framebuffer device is here: skipped"; exit 77; } ;;
  eglfs | minimalegl) ls /dev/dri/card* >/dev/null 2>&1 && { echo "a DRM device is here: skipped"; exit 77; } ;;
esac

trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT
cd "$trabajo" || exit 1

# An empty runtime folder: no Wayland compositor's socket to be found there either.
if [ "$plataforma" = - ]; then
  salida=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$trabajo" \
    timeout -k 5 30 "$programa" "$@" 2>&1)
else
  salida=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$trabajo" QT_QPA_PLATFORM="$plataforma" \
    timeout -k 5 30 "$programa" "$@" 2>&1)
fi
estado=$?
printf '%s\n' "$salida"
# A plugin that is not installed gives no reason of its own to check (Debian's qt6-wayland has
# the Wayland ones).
if [ "$plataforma" != - ] &&
  printf '%s\n' "$salida" | grep -q -F "Could not find the Qt platform plugin \"$plataforma\""; then
  echo "Qt's $plataforma platform plugin is not installed (bash scripts/deps.sh installs it): skipped"
  exit 77
fi
fallo=0
if [ "$estado" -ne 1 ]; then
  echo "FAIL: exit status $estado, expected 1"
  fallo=1
fi
linea="brivanta-memory: no se puede mostrar el juego en ninguna pantalla (QT_QPA_PLATFORM=$pedidas):"
if [ "$(printf '%s\n' "$salida" | head -n 1)" != "$linea" ]; then
  echo "FAIL: the first line is not: $linea"
  fallo=1
fi
if ! printf '%s\n' "$salida" | tail -n +2 | grep -q -x -F -- "$motivo"; then
  echo "FAIL: no line of its own below it reads: $motivo"
  fallo=1
fi
exit "$fallo"
