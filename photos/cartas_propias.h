// SPDX-License-Identifier: GPL-3.0-or-later
// A card set of the player's own, made from a folder of photos: photo k becomes face k, in the
// three sizes the game reads; everything else comes from the installed set. Needs Qt Gui for the
// pictures but no display.
#pragma once

#include "baraja.h"
#include "cartas_preparadas.h"
#include "decodificar.h"
#include "error_cartas.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QImage>

#include <array>
#include <functional>
#include <stdexcept>
#include <vector>

namespace brivanta {

// Largest photo file read, and largest picture decoded by the pixels its header declares.
constexpr qint64 kTamMaximoFoto = fotos::kTamMaximoFoto;
constexpr qint64 kPixelesMaximos = fotos::kPixelesMaximos;

// Stopped through the progress callback; nothing was changed.
class CartasCanceladas : public ErrorCartas {
public:
    using ErrorCartas::ErrorCartas;
};

// Called on the calling thread as the photos are read: how many files were looked at, of how
// many. Returning false stops the command, which then changes nothing.
using AvanceCartas = std::function<bool(int vistas, int total)>;

// `nombres` in a file manager's order: letters whatever their case and accents, numbers by their
// value ("foto2" before "foto10"); names the order holds equal keep a fixed order of their own.
QStringList ordenarComoCarpeta(QStringList nombres);
// The entries of `carpeta` in the order they are read (names as shown); hidden ones left out.
QStringList fotosEnOrden(const QString &carpeta);

// How a reading runs: by default, from this machine's memory and cores.
struct AjustesLectura {
    qint64 presupuesto = 0; // bytes the decodes may hold at once; 0: fotos::presupuestoDelEquipo()
    int hilos = 0;          // photos decoded at once; 0: one a core
    // Filled in when given: the most photos that held memory at once, and the most bytes held.
    struct Medida {
        int aLaVez = 0;
        qint64 bytes = 0;
    } *medida = nullptr;
};

// Reads the photo folder and chooses its faces, changing nothing on disk; `avance` is called on the
// calling thread, which may be any one thread, at least every 50 ms. When it says stop, the call
// returns at once (a decode that cannot be stopped finishes alone and is dropped). Throws
// ErrorCartas, with Cambios::Ninguno.
CartasPreparadas prepararCartas(const QString &fotos, const AvanceCartas &avance = {},
                                const AjustesLectura &ajustes = {});
// Throws ErrorCartas when `fotos` cannot be read as a folder.
void comprobarCarpetaFotos(const QString &fotos);
// "se omite NOMBRE: RAZÓN"; a name with a newline or other control characters is quoted, with
// those escaped (fotos::nombreEnLinea).
QString lineaOmitida(const Omitida &omitida);

} // namespace brivanta
