// SPDX-License-Identifier: GPL-3.0-or-later
// Where the folders installed with the game are: the pictures and the help text.
#pragma once

#include <QString>

namespace brivanta {

// The folder `nombre` beside the program, where a build (or a copy of it) keeps it; else the one at
// `desdePrograma`, the path the build gives from the installed program's folder to it, so every
// install layout (another prefix, another libexec or data folder) finds its own.
QString carpetaInstalada(const QString &carpetaPrograma, const QString &nombre, const QString &desdePrograma);

} // namespace brivanta
