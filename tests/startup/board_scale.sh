#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The board's size as the game applies it before its first window, on a private X server: the
# main window's width at each case. Needs Xvfb and xdotool; skipped (77) without them.
#   board_scale.sh PROGRAM GRAPHICS
# PROGRAM the built game, GRAPHICS the game's own pictures (copied into a set of "photos").
set -u
programa=$1
graficos=$2
for herramienta in Xvfb xdotool; do
  command -v "$herramienta" >/dev/null || { echo "$herramienta is missing (bash scripts/deps.sh installs it): skipped"; exit 77; }
done
trabajo=$(mktemp -d)
juego=
. "$(dirname "$0")/../../scripts/xvfb.sh"
trap 'kill $juego $xvfb_pid 2>/dev/null; rm -rf "$trabajo"' EXIT

# A photo set of the library in use, and the game's own pictures: the faces are the same files,
# only caras.txt tells them apart.
mkdir -p "$trabajo/fotos/cartas/Playa" "$trabajo/dibujos" || exit 1
cp "$graficos"/* "$trabajo/fotos/cartas/Playa/" || exit 1
printf 'origen fotos\npropias 12\n' >"$trabajo/fotos/cartas/Playa/caras.txt"
ln -s cartas/Playa "$trabajo/fotos/Graphics"
ln -s "$graficos" "$trabajo/dibujos/Graphics"

# The main window's width once it is up, in the X server's pixels.
ancho() {
  (cd "$1" && exec env XDG_RUNTIME_DIR="$trabajo" "$programa" >"$trabajo/salida" 2>&1) &
  juego=$!
  for _ in $(seq 200); do
    ventana=$(xdotool search --onlyvisible --name '^Brivanta Memory$' 2>/dev/null | head -n 1)
    if [ -n "$ventana" ]; then
      xdotool getwindowgeometry "$ventana" | sed -n 's/^ *Geometry: \([0-9]*\)x.*/\1/p'
      kill "$juego" 2>/dev/null
      wait "$juego" 2>/dev/null
      juego=
      return 0
    fi
    kill -0 "$juego" 2>/dev/null || { cat "$trabajo/salida" >&2; juego=; return 1; }
    sleep 0.1
  done
  cat "$trabajo/salida" >&2
  return 1
}

fallos=0
# pantalla|carpeta|tablero.txt ("-": none)|QT_SCALE_FACTOR ("-": unset)|escala esperada
while IFS='|' read -r pantalla carpeta eleccion variable escala; do
  xvfb_start "$pantalla" "$trabajo" || exit 1
  rm -f "$trabajo/$carpeta/tablero.txt"
  [ "$eleccion" = - ] || printf '%s\n' "$eleccion" >"$trabajo/$carpeta/tablero.txt"
  if [ "$variable" = - ]; then unset QT_SCALE_FACTOR; else QT_SCALE_FACTOR=$variable; export QT_SCALE_FACTOR; fi
  unset QT_QPA_PLATFORM
  caso="$pantalla $carpeta tablero=$eleccion QT_SCALE_FACTOR=$variable"
  if ! a=$(ancho "$trabajo/$carpeta"); then
    echo "FAIL: $caso: no window"
    fallos=$((fallos + 1))
  elif [ $((a / escala)) -lt 480 ] || [ $((a / escala)) -gt 520 ]; then
    echo "FAIL: $caso: the window is $a px wide, not some 500 x $escala"
    fallos=$((fallos + 1))
  else
    echo "ok: $caso: $a px wide"
  fi
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  rm -f "$trabajo/display"
done <<'CASOS'
1920x1080|fotos|-|-|3
1600x900|fotos|-|-|2
1000x700|fotos|-|-|1
1920x1080|dibujos|-|-|1
1920x1080|fotos|Normal|-|1
1920x1080|dibujos|Doble|-|2
1920x1080|fotos|Doble|1|1
1024x768|dibujos|-|2|2
CASOS
[ "$fallos" -eq 0 ]
