// SPDX-License-Identifier: GPL-3.0-or-later
// The game's program: the game, and the commands on the library that need no photo decoder. The
// photo actions run in the photo program beside it (main_fotos.cpp), so that starting the game
// maps none of the photo decoders' libraries.
#include "ayuda.h"
#include "baraja.h"
#include "biblioteca.h"
#include "carpetas.h"
#include "controles.h"
#include "error.h"
#include "escala.h"
#include "estilo.h"
#include "fuentes.h"
#include "opciones.h"
#include "programa.h"
#include "traduccion_qt.h"
#include "ventana_principal.h"
#include "ventanas.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

// The library in the working folder, the data folder the launcher enters.
brivanta::Biblioteca bibliotecaAqui() {
    return brivanta::Biblioteca(QDir::currentPath(), brivanta::imagenesInstaladas());
}

// "--cartas-del-juego": the game's own chosen; nothing moves.
int volverAlJuego(int argc, char *argv[]) {
    return brivanta::ordenDeCartas(argc, argv, QStringLiteral("poner las cartas del juego"), [] {
        brivanta::decir(stdout, brivanta::lineaVuelta(brivanta::volverALasDelJuego(
                                    QDir::currentPath(), brivanta::imagenesInstaladas())));
    });
}

// "--lista-cartas": one line a set, tab-separated: "*" on the one in use, name, photos, date.
int listaCartas(int argc, char *argv[]) {
    return brivanta::ordenDeCartas(argc, argv, QStringLiteral("leer Mis cartas"), [] {
        brivanta::Biblioteca b = bibliotecaAqui();
        for (const QString &l : b.ordenar())
            brivanta::decir(stderr, QStringLiteral("brivanta-memory: ") + l);
        for (const brivanta::BarajaGuardada &g : b.listar())
            brivanta::decir(
                stdout,
                QStringLiteral("%1\t%2\t%3\t%4")
                    .arg(g.enUso ? QStringLiteral("*") : QString(), g.nombre,
                         g.fotos == 1 ? QStringLiteral("1 foto") : QStringLiteral("%1 fotos").arg(g.fotos),
                         g.fecha.isValid() ? g.fecha.toString(Qt::ISODate) : QStringLiteral("-")));
    });
}

// "--usar-cartas NOMBRE".
int usarCartas(int argc, char *argv[], const std::string &nombre) {
    return brivanta::ordenDeCartas(argc, argv, QStringLiteral("cambiar de cartas"), [&] {
        brivanta::Biblioteca b = bibliotecaAqui();
        for (const QString &l : b.ordenar())
            brivanta::decir(stderr, QStringLiteral("brivanta-memory: ") + l);
        const QString pedida = QString::fromLocal8Bit(nombre);
        b.usar(pedida);
        for (const QString &a : b.avisos())
            brivanta::decir(stderr, QStringLiteral("brivanta-memory: ") + a);
        // Read back: another run may have chosen in between.
        const QString uso = b.enUso();
        if (uso == pedida)
            brivanta::decir(stdout, QStringLiteral("se juega con «%1»").arg(pedida));
        else
            brivanta::decir(stdout,
                            QStringLiteral("se había elegido «%1», pero otra ejecución del juego ha elegido "
                                           "después «%2»")
                                .arg(pedida, uso));
    });
}

// The first start of this version in a data folder adopts what an earlier one left there (a real
// folder Graphics, Graphics.anterior-*) into the library, before the board reads Graphics. Only
// where there is a Graphics already: a folder the game merely happens to start in is left as it is.
void adoptarLoQueHabia() {
    const QString graficos = QDir::current().filePath(QString::fromUtf8(
        brivanta::baraja::kCarpetaGraficos.data(), std::ssize(brivanta::baraja::kCarpetaGraficos)));
    if (!QFileInfo(graficos).isSymLink() && !QFileInfo::exists(graficos))
        return;
    try {
        for (const QString &l : bibliotecaAqui().ordenar())
            brivanta::decir(stderr, QStringLiteral("brivanta-memory: ") + l);
    } catch (const std::exception &e) {
        // The game still plays with whatever Graphics holds.
        brivanta::decir(stderr, QStringLiteral("brivanta-memory: ") + QString::fromLocal8Bit(e.what()));
    }
}

} // namespace

int main(int argc, char *argv[]) {
    const brivanta::Orden orden = brivanta::leerOrden(argc, argv);
    switch (orden.accion) {
    case brivanta::Orden::Accion::Ayuda:
        std::fputs(brivanta::textoAyuda().c_str(), stdout);
        return EXIT_SUCCESS;
    case brivanta::Orden::Accion::Version:
        std::fputs(brivanta::textoVersion().c_str(), stdout);
        return EXIT_SUCCESS;
    case brivanta::Orden::Accion::Error:
        std::fprintf(stderr, "brivanta-memory: %s\n", orden.error.c_str());
        return 2;
    case brivanta::Orden::Accion::Cartas:
    case brivanta::Orden::Accion::ElegirCartas:
    case brivanta::Orden::Accion::MisCartas:
    case brivanta::Orden::Accion::VolverConVentanas:
        // As given: the photo program reads the same command line.
        return brivanta::pasarAlPrograma(
            brivanta::kProgramaFotos, argv,
            QStringLiteral(
                "no se puede ejecutar el programa de las fotos %1 (%2); vuelva a instalar el juego"));
    case brivanta::Orden::Accion::CartasDelJuego:
        return volverAlJuego(argc, argv);
    case brivanta::Orden::Accion::ListaCartas:
        return listaCartas(argc, argv);
    case brivanta::Orden::Accion::UsarCartas:
        return usarCartas(argc, argv, orden.nombre);
    case brivanta::Orden::Accion::Jugar:
        break;
    }
    brivanta::elegirPlataformas(argc, argv);
    brivanta::usarFuentesPropias();
    const QtMessageHandler anterior = brivanta::vigilarPlataforma();
    brivanta::ponerEscalaDelTablero(QDir::currentPath(), argc, argv);
    brivanta::Aplicacion app(argc, argv);
    if (!brivanta::hayPantalla(anterior))
        return EXIT_FAILURE;
    QApplication::setApplicationName(brivanta::kTituloAplicacion);
    // Qt's own texts (an edit box's context menu, a standard button) in Spanish too.
    brivanta::cargarTraduccionQt(app);
    QApplication::setStyle(brivanta::crearEstilo());
    // The windows' own font is the default too: a control lays out its text once before its font
    // is set, and any other default would load one more face at start-up for nothing.
    QApplication::setFont(brivanta::fuente(11));
    brivanta::ponerFicheroAyuda(QString());
    brivanta::ponerCarpetaAyuda(brivanta::carpetaInstalada(QCoreApplication::applicationDirPath(),
                                                           QStringLiteral("help"),
                                                           QStringLiteral(BRIVANTA_PROGRAMA_A_AYUDA)));

    adoptarLoQueHabia();
    brivanta::crearVentanas();
    // Centred on the screen at its first showing.
    if (const QScreen *pantalla = QGuiApplication::primaryScreen()) {
        const QRect zona = pantalla->availableGeometry();
        const QSize exterior(Form1->anchoExterior(), Form1->altoExterior());
        Form1->move(zona.center() - QPoint(exterior.width() / 2, exterior.height() / 2));
    }
    Form1->show();
    Form1->activateWindow();
    const int estado = QApplication::exec();
    brivanta::destruirVentanas();
    return estado;
}
