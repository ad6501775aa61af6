#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The photo command against the floor of its work: 45 phone-sized photos (4000 x 3000 JPEG,
# quality 90) made into cards with "--cartas", beside djpeg decoding the same files at 1/8 one
# after another (what any reader of them must at least do); then the preview of the same photos
# through the windows' own code (bench_vista_previa: chooser to preview, and the window's longest
# stall meanwhile), which should be under 2 s on two idle cores; and "Mis cartas" opened over a
# library of 30 sets (bench_mis_cartas), which should be under 300 ms.
#
#   bash bench/cartas.sh [BUILD_DIR]      (a build holding brivanta-memory and Graphics; default build)
#   RUNS=5 bash bench/cartas.sh
#   BASE=/other/build bash bench/cartas.sh    also times that build's brivanta-memory
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${RUNS:-3}
bash scripts/deps.sh libjpeg-turbo-progs
juego=$(realpath "$build/brivanta-memory")
[ -x "$juego" ] || { echo "bench/cartas.sh: no $juego; build it first" >&2; exit 1; }

trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT
mkdir -p "$trabajo/fotos"
echo "== 45 photos, 4000 x 3000 JPEG q90"
# One noisy picture, shifted and tinted for each photo so that no two are alike.
convert -size 1000x750 plasma:fractal -resize 4000x3000! +noise Gaussian "$trabajo/base.ppm"
for i in $(seq 1 45); do
  convert "$trabajo/base.ppm" -roll +$((i * 83))+$((i * 61)) -modulate 100,100,$((60 + i * 3)) \
    -quality 90 -sampling-factor 2x2 "$trabajo/fotos/foto$i.jpg"
done
du -sh "$trabajo/fotos" | cut -f1 | sed 's/^/total size: /'

# CPU seconds (user + system) and wall seconds of a command, as "cpu wall".
medir() {
  local c
  c=$( { TIMEFORMAT='%U %S %R'; time "$@" >/dev/null 2>&1; } 2>&1 | tail -1)
  awk -v c="$c" 'BEGIN{split(c,x," "); printf "%.2f %.2f\n", x[1]+x[2], x[3]}'
}
djpeg_todas() { for f in "$trabajo"/fotos/*.jpg; do djpeg -scale 1/8 -outfile /dev/null "$f"; done; }
export -f djpeg_todas
export trabajo

: >"$trabajo/res.txt"
for r in $(seq "$runs"); do
  rm -rf "$trabajo/datos" && mkdir -p "$trabajo/datos"
  ln -s "$(realpath "$build/Graphics")" "$trabajo/datos/Graphics"
  j=$(cd "$trabajo/datos" && medir "$juego" --cartas "$trabajo/fotos")
  d=$(medir bash -c djpeg_todas)
  b="0 0"
  if [ -n "${BASE:-}" ]; then
    rm -rf "$trabajo/datos" && mkdir -p "$trabajo/datos"
    ln -s "$(realpath "$BASE/Graphics")" "$trabajo/datos/Graphics"
    b=$(cd "$trabajo/datos" && medir "$(realpath "$BASE/brivanta-memory")" --cartas "$trabajo/fotos")
  fi
  echo "$j $d $b" >>"$trabajo/res.txt"
  echo "run $r: --cartas cpu ${j% *} s wall ${j#* } s | djpeg -scale 1/8 cpu ${d% *} s wall ${d#* } s${BASE:+ | $BASE cpu ${b% *} s wall ${b#* } s}"
done
mediana() { awk -v c="$2" '{print $c}' "$1" | sort -g | awk '{v[NR]=$1} END{print v[int((NR+1)/2)]}'; }
jc=$(mediana "$trabajo/res.txt" 1)
jw=$(mediana "$trabajo/res.txt" 2)
dc=$(mediana "$trabajo/res.txt" 3)
echo
echo "== medians of $runs runs, $(nproc) CPUs"
printf '%-34s %8s %8s\n' "" "CPU s" "wall s"
printf '%-34s %8s %8s\n' "brivanta-memory --cartas" "$jc" "$jw"
printf '%-34s %8s %8s\n' "djpeg -scale 1/8, one by one" "$dc" "$(mediana "$trabajo/res.txt" 4)"
if [ -n "${BASE:-}" ]; then
  printf '%-34s %8s %8s\n' "$BASE --cartas" "$(mediana "$trabajo/res.txt" 5)" "$(mediana "$trabajo/res.txt" 6)"
fi
awk -v a="$jc" -v b="$dc" 'BEGIN{printf "CPU of --cartas / djpeg: %.2f\n", a/b}'

vista=$(realpath "$build/bench/bench_vista_previa" 2>/dev/null || true)
if [ -x "$vista" ]; then
  echo
  echo "== chooser to preview, $runs runs"
  for r in $(seq "$runs"); do "$vista" "$trabajo/fotos"; done
else
  echo "bench/cartas.sh: no $build/bench/bench_vista_previa; build it to time the preview" >&2
fi

mis=$(realpath "$build/bench/bench_mis_cartas" 2>/dev/null || true)
if [ -x "$mis" ]; then
  echo
  echo "== Mis cartas opened over 30 sets (goal: under 300 ms)"
  "$mis" "$(realpath "$build/Graphics")" 30 7 2>/dev/null
else
  echo "bench/cartas.sh: no $build/bench/bench_mis_cartas; build it to time Mis cartas" >&2
fi
