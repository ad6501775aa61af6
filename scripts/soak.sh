#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Soak run of the real program on a private X server (Xvfb + openbox): random clicks on the board,
# menu keys and dialog buttons for MINUTES (default 5). Reports crashes, error boxes and resident
# memory. The exit confirmation is only ever answered "NO"; a program that ends anyway is started
# again, and counts as a failure only when it ended with a non-zero status or a signal. The run
# fails on a crash, a bad exit, a sanitizer report or an error box. Then the installed launcher's
# race (tests/launcher, case a_la_vez) runs for about 30 s.
#   bash scripts/soak.sh [BUILD_DIR] [MINUTES]        (BUILD_DIR defaults to build)
# SOAK_SEED repeats a run's random choices; SOAK_OUT is where screenshots of error boxes go.
set -uo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
minutos=${2:-5}
semilla=${SOAK_SEED:-$(date +%s)}
salida=${SOAK_OUT:-$build/soak}
RANDOM=$semilla

for herramienta in Xvfb openbox xprop xdotool xwininfo; do
  command -v "$herramienta" >/dev/null || { echo "soak: $herramienta missing (bash scripts/deps.sh)" >&2; exit 2; }
done
[ -x "$build/brivanta-memory" ] || { echo "soak: no $build/brivanta-memory (cmake --build $build --target brivanta-memory)" >&2; exit 2; }
[ -d "$build/Graphics" ] || { echo "soak: no $build/Graphics" >&2; exit 2; }

# The program runs in a folder of its own, so the build's datos.dat is never touched.
dir=$(mktemp -d)
cp "$build/brivanta-memory" "$dir/"
cp -r "$build/Graphics" "$dir/"
[ -d "$build/help" ] && cp -r "$build/help" "$dir/"
mkdir -p "$salida"

pid=""
source scripts/display.sh
terminar() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  display_stop
  wait 2>/dev/null
  rm -rf "$dir"
}
trap terminar EXIT
trap 'exit 130' INT TERM

mkdir "$dir/x"
display_start 1280x1024 "$dir/x" || exit 2
export QT_QPA_PLATFORM=xcb

clics=0
teclas=0
arranques=0
salidasLimpias=0
fallos=0
caidas=0
informesSaneador=0
respuestasNo=0
declare -A cajasVistas=()
rss_inicio=""
rss_fin=""
principal=""
alto_menu=0

rss() { awk '/^VmRSS:/ {print $2 " " $3}' "/proc/$1/status" 2>/dev/null; }
visibles() { xdotool search --onlyvisible --name "$1" 2>/dev/null; }
geometria() { xdotool getwindowgeometry --shell "$1" 2>/dev/null; }

# The visible windows by title, in one search: Qt keeps a window's title, so each name is asked
# once per window.
declare -A nombres=()
declare -A titulos=() # every window title seen, to show what the run reached
salida_vista=()
cajas_vistas=()
dialogos_vistos=()
mirar() {
  salida_vista=()
  cajas_vistas=()
  dialogos_vistos=()
  local w
  for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    [ -n "${nombres[$w]+x}" ] || nombres[$w]=$(xdotool getwindowname "$w" 2>/dev/null)
    [ -n "${nombres[$w]}" ] && titulos[${nombres[$w]}]=1
    case "${nombres[$w]}" in
    "Salir del Juego") salida_vista+=("$w") ;;
    "Brivanta Memory") [ "$w" != "$principal" ] && cajas_vistas+=("$w") ;;
    "" | Openbox*) ;;
    *) dialogos_vistos+=("$w") ;;
    esac
  done
}

arrancar() {
  arranques=$((arranques + 1))
  (cd "$dir" && exec ./brivanta-memory) >>"$dir/programa.$arranques.log" 2>&1 &
  pid=$!
  principal=""
  for _ in $(seq 1 100); do
    sleep 0.2
    kill -0 "$pid" 2>/dev/null || return 1
    # The main window is the one titled like the program with the board's width.
    for w in $(visibles '^Brivanta Memory$'); do
      eval "$(geometria "$w")"
      if [ "${WIDTH:-0}" -ge 490 ] && [ "${WIDTH:-0}" -le 510 ]; then
        principal=$w
        alto_menu=$((HEIGHT - 268))
        return 0
      fi
    done
  done
  return 1
}

