// SPDX-License-Identifier: GPL-3.0-or-later
// On a screen of device pixel ratio 2 (run with QT_SCALE_FACTOR=2): the cards, the level icons and
// the about picture show the pictures drawn at 64 pixels, and a dense picture that is missing or
// broken is no error, the 32-pixel one serves.
#include "entorno.h"

#include "acerca_de.h"
#include "dialogo_nivel.h"
#include "imagenes.h"
#include "tabla_records.h"
#include "ventana_principal.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

// QImage's == is false for images of different formats, so both sides of a comparison go through
// here first. RGB32 also leaves alpha out of the comparison.
QImage rgb(const QImage &i) { return i.convertToFormat(QImage::Format_RGB32); }

// Read by Qt's own reader, not the game's.
QImage segunQt(const QString &ruta) {
    QImage i;
    // A file that is missing or unreadable gives a null image, which callers have to rule out by
    // size or isNull() before comparing.
    if (!i.load(ruta))
        return {};
    return rgb(i);
}

// Whether `picture` appears pixel for pixel somewhere in `shown`.
bool contiene(const QImage &shown, const QImage &picture) {
    // Positions count device pixels. In a picture 70 wide, one 64 wide is tried at x 0 to 6; one
    // larger than `shown` is never tried and gives false.
    for (int y = 0; y + picture.height() <= shown.height(); ++y)
        for (int x = 0; x + picture.width() <= shown.width(); ++x)
            if (shown.copy(x, y, picture.width(), picture.height()) == picture)
                return true;
    return false;
}

// One level-'d' entry at the top of "datos.dat", so the first row shows "Graphics\d.ico".
void escribirTablaDificil() {
    QByteArray t;
    // Ten entries of 16 bytes, 160 in all. Each is level 'd', and byte 12 falls from 10 in the
    // first to 1 in the last.
    for (int i = 0; i < 10; ++i) {
        QByteArray e(16, '\0');
        e[0] = 3;
        e.replace(1, 3, "Ana");
        e[12] = static_cast<char>(10 - i);
        e[14] = 1;
        e[15] = 'd';
        t += e;
    }
    QFile f(QStringLiteral("datos.dat"));
    // A failure here leaves only this helper: the calling test is marked failed but runs on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(t), t.size());
}

// Pads to two digits as the file names need: 7 gives "07", 12 gives "12".
QString nombreFigura(int figura) { return QStringLiteral("%1").arg(figura, 2, 10, QLatin1Char('0')); }

} // namespace

