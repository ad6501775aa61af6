// SPDX-License-Identifier: GPL-3.0-or-later
// One 16-byte entry of "datos.dat", byte for byte.
// Entries are kept as their fields, every byte included, so an entry read and written back
// is identical to the byte.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace brivanta {

constexpr int kTamRegistro = 16;
constexpr int kNumRegistros = 10;
using Bytes16 = std::array<std::uint8_t, kTamRegistro>;

struct TRegistro {
    std::uint8_t nombreLen = 0;            // offset 0
    std::array<std::uint8_t, 10> nombre{}; // offset 1, code page 1252
    std::uint8_t alineacion = 0;           // offset 11
    std::uint16_t puntos = 0;              // offset 12, little-endian
    std::uint8_t nivelLen = 0;             // offset 14
    std::uint8_t nivel = 0;                // offset 15

    Bytes16 codificar() const;
    static TRegistro decodificar(const Bytes16 &b);

    // Composed anew: name cut to 10 bytes, unused bytes zero.
    static TRegistro nuevo(const std::string &nombreCp1252, std::uint16_t puntos, char nivel);
    static TRegistro marcador(); // "------", 0, "p"

    // The name's bytes as stored, at most 10 even when the length byte says more.
    std::string nombreCp1252() const;
    // Tag compared as a whole short string ("d" means length 1 and 'd').
    bool nivelEs(char tag) const { return nivelLen == 1 && nivel == static_cast<std::uint8_t>(tag); }

    friend bool operator==(const TRegistro &, const TRegistro &) = default;
};

} // namespace brivanta
