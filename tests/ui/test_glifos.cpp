// SPDX-License-Identifier: GPL-3.0-or-later
// A character none of the game's faces holds is still drawn: a name read from an old records
// table may carry a byte shown as U+FFFD, which must not come out as an empty box.
#include "controles.h"
#include "fuentes.h"

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QWidget>

namespace {

bool fuentesPropias = false;

// Pixels of the label that differ from its background.
int tinta(QLabel *l) {
    const QImage img = l->grab().toImage();
    const QRgb fondo = img.pixel(0, 0);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) != fondo ? 1 : 0;
    return n;
}

} // namespace

class PruebaGlifos : public QObject {
    Q_OBJECT
private slots:
    void caracterDeSustitucionConTinta_data() {
        QTest::addColumn<QString>("familia");
        QTest::addColumn<int>("pixeles");
        QTest::addColumn<bool>("negrita");
        QTest::newRow("Liberation Sans 16") << QStringLiteral("Liberation Sans") << 16 << false;
        QTest::newRow("Liberation Sans 15 negrita") << QStringLiteral("Liberation Sans") << 15 << true;
        QTest::newRow("Comic Neue 25") << QStringLiteral("Comic Neue") << 25 << false;
    }
    void caracterDeSustitucionConTinta() {
        if (!fuentesPropias)
            QSKIP("the game's own font configuration is not in use (font files not found at build time)");
        QFETCH(QString, familia);
        QFETCH(int, pixeles);
        QFETCH(bool, negrita);
        QWidget ventana;
        const QFont f = brivanta::fuente(familia.toLatin1().constData(), pixeles, negrita);
        QLabel *sustituto =
            brivanta::etiqueta(&ventana, QStringLiteral("sustituto"), QStringLiteral("\uFFFD"), 0, 0, f);
        // A CJK ideograph, which none of the faces holds: the empty box a missing glyph is drawn as.
        QLabel *caja =
            brivanta::etiqueta(&ventana, QStringLiteral("caja"), QStringLiteral("\u4E00"), 0, 50, f);
        QCOMPARE(QFontInfo(sustituto->font()).family(), familia);
        const int conSustituto = tinta(sustituto);
        const int conCaja = tinta(caja);
        QVERIFY2(conCaja > 0, "the empty box has no ink: nothing to compare with");
        QVERIFY2(
            conSustituto > conCaja,
            qPrintable(
                QStringLiteral("U+FFFD: %1 pixels of ink, the empty box %2").arg(conSustituto).arg(conCaja)));
    }
};

int main(int argc, char **argv) {
    // As the game starts: its own font configuration, set before the application object.
    fuentesPropias = brivanta::usarFuentesPropias();
    QApplication app(argc, argv);
    PruebaGlifos prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "test_glifos.moc"
