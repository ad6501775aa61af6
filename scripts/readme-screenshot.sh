#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's picture: the game on a virtual display at level "Difícil", a few pairs found
# and two cards face up, cropped to the main window.
#   bash scripts/readme-screenshot.sh [OUT.png]      (default docs/screenshot.png)
#   ESCALA=2 bash scripts/readme-screenshot.sh docs/screenshot-2x.png
#   FOTOS=1 bash scripts/readme-screenshot.sh docs/cartas-propias.png
# BUILD_DIR picks the build folder (default build); it is configured and built when needed.
# ESCALA 2 or 3 shows the game as on a high-density screen (QT_SCALE_FACTOR), on a larger display.
# FOTOS=1 plays on a card set made by "brivanta-memory --cartas" from 45 photos drawn here.
# VISTA=1 shows instead the preview of "brivanta-memory --elegir-cartas" over 40 such photos and a
# note, the folder typed into the chooser.
#   VISTA=1 bash scripts/readme-screenshot.sh docs/vista-previa.png
set -euo pipefail
cd "$(dirname "$0")/.."
salida=$(realpath -m "${1:-docs/screenshot.png}")
build=${BUILD_DIR:-build}
escala=${ESCALA:-1}
case $escala in
  1) sufijo= ;;
  2 | 3) sufijo=@${escala}x ;;
  *) echo "readme-screenshot: ESCALA is 1, 2 or 3" >&2; exit 1 ;;
esac
# px N: N pixels of the game's design, on the screen.
px() { echo $(($1 * escala)); }

for h in Xvfb openbox xprop xdotool import convert compare; do
  if ! command -v "$h" >/dev/null; then
    if [ "$(id -u)" = 0 ]; then bash scripts/deps.sh; break; fi
    echo "readme-screenshot: $h is missing (apt-get install xvfb openbox xdotool imagemagick)" >&2
    exit 1
  fi
done

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target brivanta-memory >/dev/null
programa=$(realpath "$build/brivanta-memory")

tmp=$(mktemp -d)
juego=
source scripts/display.sh
terminar() {
  [ -n "$juego" ] && kill "$juego" 2>/dev/null || true
  display_stop
  rm -rf "$tmp"
}
trap terminar EXIT

# The game reads its pictures from "Graphics" in its working folder.
mkdir "$tmp/juego"
if [ -n "${FOTOS:-}${VISTA:-}" ]; then
  # Landscapes of a sky, a hill and a ball, each in colours and places of its own.
  mkdir "$tmp/fotos"
  fotos=45
  if [ -n "${VISTA:-}" ]; then fotos=40; fi
  for n in $(seq "$fotos"); do
    tono=$((n * 37 % 360))
    cielo="hsl($tono,70%,55%)"
    colina="hsl($(((tono + 120) % 360)),50%,35%)"
    bola="hsl($((n * 53 % 360)),90%,55%)"
    x=$((90 + n * 29 % 220))
    y=$((70 + n * 17 % 90))
    convert -size 400x300 gradient:"$cielo"-"hsl($tono,70%,90%)" \
      -fill "$colina" -draw "ellipse $((n * 9 % 400)),300 260,$((90 + n * 3 % 80)) 180,360" \
      -fill "$bola" -stroke white -strokewidth 6 -draw "circle $x,$y $((x + 45 + n % 25)),$y" \
      -quality 90 "$tmp/fotos/foto$n.jpg"
  done
  if [ -n "${VISTA:-}" ]; then
    echo "la lista de la compra" >"$tmp/fotos/nota.txt"
  fi
fi
if [ -n "${VISTA:-}" ]; then
  :
elif [ -n "${FOTOS:-}" ]; then
  (cd "$tmp/juego" && "$programa" --cartas "$tmp/fotos") >"$tmp/cartas.log" 2>&1 || {
    echo "readme-screenshot: the card set could not be made:" >&2
    cat "$tmp/cartas.log" >&2
    exit 1
  }
else
  cp -r "$build/Graphics" "$tmp/juego/"
fi

display_start "$(px 1024)x$(px 768)" "$tmp"

