// SPDX-License-Identifier: GPL-3.0-or-later
// The game's style draws the group box frame itself, from Fusion's own picture read as the PNG it
// is: it must look exactly as Fusion draws it.
#include "controles.h"
#include "estilo.h"

#include <QGroupBox>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <memory>
#include <set>

namespace {

QImage dibujar(QStyle *estilo, const QString &titulo, const QFont &letra, QSize tamano, bool marcable) {
    QGroupBox grupo;
    grupo.setStyle(estilo);
    grupo.setFont(letra);
    grupo.setTitle(titulo);
    grupo.setCheckable(marcable);
    grupo.resize(tamano);
    QImage img(tamano, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    grupo.render(&img);
    return img;
}

} // namespace

class PruebaEstilo : public QObject {
    Q_OBJECT
private slots:
    void marcoDeGrupoComoFusion_data();
    void marcoDeGrupoComoFusion();

private:
    std::unique_ptr<QStyle> fusion_{QStyleFactory::create(QStringLiteral("Fusion"))};
    std::unique_ptr<QStyle> juego_{brivanta::crearEstilo()};
};

void PruebaEstilo::marcoDeGrupoComoFusion_data() {
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QFont>("letra");
    QTest::addColumn<QSize>("tamano");
    QTest::addColumn<bool>("marcable");
    QTest::newRow("puntuación") << QStringLiteral("PUNTUACIÓN") << brivanta::fuente(12) << QSize(157, 140)
                                << false;
    QTest::newRow("nivel de los records")
        << QStringLiteral("NIVEL:") << brivanta::fuente(16, true) << QSize(129, 177) << false;
    // A title in a smaller font than the check box: the indicator sets the frame's top.
    QTest::newRow("casilla más alta que el título")
        << QStringLiteral("x") << brivanta::fuente(6) << QSize(90, 60) << true;
    // Without title or check box the frame rises to the top edge.
    QTest::newRow("sin título") << QString() << brivanta::fuente(11) << QSize(60, 40) << false;
    QTest::newRow("sin título, con casilla") << QString() << brivanta::fuente(11) << QSize(60, 40) << true;
}

void PruebaEstilo::marcoDeGrupoComoFusion() {
    QFETCH(QString, titulo);
    QFETCH(QFont, letra);
    QFETCH(QSize, tamano);
    QFETCH(bool, marcable);
    const QImage esperada = dibujar(fusion_.get(), titulo, letra, tamano, marcable);
    // The frame must be there at all, or two empty pictures would match.
    std::set<QRgb> colores;
    for (int y = 0; y < esperada.height(); ++y)
        for (int x = 0; x < esperada.width(); ++x)
            colores.insert(esperada.pixel(x, y));
    QVERIFY2(colores.size() > 1, "Fusion drew no frame");
    QCOMPARE(dibujar(juego_.get(), titulo, letra, tamano, marcable), esperada);
}

QTEST_MAIN(PruebaEstilo)
#include "test_estilo.moc"
