#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up, memory and idle cost of the game against the floor (the least a Qt Widgets window
# costs), then the engine benchmarks. Everything runs under one private Xvfb + openbox.
#
#   bash scripts/bench.sh            10 runs of each program
#   RUNS=20 IDLE=60 bash scripts/bench.sh
#
# Builds in build-bench (the game, Release) and build-bench-tools (bench/ on its own).
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$PWD
runs=${RUNS:-10}
idle=${IDLE:-60}
jobs=$(nproc)

# Xlib for the map watcher, beside what the game's own scripts install.
bash scripts/deps.sh libx11-dev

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
corrida_juego() {
  (cd "$trabajo/juego" && "$mapa" "${@:2}" --titulo "Brivanta Memory" --titulo "Nivel de Dificultad" -- "$juego") \
    >"$1" 2>>"$trabajo/stderr.log"
}

# One untimed run of each first, so neither pays for a cold file cache.
corrida_suelo "$trabajo/calentar" || true
corrida_juego "$trabajo/calentar" || true

: >"$trabajo/suelo.txt"
: >"$trabajo/juego.txt"
for i in $(seq "$runs"); do
  corrida_suelo "$trabajo/s" || { echo "floor run $i failed:"; cat "$trabajo/s"; exit 1; }
  corrida_juego "$trabajo/j" || { echo "game run $i failed:"; cat "$trabajo/j"; exit 1; }
  s_map=$(awk '$1=="mapa"{print $2}' "$trabajo/s")
  s_hwm=$(awk '$1=="vmhwm_kb"{print $2}' "$trabajo/s")
  s_hwm1=$(awk '$1=="vmhwm_1s_kb"{print $2}' "$trabajo/s")
  s_cpu=$(awk '$1=="cpu_principal_mapa"{print $2}' "$trabajo/s")
  j_main=$(awk '$1=="mapa" && $3=="Brivanta"{print $2}' "$trabajo/j")
  j_dlg=$(awk '$1=="mapa" && $3=="Nivel"{print $2}' "$trabajo/j")
  j_hwm=$(awk '$1=="vmhwm_kb"{print $2}' "$trabajo/j")
  j_hwm1=$(awk '$1=="vmhwm_1s_kb"{print $2}' "$trabajo/j")
  j_cpum=$(awk '$1=="cpu_principal_mapa" && $3=="Brivanta"{print $2}' "$trabajo/j")
  j_cpud=$(awk '$1=="cpu_principal_mapa" && $3=="Nivel"{print $2}' "$trabajo/j")
  echo "$s_map $s_hwm $s_hwm1 $s_cpu" >>"$trabajo/suelo.txt"
  echo "$j_main $j_dlg $j_hwm $j_hwm1 $j_cpum $j_cpud" >>"$trabajo/juego.txt"
  printf 'run %2d  floor %7.1f ms %6d kB | game main %7.1f ms  dialog %7.1f ms %6d kB\n' \
    "$i" "$s_map" "$s_hwm" "$j_main" "$j_dlg" "$j_hwm"
done

mediana() { # column $2 of file $1
  awk -v c="$2" '{print $c}' "$1" | sort -g | awk '{v[NR]=$1} END{if(NR%2)print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'
}
s_map=$(mediana "$trabajo/suelo.txt" 1)
s_hwm=$(mediana "$trabajo/suelo.txt" 2)
s_hwm1=$(mediana "$trabajo/suelo.txt" 3)
j_main=$(mediana "$trabajo/juego.txt" 1)
j_dlg=$(mediana "$trabajo/juego.txt" 2)
j_hwm=$(mediana "$trabajo/juego.txt" 3)
j_hwm1=$(mediana "$trabajo/juego.txt" 4)
s_cpu=$(mediana "$trabajo/suelo.txt" 4)
j_cpum=$(mediana "$trabajo/juego.txt" 5)
j_cpud=$(mediana "$trabajo/juego.txt" 6)
cociente() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", a/b}'; }

