// SPDX-License-Identifier: GPL-3.0-or-later
// The entry the end-of-game insertion must compose, written out byte by byte and independent of
// the code under test; shared by the records tests and the fuzzer.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace prueba {

inline std::array<std::uint8_t, 16> entradaAMano(const std::string &nombre, std::uint16_t total, char nivel) {
    std::array<std::uint8_t, 16> b{};
    const std::size_t n = std::min<std::size_t>(nombre.size(), 10);
    b[0] = static_cast<std::uint8_t>(n);
    for (std::size_t k = 0; k < n; ++k)
        b[1 + k] = static_cast<std::uint8_t>(nombre[k]);
    b[12] = static_cast<std::uint8_t>(total & 0xFF);
    b[13] = static_cast<std::uint8_t>(total >> 8);
    b[14] = 1;
    b[15] = static_cast<std::uint8_t>(nivel);
    return b;
}

} // namespace prueba
