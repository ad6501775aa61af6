#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the seed corpus of the records fuzzer into fuzz/corpus. Each file is the fuzzer's input:
# two bytes of total (little-endian), one byte of level and name choice, then "datos.dat".
set -euo pipefail
export LC_ALL=C # lengths in bytes, not characters
cd "$(dirname "$0")"
mkdir -p corpus

# A byte given as a number.
byte() { printf "\\x$(printf %02x "$1")"; }
# total, selector byte
cabecera() { byte $(($1 & 255)); byte $(($1 >> 8)); byte "$2"; }
# name, points, level tag: one 16-byte entry as the game writes it
entrada() {
    local nombre=$1 puntos=$2 tag=$3 k
    byte ${#nombre}
    printf '%s' "$nombre"
    for ((k = ${#nombre}; k < 11; k++)); do byte 0; done
    byte $((puntos & 255)); byte $((puntos >> 8)); byte 1; printf '%s' "$tag"
}
marcador() { entrada ------ 0 p; }
marcadores() { local k; for ((k = 0; k < $1; k++)); do marcador; done; }
puntuadas() {
    local k
    for ((k = 0; k < $1; k++)); do entrada "Jug$k" $((9000 - 700 * k)) "$(echo fmd | cut -c$((k % 3 + 1)))"; done
}

{ cabecera 500 0; } >corpus/vacio
{ cabecera 500 1; entrada Ana 700 m; } >corpus/una_entrada_16
{ cabecera 800 2; entrada Ana 700 m; printf 'XXXX'; } >corpus/entrada_y_cola_20
{ cabecera 50 3; marcadores 10; } >corpus/marcadores_160
{ cabecera 4800 4; puntuadas 10; } >corpus/puntuadas_160
{ cabecera 2000 5; puntuadas 9; printf 'cola'; } >corpus/nueve_y_cola_148
{ cabecera 65535 7; puntuadas 12; } >corpus/doce_192
# Damaged length bytes: name and level lengths of 0xFF, name bytes past the tenth.
{ cabecera 6000 8; for k in 1 2 3; do byte 255; printf 'XXXXXXXXXXY'; byte 100; byte 25; byte 255; printf d; done; } \
    >corpus/longitudes_ff_48
# Names in code page 1252, including the bytes it leaves undefined.
{ cabecera 1 11; entrada "$(printf '\xd1and\xfa')" 300 f; entrada "$(printf '\x80\x81\x8d\x8f\x90\x9d')" 0 d; } \
    >corpus/cp1252_32
