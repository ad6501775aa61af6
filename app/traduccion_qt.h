// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts (standard buttons, the folder chooser, an edit box's context menu) in Spanish,
// like the game's.
#pragma once

class QCoreApplication;

namespace brivanta {

// Loads Qt's Spanish translation (qtbase_es.qm, from Qt's translations folder) into `app`, which
// owns it. False when it is not installed: Qt's texts stay in English.
bool cargarTraduccionQt(QCoreApplication &app);

} // namespace brivanta
