// SPDX-License-Identifier: GPL-3.0-or-later
// The game started on a card set made from photos deals the player's faces, from the pictures
// drawn for the screen's density (also run at QT_SCALE_FACTOR=2).
#include "entorno.h"
#include "fotos.h"
#include "poner_cartas.h"

#include "ventana_principal.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

class PruebaCartasPropias : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(prueba::ningunModalAbierto()); }

    void elJuegoRepartelasCartasDelJugador() {
        QTemporaryDir tmp;
        const QString fotos = tmp.filePath(QStringLiteral("fotos"));
        QVERIFY(QDir().mkpath(fotos));
        // As many photos as faces, so whatever the deal, every face is one of them.
        for (int n = 1; n <= brivanta::kCarasBaraja; ++n)
            QVERIFY(prueba::escribir(QDir(fotos).filePath(QStringLiteral("%1.jpg").arg(n)),
                                     prueba::comoFormato(prueba::fotoDerecha(n, 160 + n, 120), "jpg")));
        brivanta::hacerCartas(fotos, tmp.path(), QStringLiteral(BRIVANTA_GRAPHICS_DIR));

        prueba::Entorno env({}, tmp.filePath(QStringLiteral("Graphics")));
        env.arrancar(3);
        QCOMPARE(prueba::cerrarCajaError(), QString());
        const qreal densidad = qApp->devicePixelRatio();
        const QString sufijo = densidad >= 2 ? QStringLiteral("@2x") : QString();
        // Two cards of different faces, so the second shows its face rather than a found pair.
        int otra = 2;
        while (Form1->juego().carta(otra).figura == Form1->juego().carta(1).figura)
            ++otra;
        for (int k : {1, otra}) {
            QTest::mouseClick(Form1->SpeedButton[static_cast<std::size_t>(k)], Qt::LeftButton);
            const int figura = Form1->juego().carta(k).figura;
            QVERIFY(Form1->juego().carta(k).descubierta);
            const QString fichero =
                QStringLiteral("Graphics/%1%2.bmp").arg(figura, 2, 10, QLatin1Char('0')).arg(sufijo);
            QImage esperada;
            QVERIFY(esperada.load(fichero));
            const QImage vista = Form1->SpeedButton[static_cast<std::size_t>(k)]
                                     ->icon()
                                     .pixmap(QSize(32, 32), densidad)
                                     .toImage()
                                     .convertToFormat(QImage::Format_RGB32);
            QCOMPARE(vista.size(), QSize(32, 32) * densidad);
            QCOMPARE(vista, esperada.convertToFormat(QImage::Format_RGB32));
            // The photo's own colours, not the game's drawing.
            const auto colores = prueba::coloresFoto(figura);
            const int q = vista.width() / 4;
            QVERIFY(prueba::parecido(vista.pixelColor(q, q), colores[0]));
            QVERIFY(prueba::parecido(vista.pixelColor(3 * q, 3 * q), colores[3]));
        }
    }
};

QTEST_MAIN(PruebaCartasPropias)
#include "test_cartas_propias.moc"
