// SPDX-License-Identifier: GPL-3.0-or-later
// The look of every window: Qt's Fusion, the same on every desktop.
#pragma once

class QStyle;

namespace brivanta {

// Fusion, except that the menu bar's overflow arrow is read from Qt's resources only when it is
// first drawn. It never is in a fixed-size window, and reading it at start-up loads every image
// plugin Qt has.
QStyle *crearEstilo();

} // namespace brivanta
