// SPDX-License-Identifier: GPL-3.0-or-later
#include "opciones.h"

#include <array>
#include <string_view>

namespace brivanta {

namespace {

// The options Qt 6 takes out of the command line (QGuiApplication, QApplication, the xcb
// platform), each with one dash or two; those with a value take the next argument.
constexpr std::array<std::string_view, 17> kQtConValor{"platform",        "platformpluginpath",
                                                       "platformtheme",   "plugin",
                                                       "qwindowgeometry", "qwindowtitle",
                                                       "qwindowicon",     "session",
                                                       "style",           "stylesheet",
                                                       "qmljsdebugger",   "geometry",
                                                       "title",           "icon",
                                                       "display",         "name",
                                                       "visual"};
// These take no value, so the argument after one of them is read on its own.
constexpr std::array<std::string_view, 5> kQtSinValor{"reverse", "testability", "widgetcount", "nograb",
                                                      "dograb"};
// Prefixes, compared once the dashes are off. The value is in the same argument, so the next one
// is not skipped.
constexpr std::array<std::string_view, 3> kQtConIgual{"style=", "stylesheet=", "qmljsdebugger="};

// "-platform=NAME" and "--platform=NAME": Qt knows only the spaced form, the game takes both.
bool esPlataformaConIgual(std::string_view a) {
    // With its "=", the prefix matches neither a bare "-platform" nor "-platformtheme"; those are
    // found by name in kQtConValor.
    return a.starts_with("-platform=") || a.starts_with("--platform=");
}

// An exact match, on a name whose dashes the caller has already taken off. The size is a template
// parameter so that lists of different lengths share it.
template <std::size_t N> bool esUna(std::string_view nombre, const std::array<std::string_view, N> &lista) {
    for (std::string_view o : lista)
        if (nombre == o)
            return true;
    return false;
}

} // namespace

// One pass over the arguments notes which options came and stops at the first error; the rules on
// which go together are checked after it, so the order on the line doesn't matter to them. With
// nothing but the program's name, the action stays Jugar.
Orden leerOrden(int argc, const char *const *argv) {
    Orden orden;
    // Returns a copy of the order, so a check can report and leave in one statement.
    const auto error = [&orden](std::string texto) {
        orden.accion = Orden::Accion::Error;
        orden.error = std::move(texto);
        return orden;
    };
    bool cartas = false;
    bool delJuego = false;
    bool elegir = false;
    bool ventana = false;
    bool misCartas = false;
    bool lista = false;
    bool usar = false;
    bool conNombre = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Answered at once, and what follows is not read: "--help --foo" shows the help, while
        // "--foo --help" is an error. After "--cartas", "--help" is taken as the folder's name and
        // never gets here.
        if (a == "-h" || a == "--help") {
            orden.accion = Orden::Accion::Ayuda;
            return orden;
        }
        if (a == "-v" || a == "--version") {
            orden.accion = Orden::Accion::Version;
            return orden;
        }
        if (a == "--cartas-del-juego") {
            if (delJuego)
                return error("--cartas-del-juego va una sola vez");
            delJuego = true;
            continue;
        }
        if (a == "--elegir-cartas") {
            if (elegir)
                return error("--elegir-cartas va una sola vez");
            elegir = true;
            continue;
        }
        if (a == "--ventana") {
            if (ventana)
                return error("--ventana va una sola vez");
            ventana = true;
            continue;
        }
        if (a == "--mis-cartas" || a == "--lista-cartas") {
            const bool mis = a == "--mis-cartas";
            if ((mis && misCartas) || (!mis && lista))
                return error(std::string(a) + " va una sola vez");
            (mis ? misCartas : lista) = true;
            continue;
        }
        // Two options in one branch, as both fill orden.nombre. They can't both get through:
        // --nombre needs --cartas, and --cartas is refused beside --usar-cartas.
        if (a == "--nombre" || a.starts_with("--nombre=") || a == "--usar-cartas" ||
            a.starts_with("--usar-cartas=")) {
            // The prefix is enough to tell them apart, since the condition above has let in just
            // these two options, bare or with "=".
            const bool usarla = a.starts_with("--usar-cartas");
            const std::string opcion = usarla ? "--usar-cartas" : "--nombre";
            if (usarla ? usar : conNombre)
                return error(opcion + " va una sola vez");
            (usarla ? usar : conNombre) = true;
            if (a == opcion) {
                if (i + 1 >= argc)
                    return error("a " + opcion + " le falta el nombre de la baraja");
                // Taken whatever it reads, even with a leading dash, so a set's name may look like
                // an option.
                orden.nombre = argv[++i];
            } else {
                // The 1 skips the "=": for "--nombre=Playa", opcion has 8 characters and the name
                // starts at 9. "--nombre=" gives an empty name, refused just below.
                orden.nombre = a.substr(opcion.size() + 1);
            }
            if (orden.nombre.empty())
                return error("a " + opcion + " le falta el nombre de la baraja");
            continue;
        }
        if (a == "--cartas" || a.starts_with("--cartas=")) {
            if (cartas)
                return error("--cartas va una sola vez");
            cartas = true;
            if (a == "--cartas") {
                if (i + 1 >= argc)
                    return error("a --cartas le falta la carpeta de las fotos");
                orden.carpeta = argv[++i];
            } else {
                // 9 is the length of "--cartas=".
                orden.carpeta = a.substr(9);
            }
            if (orden.carpeta.empty())
                return error("a --cartas le falta la carpeta de las fotos");
            continue;
        }
        // A lone "-" is no option and falls to the last error of the loop; "--" comes in here,
        // leaves an empty name and is reported as unknown.
        if (a.size() > 1 && a[0] == '-') {
            const std::string_view nombre = a.substr(a[1] == '-' ? 2 : 1);
            if (esUna(nombre, kQtConValor)) {
                // Skips the value, so it is not read as an option of the game. If the option comes
                // last, the loop simply ends and no error is given.
                ++i;
                continue;
            }
            // The "-platform=" form is asked for apart, since it is the game's own and not in Qt's
            // lists.
            if (esUna(nombre, kQtSinValor) || esPlataformaConIgual(a))
                continue;
            bool conIgual = false;
            for (std::string_view o : kQtConIgual)
                conIgual = conIgual || nombre.starts_with(o);
            if (conIgual)
                continue;
            return error("opción desconocida «" + std::string(a) +
                         "»; «brivanta-memory --help» muestra las que hay");
        }
        return error("el juego no usa argumentos como «" + std::string(a) +
                     "»; «brivanta-memory --help» muestra las opciones que hay");
    }
    // With all three given, the first message is the one shown.
    if (int(cartas) + int(delJuego) + int(elegir) > 1)
        return error(cartas && delJuego ? "--cartas y --cartas-del-juego no van juntas"
                                        : "--elegir-cartas no va con --cartas ni con --cartas-del-juego");
    // The three options checked above count as one here, so a clash among them has already had its
    // own message.
    if (int(cartas || delJuego || elegir) + int(misCartas) + int(lista) + int(usar) > 1)
        return error("--cartas, --cartas-del-juego, --elegir-cartas, --mis-cartas, --lista-cartas y "
                     "--usar-cartas van cada una sola");
    // This refuses --nombre with --elegir-cartas too, where the name is asked for in a window.
    if (conNombre && !cartas)
        return error("--nombre va con --cartas");
    if (ventana && !delJuego)
        return error("--ventana va con --cartas-del-juego");
    // The checks above leave at most one of these five true, so the order of the tests has no
    // effect. With none true, the action is still Jugar.
    if (cartas)
        orden.accion = Orden::Accion::Cartas;
    if (delJuego)
        orden.accion = ventana ? Orden::Accion::VolverConVentanas : Orden::Accion::CartasDelJuego;
    if (elegir)
        orden.accion = Orden::Accion::ElegirCartas;
    if (misCartas)
        orden.accion = Orden::Accion::MisCartas;
    if (lista)
        orden.accion = Orden::Accion::ListaCartas;
    if (usar)
        orden.accion = Orden::Accion::UsarCartas;
    return orden;
}

