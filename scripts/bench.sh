#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up, memory and idle cost of the game against the floor (the least a Qt Widgets window
# costs), then the engine benchmarks. Everything runs under one private Xvfb + openbox.
#
#   bash scripts/bench.sh            10 runs of each program
#   RUNS=20 IDLE=60 bash scripts/bench.sh
#   ANTES=/other/build/brivanta-memory bash scripts/bench.sh   that program too, in the same series
#   IDLE=0 CARTAS=0 bash scripts/bench.sh   start-up alone: no idle measure, no photo benchmark
#
# Builds in build-bench (the game, Release) and build-bench-tools (bench/ on its own). Runs with
# the image plugins and SVG module a KDE desktop has, which Qt loads when a picture is read with
# its format left to Qt.
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$PWD
runs=${RUNS:-10}
idle=${IDLE:-60}
antes=${ANTES:+$(readlink -f "$ANTES")}
jobs=$(nproc)

# Xlib for the map watcher, and the plugins a desktop has, beside what the game's own scripts install.
bash scripts/deps.sh libx11-dev libqt6svg6 qt6-image-formats-plugins

echo "== build (Release)"
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBRIVANTA_TESTS=OFF >/dev/null
cmake --build build-bench -j"$jobs" --target brivanta-memory >/dev/null
cmake -S bench -B build-bench-tools -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench-tools -j"$jobs" >/dev/null
juego=$raiz/build-bench/brivanta-memory
suelo=$raiz/build-bench-tools/bench_floor
mapa=$raiz/build-bench-tools/bench_mapa
motor=$raiz/build-bench-tools/bench_engine

trabajo=$(mktemp -d)
source scripts/display.sh
limpiar() {
  display_stop
  wait 2>/dev/null || true
  rm -rf "$trabajo"
}
trap limpiar EXIT

# The game reads Graphics from, and writes datos.dat into, the folder it starts in.
mkdir -p "$trabajo/juego"
cp -r build-bench/Graphics "$trabajo/juego/"
cp -r build-bench/help "$trabajo/juego/"

display_start 1280x1024 "$trabajo"
# Both programs see the same platform: X11 through xcb, no desktop theme.
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR
export XDG_RUNTIME_DIR="$trabajo/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"
echo "== display $DISPLAY, openbox, $runs runs of each program, alternating; load average $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) CPUs"

# One run: the helper's facts, one "key value" line each, into $2.
corrida_suelo() {
  (cd "$trabajo" && "$mapa" --titulo Floor -- "$suelo") >"$1" 2>>"$trabajo/stderr.log"
}
corrida_juego() { # $1 output, $2 program, the rest for bench_mapa
  (cd "$trabajo/juego" && "$mapa" "${@:3}" --titulo "Brivanta Memory" --titulo "Nivel de Dificultad" -- "$2") \
    >"$1" 2>>"$trabajo/stderr.log"
}

# One untimed run of each first, so none pays for a cold file cache.
corrida_suelo "$trabajo/calentar" || true
corrida_juego "$trabajo/calentar" "$juego" || true
[ -z "$antes" ] || corrida_juego "$trabajo/calentar" "$antes" || true

# A game run's facts, one line: main, dialog, VmHWM, VmHWM 1 s later, CPU at main, at dialog,
# shared objects mapped at the dialog; its image plugins go to $3.
hechos_juego() {
  awk '$1=="mapa" && $3=="Brivanta"{m=$2} $1=="mapa" && $3=="Nivel"{d=$2} $1=="vmhwm_kb"{h=$2}
       $1=="vmhwm_1s_kb"{h1=$2} $1=="cpu_principal_mapa" && $3=="Brivanta"{cm=$2}
       $1=="cpu_principal_mapa" && $3=="Nivel"{cd=$2} $1=="objetos"{o=$2}
       END{print m, d, h, h1, cm, cd, o}' "$1" >>"$2"
  awk '$1=="plugin_imagen"{print $2}' "$1" >>"$3"
}

