// SPDX-License-Identifier: GPL-3.0-or-later
#include "carpetas.h"

#include <QDir>
#include <QFileInfo>

namespace brivanta {

QString carpetaInstalada(const QString &carpetaPrograma, const QString &nombre,
                         const QString &desdePrograma) {
    const QDir aqui(carpetaPrograma);
    if (QFileInfo(aqui.filePath(nombre)).isDir())
        return aqui.filePath(nombre);
    // cleanPath resolves ".." by text alone, without touching the disk, so this path comes back
    // whether or not a folder is there.
    return QDir::cleanPath(aqui.filePath(desdePrograma));
}

} // namespace brivanta
