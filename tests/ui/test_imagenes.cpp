// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures decoded by the program's own path for plain 24-bit bitmaps must come out exactly as
// Qt's reader gives them, and every other file must get Qt's verdict.
#include "imagenes.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

// What Qt's reader makes of the file's bytes: null when it refuses them.
bool escribirFichero(const QString &ruta, const QByteArray &datos) {
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(datos) == datos.size() && f.flush();
}

QImage segunQt(const QString &ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QImage img;
    if (!img.loadFromData(f.readAll(), "BMP"))
        return {};
    return img.convertToFormat(QImage::Format_RGB32);
}

std::optional<QImage> segunJuego(const QString &ruta) {
    try {
        return brivanta::cargarBmp(ruta).toImage().convertToFormat(QImage::Format_RGB32);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

void agregar32(QByteArray &b, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void agregar16(QByteArray &b, quint16 v) {
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>(v >> 8));
}

// A 24-bit bitmap with a distinct colour in every pixel; rows padded to four bytes.
QByteArray bitmap24(int ancho, int alto, bool deArribaAbajo) {
    const int fila = (ancho * 3 + 3) & ~3;
    QByteArray b("BM");
    agregar32(b, static_cast<quint32>(54 + fila * alto));
    agregar32(b, 0);
    agregar32(b, 54);
    agregar32(b, 40);
    agregar32(b, static_cast<quint32>(ancho));
    agregar32(b, static_cast<quint32>(deArribaAbajo ? -alto : alto));
    agregar16(b, 1);
    agregar16(b, 24);
    agregar32(b, 0);
    agregar32(b, static_cast<quint32>(fila * alto));
    agregar32(b, 2835);
    agregar32(b, 2835);
    agregar32(b, 0);
    agregar32(b, 0);
    for (int y = 0; y < alto; ++y) {
        for (int x = 0; x < ancho; ++x) {
            b.append(static_cast<char>(x * 40));
            b.append(static_cast<char>(y * 60));
            b.append(static_cast<char>(x * 7 + y * 13));
        }
        b.append(QByteArray(fila - ancho * 3, '\x5a'));
    }
    return b;
}

// Leaves freed blocks of `tamano` bytes full of a colour, so a picture whose pixels a decoder
// never writes shows that colour rather than the zeros of fresh memory.
void ensuciarMemoria(std::size_t tamano) {
    std::vector<std::unique_ptr<char[]>> bloques;
    for (int i = 0; i < 256; ++i) {
        bloques.emplace_back(new char[tamano]);
        std::memset(bloques.back().get(), 0xA5, tamano);
    }
}

} // namespace

class PruebaImagenes : public QObject {
    Q_OBJECT

private slots:
    void lasImagenesDelJuegoSalenComoLasLeeQt() {
        int vistas = 0;
        QDirIterator it(QStringLiteral(BRIVANTA_GRAPHICS_DIR), {QStringLiteral("*.bmp")}, QDir::Files);
        while (it.hasNext()) {
            const QString ruta = it.next();
            const QImage qt = segunQt(ruta);
            QVERIFY2(!qt.isNull(), qPrintable(ruta));
            const auto juego = segunJuego(ruta);
            QVERIFY2(juego.has_value(), qPrintable(ruta));
            QVERIFY2(*juego == qt, qPrintable(ruta));
            ++vistas;
        }
        QVERIFY(vistas >= 48);
        for (const char *nombre :
             {"acerca", "icono", "facil", "intermedio", "dificil", "resetear", "resetear_off"}) {
            const QString recurso = QStringLiteral(":/arte/%1.bmp").arg(QLatin1String(nombre));
            const QImage qt = segunQt(recurso);
            QVERIFY2(!qt.isNull(), nombre);
            QCOMPARE(brivanta::imagenPropia(recurso).convertToFormat(QImage::Format_RGB32), qt);
        }
    }

    // Qt's reader refuses a picture whose decoded size passes its allocation limit; the game's own
    // path must refuse the same ones, wherever the limit stands.
    void elLimiteDeMemoriaDeQtValeTambienAqui() {
        const int anterior = QImageReader::allocationLimit();
        const auto restaurar = qScopeGuard([anterior] { QImageReader::setAllocationLimit(anterior); });
        QImageReader::setAllocationLimit(1); // 1 MB: 512 x 512 pixels of 4 bytes
        struct Caso {
            int ancho, alto;
            bool cabe;
        };
        for (const Caso c :
             {Caso{512, 512, true}, Caso{512, 513, false}, Caso{1024, 256, true}, Caso{1024, 257, false}}) {
            const QString caso = QStringLiteral("%1 x %2").arg(c.ancho).arg(c.alto);
            QTemporaryDir dir;
            QVERIFY(dir.isValid());
            const QString ruta = dir.filePath(QStringLiteral("prueba.bmp"));
            QVERIFY(escribirFichero(ruta, bitmap24(c.ancho, c.alto, false)));
            const QImage qt = segunQt(ruta);
            QVERIFY2(qt.isNull() != c.cabe, qPrintable(caso));
            const auto juego = segunJuego(ruta);
            QVERIFY2(juego.has_value() == c.cabe, qPrintable(caso));
            if (juego)
                QVERIFY2(*juego == qt, qPrintable(caso));
        }
    }

    // Qt's reader leaves the pixels it has no data for as the memory held them; the game's
    // pictures show them in the first colour instead: black, or the palette's first.
    void losPixelesSinDatosSalenDelPrimerColor_data() {
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<int>("filasLeidas"); // from the bottom, or from the top when negative
        // 54 bytes of headers and rows of 120 bytes: 10 rows and part of the 11th.
        const qsizetype corte = 54 + 10 * 120 + 50;
        QTest::newRow("24 bits, cut inside a row") << bitmap24(40, 30, false).left(corte) << 10;
        QTest::newRow("24 bits top-down, cut inside a row") << bitmap24(40, 30, true).left(corte) << -10;

        // Run-length 8-bit: two rows of colour 1, then the end of the picture.
        QByteArray rle("BM");
        agregar32(rle, 0);
        agregar32(rle, 0);
        agregar32(rle, 54 + 2 * 4);
        for (const quint32 v : {40u, 40u, 30u})
            agregar32(rle, v);
        agregar16(rle, 1);
        agregar16(rle, 8);
        for (const quint32 v : {1u, 0u, 2835u, 2835u, 2u, 0u})
            agregar32(rle, v);
        agregar32(rle, 0);        // colour 0: black
        agregar32(rle, 0xFFFFFF); // colour 1: white
        for (int fila = 0; fila < 2; ++fila)
            rle.append("\x28\x01\x00\x00", 4); // 40 pixels of colour 1, end of row
        rle.append("\x00\x01", 2);             // end of picture
        QTest::newRow("run-length, ended early") << rle << 2;
    }

    void losPixelesSinDatosSalenDelPrimerColor() {
        QFETCH(QByteArray, datos);
        QFETCH(int, filasLeidas);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString ruta = dir.filePath(QStringLiteral("prueba.bmp"));
        QVERIFY(escribirFichero(ruta, datos));
        // Qt's own reading gives the rows that are there.
        const QImage qt = segunQt(ruta);
        QVERIFY(!qt.isNull());

        ensuciarMemoria(std::size_t{40} * 30 * 4);
        const auto juego = segunJuego(ruta);
        QVERIFY(juego.has_value());
        QCOMPARE(juego->size(), QSize(40, 30));
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                const bool leida = filasLeidas < 0 ? y < -filasLeidas : y >= 30 - filasLeidas;
                const QRgb esperado = leida ? qt.pixel(x, y) : qRgb(0, 0, 0);
                QVERIFY2(juego->pixel(x, y) == esperado,
                         qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
            }
    }

    void cadaFicheroRecibeElVeredictoDeQt_data() {
        QTest::addColumn<QByteArray>("datos");
        // Qt leaves the rows it could not read as they were allocated: only its verdict counts
        // here (the content of such rows is checked above).
        QTest::addColumn<bool>("contenidoDefinido");
        const QByteArray normal = bitmap24(5, 3, false);
        QTest::newRow("odd width, bottom-up") << normal << true;
        QTest::newRow("top-down") << bitmap24(7, 4, true) << true;
        QTest::newRow("one pixel") << bitmap24(1, 1, false) << true;
        QTest::newRow("pixel data cut short") << normal.left(normal.size() - 7) << false;
        QTest::newRow("headers only") << normal.left(54) << true;
        QByteArray lejos = normal;
        lejos[10] = static_cast<char>(0xF0); // pixel data said to start past the end
        QTest::newRow("pixel offset past the end") << lejos << true;
        QByteArray cero = normal;
        cero[18] = 0; // width 0
        QTest::newRow("zero width") << cero << true;
        QByteArray comprimido = normal;
        comprimido[30] = 1; // RLE8 claimed on 24-bit data
        QTest::newRow("compression claimed") << comprimido << true;

        // A palette picture, not the plain 24-bit kind: Qt decodes it.
        QImage paleta(6, 5, QImage::Format_Indexed8);
        paleta.setColorTable({qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)});
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x)
                paleta.setPixel(x, y, static_cast<uint>((x + y) % 3));
        QByteArray conPaleta;
        {
            QBuffer b(&conPaleta);
            QVERIFY(b.open(QIODevice::WriteOnly));
            QVERIFY(paleta.save(&b, "BMP"));
        }
        QVERIFY(conPaleta[28] != 24);
        QTest::newRow("palette") << conPaleta << true;
    }

    void cadaFicheroRecibeElVeredictoDeQt() {
        QFETCH(QByteArray, datos);
        QFETCH(bool, contenidoDefinido);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString ruta = dir.filePath(QStringLiteral("prueba.bmp"));
        QVERIFY(escribirFichero(ruta, datos));

        const QImage qt = segunQt(ruta);
        const auto juego = segunJuego(ruta);
        QCOMPARE(juego.has_value(), !qt.isNull());
        if (juego && contenidoDefinido)
            QCOMPARE(*juego, qt);
    }
};

QTEST_MAIN(PruebaImagenes)
#include "test_imagenes.moc"