: >"$trabajo/suelo.txt"
: >"$trabajo/juego.txt"
: >"$trabajo/antes.txt"
: >"$trabajo/plugins_juego.txt"
: >"$trabajo/plugins_antes.txt"
for i in $(seq "$runs"); do
  corrida_suelo "$trabajo/s" || { echo "floor run $i failed:"; cat "$trabajo/s"; exit 1; }
  corrida_juego "$trabajo/j" "$juego" || { echo "game run $i failed:"; cat "$trabajo/j"; exit 1; }
  awk '$1=="mapa"{m=$2} $1=="vmhwm_kb"{h=$2} $1=="vmhwm_1s_kb"{h1=$2} $1=="cpu_principal_mapa"{c=$2}
       $1=="objetos"{o=$2} END{print m, h, h1, c, o}' "$trabajo/s" >>"$trabajo/suelo.txt"
  hechos_juego "$trabajo/j" "$trabajo/juego.txt" "$trabajo/plugins_juego.txt"
  linea=$(tail -n1 "$trabajo/juego.txt")
  read -r s_map s_hwm _ _ s_obj < <(tail -n1 "$trabajo/suelo.txt")
  read -r j_main j_dlg j_hwm _ _ _ j_obj <<<"$linea"
  printf 'run %2d  floor %7.1f ms %6d kB %3d so | game main %7.1f ms  dialog %7.1f ms %6d kB %3d so' \
    "$i" "$s_map" "$s_hwm" "$s_obj" "$j_main" "$j_dlg" "$j_hwm" "$j_obj"
  if [ -n "$antes" ]; then
    corrida_juego "$trabajo/a" "$antes" || { echo; echo "ANTES run $i failed:"; cat "$trabajo/a"; exit 1; }
    hechos_juego "$trabajo/a" "$trabajo/antes.txt" "$trabajo/plugins_antes.txt"
    read -r a_main a_dlg a_hwm _ _ _ a_obj < <(tail -n1 "$trabajo/antes.txt")
    printf ' | ANTES main %7.1f ms  dialog %7.1f ms %6d kB %3d so' "$a_main" "$a_dlg" "$a_hwm" "$a_obj"
  fi
  echo
done

mediana() { # column $2 of file $1
  awk -v c="$2" '{print $c}' "$1" | sort -g | awk '{v[NR]=$1} END{if(NR%2)print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'
}
s_map=$(mediana "$trabajo/suelo.txt" 1)
s_hwm=$(mediana "$trabajo/suelo.txt" 2)
s_hwm1=$(mediana "$trabajo/suelo.txt" 3)
s_obj=$(mediana "$trabajo/suelo.txt" 5)
j_obj=$(mediana "$trabajo/juego.txt" 7)
j_main=$(mediana "$trabajo/juego.txt" 1)
j_dlg=$(mediana "$trabajo/juego.txt" 2)
j_hwm=$(mediana "$trabajo/juego.txt" 3)
j_hwm1=$(mediana "$trabajo/juego.txt" 4)
s_cpu=$(mediana "$trabajo/suelo.txt" 4)
j_cpum=$(mediana "$trabajo/juego.txt" 5)
j_cpud=$(mediana "$trabajo/juego.txt" 6)
cociente() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", a/b}'; }
# One row of a table: label, the reference's figure, the game's, and their ratio; $4 is the
# figures' format ("%10.1f" for times, "%10d" for sizes and counts).
fila() { printf "%-40s $4 $4 %8s\n" "$1" "$2" "$3" "$(cociente "$3" "$2")"; }
# The image plugins seen mapped in any run, or "none".
plugins() { sort -u "$1" | paste -sd' ' | sed 's/^$/none/'; }
j_plugins=$(plugins "$trabajo/plugins_juego.txt")
carga=$(cut -d' ' -f1-3 /proc/loadavg)

echo
echo "== medians of $runs runs (ms from process start until the window is viewable; peak RSS kB); load average now $carga"
printf '%-40s %10s %10s %8s\n' "" floor game game/floor
fila "main window mapped" "$s_map" "$j_main" %10.1f
fila "ready: \"Nivel de Dificultad\" mapped" "$s_map" "$j_dlg" %10.1f
fila "VmHWM when ready" "$s_hwm" "$j_hwm" %10d
fila "VmHWM 1 s later" "$s_hwm1" "$j_hwm1" %10d
fila "shared objects mapped when ready" "$s_obj" "$j_obj" %10d
echo "main thread's CPU time by then (ms; steadier than wall time on a busy machine; the dialog's includes the deal's wait):"
fila "  until main window mapped" "$s_cpu" "$j_cpum" %10.1f
fila "  until dialog mapped" "$s_cpu" "$j_cpud" %10.1f
echo "image plugins mapped when ready: $j_plugins"
if [ -n "$antes" ]; then
  a_main=$(mediana "$trabajo/antes.txt" 1)
  a_dlg=$(mediana "$trabajo/antes.txt" 2)
  a_hwm=$(mediana "$trabajo/antes.txt" 3)
  a_cpum=$(mediana "$trabajo/antes.txt" 5)
  a_cpud=$(mediana "$trabajo/antes.txt" 6)
  a_obj=$(mediana "$trabajo/antes.txt" 7)
  echo
  echo "== beside $antes (ANTES), same series"
  printf '%-40s %10s %10s %8s\n' "" ANTES game game/ANTES
  fila "main window mapped" "$a_main" "$j_main" %10.1f
  fila "dialog mapped" "$a_dlg" "$j_dlg" %10.1f
  fila "VmHWM when ready" "$a_hwm" "$j_hwm" %10d
  fila "shared objects mapped when ready" "$a_obj" "$j_obj" %10d
  fila "main thread CPU until main window" "$a_cpum" "$j_cpum" %10.1f
  fila "main thread CPU until dialog" "$a_cpud" "$j_cpud" %10.1f
  printf 'ANTES: main %s x floor, VmHWM %s x floor; image plugins mapped when ready: %s\n' \
    "$(cociente "$a_main" "$s_map")" "$(cociente "$a_hwm" "$s_hwm")" "$(plugins "$trabajo/plugins_antes.txt")"
