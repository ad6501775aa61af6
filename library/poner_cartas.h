// SPDX-License-Identifier: GPL-3.0-or-later
// A set made from photos, added to the player's library and chosen. Apart from the library
// (biblioteca.h, which also has the way back to the game's own pictures) because it reads photos:
// the game's own program links the library alone.
#pragma once

#include "biblioteca.h"
#include "cartas_propias.h"
#include "sistema_cartas.h"

#include <QString>
#include <QStringList>

namespace brivanta {

struct InformeCartas {
    QStringList usadas;      // the photos' file names, face 01 first
    bool sobran = false;     // more usable photos than faces: only the first ones were used
    QList<Omitida> omitidas; // in the folder's order
    QString nombre;          // the name the set got in the library
    QString carpeta;         // where it stands
    QString enUso;           // the set in use once this one was chosen: another run may choose after
    QStringList adoptadas;   // what an earlier version left, now sets of the library
    QStringList avisos;      // what was left half-done although the set is in place
};

// The name offered for a set made from `fotos`: its folder's name, cut to a name the library takes.
QString nombreParaFotos(const QString &fotos);

// Reads the photos in `fotos`, adds them to the library in `datos` as `nombre` (the folder's name
// when empty) and chooses the set. `instaladas` is the game's own pictures. Throws ErrorCartas.
InformeCartas hacerCartas(const QString &fotos, const QString &datos, const QString &instaladas,
                          const SistemaCartas &sf = SistemaCartas::posix(), const AvanceCartas &avance = {},
                          const QString &nombre = {});

// hacerCartas's second half, for a window that shows the set before it changes anything.
InformeCartas ponerCartas(const CartasPreparadas &preparadas, const QString &datos, const QString &instaladas,
                          const SistemaCartas &sf = SistemaCartas::posix(), const QString &nombre = {});

// What the command prints when the set is made, one line each.
QStringList lineasInforme(const InformeCartas &informe);

} // namespace brivanta
