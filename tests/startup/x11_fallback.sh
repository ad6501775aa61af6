#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# QT_QPA_PLATFORM=wayland where no Wayland can start but an X server runs: the game must come up on
# X11. Needs Xvfb and xdotool; skipped (77) without them.
#   x11_fallback.sh PROGRAM
set -u
programa=$1
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || exit 77
trabajo=$(mktemp -d)
xvfb=
juego=
trap 'kill $juego $xvfb 2>/dev/null; rm -rf "$trabajo"' EXIT
cd "$trabajo" || exit 1

# Xvfb picks a free display and writes its number to descriptor 3. -noreset: without it the
# server resets whenever its last client leaves (each probe below), and a reset drops a client
# still in its connection setup, as the game may be.
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$trabajo/pantalla" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$trabajo/pantalla" ] && break
  sleep 0.1
done
[ -s "$trabajo/pantalla" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
DISPLAY=:$(cat "$trabajo/pantalla")
export DISPLAY

env -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$trabajo" QT_QPA_PLATFORM=wayland "$programa" >"$trabajo/salida" 2>&1 &
juego=$!
for _ in $(seq 200); do
  if xdotool search --name '^Brivanta Memory$' >/dev/null 2>&1; then
    echo "the main window is up on X11"
    exit 0
  fi
  if ! kill -0 "$juego" 2>/dev/null; then
    wait "$juego"
    echo "FAIL: the program ended with status $? before showing a window"
    cat "$trabajo/salida"
    juego=
    exit 1
  fi
  sleep 0.1
done
echo "FAIL: no window after 20 s"
cat "$trabajo/salida"
exit 1
