// SPDX-License-Identifier: GPL-3.0-or-later
// Everything that is not a card face: the card back, the matched and
// forfeited marks, the level badges and the program's own pictures.
#pragma once

#include "raster.h"

#include <string>

namespace art {

// The background Qt gives buttons and dialogs, so embedded pictures blend in.
inline constexpr Rgb kButtonFace = hex(0xF0F0F0);

enum class Level { Easy, Medium, Hard };

void drawCardBack(Canvas &c); // fills the whole canvas
void drawMatched(Canvas &c);
void drawForfeited(Canvas &c);
// A badge centred in a 32 x 32 box, drawn over whatever is already there.
void drawLevel(Canvas &c, Level level);
void drawAbout(Canvas &c);      // 55 x 53
void drawReset(Canvas &c);      // 16 x 16
void drawWindowIcon(Canvas &c); // 32 x 32
std::string appIconSvg();

} // namespace art