if [ -n "${VISTA:-}" ]; then
  (cd "$tmp/juego" && QT_SCALE_FACTOR=$escala exec "$programa" --elegir-cartas) >"$tmp/juego.log" 2>&1 &
  juego=$!
  elegir=$({ timeout 30 xdotool search --sync --onlyvisible --name "^Elija la carpeta de las fotos\$" 2>/dev/null || true; } | head -n1)
  if [ -z "$elegir" ]; then
    echo "readme-screenshot: the folder chooser did not open:" >&2
    cat "$tmp/juego.log" >&2
    exit 1
  fi
  sleep 0.5
  # The chooser's name box has the focus: the folder typed there is the one chosen. Keys through
  # XTEST, as a keyboard sends them: "key --window" sends the release to a window the press has
  # closed, and the key is left held down, repeating into the windows after.
  xdotool windowactivate --sync "$elegir" 2>/dev/null || true
  xdotool type --delay 20 "$tmp/fotos"
  sleep 0.3
  xdotool key Return
  # The progress window bears the same title: the preview is the tall one.
  vista=
  for _ in $(seq 150); do
    for w in $(xdotool search --onlyvisible --name "^Cartas con mis fotos\$" 2>/dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$w")"
      if [ "$HEIGHT" -gt "$(px 300)" ]; then vista=$w; fi
    done
    [ -n "$vista" ] && break
    sleep 0.2
  done
  if [ -z "$vista" ]; then
    import -window root "$salida.fallo.png" || true
    echo "readme-screenshot: no preview came up (screen in $salida.fallo.png)" >&2
    cat "$tmp/juego.log" >&2
    exit 1
  fi
  sleep 0.5
  mkdir -p "$(dirname "$salida")"
  import -window "$vista" "$tmp/final.png"
  convert "$tmp/final.png" -strip -define png:compression-level=9 "$salida"
  echo "saved $salida ($(stat -c %s "$salida") bytes)"
  exit 0
fi
(cd "$tmp/juego" && QT_SCALE_FACTOR=$escala exec "$programa") >"$tmp/juego.log" 2>&1 &
juego=$!

ventana() { { timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null || true; } | head -n1; }
clic() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.3; }

dlg=$(ventana "Nivel de Dificultad")
if [ -z "$dlg" ]; then
  echo "readme-screenshot: the game did not start:" >&2
  cat "$tmp/juego.log" >&2
  exit 1
fi
sleep 0.5
# "Difícil" (the full board of 42 cards), then OK; places in the dialog's client area.
clic "$dlg" "$(px 113)" "$(px 125)"
clic "$dlg" "$(px 119)" "$(px 184)"
for _ in $(seq 100); do
  xdotool search --onlyvisible --name "^Nivel de Dificultad\$" >/dev/null 2>&1 || break
  sleep 0.1
done
principal=$(ventana "Brivanta Memory")
if [ -z "$principal" ] || xdotool search --onlyvisible --name "^Nivel de Dificultad\$" >/dev/null 2>&1; then
  import -window root "$salida.fallo.png" || true
  echo "readme-screenshot: the level could not be chosen (screen in $salida.fallo.png)" >&2
  exit 1
fi
sleep 0.5

# Cards are told apart by their pixels: the icons are the picture files (those drawn for the
# screen's density), drawn unscaled.
declare -A dibujo
while read -r fichero firma; do dibujo[$firma]=${fichero%"$sufijo".bmp}; done \
  < <(cd "$tmp/juego/Graphics" && identify -format '%f %#\n' ./[0-9a-z][0-9a-z]*"$sufijo".bmp)
captura() { import -window "$principal" "$tmp/ventana.png"; }

# The board's first card, found by its face-down picture below the menu bar.
captura
convert "$tmp/ventana.png" -crop "$(px 80)x$(px 90)+0+0" +repage "$tmp/esquina.png"
donde=$(compare -metric AE -subimage-search "$tmp/esquina.png" "$tmp/juego/Graphics/incognita$sufijo.bmp" null: 2>&1 || true)
if ! [[ $donde =~ ^0\ @\ ([0-9]+),([0-9]+) ]]; then
  echo "readme-screenshot: no face-down card on the board ($donde)" >&2
  exit 1
