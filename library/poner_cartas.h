// SPDX-License-Identifier: GPL-3.0-or-later
// The player's card set on disk: the faces read from photos written as a set and put in place in
// the data folder, and the way back to the installed pictures.
#pragma once

#include "cartas_propias.h"
#include "sistema_cartas.h"

#include <QString>
#include <QStringList>

namespace brivanta {

struct InformeCartas {
    QStringList usadas;      // the photos' file names, face 01 first
    bool sobran = false;     // more usable photos than faces: only the first ones were used
    QList<Omitida> omitidas; // in the folder's order
    QString graficos;        // the new set
    QString anterior;        // where the player's earlier set went; empty when there was none
    QStringList avisos;      // what was left half-done although the set is in place
};

// Makes the set from the photos in `fotos` and puts it in place as `datos`/Graphics in one step.
// `instaladas` is the installed set. An earlier set of the player's own is kept beside it, a link
// is replaced; the game's own pictures are never moved. Throws ErrorCartas.
InformeCartas hacerCartas(const QString &fotos, const QString &datos, const QString &instaladas,
                          const SistemaCartas &sf = SistemaCartas::posix(), const AvanceCartas &avance = {});

// hacerCartas in two steps, for a window that shows the set before it changes anything. The first
// only reads (the photo folder; `avance` is called on the calling thread, which may be any one
// thread) and throws ErrorCartas as hacerCartas does; the second writes the set and puts it in
// place exactly as hacerCartas does, judging what stands in `datos` when it is called.
InformeCartas ponerCartas(const CartasPreparadas &preparadas, const QString &datos, const QString &instaladas,
                          const SistemaCartas &sf = SistemaCartas::posix());

// What the command prints when the set is made, one line each.
QStringList lineasInforme(const InformeCartas &informe);

// Puts the installed pictures back in `datos`/Graphics: a set of the player's own there is moved
// aside (never deleted) and a link to `instaladas` takes its place. Returns where the set went,
// empty when there was no set of the player's. Throws ErrorCartas.
QString volverALasDelJuego(const QString &datos, const QString &instaladas,
                           const SistemaCartas &sf = SistemaCartas::posix());
// Whether `datos`/Graphics holds a set of the player's own, one volverALasDelJuego would put aside.
bool hayBarajaPropia(const QString &datos);
// What "--cartas-del-juego" prints for volverALasDelJuego's answer.
QString lineaVuelta(const QString &datos, const QString &aparte);

} // namespace brivanta
