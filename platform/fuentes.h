// SPDX-License-Identifier: GPL-3.0-or-later
// The font configuration the game starts with. The windows draw with two families at fixed
// pixel sizes; reading the system's whole configuration (every rule file, parsed again at each
// start) and running every lookup through its rules cost more than the rest of start-up put
// together. So the program configures fontconfig with just its own font files and the rendering
// a stock system gives them (antialiased, slight hinting, default LCD filter).
// No Qt here: it runs before the application object exists.
#pragma once

#include <fontconfig/fontconfig.h>

#include <string>
#include <vector>

namespace brivanta {

// A configuration holding just `ficheros`, their folders read through `cache` (the system's font
// cache folder) or the user's own cache folder. Null when one of the files is
// missing or is not a font fontconfig reads: the caller then keeps the system's configuration.
// The caller owns the result (FcConfigDestroy).
FcConfig *configuracionFuentes(const std::vector<std::string> &ficheros, const std::string &cache);

// The game's font files, found at build time: its three faces, then the face that fills in the
// characters they lack, where that is still there. Empty when the build found no faces.
std::vector<std::string> ficherosPropios();

// Makes that configuration, built from those files, the process's own. Call it
// before QApplication. False, and the system's configuration is read as usual, when a file is
// gone or when the user chose a configuration through FONTCONFIG_FILE or FONTCONFIG_PATH.
bool usarFuentesPropias();

} // namespace brivanta