class TestDensidad : public QObject {
    Q_OBJECT
private slots:
    // At any other ratio this fails, and Qt Test then runs none of the tests below.
    void initTestCase() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }
    void cleanup() { QVERIFY(prueba::ningunModalAbierto()); }

    void cartasConImagenesDe64() {
        prueba::Entorno env;
        env.arrancar();
        // Turns card 1 up, so that slot 1 shows its figure while slot 2 still shows "incognita".
        QTest::mouseClick(Form1->SpeedButton[1], Qt::LeftButton);
        QCOMPARE(Form1->juego().carta(1).descubierta, true);

        const struct {
            int slot;
            QString fichero;
        } casos[] = {{1, nombreFigura(Form1->juego().carta(1).figura)}, {2, QStringLiteral("incognita")}};
        for (const auto &c : casos) {
            const QImage densa = segunQt(QStringLiteral("Graphics/%1@2x.bmp").arg(c.fichero));
            QCOMPARE(densa.size(), QSize(64, 64));
            // The grab holds device pixels at ratio 2, so a 64-pixel picture lies in it one to
            // one; a 32-pixel one enlarged would not match.
            const QImage vista = rgb(Form1->SpeedButton[static_cast<std::size_t>(c.slot)]->grab().toImage());
            QCOMPARE(vista.devicePixelRatio(), 2.0);
            QVERIFY2(contiene(vista, densa), qPrintable(c.fichero));
        }
    }

    void ventanasConImagenesDensas() {
        prueba::Entorno env;
        env.arrancar();
        // The table has to be on disk before FormActivate(), after which row 1 is expected to show
        // the 'd' icon.
        escribirTablaDificil();
        Ganadores->FormActivate();

        const struct {
            const QLabel *imagen;
            QString densa;
        } casos[] = {
            {OKBottomDlg->Image14, QStringLiteral(":/arte/facil@2x.bmp")},
            {OKBottomDlg->Image13, QStringLiteral(":/arte/dificil@2x.bmp")},
            {Ganadores->Image12, QStringLiteral(":/arte/intermedio@2x.bmp")},
            {Ganadores->Image[1], QStringLiteral("Graphics/d@2x.ico")},
            {AboutBox->Image1, QStringLiteral(":/arte/acerca@2x.bmp")},
        };
        for (const auto &c : casos) {
            const QPixmap p = c.imagen->pixmap();
            const QImage esperada = segunQt(c.densa);
            QVERIFY2(!esperada.isNull(), qPrintable(c.densa));
            QCOMPARE(p.devicePixelRatio(), 2.0);
            // Both sizes are in device pixels: the ratio of 2 does not halve QPixmap::size().
            QCOMPARE(p.size(), esperada.size());
            // The about picture lets the panel show through its background: only its size counts.
            if (c.imagen != AboutBox->Image1)
                QVERIFY2(rgb(p.toImage()) == esperada, qPrintable(c.densa));
        }
    }

    void densaQueFaltaOFallaNoEsError_data() {
        QTest::addColumn<int>("dano");
        QTest::newRow("missing") << 0;
        QTest::newRow("not a picture") << 1;
        QTest::newRow("32 pixels, the plain picture's copy") << 2;
    }

    void densaQueFaltaOFallaNoEsError() {
        QFETCH(int, dano);
        prueba::Entorno env;
        QDirIterator it(QStringLiteral("Graphics"), {QStringLiteral("*@2x.*")}, QDir::Files);
        int danadas = 0;
        while (it.hasNext()) {
            const QString densa = it.next();
            // Also needed before the copy below, since QFile::copy() does not overwrite an
            // existing file.
            QFile::remove(densa);
            if (dano == 1) {
                QFile f(densa);
                QVERIFY(f.open(QIODevice::WriteOnly));
                // The length is given because the text contains zero bytes: 4 of header and 7 of "
                // broken" make 11. Both variants open with their format's signature, so only what
                // follows is wrong.
                f.write(densa.endsWith(QLatin1String(".ico")) ? QByteArray("\0\0\1\0 broken", 11)
                                                              : QByteArray("BM broken"));
            } else if (dano == 2) {
                QVERIFY(QFile::copy(QString(densa).remove(QStringLiteral("@2x")), densa));
            }
            ++danadas;
        }
        // Guards against a pattern that matches too little, which would let the test pass with
        // dense pictures intact.
        QCOMPARE(danadas, 51);

        // Started only after the damage, so the game meets the altered files from the beginning.
        env.arrancar();
        QCOMPARE(prueba::cerrarCajaError(), QString());
        QTest::mouseClick(Form1->SpeedButton[1], Qt::LeftButton);
        const int figura = Form1->juego().carta(1).figura;
        for (int k : {1, 2}) {
            // The plain picture alone; Qt enlarges it.
            const QIcon icono = Form1->SpeedButton[static_cast<std::size_t>(k)]->icon();
            // A dense picture accepted into the icon would show up here as another size or a
            // second entry.
            QCOMPARE(icono.availableSizes(), QList<QSize>{QSize(32, 32)});
            const QString plana = k == 1 ? nombreFigura(figura) : QStringLiteral("incognita");
            // Ratio 1.0 asks for the 32 pixels as stored, without the screen's enlargement.
            QCOMPARE(rgb(icono.pixmap(QSize(32, 32), 1.0).toImage()),
                     segunQt(QStringLiteral("Graphics/%1.bmp").arg(plana)));
        }

        escribirTablaDificil();
        Ganadores->FormActivate();
        QCOMPARE(prueba::cerrarCajaError(), QString());
        const QPixmap fila = Ganadores->Image[1]->pixmap();
        QCOMPARE(fila.devicePixelRatio(), 1.0);
        // The expected icon comes from the game's own loader, so this proves that the row shows
        // the plain icon, not that the loader decodes it correctly.
        QCOMPARE(fila.toImage(), brivanta::cargarIcono(QStringLiteral("Graphics\\d.ico")).toImage());
    }
};

QTEST_MAIN(TestDensidad)
#include "test_densidad.moc"
