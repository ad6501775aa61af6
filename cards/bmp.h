// SPDX-License-Identifier: GPL-3.0-or-later
// The picture files of a set: uncompressed 24-bit bitmaps, bottom-up, the form the game decodes on
// its fast path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace brivanta::baraja {

// `pixeles` holds `alto` rows from the top, each `paso` pixels apart, as 0xAARRGGBB (the layout
// of a 32-bit QImage); alpha is dropped, so the picture should be opaque.
std::vector<std::uint8_t> bmp24(int ancho, int alto, std::span<const std::uint32_t> pixeles,
                                std::size_t paso);

} // namespace brivanta::baraja
