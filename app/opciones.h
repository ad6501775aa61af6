// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: the game's own options, and Qt's, which pass on to Qt untouched.
#pragma once

#include <string>

namespace brivanta {

struct Orden {
    enum class Accion {
        Jugar,
        Ayuda,
        Version,
        Cartas,
        CartasDelJuego,
        ElegirCartas,
        VolverConVentanas,
        Error
    };
    Accion accion = Accion::Jugar;
    std::string carpeta; // --cartas
    std::string error;   // what is wrong, for one line
};

// Read before any application object exists, so that the answers need no display.
Orden leerOrden(int argc, const char *const *argv);

// "--help" and "--version", as printed.
std::string textoAyuda();
std::string textoVersion();

} // namespace brivanta