// The choice is returned as written, blanks included, with at most ";xcb" added: "wayland" gives
// "wayland;xcb", and "wayland;xcb:foo=bar" is left alone. An empty or blank one gives
// "xcb;wayland".
std::string plataformasPedidas(std::string_view eleccion) {
    constexpr std::string_view kBlancos = " \t\n\v\f\r";
    const auto recortar = [kBlancos](std::string_view t) {
        const auto desde = t.find_first_not_of(kBlancos);
        // Text with nothing but blanks must leave here: npos is no valid start for substr, which
        // would throw.
        if (desde == std::string_view::npos)
            return std::string_view();
        return t.substr(desde, t.find_last_not_of(kBlancos) - desde + 1);
    };
    if (recortar(eleccion).empty())
        return "xcb;wayland";
    // A name may carry arguments after ":" ("xcb:foo=bar").
    for (std::string_view resto = eleccion;;) {
        // In the last name there is no ";": fin is npos, and substr then takes all that remains.
        const auto fin = resto.find(';');
        const std::string_view una = resto.substr(0, fin);
        // The whole name is compared, without its arguments or the blanks around it, so a name
        // that merely starts with "xcb" doesn't count.
        if (recortar(una.substr(0, una.find(':'))) == "xcb")
            return std::string(eleccion);
        if (fin == std::string_view::npos)
            break;
        resto.remove_prefix(fin + 1);
    }
    return std::string(eleccion) + ";xcb";
}