fi

cpu_ns=-
if [ "$idle" != 0 ]; then
  echo
  echo "== game idle for $idle s with the difficulty dialog open (Timer1 running)"
  corrida_juego "$trabajo/ocioso" "$juego" --ocioso "$idle" || { cat "$trabajo/ocioso"; exit 1; }
  cpu=$(awk '$1=="cpu"{print $2}' "$trabajo/ocioso")
  cpu_ns=$(awk '$1=="cpu_ns"{print $2}' "$trabajo/ocioso")
  printf 'CPU, %% of one core: %s (utime+stime, 10 ms ticks); %s (per-thread schedstat, ns)\n' "$cpu" "$cpu_ns"
fi

echo
echo "== bench_engine"
"$motor" --benchmark_counters_tabular=false 2>&1 | tee "$trabajo/motor.txt"
# Wall time of one 20-card deal on the real clock: the wait the game pays before its dialog.
reparto=$(awk '/^BM_Nuevo_RelojReal\/20\//{v=$2; u=$3; if(u=="us")v/=1000; if(u=="ns")v/=1e6; if(u=="s")v*=1000; print v}' "$trabajo/motor.txt")

echo
echo "== targets"
juicio() { awk -v a="$1" -v b="$2" 'BEGIN{print (a<=b)?"ok":"MISSED"}'; }
por() { awk -v s="$1" -v f="$2" 'BEGIN{printf "%.1f", f*s}'; }
lim_main=$(por "$s_map" 1.15)
meta_main=$(por "$s_map" 1.10)
lim_dlg=$(awk -v s="$s_map" -v r="$reparto" 'BEGIN{printf "%.1f", s+r}')
lim_hwm=$(por "$s_hwm" 1.20)
meta_hwm=$(por "$s_hwm" 1.15)
printf '%-52s %10s %10s  %-6s %10s  %s\n' "" measured limit "" goal ""
printf '%-52s %10.1f %10.1f  %-6s %10.1f  %s\n' "main window mapped, ms (1.15 x floor; goal 1.10 x)" \
  "$j_main" "$lim_main" "$(juicio "$j_main" "$lim_main")" "$meta_main" "$(juicio "$j_main" "$meta_main")"
printf '%-52s %10.1f %10.1f  %s\n' "dialog mapped, ms (floor + 20-card deal $reparto ms)" "$j_dlg" "$lim_dlg" "$(juicio "$j_dlg" "$lim_dlg")"
if [ -n "$antes" ]; then
  printf '%-52s %10.1f %10.1f  %s\n' "dialog mapped, ms (no later than ANTES)" "$j_dlg" "$a_dlg" "$(juicio "$j_dlg" "$a_dlg")"
fi
printf '%-52s %10.0f %10.0f  %-6s %10.0f  %s\n' "VmHWM when ready, kB (1.20 x floor; goal 1.15 x)" \
  "$j_hwm" "$lim_hwm" "$(juicio "$j_hwm" "$lim_hwm")" "$meta_hwm" "$(juicio "$j_hwm" "$meta_hwm")"
printf '%-52s %10s %10s  %s\n' "image plugins mapped when ready" "$j_plugins" "none" \
  "$([ "$j_plugins" = none ] && echo ok || echo MISSED)"
[ "$idle" = 0 ] || printf '%-52s %10s %10s  %s\n' "idle CPU, % of one core" "$cpu_ns" "0.2" "$(juicio "$cpu_ns" 0.2)"

if [ "${CARTAS:-1}" != 0 ]; then
  echo
  echo "== photos made into cards (bench/cartas.sh)"
  bash bench/cartas.sh build-bench
fi
