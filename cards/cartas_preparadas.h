// SPDX-License-Identifier: GPL-3.0-or-later
// A set made from photos but not yet in place, as the library takes it: its faces already
// decoded, in the set's densities. Needs Qt Gui for the pictures, unlike the rest of this folder;
// reading photos into it is the photo work's (photos/).
#pragma once

#include "baraja.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace brivanta {

// The faces a set holds ("01.bmp" to "45.bmp").
constexpr int kCarasBaraja = baraja::kCaras;

// A file of the photo folder that did not become a face, and why.
struct Omitida {
    QString nombre;
    QString razon;
};

// What the player sees before choosing the set.
struct CartasPreparadas {
    QString fotos;
    // Face 01 first, each in the set's densities (32, 64 and 96 pixels).
    std::vector<std::array<QImage, baraja::kDensidades.size()>> caras;
    QStringList usadas; // the photos' file names, face 01 first
    QList<Omitida> omitidas;
    bool sobran = false;
    // The faces that stay the installed set's.
    int delJuego() const { return kCarasBaraja - static_cast<int>(caras.size()); }
};

} // namespace brivanta