# Called when the program is gone: how it ended decides whether it is a failure.
fin_del_programa() {
  wait "$pid"
  local estado=$?
  if [ "$estado" -eq 0 ]; then
    salidasLimpias=$((salidasLimpias + 1))
    echo "soak: the program ended normally (run $arranques); started again"
  elif [ "$estado" -gt 128 ]; then
    caidas=$((caidas + 1))
    fallos=$((fallos + 1))
    echo "soak: CRASH, signal $((estado - 128)) (run $arranques, log $salida/programa.$arranques.log)"
    cp "$dir/programa.$arranques.log" "$salida/"
  else
    fallos=$((fallos + 1))
    echo "soak: the program ended with status $estado (run $arranques, log $salida/programa.$arranques.log)"
    cp "$dir/programa.$arranques.log" "$salida/"
  fi
  pid=""
}

clic_en() { # window x y
  xdotool mousemove --window "$1" "$2" "$3" click 1 2>/dev/null && clics=$((clics + 1))
}

tecla() {
  xdotool key --clearmodifiers "$1" 2>/dev/null && teclas=$((teclas + 1))
}

# The exit confirmation: answered "NO", by its button or by Esc, never anything else.
salida_abierta() { [ -n "$(visibles '^Salir del Juego$')" ]; }
responder_no() {
  local w
  for w in "${salida_vista[@]}"; do
    xdotool windowactivate --sync "$w" 2>/dev/null
    if [ "$((RANDOM % 2))" -eq 0 ]; then
      clic_en "$w" $((185 + 10 + $((RANDOM % 55)))) $((53 + 4 + $((RANDOM % 16))))
    else
      tecla Escape
    fi
    respuestasNo=$((respuestasNo + 1))
  done
  sleep 0.3
}

# Any window titled like the program besides the main one is the error box.
cajas_de_error() {
  local w
  for w in "${cajas_vistas[@]}"; do
    if [ -z "${cajasVistas[$w]:-}" ]; then
      cajasVistas[$w]=1
      local foto="$salida/caja-error-${#cajasVistas[@]}.png"
      command -v import >/dev/null && import -window "$w" "$foto" 2>/dev/null
      echo "soak: ERROR BOX $w at $(date +%T), picture $foto"
    fi
    # Esc answers a box with a single OK; checked first so it never reaches the exit confirmation.
    xdotool windowactivate --sync "$w" 2>/dev/null
    salida_abierta || tecla Escape
  done
  sleep 0.3
}

# A program that runs but shows no main window is stopped (it is ours) and reported.
sin_ventana() {
  echo "soak: the program showed no main window (run $arranques, log $salida/programa.$arranques.log)"
  cp "$dir/programa.$arranques.log" "$salida/" 2>/dev/null
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    wait "$pid" 2>/dev/null
    fallos=$((fallos + 1))
    pid=""
  else
    fin_del_programa
  fi
}

arrancar || { sin_ventana; exit 1; }
sleep 10
rss_inicio=$(rss "$pid")
echo "soak: display $DISPLAY, seed $semilla, $minutos min, RSS after 10 s: $rss_inicio"

