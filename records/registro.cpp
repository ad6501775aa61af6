// SPDX-License-Identifier: GPL-3.0-or-later
#include "registro.h"

#include <algorithm>

namespace brivanta {

namespace {
constexpr std::size_t kMaxNombre = 10;
} // namespace

// Field by field so the layout on disk never depends on the compiler's struct padding or the
// machine's byte order.
Bytes16 TRegistro::codificar() const {
    Bytes16 b{};
    b[0] = nombreLen;
    for (std::size_t k = 0; k < kMaxNombre; ++k)
        b[1 + k] = nombre[k];
    b[11] = alineacion;
    b[12] = static_cast<std::uint8_t>(puntos & 0xFFu);
    b[13] = static_cast<std::uint8_t>(puntos >> 8);
    b[14] = nivelLen;
    b[15] = nivel;
    return b;
}

TRegistro TRegistro::decodificar(const Bytes16 &b) {
    TRegistro r;
    r.nombreLen = b[0];
    for (std::size_t k = 0; k < kMaxNombre; ++k)
        r.nombre[k] = b[1 + k];
    r.alineacion = b[11];
    r.puntos = static_cast<std::uint16_t>(b[12] | (b[13] << 8));
    r.nivelLen = b[14];
    r.nivel = b[15];
    return r;
}

TRegistro TRegistro::nuevo(const std::string &nombreCp1252, std::uint16_t puntos, char nivel) {
    TRegistro r;
    const std::size_t n = std::min(nombreCp1252.size(), kMaxNombre);
    r.nombreLen = static_cast<std::uint8_t>(n);
    for (std::size_t k = 0; k < n; ++k)
        r.nombre[k] = static_cast<std::uint8_t>(nombreCp1252[k]);
    r.puntos = puntos;
    r.nivelLen = 1;
    r.nivel = static_cast<std::uint8_t>(nivel);
    return r;
}

TRegistro TRegistro::marcador() { return nuevo("------", 0, 'p'); }

std::string TRegistro::nombreCp1252() const {
    // A damaged length byte must not reach past the ten name bytes.
    const std::size_t n = std::min<std::size_t>(nombreLen, kMaxNombre);
    return std::string(nombre.begin(), nombre.begin() + static_cast<std::ptrdiff_t>(n));
}

} // namespace brivanta
