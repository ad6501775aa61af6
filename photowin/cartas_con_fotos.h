// SPDX-License-Identifier: GPL-3.0-or-later
// The photo work without a terminal: a folder chosen, its photos read with a progress window, the
// set shown before anything changes and put in place as the command puts it; and the way back,
// asked first. Every failure is a window in Spanish.
#pragma once

#include "cartas_propias.h"
#include "elegir_carpeta.h"
#include "poner_cartas.h"

#include <QString>

#include <functional>

namespace brivanta {

struct AjustesCartas {
    QString datos;      // the data folder, where Graphics is
    QString instaladas; // the installed pictures
    ElegirCarpeta elegir = elegirCarpetaDelSistema;
    // Reads the photos (prepararCartas); called off the GUI thread.
    std::function<CartasPreparadas(const QString &fotos, const AvanceCartas &avance)> preparar =
        [](const QString &fotos, const AvanceCartas &avance) { return prepararCartas(fotos, avance); };
    SistemaCartas sistema = SistemaCartas::posix();
};

// What the player chose at the end.
enum class FinCartas { Nada, Puestas, Jugar };

// Chooser, progress, preview, put in place, and the offer of a game with the new set.
FinCartas cartasConFotos(const AjustesCartas &a);

// The way back, in windows: asks, puts the set aside, says where it went.
void volverConVentanas(const AjustesCartas &a);

// The window's sentence for a failure to put the set in place: a full disk, a data folder that
// cannot be written, or the command's own line.
QString textoNoSePone(const ErrorCartas &e, const QString &datos);

} // namespace brivanta
