// SPDX-License-Identifier: GPL-3.0-or-later
// "Mis cartas" opened over a library of many sets, through the window's own code: a library of
// SETS sets of 45 faces each is made in a temporary data folder, then the window is built, shown
// and painted. Prints the first opening and the median of RUNS; the strips come from the sets' 2x
// faces.
//   bench_mis_cartas INSTALLED_GRAPHICS [SETS [RUNS]]   (offscreen unless QT_QPA_PLATFORM says otherwise)
#include "mis_cartas.h"
#include "biblioteca.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

brivanta::CartasPreparadas caras(int semilla) {
    brivanta::CartasPreparadas p;
    p.fotos = QStringLiteral("/fotos/%1").arg(semilla);
    for (int k = 0; k < brivanta::kCarasBaraja; ++k) {
        std::array<QImage, 3> tamanos;
        for (std::size_t d = 0; d < tamanos.size(); ++d) {
            const int lado = 32 * static_cast<int>(d + 1);
            tamanos[d] = QImage(lado, lado, QImage::Format_RGB32);
            tamanos[d].fill(QColor::fromHsv((semilla * 37 + k * 11) % 360, 180, 200));
        }
        p.caras.push_back(tamanos);
        p.usadas.append(QStringLiteral("foto%1.jpg").arg(k + 1));
    }
    return p;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: bench_mis_cartas INSTALLED_GRAPHICS [SETS [RUNS]]\n");
        return 2;
    }
    const int barajas = argc > 2 ? std::atoi(argv[2]) : 30;
    const int vueltas = argc > 3 ? std::atoi(argv[3]) : 7;
    QTemporaryDir tmp;
    brivanta::AjustesCartas a;
    a.datos = tmp.path();
    a.instaladas = QString::fromLocal8Bit(argv[1]);
    {
        brivanta::Biblioteca b(a.datos, a.instaladas);
        b.ordenar();
        for (int i = 0; i < barajas; ++i)
            b.anadir(caras(i), QStringLiteral("Baraja %1").arg(i + 1));
    }
    std::vector<qint64> tiempos;
    int filas = 0;
    for (int v = 0; v < vueltas; ++v) {
        QElapsedTimer reloj;
        reloj.start();
        brivanta::MisCartas ventana(a);
        ventana.show();
        ventana.repaint();
        QApplication::processEvents();
        tiempos.push_back(reloj.elapsed());
        filas = ventana.lista()->count();
    }
    // The first opening is the player's (fonts and styles loaded then); the others, the window's own.
    const qint64 primera = tiempos.front();
    std::sort(tiempos.begin(), tiempos.end());
    std::printf(
        "Mis cartas with %d sets (%d rows): first %lld ms; median %lld ms, slowest %lld ms over %d runs\n",
        barajas, filas, static_cast<long long>(primera), static_cast<long long>(tiempos[tiempos.size() / 2]),
        static_cast<long long>(tiempos.back()), vueltas);
    return 0;
}
