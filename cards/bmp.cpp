// SPDX-License-Identifier: GPL-3.0-or-later
#include "bmp.h"

#include <stdexcept>

namespace brivanta::baraja {

namespace {

// Low byte first, as BMP requires whatever the machine's own order; bits above the sixteenth are
// dropped.
void agregar16(std::vector<std::uint8_t> &b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void agregar32(std::vector<std::uint8_t> &b, std::uint32_t v) {
    agregar16(b, v & 0xFFFF);
    agregar16(b, v >> 16);
}

} // namespace

std::vector<std::uint8_t> bmp24(int ancho, int alto, std::span<const std::uint32_t> pixeles,
                                std::size_t paso) {
    // The last row needs only its own pixels, not a full stride: 3 x 2 with paso 4 needs 4 + 3 =
    // 7. Signs are tested first because a negative size would turn huge in the casts.
    if (ancho <= 0 || alto <= 0 || paso < static_cast<std::size_t>(ancho) ||
        pixeles.size() < paso * static_cast<std::size_t>(alto - 1) + static_cast<std::size_t>(ancho))
        throw std::invalid_argument("bmp24: the pixels do not cover the picture");
    const auto w = static_cast<std::uint32_t>(ancho);
    const auto h = static_cast<std::uint32_t>(alto);
    // Each stored row is rounded up to a multiple of four bytes: width 5 takes 15 bytes, stored as
    // 16.
    const std::uint32_t fila = (w * 3 + 3) & ~3U;
    constexpr std::uint32_t kCabeceras = 14 + 40;
    std::vector<std::uint8_t> b;
    b.reserve(kCabeceras + fila * h);
    b.push_back('B');
    b.push_back('M');
    agregar32(b, kCabeceras + fila * h);
    agregar32(b, 0);
    agregar32(b, kCabeceras);
    agregar32(b, 40);
    agregar32(b, w);
    agregar32(b, h); // positive: bottom-up
    agregar16(b, 1);
    agregar16(b, 24);
    agregar32(b, 0); // uncompressed
    agregar32(b, fila * h);
    agregar32(b, 3780); // 96 dpi, in pixels per metre
    agregar32(b, 3780);
    agregar32(b, 0);
    agregar32(b, 0);
    // The test comes before the decrement, so the unsigned y still reaches row 0 and the loop then
    // stops.
    for (std::size_t y = h; y-- > 0;) {
        const std::uint32_t *linea = pixeles.data() + y * paso;
        for (std::size_t x = 0; x < w; ++x) {
            // Blue, green, red is the file's order; the pixel's top byte is ignored.
            b.push_back(static_cast<std::uint8_t>(linea[x] & 0xFF));
            b.push_back(static_cast<std::uint8_t>((linea[x] >> 8) & 0xFF));
            b.push_back(static_cast<std::uint8_t>((linea[x] >> 16) & 0xFF));
        }
        b.resize(b.size() + (fila - w * 3), 0);
    }
    return b;
}

} // namespace brivanta::baraja
