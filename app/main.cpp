// SPDX-License-Identifier: GPL-3.0-or-later
#include "avisos.h"
#include "ayuda.h"
#include "biblioteca.h"
#include "carpetas.h"
#include "cartas_con_fotos.h"
#include "controles.h"
#include "error.h"
#include "escala.h"
#include "estilo.h"
#include "fuentes.h"
#include "mis_cartas.h"
#include "opciones.h"
#include "poner_cartas.h"
#include "traduccion_qt.h"
#include "ventana_principal.h"
#include "ventanas.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QList>
#include <QScreen>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The layout is in fixed pixels and dialogs keep their place, which Wayland does not allow: X11
// (XWayland too) comes first when nothing is chosen, and is the fallback of any other choice, so a
// session without the chosen platform's plugin or display still runs the game. The choice is
// QT_QPA_PLATFORM's, or that of -platform, which Qt would otherwise try alone.
void elegirPlataformas(int &argc, char *argv[]) {
    const std::optional<std::string> opcion = brivanta::tomarPlataforma(argc, argv);
    const std::string eleccion = opcion ? *opcion : qgetenv("QT_QPA_PLATFORM").toStdString();
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(brivanta::plataformasPedidas(eleccion)));
}

// What Qt says while it looks for a platform: held back, and shown below the game's line if it
// finds none. A message handler has no context of its own, hence the global.
brivanta::AvisosDeArranque avisosDePlataforma;

// The game's one line, then the reasons Qt gave, each message on a line of its own (Qt's may span
// lines or lack their end of line).
void decirSinPantalla(const QString &fatal) {
    QStringList lineas;
    bool cargador = false;
    for (const brivanta::AvisosDeArranque::Aviso &a : avisosDePlataforma.copia()) {
        cargador = cargador || qstrcmp(a.categoria, "qt.qpa.plugin") == 0;
        if (a.tipo != QtDebugMsg && a.tipo != QtInfoMsg)
            lineas.append(a.texto.simplified());
    }
    // After the plugin loader's reports, Qt's fatal error only sums them up.
    if (!cargador)
        lineas.append(fatal.simplified());
    lineas.removeAll(QString());
    QString texto =
        QStringLiteral(
            "brivanta-memory: no se puede mostrar el juego en ninguna pantalla (QT_QPA_PLATFORM=%1)")
            .arg(qEnvironmentVariable("QT_QPA_PLATFORM"));
    if (!lineas.isEmpty())
        texto += QStringLiteral(":\n") + lineas.join(u'\n');
    std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
    std::fflush(stderr);
}

// When no platform in the list starts, Qt reports a fatal error and aborts. The report comes here
// first, and the program ends with status 1 instead.
void alBuscarPlataforma(QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto) {
    if (tipo != QtFatalMsg) {
        avisosDePlataforma.recibir(tipo, contexto, texto);
        return;
    }
    decirSinPantalla(texto);
    // Nothing to tidy up: the application object is only half built.
    std::_Exit(EXIT_FAILURE);
}

// Backstop: an error that escapes a handler is reported, never left to unwind through Qt.
class Aplicacion : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receptor, QEvent *evento) override {
        try {
            return QApplication::notify(receptor, evento);
        } catch (const std::exception &e) {
            brivanta::reportarExcepcion(e);
        } catch (...) {
            brivanta::reportarError(QStringLiteral("Unknown error"));
        }
        return false;
    }
};

void decir(std::FILE *donde, const QString &linea) {
    std::fprintf(donde, "%s\n", linea.toLocal8Bit().constData());
}

// "Graphics", as the set's layout names it.
QString carpetaGraficos() {
    return QString::fromUtf8(brivanta::baraja::kCarpetaGraficos.data(),
                             std::ssize(brivanta::baraja::kCarpetaGraficos));
}

// The installed pictures: beside the program in a build folder, else where the package puts them.
QString imagenesInstaladas() {
    return brivanta::carpetaInstalada(QCoreApplication::applicationDirPath(), carpetaGraficos(),
                                      QStringLiteral(BRIVANTA_PROGRAMA_A_GRAFICOS));
}

// The library in the working folder, the data folder the launcher enters.
brivanta::Biblioteca bibliotecaAqui() {
    return brivanta::Biblioteca(QDir::currentPath(), imagenesInstaladas());
}

