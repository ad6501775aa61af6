// SPDX-License-Identifier: GPL-3.0-or-later
// The 45 card faces. Each one is a distinct silhouette, so a player can tell
// any two apart by shape alone; colour only helps.
#pragma once

#include "raster.h"

#include <vector>

namespace art {

// Near-white, so every symbol stands out against it.
inline constexpr Rgb kFaceBackground = hex(0xFCFCFA);

// The dark edge drawn around every symbol.
inline constexpr Rgb kInk = hex(0x1B1B24);

// Face 07, also shown on the program's own icon.
inline constexpr Rgb kHeartPink = hex(0xEC407A);

struct Face {
    const char *name; // in the tool's own messages
    // What a screen reader says for it, in Spanish: written to the set's "caras.txt".
    const char *spoken;
    void (*draw)(Canvas &); // in a 32 x 32 local box
};

// In file order: element 0 is 01.bmp.
const std::vector<Face> &faces();

} // namespace art
