// SPDX-License-Identifier: GPL-3.0-or-later
// Photos read as a hostile folder holds them: each format cut and damaged, sizes around the
// 100-megapixel bound, names that are not UTF-8 or hold a newline, every kind of entry, the run's
// memory budget through its seam, and "Cancelar" in the middle of a slow decode.
#include "cartas_propias.h"
#include "decodificar.h"
#include "fotos.h"
#include "informe_fotos.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using brivanta::fotos::Leida;

// What reaches the terminal (file descriptor 2) while one lives.
class Terminal {
public:
    Terminal() {
        fichero_.open();
        std::fflush(stderr);
        guardado_ = ::dup(2);
        ::dup2(fichero_.handle(), 2);
    }
    ~Terminal() { soltar(); }
    Terminal(const Terminal &) = delete;
    Terminal &operator=(const Terminal &) = delete;
    QByteArray texto() {
        soltar();
        fichero_.seek(0);
        return fichero_.readAll();
    }

private:
    void soltar() {
        if (guardado_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(guardado_, 2);
        ::close(guardado_);
        guardado_ = -1;
    }
    QTemporaryFile fichero_;
    int guardado_ = -1;
};

QByteArray enFormato(const QString &formato, const QImage &imagen) {
    if (formato == QLatin1String("gif"))
        return prueba::gif(imagen);
    return prueba::comoFormato(imagen, formato.toLatin1().constData());
}

void poner16(QByteArray &d, qsizetype i, quint32 v, bool grande) {
    d[grande ? i + 1 : i] = static_cast<char>(v & 0xFF);
    d[grande ? i : i + 1] = static_cast<char>((v >> 8) & 0xFF);
}

quint32 le(const QByteArray &d, qsizetype i, int n) {
    quint32 v = 0;
    for (int k = n - 1; k >= 0; --k)
        v = v << 8 | static_cast<uchar>(d[i + k]);
    return v;
}

// `datos` (as enFormato makes it) with a header that says `ancho` × `alto`, pixels unchanged.
QByteArray queDice(const QString &formato, QByteArray d, int ancho, int alto) {
    if (formato == QLatin1String("png"))
        return prueba::pngQueDice(ancho, alto);
    if (formato == QLatin1String("jpg"))
        return prueba::jpegQueDice(ancho, alto);
    if (formato == QLatin1String("gif")) {
        poner16(d, 6, ancho, false);
        poner16(d, 8, alto, false);
        const qsizetype imagen = d.indexOf(',', 13 + 768);
        poner16(d, imagen + 5, ancho, false);
        poner16(d, imagen + 7, alto, false);
    } else if (formato == QLatin1String("bmp")) {
        for (int k = 0; k < 4; ++k) {
            d[18 + k] = static_cast<char>((ancho >> (8 * k)) & 0xFF);
            d[22 + k] = static_cast<char>((alto >> (8 * k)) & 0xFF);
        }
    } else if (formato == QLatin1String("webp")) {
        // A lossy frame's header: 14-bit width and height after its start code.
        const qsizetype vp8 = d.indexOf(QByteArray("\x9D\x01\x2A", 3));
        poner16(d, vp8 + 3, ancho, false);
        poner16(d, vp8 + 5, alto, false);
    } else if (formato == QLatin1String("tiff")) {
        const qsizetype ifd = le(d, 4, 4);
        for (quint32 e = 0; e < le(d, ifd, 2); ++e) {
            const qsizetype en = ifd + 2 + qsizetype{12} * e;
            const quint32 etiqueta = le(d, en, 2);
            if (etiqueta == 256 || etiqueta == 257) {
                QByteArray valor(4, '\0');
                for (int k = 0; k < 4; ++k)
                    valor[k] = static_cast<char>(((etiqueta == 256 ? ancho : alto) >> (8 * k)) & 0xFF);
                d.replace(en + 8, 4, le(d, en + 2, 2) == 3 ? valor.left(2) + QByteArray(2, '\0') : valor);
            }
        }
    }
    return d;
}

// A structural part of each format broken: a chunk's checksum, a block's length, the pixels'
// place, the first directory.
QByteArray conTrozoDanado(const QString &formato, QByteArray d) {
    if (formato == QLatin1String("png") || formato == QLatin1String("jpg")) {
        for (int k = 0; k < 16; ++k)
            d[d.size() / 2 + k] = static_cast<char>(0x5A ^ k);
    } else if (formato == QLatin1String("gif")) {
        // A sub-block's length in the middle of the picture's data, as if a block were missing.
        const qsizetype datos = d.indexOf(',', 13 + 768) + 11;
        d[datos + 256 * ((d.size() - datos) / 512)] = '\x10';
    } else if (formato == QLatin1String("bmp")) {
        d[23] = '\x01'; // 256 rows more than there are
    } else if (formato == QLatin1String("webp")) {
        d[16 + 2] = '\x7F'; // the frame chunk's length past the file
    } else if (formato == QLatin1String("tiff")) {
        d[4] = '\xF0'; // the first directory past the file
    }
    return d;
}

// A grey picture of 10000 × 10000 pixels: over Qt's own 128 MB limit, and a second's decode.
QByteArray cienMegapixeles(const char *formato) {
    QImage gris(10000, 10000, QImage::Format_Grayscale8);
    gris.fill(0x80);
    QByteArray datos;
    QBuffer b(&datos);
    b.open(QIODevice::WriteOnly);
    QImageWriter(&b, formato).write(gris);
    return datos;
}

// A progressive JPEG of photo 4, whose frame header says `ancho` × `alto`, its first scan sent
// `escaneos` times.
QByteArray progresivo(int ancho, int alto, int escaneos = 1) {
    QByteArray j;
    QBuffer b(&j);
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, "jpeg");
    w.setProgressiveScanWrite(true);
    if (!w.write(prueba::fotoDerecha(4, 96, 64)))
        return {};
    if (!prueba::conTamanoJpeg(j, '\xC2', ancho, alto))
        return {};
    const qsizetype sos = j.indexOf(QByteArray("\xFF\xDA", 2));
    qsizetype fin = sos + 2;
    while (!(static_cast<uchar>(j[fin]) == 0xFF && static_cast<uchar>(j[fin + 1]) != 0))
        ++fin;
    const QByteArray escaneo = j.mid(sos, fin - sos);
    for (int k = 1; k < escaneos; ++k)
        j.insert(fin, escaneo);
    return j;
}