final=$((SECONDS + minutos * 60))
muestra=$((SECONDS + 60))
muestras=()
while [ "$SECONDS" -lt "$final" ]; do
  # One reading a minute: a steady climb across them is what a leak looks like.
  if [ "$SECONDS" -ge "$muestra" ]; then
    muestras+=("$(rss "$pid" | cut -d' ' -f1)")
    muestra=$((muestra + 60))
  fi
  if [ -z "$pid" ]; then
    arrancar || { sin_ventana; [ "$fallos" -gt 20 ] && break; continue; }
  elif ! kill -0 "$pid" 2>/dev/null; then
    fin_del_programa
    continue
  fi
  mirar
  if [ ${#salida_vista[@]} -gt 0 ]; then
    responder_no
    continue
  fi
  if [ ${#cajas_vistas[@]} -gt 0 ]; then
    cajas_de_error
    continue
  fi

  if [ $(((SECONDS / 60) % 2)) -eq 1 ]; then
    # Every other minute plays on: clicks only on the cards and Return to whatever dialog comes,
    # so that games get finished and the summary, record and name dialogs are reached too.
    # The help viewer does not block the game and takes no Return: left alone here.
    espera=()
    for w in "${dialogos_vistos[@]}"; do
      [ "${nombres[$w]}" = "Ayuda de Brivanta Memory" ] || espera+=("$w")
    done
    if [ ${#espera[@]} -gt 0 ]; then
      w=${espera[$((RANDOM % ${#espera[@]}))]}
      xdotool windowactivate --sync "$w" 2>/dev/null
      salida_abierta || tecla Return
    else
      # The block of one level: 5 x 4 cards, 6 x 5 or 7 x 6.
      b=$((RANDOM % 10))
      columnas=$((b < 6 ? 5 : b < 9 ? 6 : 7))
      c=$((RANDOM % columnas))
      f=$((RANDOM % (columnas - 1)))
      clic_en "$principal" $((5 + 42 * c + RANDOM % 40)) $((alto_menu + 5 + 42 * f + RANDOM % 41))
    fi
    sleep 0.1
    continue
  fi

  r=$((RANDOM % 100))
  if [ "$r" -lt 55 ]; then
    # A card: 7 columns by 6 rows of 41-pixel cells every 42 pixels, below the menu bar.
    c=$((RANDOM % 7))
    f=$((RANDOM % 6))
    clic_en "$principal" $((5 + 42 * c + $((RANDOM % 40)))) $((alto_menu + 5 + 42 * f + $((RANDOM % 41))))
  elif [ "$r" -lt 62 ]; then
    # "Nuevo Juego", or now and then "Salir del Juego", whose confirmation is answered "NO".
    y=184
    [ "$((RANDOM % 4))" -eq 0 ] && y=216
    clic_en "$principal" $((329 + $((RANDOM % 140)))) $((alto_menu + y + $((RANDOM % 20))))
  elif [ "$r" -lt 82 ]; then
    teclas_posibles=(alt+j alt+o alt+r alt+a Escape Return s n)
    t=${teclas_posibles[$((RANDOM % ${#teclas_posibles[@]}))]}
    # Checked again right before: a key must never reach the exit confirmation.
    salida_abierta || tecla "$t"
  else
    if [ ${#dialogos_vistos[@]} -gt 0 ]; then
      w=${dialogos_vistos[$((RANDOM % ${#dialogos_vistos[@]}))]}
      eval "$(geometria "$w")"
      if [ "${WIDTH:-0}" -gt 0 ] && ! salida_abierta; then
        clic_en "$w" $((RANDOM % WIDTH)) $((RANDOM % HEIGHT))
      fi
    else
      tecla Escape
    fi
  fi
  sleep "0.1$((RANDOM % 10))"
done

if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
  rss_fin=$(rss "$pid")
fi
for log in "$dir"/programa.*.log; do
  if grep -qE 'ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer' "$log"; then
    informesSaneador=$((informesSaneador + 1))
    cp "$log" "$salida/"
  fi
done

# The installed launcher's race, too long for the test run: four starts at the same moment, round
# after round, for about 30 s.
carrera="not run (no $build/packaging/brivanta-memory)"
carrera_mal=0
if [ -f "$build/packaging/brivanta-memory" ]; then
  bash tests/launcher/launcher_test.sh "$build/packaging/brivanta-memory" a_la_vez >"$salida/carrera.log" 2>&1
  case $? in
    0) carrera=$(tail -n1 "$salida/carrera.log") ;;
    77) carrera="skipped" ;;
    *)
      carrera="FAILED (see $salida/carrera.log)"
      carrera_mal=1
      ;;
  esac
fi

echo "== soak summary =="
echo "minutes:               $minutos"
echo "clicks sent:           $clics"
echo "keys sent:             $teclas"
echo "program starts:        $arranques (normal ends $salidasLimpias)"
echo "exit confirmations:    $respuestasNo answered NO"
echo "crashes:               $caidas"
echo "bad exits:             $((fallos - caidas))"
echo "sanitizer reports:     $informesSaneador"
echo "error boxes seen:      ${#cajasVistas[@]}"
echo "RSS start (10 s):      ${rss_inicio:-?}"
echo "RSS end:               ${rss_fin:-? (program not running at the end)}"
echo "RSS each minute (kB):  ${muestras[*]:-}"
echo "windows seen:          $(printf '%s; ' "${!titulos[@]}")"
echo "launcher race:         $carrera"
[ "$fallos" -eq 0 ] && [ "$informesSaneador" -eq 0 ] && [ ${#cajasVistas[@]} -eq 0 ] && [ "$carrera_mal" -eq 0 ]
