// SPDX-License-Identifier: GPL-3.0-or-later
#include "escala.h"

#include "tablero.h"

#include <QGuiApplication>
#include <QScreen>

#include <vector>

namespace brivanta {

namespace {

// The primary screen's available area at scale 1. The application object takes Qt's options out
// of what it is given, so it gets a copy and the game's own object still sees them all.
QSize areaDisponible(int argc, char *argv[]) {
    std::vector<char *> copia(argv, argv + argc);
    copia.push_back(nullptr);
    int n = argc;
    const QGuiApplication sonda(n, copia.data());
    const QScreen *pantalla = QGuiApplication::primaryScreen();
    return pantalla ? pantalla->availableGeometry().size() : QSize();
}

} // namespace

void ponerEscalaDelTablero(const QString &datos, int argc, char *argv[]) {
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        return;
    std::optional<TamanoTablero> tamano = tamanoGuardado(datos);
    if (!tamano) {
        // The game's own set is drawn for Normal: no need to ask the screen.
        if (!enUsoConFotos(datos))
            return;
        tamano = tamanoPorDefecto(true, areaDisponible(argc, argv));
    }
    if (*tamano != TamanoTablero::Normal)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(static_cast<int>(*tamano)));
}

} // namespace brivanta
