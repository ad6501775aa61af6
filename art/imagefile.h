// SPDX-License-Identifier: GPL-3.0-or-later
// Writers for the few file formats the game loads: 24-bit BMP and 32-bit ICO.
#pragma once

#include "raster.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace art {

// The set's 24-bit bitmap (baraja::bmp24). Alpha is dropped, so the canvas
// should be opaque.
std::vector<std::uint8_t> encodeBmp(const Canvas &canvas);

// One 32-bit image with its 1-bit mask, the layout every .ico reader, Qt's
// included, understands.
std::vector<std::uint8_t> encodeIco(const Canvas &canvas);

// Throws std::runtime_error naming the file if it cannot be written completely.
void writeFile(const std::filesystem::path &path, const std::vector<std::uint8_t> &bytes);
void writeFile(const std::filesystem::path &path, const std::string &text);

} // namespace art