// Closes the gaps in argv in place. quedan is where the next kept argument goes and never passes
// i, so no unread argument is overwritten. From "juego -platform xcb --cartas fotos", argc goes
// from 5 to 3.
std::optional<std::string> tomarPlataforma(int &argc, char **argv) {
    std::optional<std::string> plataforma;
    // The program's name stays first; with argc 0 there is none to keep.
    int quedan = argc > 0 ? 1 : 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if ((a == "-platform" || a == "--platform") && i + 1 < argc) {
            plataforma = argv[++i];
            continue;
        }
        if (esPlataformaConIgual(a)) {
            // Cut at the first "=", so "-platform=xcb:foo=bar" gives "xcb:foo=bar". "-platform="
            // gives an empty string, not nullopt, and elegirPlataformas then uses it instead of
            // QT_QPA_PLATFORM.
            plataforma = std::string(a.substr(a.find('=') + 1));
            continue;
        }
        argv[quedan++] = argv[i];
        // The value of an option that takes one stays as it is, whatever it reads.
        const bool conValor =
            a == "--cartas" || a == "--nombre" || a == "--usar-cartas" ||
            (a.size() > 1 && a[0] == '-' && esUna(a.substr(a[1] == '-' ? 2 : 1), kQtConValor));
        // Moved along with its option, without being looked at: in "--nombre -platform", the
        // second word is the set's name and must stay.
        if (conValor && i + 1 < argc)
            argv[quedan++] = argv[++i];
    }
    // argv has to end in a null pointer at its new length, as execv needs when pasarAlPrograma
    // gets it. If nothing was taken out, the one already there serves.
    if (quedan < argc)
        argv[quedan] = nullptr;
    argc = quedan;
    return plataforma;
}

// Keep this in step with leerOrden, which doesn't read it. Each line carries its own "\n", the
// last one too, since main prints the text with fputs, which adds none.
std::string textoAyuda() {
    return "Uso: brivanta-memory [OPCIÓN]\n"
           "Juego de memoria: encuentra las parejas de cartas. Sin opciones, empieza el juego.\n"
           "\n"
           "  --mis-cartas      abre la ventana Mis cartas: las barajas del jugador y las del\n"
           "                    juego, para elegir con cuál se juega, hacer una nueva con fotos,\n"
           "                    cambiarle el nombre a una o llevarla a la papelera, y el tamaño\n"
           "                    del tablero (Normal, Doble o Triple)\n"
           "  --cartas CARPETA [--nombre NOMBRE]\n"
           "                    hace una baraja con las fotos de CARPETA y juega con ella: la\n"
           "                    primera foto por orden de nombre es la carta 01, la segunda la\n"
           "                    02, y así hasta 45; las demás cartas, el reverso y las marcas son\n"
           "                    las del juego. La baraja se guarda en Mis cartas con el nombre\n"
           "                    NOMBRE (si no, el de la carpeta; si ya hay otra con ese nombre,\n"
           "                    se le añade \" (2)\"). Los ficheros que no sirven se omiten,\n"
           "                    diciendo por qué\n"
           "  --lista-cartas    muestra las barajas de Mis cartas, una por línea: nombre, fotos y\n"
           "                    fecha; la que está en uso lleva un *\n"
           "  --usar-cartas NOMBRE\n"
           "                    juega con la baraja NOMBRE de Mis cartas\n"
           "  --cartas-del-juego\n"
           "                    vuelve a las cartas del juego; las barajas de Mis cartas se\n"
           "                    quedan donde están\n"
           "  --elegir-cartas   lo mismo que --cartas, en ventanas: elige la carpeta, muestra\n"
           "                    cómo van leyéndose las fotos y las cartas hechas antes de\n"
           "                    guardarlas, pide el nombre de la baraja (se ofrece el de la\n"
           "                    carpeta) y ofrece empezar una partida con ellas\n"
           "  --cartas-del-juego --ventana\n"
           "                    lo mismo que --cartas-del-juego, preguntando antes\n"
           "  -h, --help        muestra esta ayuda y termina\n"
           "  -v, --version     muestra la versión y termina\n"
           "\n"
           "Las barajas están en la carpeta de datos del juego, en\n"
           "~/.local/share/brivanta-memory/cartas; la que está en uso es a la que lleva el\n"
           "enlace Graphics de esa carpeta.\n"
           "\n"
           "Se aceptan también las opciones de Qt, como -platform, -style o -display.\n"
           "Con -platform NOMBRE (o -platform=NOMBRE), como con QT_QPA_PLATFORM, el juego\n"
           "prueba X11 (xcb) si esa plataforma no puede mostrarlo.\n";
}

// BRIVANTA_VERSION must be a string literal: it is joined to its neighbours at compile time.
std::string textoVersion() { return "Brivanta Memory " BRIVANTA_VERSION "\n"; }

} // namespace brivanta
