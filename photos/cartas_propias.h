// SPDX-License-Identifier: GPL-3.0-or-later
// A card set of the player's own, made from a folder of photos: photo k becomes face k, in the
// three sizes the game reads; everything else comes from the installed set. Needs Qt Gui for the
// pictures but no display.
#pragma once

#include "baraja.h"
#include "decodificar.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QImage>

#include <array>
#include <functional>
#include <stdexcept>
#include <vector>

namespace brivanta {

// The faces a set holds ("01.bmp" to "45.bmp").
constexpr int kCarasBaraja = baraja::kCaras;
// Largest photo file read, and largest picture decoded by the pixels its header declares.
constexpr qint64 kTamMaximoFoto = fotos::kTamMaximoFoto;
constexpr qint64 kPixelesMaximos = fotos::kPixelesMaximos;

// What a failed step had already changed of the player's.
enum class Cambios {
    Desconocido, // not said by who threw it: the text says it
    Ninguno,
    Algunos,
};

// A failure, in one Spanish line; it says whether anything of the player's was changed.
class ErrorCartas : public std::runtime_error {
public:
    explicit ErrorCartas(const QString &texto, int error = 0, Cambios cambios = Cambios::Desconocido)
        : std::runtime_error(texto.toStdString()), error_(error), cambios_(cambios) {}
    QString texto() const { return QString::fromStdString(what()); }
    // The system's error number where a step on the data folder failed (ENOSPC: a full disk), else 0.
    int error() const { return error_; }
    Cambios cambios() const { return cambios_; }

private:
    int error_;
    Cambios cambios_;
};

// Stopped through the progress callback; nothing was changed.
class CartasCanceladas : public ErrorCartas {
public:
    using ErrorCartas::ErrorCartas;
};

// A file of the photo folder that did not become a face, and why.
struct Omitida {
    QString nombre;
    QString razon;
};

// Called on the calling thread as the photos are read: how many files were looked at, of how
// many. Returning false stops the command, which then changes nothing.
using AvanceCartas = std::function<bool(int vistas, int total)>;

// `nombres` in a file manager's order: letters whatever their case and accents, numbers by their
// value ("foto2" before "foto10"); names the order holds equal keep a fixed order of their own.
QStringList ordenarComoCarpeta(QStringList nombres);
// The entries of `carpeta` in the order they are read (names as shown); hidden ones left out.
QStringList fotosEnOrden(const QString &carpeta);

// A set made from photos but not yet in place: what the player sees before choosing it.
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
