#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the records fuzzer with clang and runs it for SECONDS (default 30) over a copy of the
# seed corpus, so the checked-in corpus never changes. Any crash, failed check or sanitizer
# report fails the run; the input that caused it is kept in build-fuzz/artefactos.
# Then the same for the picture decoder, seeded with the game's own pictures as the build draws
# them and with pictures at the decoder's limits; then the photo path (kind, structure, declared
# size, decode within the budget), seeded with a small photo in each format. WHICH is records,
# imagenes, fotos or all (default; "both" is taken as all).
#   bash scripts/fuzz.sh [SECONDS] [WHICH]
set -euo pipefail
cd "$(dirname "$0")/.."
segundos=${1:-30}
cuales=${2:-all}
[ "$cuales" = both ] && cuales=all
raiz=$PWD
build=${BRIVANTA_FUZZ_BUILD:-build-fuzz}
compilador=${BRIVANTA_FUZZ_CXX:-clang++-14}

cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER="$compilador" >/dev/null
cmake --build "$build" -j"$(nproc)"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/corpus" "$tmp/imagenes" "$tmp/fotos" "$build/artefactos"
cp fuzz/corpus/* "$tmp/corpus/"
cp "$build"/semillas-fotos/* "$tmp/fotos/"
cp "$build"/semillas-arte/Graphics/*.bmp "$build"/semillas-arte/Graphics/*.ico "$build"/semillas-limite/* "$tmp/imagenes/"
antes=$(find "$build/artefactos" -type f | wc -l)

# Run from the temporary folder: nothing the run leaves can land in the tree.
estado=0
if [ "$cuales" = all ] || [ "$cuales" = records ]; then
(cd "$tmp" && "$raiz/$build/fuzz_records" -max_total_time="$segundos" -max_len=400 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$raiz/$build/artefactos/" corpus) || estado=$?
fi
# The largest seeds are pictures of 16384 rows or columns; past 70 000 bytes only the pixels grow.
if { [ "$cuales" = all ] || [ "$cuales" = imagenes ]; } && [ "$estado" -eq 0 ]; then
  (cd "$tmp" && "$raiz/$build/fuzz_imagenes" -max_total_time="$segundos" -max_len=70000 -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$raiz/$build/artefactos/" imagenes) || estado=$?
fi
# A photo file is read whole up to 64 MiB; the seeds are small, and so are the mutants that matter.
if { [ "$cuales" = all ] || [ "$cuales" = fotos ]; } && [ "$estado" -eq 0 ]; then
  (cd "$tmp" && "$raiz/$build/fuzz_fotos" -max_total_time="$segundos" -max_len=20000 -timeout=10 -rss_limit_mb=4096 \
      -print_final_stats=1 -artifact_prefix="$raiz/$build/artefactos/" fotos) || estado=$?
fi

despues=$(find "$build/artefactos" -type f | wc -l)
if [ "$estado" -ne 0 ] || [ "$despues" -ne "$antes" ]; then
  echo "fuzz: FAILED (exit $estado); inputs kept in $build/artefactos:" >&2
  ls -l "$build/artefactos" >&2
  exit 1
fi
echo "fuzz: no crash in $segundos s"
