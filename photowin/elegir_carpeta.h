// SPDX-License-Identifier: GPL-3.0-or-later
// The folder chooser, behind a seam: tests answer it without a dialog.
#pragma once

#include <QString>

#include <functional>

class QFileDialog;
class QFileInfo;
class QWidget;

namespace brivanta {

// The folder chosen, or empty when the player cancelled.
using ElegirCarpeta = std::function<QString(QWidget *padre)>;

// The desktop's own folder dialog where the platform offers one (its portal or theme), else Qt's;
// it opens in the player's Pictures folder.
QString elegirCarpetaDelSistema(QWidget *padre);

// Where the chooser opens: Pictures, else the home folder.
QString carpetaInicial();
// Qt's own chooser as the game shows it: folders to choose, the files in them dimmed, its texts
// and its type column in Spanish.
void prepararSelector(QFileDialog &dialogo);
// "Carpeta", "Imagen JPG", "Fichero TXT".
QString tipoEnEspanol(const QFileInfo &info);

} // namespace brivanta
