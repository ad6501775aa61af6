// SPDX-License-Identifier: GPL-3.0-or-later
#include "traduccion_qt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace brivanta {

bool cargarTraduccionQt(QCoreApplication &app) {
    auto *traduccion = new QTranslator(&app);
    // Spanish whatever the session's language: every other text of the game is.
    if (!traduccion->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traduccion;
        return false;
    }
    return QCoreApplication::installTranslator(traduccion);
}

} // namespace brivanta
