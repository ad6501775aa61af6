// SPDX-License-Identifier: GPL-3.0-or-later
// From a chosen folder to the preview shown, through the windows' own code: the progress window
// runs the reading on its thread, then the preview is built and painted. Prints the time to the
// preview and the longest stall of the window's thread meanwhile (a 5 ms timer's late ticks).
//   bench_vista_previa FOLDER      (offscreen unless QT_QPA_PLATFORM says otherwise)
#include "vista_previa.h"
#include "ventana_progreso.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_vista_previa FOLDER\n");
        return 2;
    }
    const QString fotos = QString::fromLocal8Bit(argv[1]);
    QElapsedTimer reloj;
    QElapsedTimer desdeTic;
    qint64 parada = 0;
    QTimer tic;
    tic.setInterval(5);
    QObject::connect(&tic, &QTimer::timeout, [&] { parada = std::max(parada, desdeTic.restart() - 5); });
    reloj.start();
    desdeTic.start();
    tic.start();
    brivanta::VentanaProgreso progreso(
        [fotos](const brivanta::AvanceCartas &avance) { return brivanta::prepararCartas(fotos, avance); });
    const brivanta::CartasPreparadas p = progreso.ejecutar();
    brivanta::VistaPrevia vista(p);
    vista.show();
    vista.repaint();
    QApplication::processEvents();
    const qint64 hasta = reloj.elapsed();
    std::printf("preview %lld ms, longest stall %lld ms, %lld faces\n", static_cast<long long>(hasta),
                static_cast<long long>(parada), static_cast<long long>(p.caras.size()));
    return 0;
}