echo
echo "== medians of $runs runs (ms from process start until the window is viewable; peak RSS kB)"
printf '%-40s %10s %10s %8s\n' "" floor game game/floor
printf '%-40s %10.1f %10.1f %8s\n' "main window mapped" "$s_map" "$j_main" "$(cociente "$j_main" "$s_map")"
printf '%-40s %10.1f %10.1f %8s\n' "ready: \"Nivel de Dificultad\" mapped" "$s_map" "$j_dlg" "$(cociente "$j_dlg" "$s_map")"
printf '%-40s %10d %10d %8s\n' "VmHWM when ready" "$s_hwm" "$j_hwm" "$(cociente "$j_hwm" "$s_hwm")"
printf '%-40s %10d %10d %8s\n' "VmHWM 1 s later" "$s_hwm1" "$j_hwm1" "$(cociente "$j_hwm1" "$s_hwm1")"
echo "main thread's CPU time by then (ms; steadier than wall time on a busy machine; the dialog's includes the deal's wait):"
printf '%-40s %10.1f %10.1f %8s\n' "  until main window mapped" "$s_cpu" "$j_cpum" "$(cociente "$j_cpum" "$s_cpu")"
printf '%-40s %10.1f %10.1f %8s\n' "  until dialog mapped" "$s_cpu" "$j_cpud" "$(cociente "$j_cpud" "$s_cpu")"

echo
echo "== game idle for $idle s with the difficulty dialog open (Timer1 running)"
corrida_juego "$trabajo/ocioso" --ocioso "$idle" || { cat "$trabajo/ocioso"; exit 1; }
cpu=$(awk '$1=="cpu"{print $2}' "$trabajo/ocioso")
cpu_ns=$(awk '$1=="cpu_ns"{print $2}' "$trabajo/ocioso")
printf 'CPU, %% of one core: %s (utime+stime, 10 ms ticks); %s (per-thread schedstat, ns)\n' "$cpu" "$cpu_ns"

echo
echo "== bench_engine"
"$motor" --benchmark_counters_tabular=false 2>&1 | tee "$trabajo/motor.txt"
# Wall time of one 20-card deal on the real clock: the wait the game pays before its dialog.
reparto=$(awk '/^BM_Nuevo_RelojReal\/20\//{v=$2; u=$3; if(u=="us")v/=1000; if(u=="ns")v/=1e6; if(u=="s")v*=1000; print v}' "$trabajo/motor.txt")

echo
echo "== targets"
juicio() { awk -v a="$1" -v b="$2" 'BEGIN{print (a<=b)?"ok":"MISSED"}'; }
lim_main=$(awk -v s="$s_map" 'BEGIN{printf "%.1f", 1.3*s}')
lim_dlg=$(awk -v s="$s_map" -v r="$reparto" 'BEGIN{printf "%.1f", s+r}')
lim_hwm=$(awk -v s="$s_hwm" 'BEGIN{printf "%d", 1.3*s}')
printf '%-52s %10s %10s  %s\n' "" measured limit ""
printf '%-52s %10.1f %10.1f  %s\n' "main window mapped, ms (1.3 x floor)" "$j_main" "$lim_main" "$(juicio "$j_main" "$lim_main")"
printf '%-52s %10.1f %10.1f  %s\n' "dialog mapped, ms (floor + 20-card deal $reparto ms)" "$j_dlg" "$lim_dlg" "$(juicio "$j_dlg" "$lim_dlg")"
printf '%-52s %10d %10d  %s\n' "VmHWM when ready, kB (1.3 x floor)" "$j_hwm" "$lim_hwm" "$(juicio "$j_hwm" "$lim_hwm")"
printf '%-52s %10s %10s  %s\n' "idle CPU, % of one core" "$cpu_ns" "0.2" "$(juicio "$cpu_ns" 0.2)"

echo
echo "== photos made into cards (bench/cartas.sh)"
bash bench/cartas.sh build-bench
