// SPDX-License-Identifier: GPL-3.0-or-later
#include "filas.h"

#include "cp1252.h"

namespace brivanta {

namespace {

// Digits are ASCII, so widening them byte by byte is exact.
std::u32string ancho(const std::string &ascii) { return std::u32string(ascii.begin(), ascii.end()); }

std::u32string cortar(std::u32string s, std::size_t n) {
    if (s.size() > n)
        s.resize(n);
    return s;
}

std::u32string numero(long long v, std::size_t cifras) { return cortar(ancho(std::to_string(v)), cifras); }

} // namespace

std::u32string textoNombreFila(int r, const TRegistro &e) {
    const std::u32string puesto = cortar(numero(r, 2) + U".- ", 5);
    // Only the ten stored name bytes count, whatever the length byte claims.
    return cortar(puesto + desdeCp1252(e.nombreCp1252()), 15);
}

std::u32string textoPuntosFila(const TRegistro &e) { return cortar(numero(e.puntos, 5) + U" Ptos.", 11); }

std::u32string textoNombreMarcador(int i) { return cortar(numero(i, 2) + U".- -------", 12); }

} // namespace brivanta
