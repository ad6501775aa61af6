// SPDX-License-Identifier: GPL-3.0-or-later
// How big the game's board is drawn. The windows keep their layout in logical pixels; the whole
// game is scaled by Qt's scale factor, chosen before its first window, so a face cut from a photo
// is big enough to recognise. The player's choice lives in the data folder for every later game.
#pragma once

#include <QSize>
#include <QString>

#include <optional>

namespace brivanta {

enum class TamanoTablero { Normal = 1, Doble = 2, Triple = 3 };

// The main window's outer size at Normal, in logical pixels.
inline constexpr QSize kVentanaDelJuego{506, 315};

// "Normal", "Doble", "Triple".
QString textoTamano(TamanoTablero t);

// The size the player chose, from the data folder; none when there is none or it cannot be read.
std::optional<TamanoTablero> tamanoGuardado(const QString &datos);
// Keeps the choice for every later game. Returns why it could not, in one line; empty when kept.
QString guardarTamano(const QString &datos, TamanoTablero t);

// Whether the set in use (where Graphics leads) has faces cut from photos.
bool enUsoConFotos(const QString &datos);

// Without a choice: for photos, the largest of Doble and Triple whose main window fits
// `disponible` (the screen's available area at scale 1), else Normal; for drawings, Normal.
TamanoTablero tamanoPorDefecto(bool fotos, QSize disponible);

} // namespace brivanta
