// SPDX-License-Identifier: GPL-3.0-or-later
#include "programa.h"

#include "avisos.h"
#include "baraja.h"
#include "carpetas.h"
#include "error.h"
#include "opciones.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace brivanta {

const char *const kProgramaJuego = BRIVANTA_PROGRAMA_JUEGO;
const char *const kProgramaFotos = BRIVANTA_PROGRAMA_FOTOS;

namespace {

// What Qt says while it looks for a platform: held back, and shown below the game's line if it
// finds none. A message handler has no context of its own, hence the global.
AvisosDeArranque avisosDePlataforma;

// The game's one line, then the reasons Qt gave, each message on a line of its own (Qt's may span
// lines or lack their end of line).
void decirSinPantalla(const QString &fatal) {
    QStringList lineas;
    bool cargador = false;
    for (const AvisosDeArranque::Aviso &a : avisosDePlataforma.copia()) {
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

// "Graphics", as the set's layout names it.
QString carpetaGraficos() {
    return QString::fromUtf8(baraja::kCarpetaGraficos.data(), std::ssize(baraja::kCarpetaGraficos));
}

} // namespace

// The layout is in fixed pixels and dialogs keep their place, which Wayland does not allow: X11
// (XWayland too) comes first when nothing is chosen, and is the fallback of any other choice, so a
// session without the chosen platform's plugin or display still runs the game. The choice is
// QT_QPA_PLATFORM's, or that of -platform, which Qt would otherwise try alone.
void elegirPlataformas(int &argc, char *argv[]) {
    const std::optional<std::string> opcion = tomarPlataforma(argc, argv);
    const std::string eleccion = opcion ? *opcion : qgetenv("QT_QPA_PLATFORM").toStdString();
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(plataformasPedidas(eleccion)));
}

QtMessageHandler vigilarPlataforma() { return qInstallMessageHandler(alBuscarPlataforma); }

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

bool Aplicacion::notify(QObject *receptor, QEvent *evento) {
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception &e) {
        reportarExcepcion(e);
    } catch (...) {
        reportarError(QStringLiteral("Unknown error"));
    }
    return false;
}

void decir(std::FILE *donde, const QString &linea) {
    std::fprintf(donde, "%s\n", linea.toLocal8Bit().constData());
}

QString imagenesInstaladas() {
    return carpetaInstalada(QCoreApplication::applicationDirPath(), carpetaGraficos(),
                            QStringLiteral(BRIVANTA_PROGRAMA_A_GRAFICOS));
}

int pasarAlPrograma(const char *nombre, char *const argumentos[], const QString &linea) {
    // The folder of this program's file, as the kernel knows it: the same in a build folder, a
    // copy of it and an install, whatever the working folder or argv[0] say.
    std::array<char, PATH_MAX> propio{};
    const ssize_t largo = ::readlink("/proc/self/exe", propio.data(), propio.size());
    int error = errno;
    std::string ruta;
    if (largo > 0 && largo < std::ssize(propio)) {
        ruta.assign(propio.data(), static_cast<std::size_t>(largo));
        ruta.resize(ruta.rfind('/') + 1);
        ruta += nombre;
        ::execv(ruta.c_str(), argumentos);
        error = errno;
    } else if (largo >= std::ssize(propio)) {
        error = ENAMETOOLONG;
    }
    decir(stderr,
          QStringLiteral("brivanta-memory: ") +
              linea.arg(ruta.empty() ? QString::fromLocal8Bit(nombre) : QFile::decodeName(ruta.c_str()),
                        QString::fromLocal8Bit(std::strerror(error))));
    return EXIT_FAILURE;
}

} // namespace brivanta
