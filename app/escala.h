// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace brivanta {

// Qt's scale factor for the game, put in the environment before its first application object:
// the player's own QT_SCALE_FACTOR wins; else the size chosen in "Mis cartas"; else the default
// for the set in use, which for photos needs the screen's available area, asked of a short-lived
// application object made from a copy of the arguments.
void ponerEscalaDelTablero(const QString &datos, int argc, char *argv[]);

} // namespace brivanta
