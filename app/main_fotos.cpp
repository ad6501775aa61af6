// SPDX-License-Identifier: GPL-3.0-or-later
// The photo program: a set made from photos, by command or in windows, Mis cartas and the windowed
// way back. Started by the game's program for those actions, with the same command line; what is
// not its own it hands back to the game's.
#include "cartas_con_fotos.h"
#include "error.h"
#include "estilo.h"
#include "mis_cartas.h"
#include "opciones.h"
#include "poner_cartas.h"
#include "programa.h"
#include "traduccion_qt.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// "--cartas": a set added to the library and chosen.
int hacerBaraja(int argc, char *argv[], const std::string &fotos, const std::string &nombre) {
    return brivanta::ordenDeCartas(argc, argv, QStringLiteral("hacer las cartas"), [&] {
        const brivanta::InformeCartas informe = brivanta::hacerCartas(
            QFile::decodeName(fotos.c_str()), QDir::currentPath(), brivanta::imagenesInstaladas(),
            brivanta::SistemaCartas::posix(), {}, QString::fromLocal8Bit(nombre));
        for (const brivanta::Omitida &o : informe.omitidas)
            brivanta::decir(stderr, QStringLiteral("brivanta-memory: ") + brivanta::lineaOmitida(o));
        for (const QString &l : brivanta::lineasInforme(informe))
            brivanta::decir(stdout, l);
    });
}

// "--elegir-cartas" and "--cartas-del-juego --ventana": the photo work in windows of its own, in
// the system's fonts (a photo's name may be in any script). True when the player asked for a game
// with the new set.
bool ventanasDeFotos(int &argc, char *argv[], brivanta::Orden::Accion accion, int &estado) {
    const QtMessageHandler anterior = brivanta::vigilarPlataforma();
    brivanta::Aplicacion app(argc, argv);
    if (!brivanta::hayPantalla(anterior)) {
        estado = EXIT_FAILURE;
        return false;
    }
    QApplication::setApplicationName(brivanta::kTituloAplicacion);
    QApplication::setStyle(brivanta::crearEstilo());
    brivanta::cargarTraduccionQt(app);
    brivanta::AjustesCartas ajustes;
    ajustes.datos = QDir::currentPath();
    ajustes.instaladas = brivanta::imagenesInstaladas();
    estado = EXIT_SUCCESS;
    if (accion == brivanta::Orden::Accion::VolverConVentanas) {
        brivanta::volverConVentanas(ajustes);
        return false;
    }
    if (accion == brivanta::Orden::Accion::MisCartas)
        return brivanta::misCartas(ajustes) == brivanta::FinCartas::Jugar;
    return brivanta::cartasConFotos(ajustes) == brivanta::FinCartas::Jugar;
}

// The game in the game's program, as it starts from the menu: its own font configuration must be
// in place before any application object exists. Qt's options stay; the photo work's go.
int empezarPartida(const std::vector<std::string> &argumentos) {
    std::vector<char *> nuevos;
    for (const std::string &a : argumentos)
        if (a != "--elegir-cartas" && a != "--mis-cartas")
            nuevos.push_back(const_cast<char *>(a.c_str()));
    nuevos.push_back(nullptr);
    return brivanta::pasarAlPrograma(brivanta::kProgramaJuego, nuevos.data(),
                                     QStringLiteral("no se puede empezar la partida: %1 (%2)"));
}

} // namespace

int main(int argc, char *argv[]) {
    // As given: the application object takes Qt's options out of argv.
    const std::vector<std::string> argumentos(argv, argv + argc);
    const brivanta::Orden orden = brivanta::leerOrden(argc, argv);
    switch (orden.accion) {
    case brivanta::Orden::Accion::Cartas:
        return hacerBaraja(argc, argv, orden.carpeta, orden.nombre);
    case brivanta::Orden::Accion::ElegirCartas:
    case brivanta::Orden::Accion::MisCartas:
    case brivanta::Orden::Accion::VolverConVentanas: {
        brivanta::elegirPlataformas(argc, argv);
        int estado = EXIT_SUCCESS;
        if (ventanasDeFotos(argc, argv, orden.accion, estado))
            return empezarPartida(argumentos);
        return estado;
    }
    case brivanta::Orden::Accion::Jugar:
    case brivanta::Orden::Accion::Ayuda:
    case brivanta::Orden::Accion::Version:
    case brivanta::Orden::Accion::Error:
    case brivanta::Orden::Accion::CartasDelJuego:
    case brivanta::Orden::Accion::ListaCartas:
    case brivanta::Orden::Accion::UsarCartas:
        break;
    }
    return brivanta::pasarAlPrograma(
        brivanta::kProgramaJuego, argv,
        QStringLiteral("no se puede ejecutar el juego %1 (%2); vuelva a instalar el juego"));
}
