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
#include <optional>

namespace brivanta {

// A line edit in a small photo window ("nombreBaraja"), `sugerido` in it, chosen.
QString pedirNombreConDialogo(QWidget *padre, const QString &titulo, const QString &texto,
                              const QString &sugerido);

struct AjustesCartas {
    QString datos;      // the data folder, where Graphics is
    QString instaladas; // the installed pictures
    ElegirCarpeta elegir = elegirCarpetaDelSistema;
    // Reads the photos (prepararCartas); called off the GUI thread.
    std::function<CartasPreparadas(const QString &fotos, const AvanceCartas &avance)> preparar =
        [](const QString &fotos, const AvanceCartas &avance) { return prepararCartas(fotos, avance); };
    SistemaCartas sistema = SistemaCartas::posix();
    // Asks a set's name, `sugerido` offered; empty when the player cancelled.
    std::function<QString(QWidget *padre, const QString &titulo, const QString &texto,
                          const QString &sugerido)>
        pedirNombre = pedirNombreConDialogo;
};

// What the player chose at the end.
enum class FinCartas { Nada, Puestas, Jugar };

// Chooser, progress, preview, put in place, and the offer of a game with the new set.
FinCartas cartasConFotos(const AjustesCartas &a);

// Chooser, progress and preview: the faces the player accepted, or nothing (the player stopped,
// or a window said why). A folder that gives no set is said, and another one may be chosen.
std::optional<CartasPreparadas> leerFotosConVentanas(const AjustesCartas &a, QWidget *padre);
// The new set's name, the photo folder's offered (a name the library refuses is said, under
// `titulo`, and asked again); empty when the player cancelled.
QString pedirNombreBaraja(const AjustesCartas &a, QWidget *padre, const QString &titulo,
                          const QString &fotos);
// Writes the set into the library off the GUI thread, a window saying so over `padre` and every
// window painting meanwhile. Throws ErrorCartas.
InformeCartas ponerSinParar(const AjustesCartas &a, const CartasPreparadas &p, const QString &nombre,
                            QWidget *padre = nullptr);

// The way back, in windows: asks, puts the set aside, says where it went.
void volverConVentanas(const AjustesCartas &a);

// The window's sentence for a failure to put the set in place: a full disk, a data folder that
// cannot be written, or the command's own line.
QString textoNoSePone(const ErrorCartas &e, const QString &datos);
// The command's own line below it, when the sentence is not that line already.
QString detalleNoSePone(const ErrorCartas &e, const QString &datos);

} // namespace brivanta