const QStringList kFormatos{QStringLiteral("jpg"), QStringLiteral("png"),  QStringLiteral("gif"),
                            QStringLiteral("bmp"), QStringLiteral("webp"), QStringLiteral("tiff")};

} // namespace

class PruebaFotos : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;

    // One file read as a photo is: its reason, or empty when it became a face.
    QString leer(const QByteArray &datos) { return leerEntera(datos).razon; }
    Leida leerEntera(const QByteArray &datos) {
        const QString ruta = tmp_.filePath(QStringLiteral("foto"));
        if (!prueba::escribir(ruta, datos))
            return {{}, QStringLiteral("(no se pudo escribir)")};
        const brivanta::fotos::Decodificando decodificando;
        brivanta::fotos::Presupuesto presupuesto(qint64{1} << 30);
        brivanta::fotos::Lectura lectura;
        for (const QByteArray &f : QImageReader::supportedImageFormats())
            lectura.formatos.insert(f);
        lectura.presupuesto = &presupuesto;
        return brivanta::fotos::leerFoto(QFile::encodeName(ruta).toStdString(), lectura);
    }

private slots:
    void initTestCase() {
        for (const char *f : {"jpeg", "png", "gif", "bmp", "webp", "tiff"})
            QVERIFY2(QImageReader::supportedImageFormats().contains(f), f);
    }

    void unaFotoDanadaSeOmiteSinDecirNada_data() {
        QTest::addColumn<QString>("formato");
        QTest::addColumn<bool>("cortada");
        for (const QString &f : kFormatos) {
            QTest::addRow("%s cortada a un tercio", qPrintable(f)) << f << true;
            QTest::addRow("%s con un trozo dañado", qPrintable(f)) << f << false;
        }
    }
    void unaFotoDanadaSeOmiteSinDecirNada() {
        QFETCH(QString, formato);
        QFETCH(bool, cortada);
        const QByteArray sana = enFormato(formato, prueba::fotoDerecha(3, 300, 200));
        QVERIFY(!sana.isEmpty());
        QCOMPARE(leer(sana), QString());
        const QByteArray danada = cortada ? sana.left(sana.size() / 3) : conTrozoDanado(formato, sana);
        Terminal terminal;
        QCOMPARE(leer(danada), QStringLiteral("está dañada"));
        // The decoders' own lines never reach the terminal.
        QCOMPARE(terminal.texto(), QByteArray());
    }

    void elLimiteDeTamanoEsElMismoEnCadaFormato_data() {
        QTest::addColumn<QString>("formato");
        for (const QString &f : kFormatos)
            QTest::newRow(qPrintable(f)) << f;
    }
    void elLimiteDeTamanoEsElMismoEnCadaFormato() {
        QFETCH(QString, formato);
        const QByteArray pequena = enFormato(formato, prueba::fotoDerecha(2, 64, 48));
        // Refused with its true size, from the header alone: the pixels are not even there.
        QCOMPARE(leer(queDice(formato, pequena, 10000, 10001)),
                 QStringLiteral(
                     "es demasiado grande (10000 × 10001 píxeles; como mucho se leen 100 megapíxeles)"));
        QCOMPARE(leer(queDice(formato, pequena, 10001, 10000)),
                 QStringLiteral(
                     "es demasiado grande (10001 × 10000 píxeles; como mucho se leen 100 megapíxeles)"));
        // At the bound the header is believed: whatever follows, it is not its size.
        const QString enElLimite = leer(queDice(formato, pequena, 10000, 10000));
        QVERIFY2(!enElLimite.startsWith(QLatin1String("es demasiado grande")), qPrintable(enElLimite));
    }

    void cienMegapixelesSeLeen_data() {
        QTest::addColumn<QString>("formato");
        // Over Qt's own 128 MB limit for one picture, decoded whole (PNG) or at a scale (JPEG).
        QTest::newRow("png") << QStringLiteral("png");
        QTest::newRow("jpg") << QStringLiteral("jpg");
    }
    void cienMegapixelesSeLeen() {
        QFETCH(QString, formato);
        const QByteArray datos = cienMegapixeles(formato.toLatin1().constData());
        QVERIFY(!datos.isEmpty());
        QCOMPARE(leer(datos), QString());
    }

    void cadaEntradaTieneSuLinea() {
        QTemporaryDir dir;
        const QByteArray c = QFile::encodeName(dir.path()) + '/';
        const auto crear = [&](const QByteArray &nombre, const QByteArray &datos) {
            const int fd = ::open((c + nombre).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            const bool bien =
                fd >= 0 && ::write(fd, datos.constData(), static_cast<size_t>(datos.size())) == datos.size();
            if (fd >= 0)
                ::close(fd);
            return bien;
        };
        QVERIFY(crear("a.png", prueba::comoFormato(prueba::fotoDerecha(1, 80, 60), "png")));
        // Not UTF-8: opened by its bytes and used, shown with the bad byte marked.
        QVERIFY(crear("fot\xF3.png", prueba::comoFormato(prueba::fotoDerecha(2, 80, 60), "png")));
        QVERIFY(crear("caf\xE9.txt", "una nota"));
        QVERIFY(crear("b\nse omite falso.png: x", "no es una foto"));
        QVERIFY(crear(".oculta.jpg", prueba::comoFormato(prueba::fotoDerecha(3, 80, 60), "jpg")));
        QVERIFY(::mkfifo((c + "foto.jpg").constData(), 0644) == 0);
        QVERIFY(::symlink("bucle2.jpg", (c + "bucle1.jpg").constData()) == 0);
        QVERIFY(::symlink("bucle1.jpg", (c + "bucle2.jpg").constData()) == 0);
        QVERIFY(::mkdir((c + "y.jpg").constData(), 0755) == 0);

        Terminal terminal;
        const brivanta::CartasPreparadas p = brivanta::prepararCartas(dir.path());
        QCOMPARE(terminal.texto(), QByteArray());
        QCOMPARE(p.usadas, (QStringList{QStringLiteral("a.png"), QStringLiteral("fot\uFFFD.png")}));
        QStringList lineas;
        for (const brivanta::Omitida &o : p.omitidas)
            lineas.append(brivanta::lineaOmitida(o));
        const QStringList esperadas{
            QStringLiteral("se omite .oculta.jpg: es un fichero oculto"),
            QStringLiteral("se omite \"b\\nse omite falso.png: x\": no es una imagen"),
            QStringLiteral("se omite bucle1.jpg: no se puede leer (%1)")
                .arg(QString::fromLocal8Bit(std::strerror(ELOOP))),
            QStringLiteral("se omite bucle2.jpg: no se puede leer (%1)")
                .arg(QString::fromLocal8Bit(std::strerror(ELOOP))),
            QStringLiteral("se omite caf\uFFFD.txt: no es una imagen"),
            QStringLiteral("se omite foto.jpg: no es un fichero normal"),
            QStringLiteral("se omite y.jpg: es una carpeta"),
        };
        QCOMPARE(lineas, esperadas);
        // Qt's removal of the folder would neither follow the loop nor find names that are not UTF-8.
        for (const char *n : {"bucle1.jpg", "bucle2.jpg", "fot\xF3.png", "caf\xE9.txt"})
            QVERIFY(::unlink((c + n).constData()) == 0);
        for (const QString &l : lineas)
            QVERIFY2(!l.contains(u'\n'), qPrintable(l));
    }

    void unaCarpetaEnteraQueNoSirveSeResume() {
        QTemporaryDir dir;
        for (int i = 0; i < 10'000; ++i)
            QVERIFY(prueba::escribir(dir.filePath(QStringLiteral("nota%1.txt").arg(i)), "nada"));
        try {
            brivanta::prepararCartas(dir.path());
            QFAIL("a folder without a photo was taken");
        } catch (const brivanta::ErrorCartas &e) {
            QVERIFY2(e.texto().size() < 600, qPrintable(e.texto().left(600)));
            QVERIFY2(e.texto().contains(QStringLiteral("nota0.txt: no es una imagen")),
                     qPrintable(e.texto()));
            QVERIFY2(e.texto().contains(QStringLiteral("y 9992 más")), qPrintable(e.texto()));
            QCOMPARE(e.cambios(), brivanta::Cambios::Ninguno);
        }
    }

    void unNombreNoFalsificaUnaLinea_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("enLinea");
        QTest::newRow("normal") << QStringLiteral("Abuela en la playa.jpg")
                                << QStringLiteral("Abuela en la playa.jpg");
        QTest::newRow("comillas sin control")
            << QStringLiteral("dijo \"hola\".jpg") << QStringLiteral("dijo \"hola\".jpg");
        QTest::newRow("salto") << QStringLiteral("a\nb.jpg") << QStringLiteral("\"a\\nb.jpg\"");
        QTest::newRow("retorno y tabulador") << QStringLiteral("a\r\tb") << QStringLiteral("\"a\\r\\tb\"");
        QTest::newRow("escape") << QStringLiteral("a\x1B[2Jb") << QStringLiteral("\"a\\x1B[2Jb\"");
        QTest::newRow("con comillas") << QStringLiteral("\"x\"\n") << QStringLiteral("\"\\\"x\\\"\\n\"");
        QTest::newRow("separador de línea")
            << QStringLiteral("a\u2028b") << QStringLiteral("\"a\\u{2028}b\"");
    }
    void unNombreNoFalsificaUnaLinea() {
        QFETCH(QString, nombre);
        QFETCH(QString, enLinea);
        QCOMPARE(brivanta::fotos::nombreEnLinea(nombre), enLinea);
    }

    void unJpegDeMilEscaneosEstaDanado() {
        const QByteArray j = progresivo(8192, 8192, 150);
        QVERIFY(!j.isEmpty());
        QElapsedTimer reloj;
        reloj.start();
        QCOMPARE(leer(j), QStringLiteral("está dañada"));
        QVERIFY2(reloj.elapsed() < 1000, qPrintable(QString::number(reloj.elapsed())));
    }

    // Budgets through the seam: the decodes of a run hold no more than it, and a photo that
    // alone costs more is still read, alone.
    void elPresupuestoRetieneLasLecturas_data() {
        QTest::addColumn<qint64>("presupuesto");
        QTest::newRow("menor que una foto") << qint64{1};
        QTest::newRow("de dos fotos") << qint64{2} * (600 * 600 * 4 + 288 * 288 * 4 + 4096);
    }
    void elPresupuestoRetieneLasLecturas() {
        QFETCH(qint64, presupuesto);
        QTemporaryDir dir;
        for (int n = 1; n <= 8; ++n)
            QVERIFY(prueba::escribir(dir.filePath(QStringLiteral("%1.png").arg(n)),
                                     prueba::comoFormato(prueba::fotoDerecha(n, 600, 600), "png")));
        brivanta::AjustesLectura::Medida medida;
        const brivanta::CartasPreparadas p =
            brivanta::prepararCartas(dir.path(), {}, {presupuesto, 4, &medida});
        QCOMPARE(p.usadas.size(), 8);
        if (presupuesto == 1)
            QCOMPARE(medida.aLaVez, 1);
        else
            QVERIFY2(medida.bytes <= presupuesto, qPrintable(QString::number(medida.bytes)));
    }

    void losCoeficientesDeUnProgresivoCuentan() {
        QTemporaryDir dir;
        QVERIFY(prueba::escribir(dir.filePath(QStringLiteral("a.png")),
                                 prueba::comoFormato(prueba::fotoDerecha(1, 80, 60), "png")));
        // 10000 × 10000 in three components, 4:2:0: 150 million coefficients of two bytes, however
        // small the scale it is read at.
        QVERIFY(prueba::escribir(dir.filePath(QStringLiteral("b.jpg")), progresivo(10000, 10000)));
        brivanta::AjustesLectura::Medida medida;
        const brivanta::CartasPreparadas p = brivanta::prepararCartas(dir.path(), {}, {0, 0, &medida});
        QCOMPARE(p.omitidas.size(), 1);
        QCOMPARE(p.omitidas[0].razon, QStringLiteral("está dañada"));
        QVERIFY2(medida.bytes >= 300'000'000, qPrintable(QString::number(medida.bytes)));
    }

    // A print-ready CMYK JPEG with its own profile comes out in the colours it was made from, not
    // the darker ones of its inks taken as plain RGB.
    void unJpegCmykPasaPorSuPerfil() {
        const QString perfiles = QStringLiteral("/usr/share/color/icc/ghostscript/");
        const QString jpeg = tmp_.filePath(QStringLiteral("cmyk.jpg"));
        QProcess convert;
        convert.start(QStringLiteral("convert"),
                      {QStringLiteral("-size"), QStringLiteral("120x90"), QStringLiteral("xc:rgb(64,72,80)"),
                       QStringLiteral("-profile"), perfiles + QStringLiteral("srgb.icc"),
                       QStringLiteral("-profile"), perfiles + QStringLiteral("default_cmyk.icc"), jpeg});
        QVERIFY2(convert.waitForFinished(30'000) && convert.exitCode() == 0,
                 "ImageMagick and Ghostscript's profiles make the photo (scripts/deps.sh)");
        const Leida l = leerEntera(prueba::leer(jpeg));
        QCOMPARE(l.razon, QString());
        const QColor centro = l.tamanos[0].pixelColor(16, 16);
        QVERIFY2(prueba::parecido(centro, QColor(64, 72, 80), 12), qPrintable(centro.name()));
    }

    void cancelarEnUnaLecturaLentaVuelveEnSeguida() {
        QTemporaryDir dir;
        QVERIFY(prueba::escribir(dir.filePath(QStringLiteral("grande.png")), cienMegapixeles("png")));
        QElapsedTimer reloj;
        int llamadas = 0;
        const auto avance = [&](int, int) {
            if (++llamadas == 1)
                reloj.start();
            return llamadas == 1;
        };
        try {
            brivanta::prepararCartas(dir.path(), avance);
            QFAIL("the reading went on after the cancel");
        } catch (const brivanta::CartasCanceladas &e) {
            QCOMPARE(e.cambios(), brivanta::Cambios::Ninguno);
        }
        // A decode of some seconds is left to finish alone, its result dropped.
        QVERIFY2(reloj.elapsed() < 200, qPrintable(QString::number(reloj.elapsed())));
    }
};

QTEST_MAIN(PruebaFotos)
#include "test_fotos.moc"