// A card-set command: pictures only, so no display; an application object of the core kind finds
// Qt's image plugins. Every failure is one line and status 1.
template <class F> int ordenDeCartas(int argc, char *argv[], const QString &queNo, F &&hacer) {
    QCoreApplication app(argc, argv);
    try {
        hacer();
    } catch (const brivanta::ErrorCartas &e) {
        decir(stderr, QStringLiteral("brivanta-memory: ") + e.texto());
        return EXIT_FAILURE;
    } catch (const std::bad_alloc &) {
        decir(stderr, QStringLiteral("brivanta-memory: no hay memoria suficiente para %1; no se ha cambiado "
                                     "nada")
                          .arg(queNo));
        return EXIT_FAILURE;
    } catch (const std::exception &e) {
        decir(stderr, QStringLiteral("brivanta-memory: no se ha podido %1 (%2)")
                          .arg(queNo, QString::fromLocal8Bit(e.what())));
        return EXIT_FAILURE;
    } catch (...) {
        decir(stderr, QStringLiteral("brivanta-memory: no se ha podido %1").arg(queNo));
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

// "--cartas": a set added to the library and chosen.
int hacerBaraja(int argc, char *argv[], const std::string &fotos, const std::string &nombre) {
    return ordenDeCartas(argc, argv, QStringLiteral("hacer las cartas"), [&] {
        const brivanta::InformeCartas informe =
            brivanta::hacerCartas(QFile::decodeName(fotos.c_str()), QDir::currentPath(), imagenesInstaladas(),
                                  brivanta::SistemaCartas::posix(), {}, QString::fromLocal8Bit(nombre));
        for (const brivanta::Omitida &o : informe.omitidas)
            decir(stderr, QStringLiteral("brivanta-memory: ") + brivanta::lineaOmitida(o));
        for (const QString &l : brivanta::lineasInforme(informe))
            decir(stdout, l);
    });
}

// "--cartas-del-juego": the game's own chosen; nothing moves.
int volverAlJuego(int argc, char *argv[]) {
    return ordenDeCartas(argc, argv, QStringLiteral("poner las cartas del juego"), [] {
        decir(stdout,
              brivanta::lineaVuelta(brivanta::volverALasDelJuego(QDir::currentPath(), imagenesInstaladas())));
    });
}

// "--lista-cartas": one line a set, tab-separated: "*" on the one in use, name, photos, date.
int listaCartas(int argc, char *argv[]) {
    return ordenDeCartas(argc, argv, QStringLiteral("leer Mis cartas"), [] {
        brivanta::Biblioteca b = bibliotecaAqui();
        for (const QString &l : b.ordenar())
            decir(stderr, QStringLiteral("brivanta-memory: ") + l);
        for (const brivanta::BarajaGuardada &g : b.listar())
            decir(stdout,
                  QStringLiteral("%1\t%2\t%3\t%4")
                      .arg(g.enUso ? QStringLiteral("*") : QString(), g.nombre,
                           g.fotos == 1 ? QStringLiteral("1 foto") : QStringLiteral("%1 fotos").arg(g.fotos),
                           g.fecha.isValid() ? g.fecha.toString(Qt::ISODate) : QStringLiteral("-")));
    });
}

// "--usar-cartas NOMBRE".
int usarCartas(int argc, char *argv[], const std::string &nombre) {
    return ordenDeCartas(argc, argv, QStringLiteral("cambiar de cartas"), [&] {
        brivanta::Biblioteca b = bibliotecaAqui();
        for (const QString &l : b.ordenar())
            decir(stderr, QStringLiteral("brivanta-memory: ") + l);
        const QString pedida = QString::fromLocal8Bit(nombre);
        b.usar(pedida);
        for (const QString &a : b.avisos())
            decir(stderr, QStringLiteral("brivanta-memory: ") + a);
        // Read back: another run may have chosen in between.
        const QString uso = b.enUso();
        if (uso == pedida)
            decir(stdout, QStringLiteral("se juega con «%1»").arg(pedida));
        else
            decir(stdout, QStringLiteral("se había elegido «%1», pero otra ejecución del juego ha elegido "
                                         "después «%2»")
                              .arg(pedida, uso));
    });
}

// The first start of this version in a data folder adopts what an earlier one left there (a real
// folder Graphics, Graphics.anterior-*) into the library, before the board reads Graphics. Only
// where there is a Graphics already: a folder the game merely happens to start in is left as it is.
void adoptarLoQueHabia() {
    const QString graficos = QDir::current().filePath(carpetaGraficos());
    if (!QFileInfo(graficos).isSymLink() && !QFileInfo::exists(graficos))
        return;
    try {
        for (const QString &l : brivanta::Biblioteca(QDir::currentPath(), imagenesInstaladas()).ordenar())
            decir(stderr, QStringLiteral("brivanta-memory: ") + l);
    } catch (const std::exception &e) {
        // The game still plays with whatever Graphics holds.
        decir(stderr, QStringLiteral("brivanta-memory: ") + QString::fromLocal8Bit(e.what()));
    }
}

// After the application object is made: whether it found a screen. The messages of a start that
// worked go where they always go.
bool hayPantalla(QtMessageHandler anterior) {
    // A platform may start with no screen at all (linuxfb without a framebuffer): nothing can be
    // shown there, and laying out a window crashes.
    if (QGuiApplication::screens().isEmpty()) {
        decirSinPantalla({});
        return false;
    }
    // Handed on before Qt's handler is back, so a message on its way now follows those held.
    avisosDePlataforma.entregar(anterior);
    qInstallMessageHandler(anterior);
    return true;
}

// "--elegir-cartas" and "--cartas-del-juego --ventana": the photo work in windows of its own, in
// the system's fonts (a photo's name may be in any script). True when the player asked for a game
// with the new set.
bool ventanasDeFotos(int &argc, char *argv[], brivanta::Orden::Accion accion, int &estado) {
    const QtMessageHandler anterior = qInstallMessageHandler(alBuscarPlataforma);
    Aplicacion app(argc, argv);
    if (!hayPantalla(anterior)) {
        estado = EXIT_FAILURE;
        return false;
    }
    QApplication::setApplicationName(brivanta::kTituloAplicacion);
    QApplication::setStyle(brivanta::crearEstilo());
    brivanta::cargarTraduccionQt(app);
    brivanta::AjustesCartas ajustes;
    ajustes.datos = QDir::currentPath();
    ajustes.instaladas = imagenesInstaladas();
    estado = EXIT_SUCCESS;
    if (accion == brivanta::Orden::Accion::VolverConVentanas) {
        brivanta::volverConVentanas(ajustes);
        return false;
    }
    if (accion == brivanta::Orden::Accion::MisCartas)
        return brivanta::misCartas(ajustes) == brivanta::FinCartas::Jugar;
    return brivanta::cartasConFotos(ajustes) == brivanta::FinCartas::Jugar;
}

// The game in a fresh process, as it starts from the menu: its own font configuration must be in
// place before any application object exists. Qt's options stay; the photo work's go.
int empezarPartida(const std::vector<std::string> &argumentos) {
    std::vector<char *> nuevos;
    for (const std::string &a : argumentos)
        if (a != "--elegir-cartas" && a != "--mis-cartas")
            nuevos.push_back(const_cast<char *>(a.c_str()));
    nuevos.push_back(nullptr);
    ::execv("/proc/self/exe", nuevos.data());
    decir(stderr, QStringLiteral("brivanta-memory: no se puede empezar la partida (%1)")
                      .arg(QString::fromLocal8Bit(std::strerror(errno))));
    return EXIT_FAILURE;
}

} // namespace

int main(int argc, char *argv[]) {
    // As given: the application object takes Qt's options out of argv.
    const std::vector<std::string> argumentos(argv, argv + argc);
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
        return hacerBaraja(argc, argv, orden.carpeta, orden.nombre);
    case brivanta::Orden::Accion::CartasDelJuego:
        return volverAlJuego(argc, argv);
    case brivanta::Orden::Accion::ListaCartas:
        return listaCartas(argc, argv);
    case brivanta::Orden::Accion::UsarCartas:
        return usarCartas(argc, argv, orden.nombre);
    case brivanta::Orden::Accion::ElegirCartas:
    case brivanta::Orden::Accion::MisCartas:
    case brivanta::Orden::Accion::VolverConVentanas: {
        elegirPlataformas(argc, argv);
        int estado = EXIT_SUCCESS;
        if (ventanasDeFotos(argc, argv, orden.accion, estado))
            return empezarPartida(argumentos);
        return estado;
    }
    case brivanta::Orden::Accion::Jugar:
        break;
    }
    elegirPlataformas(argc, argv);
    brivanta::usarFuentesPropias();
    const QtMessageHandler anterior = qInstallMessageHandler(alBuscarPlataforma);
    brivanta::ponerEscalaDelTablero(QDir::currentPath(), argc, argv);
    Aplicacion app(argc, argv);
    if (!hayPantalla(anterior))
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
