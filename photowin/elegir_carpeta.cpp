// SPDX-License-Identifier: GPL-3.0-or-later
#include "elegir_carpeta.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace brivanta {

QString carpetaInicial() {
    QString imagenes = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!imagenes.isEmpty() && QDir(imagenes).exists())
        return imagenes;
    return QDir::homePath();
}

QString elegirCarpetaDelSistema(QWidget *padre) {
    // No options: Qt asks the platform theme for its native dialog first.
    return QFileDialog::getExistingDirectory(padre, QStringLiteral("Elija la carpeta de las fotos"),
                                             carpetaInicial(), QFileDialog::ShowDirsOnly);
}

} // namespace brivanta