fi
x0=${BASH_REMATCH[1]}; y0=${BASH_REMATCH[2]}
filas=6; columnas=7

# What each of the 42 cells shows now, in reading order: a picture number, incognita, si, no.
leer() {
  captura
  mapfile -t vista < <(convert "$tmp/ventana.png" -crop "$(px $((42 * columnas)))x$(px $((42 * filas)))+$x0+$y0" +repage \
    -crop "$(px 42)x$(px 42)" +repage -crop "$(px 32)x$(px 32)+0+0" +repage -format '%#\n' info:)
  local i
  for i in "${!vista[@]}"; do vista[i]=${dibujo[${vista[$i]}]:-?}; done
}
voltear() { # voltear CELL (0-based, reading order)
  clic "$principal" $((x0 + $(px $((16 + 42 * ($1 % columnas)))))) $((y0 + $(px $((16 + 42 * ($1 / columnas))))))
}

leer
for i in "${!vista[@]}"; do
  if [ "${vista[$i]}" != incognita ]; then
    echo "readme-screenshot: the board does not look dealt (cell $i shows ${vista[$i]})" >&2
    exit 1
  fi
done

# Turn cards one after another until three pairs are known and no turn is left half done, then
# take the pairs. "vuelta" is how many cards of the current turn are up (2: an unmatched pair,
# which the next click turns back). A pair found by chance is the previous cell and this one.
declare -A visto      # picture -> cell where it was seen, while not taken
parejas=()
suerte=0
vuelta=0
celda=0
while { [ $((${#parejas[@]} + suerte)) -lt 3 ] || [ $vuelta = 1 ]; } && [ $celda -lt $((filas * columnas)) ]; do
  voltear $celda
  # A slow machine may draw the card a little later.
  for _ in $(seq 10); do
    leer
    if [ "${vista[$celda]}" != incognita ]; then break; fi
    sleep 0.3
  done
  d=${vista[$celda]}
  if [ $vuelta = 1 ]; then vuelta=2; else vuelta=1; fi
  if [ "$d" = si ]; then
    vuelta=0
    suerte=$((suerte + 1))
    for e in "${!visto[@]}"; do
      if [ "${visto[$e]}" = $((celda - 1)) ]; then unset "visto[$e]"; fi
    done
  elif [[ $d =~ ^[0-9]+$ ]]; then
    if [ -n "${visto[$d]:-}" ]; then
      parejas+=("${visto[$d]} $celda")
      unset "visto[$d]"
    else
      visto[$d]=$celda
    fi
  fi
  celda=$((celda + 1))
done
for p in "${parejas[@]}"; do
  read -r a b <<<"$p"
  voltear "$a"
  voltear "$b"
done

# Two cards left face up: seen ones (different pictures) if there are, else the next two.
abiertas=()
for d in "${!visto[@]}"; do
  if [ ${#abiertas[@]} -lt 2 ]; then abiertas+=("${visto[$d]}"); fi
done
while [ ${#abiertas[@]} -lt 2 ]; do
  abiertas+=("$celda")
  celda=$((celda + 1))
done
voltear "${abiertas[0]}"
voltear "${abiertas[1]}"

# Pointer off the board, so no card is drawn hovered.
xdotool mousemove --window "$principal" "$(px 400)" "$(px 275)"
sleep 0.5
leer
echo "board: ${vista[*]}"
caras=0; aciertos=0
for v in "${vista[@]}"; do
  if [[ $v =~ ^[0-9]+$ ]]; then caras=$((caras + 1)); elif [ "$v" = si ]; then aciertos=$((aciertos + 1)); fi
done
if [ $caras != 2 ] || [ $aciertos -lt 2 ]; then
  echo "readme-screenshot: the board did not come out as planned; nothing saved" >&2
  exit 1
fi
mkdir -p "$(dirname "$salida")"
import -window "$principal" "$tmp/final.png"
convert "$tmp/final.png" -strip -define png:compression-level=9 "$salida"
echo "saved $salida ($(stat -c %s "$salida") bytes)"
