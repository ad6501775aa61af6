// SPDX-License-Identifier: GPL-3.0-or-later
// What the game's program and the photo program share: the platform asked of Qt, the application
// object, the card commands' one-line answers, and the hop from one program to the other. Two
// programs so the game, which starts far more often, maps no photo decoder: the photo actions run
// in their own program, installed beside the game's, and each hands the other what is not its own.
#pragma once

#include "error_cartas.h"

#include <QApplication>
#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <vector>

namespace brivanta {

// The two programs' file names, as the build makes and installs them, in one folder.
extern const char *const kProgramaJuego;
extern const char *const kProgramaFotos;

// The platforms Qt is asked to try, from QT_QPA_PLATFORM or -platform (taken out of argv), with
// X11 as the fallback of any choice.
void elegirPlataformas(int &argc, char *argv[]);

// Catches Qt's report that no platform started, so the program says so in one line and ends with
// status 1. Returns the handler it replaced, for hayPantalla.
QtMessageHandler vigilarPlataforma();
// After the application object is made: whether it found a screen; if not, says so. Puts back
// `anterior`, handing it what Qt said meanwhile.
bool hayPantalla(QtMessageHandler anterior);

// Backstop: an error that escapes a handler is reported, never left to unwind through Qt.
class Aplicacion : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receptor, QEvent *evento) override;
};

void decir(std::FILE *donde, const QString &linea);

// The installed pictures: beside the program in a build folder, else where the package puts them.
QString imagenesInstaladas();

// Replaces this process with the program `nombre` in this program's own folder, with `argumentos`
// (argv as given, or a copy). Returns only when that fails, having said why in one line, `linea`
// with the program's path for %1 and the system's reason for %2: status 1.
int pasarAlPrograma(const char *nombre, char *const argumentos[], const QString &linea);

// A card-set command: pictures only, so no display; an application object of the core kind finds
// Qt's image plugins. Every failure is one line and status 1.
template <class F> int ordenDeCartas(int argc, char *argv[], const QString &queNo, F &&hacer) {
    QCoreApplication app(argc, argv);
    try {
        hacer();
    } catch (const ErrorCartas &e) {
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

} // namespace brivanta
