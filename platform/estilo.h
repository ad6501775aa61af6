// SPDX-License-Identifier: GPL-3.0-or-later
// The look of every window: Qt's Fusion, the same on every desktop.
#pragma once

class QStyle;

namespace brivanta {

// Fusion, except for two pictures it reads from Qt's resources with no format named, which makes
// Qt load every image plugin it has to ask each one whether it knows the file: the group box
// frame, read here as the PNG it is and drawn as Fusion draws it, and the menu bar's overflow
// arrow, read only when it is first drawn (it never is in a fixed-size window).
QStyle *crearEstilo();

} // namespace brivanta
