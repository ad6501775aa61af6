// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: the game's own options, and Qt's, which pass on to Qt untouched.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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
        MisCartas,
        ListaCartas,
        UsarCartas,
        Error
    };
    Accion accion = Accion::Jugar;
    std::string carpeta; // --cartas
    std::string nombre;  // --nombre with --cartas, --usar-cartas
    std::string error;   // what is wrong, for one line
};

// Read before any application object exists, so that the answers need no display.
Orden leerOrden(int argc, const char *const *argv);

// The platforms Qt is asked to try, in order, for the one chosen (QT_QPA_PLATFORM's form: names
// with their arguments, separated by ";"): X11 first when none is chosen, and after any choice
// that lacks it.
std::string plataformasPedidas(std::string_view eleccion);

// Takes the platform options out of the command line, so the choice gets the fallback above: Qt
// gives "-platform NAME" precedence over QT_QPA_PLATFORM and tries that one alone. Takes
// "-platform NAME" and "--platform NAME" as Qt does, and "-platform=NAME" and "--platform=NAME" too;
// returns the last NAME, nothing where none is given. Read as leerOrden reads the line: a value is
// never an option. "-platform" last, without a value, is left to Qt, which ignores it.
std::optional<std::string> tomarPlataforma(int &argc, char **argv);

// "--help" and "--version", as printed.
std::string textoAyuda();
std::string textoVersion();

} // namespace brivanta
