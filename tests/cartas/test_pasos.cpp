// SPDX-License-Identifier: GPL-3.0-or-later
// The photo command's steps run in this process: the order of a folder, what each photo becomes,
// and every disk step failed through the seam.
#include "fotos.h"
#include "poner_cartas.h"

#include <QColorSpace>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Set at build time. Nothing here writes to this folder: initTestCase copies its files to
// `instaladas`, and the tests use that copy as the game's pictures.
const QString kGraficos = QStringLiteral(BRIVANTA_GRAPHICS_DIR);

// `nombre` may hold a subpath such as "Graphics/caras.txt". Nothing checks that the result exists.
QString en(const QString &carpeta, const QString &nombre) { return QDir(carpeta).filePath(nombre); }

// What a run may leave hidden: building folders and new links beside Graphics or among the sets.
QStringList ocultas(const QString &datos) {
    // Hidden is needed because a leading dot hides a name on Unix, and System because QDir leaves
    // out broken links without it. NoDotAndDotDot keeps the ".*" pattern from matching "." and
    // "..".
    const auto filtro = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QStringList o = QDir(datos).entryList({QStringLiteral(".Graphics*")}, filtro);
    // If there is no "cartas" folder yet the listing is empty, so a data folder without a library
    // adds nothing. The prefix shows in a failed comparison which of the two places the leftover
    // was in.
    for (const QString &n :
         QDir(en(datos, QStringLiteral("cartas"))).entryList({QStringLiteral(".*")}, filtro))
        o.append(QStringLiteral("cartas/") + n);
    return o;
}

// The disk as it is, with every call recorded and one chosen call failing.
struct Disco {
    // Renames, syncfs and unlink are recorded, in order and by last path component. A call is
    // noted before it is made to fail, so an entry means it was tried, not that it worked.
    QStringList llamadas;
    // Empty lets every call through. "sin banderas" is also accepted and refuses any rename that
    // carries flags.
    QString falla; // "intercambio", "sin intercambio", "poner", "syncfs", "mkdir", "escribir"
    // Counts file writes only while `falla` is "escribir".
    int escritos = 0;
    // The functions placed in here capture `this`, so a Disco must stay where it was built and
    // outlive every use of `sf`. A copy would still record into, and read `falla` from, the first
    // object.
    brivanta::SistemaCartas sf;

    Disco() {
        // Each replacement holds its own copy of the real calls. Going through `sf` instead would
        // call the replacement again, without end.
        const brivanta::SistemaCartas real = brivanta::SistemaCartas::posix();
        const auto nombre = [](const std::string &r) {
            return QFileInfo(QString::fromStdString(r)).fileName();
        };
        // Start from the real calls, so that those not replaced below still reach the disk.
        sf = real;
        sf.renombrar = [this, real, nombre](const std::string &de, const std::string &a, unsigned modo) {
            // `modo` is a set of flags, so the exchange bit is tested by itself. Zero is a plain
            // rename, which "sin banderas" lets through.
            const bool intercambio = (modo & RENAME_EXCHANGE) != 0;
            llamadas.append(QStringLiteral("%1 %2 %3")
                                .arg(intercambio ? QStringLiteral("intercambia") : QStringLiteral("renombra"),
                                     nombre(de), nombre(a)));
            // NFS and sshfs take no flags at all, RENAME_NOREPLACE included.
            if ((modo != 0 && falla == QLatin1String("sin banderas")) ||
                (intercambio &&
                 (falla == QLatin1String("intercambio") || falla == QLatin1String("sin intercambio") ||
                  falla == QLatin1String("poner")))) {
                // EINVAL is how the kernel says that a file system does not support a rename flag,
                // which a caller can answer with another route. EIO is a real failure of an
                // exchange that is supported.
                errno = falla == QLatin1String("intercambio") ? EIO : EINVAL;
                return -1;
            }
            // "poner" has already refused exchanges above. Here it also stops any rename whose
            // source is a ".obra-" folder, while other renames still work, so steps before and
            // after the failed one run for real.
            if (falla == QLatin1String("poner") && nombre(de).startsWith(QLatin1String(".obra-"))) {
                errno = EIO;
                return -1;
            }
            return real.renombrar(de, a, modo);
        };
        sf.syncfs = [this, real, nombre](const std::string &c) {
            llamadas.append(QStringLiteral("syncfs ") + nombre(c));
            if (falla == QLatin1String("syncfs")) {
                errno = EIO;
                return -1;
            }
            return real.syncfs(c);
        };
        // Fails every folder creation while "mkdir" is chosen. These calls are not added to
        // `llamadas`.
        sf.mkdir = [this, real](const std::string &r, unsigned modo) {
            if (falla == QLatin1String("mkdir")) {
                errno = ENOSPC;
                return -1;
            }
            return real.mkdir(r, modo);
        };
        sf.escribirNuevo = [this, real](const std::string &r, std::string_view d) {
            // Half of the fifth file written, then the disk is full.
            if (falla == QLatin1String("escribir") && ++escritos == 5) {
                // A real half-file is left on disk, for instance 500 bytes of 1000, so the
                // clean-up has something to remove. errno is set after this write because the
                // write itself may change it. Only the fifth call fails: a sixth would go through.
                real.escribirNuevo(r, d.substr(0, d.size() / 2));
                errno = ENOSPC;
                return -1;
            }
            return real.escribirNuevo(r, d);
        };
        // Recorded but not made to fail by any value of `falla`.
        sf.unlink = [this, real, nombre](const std::string &r) {
            llamadas.append(QStringLiteral("unlink ") + nombre(r));
            return real.unlink(r);
        };
    }
    // Returns the index of the first recorded call that starts with `prefijo`, or -1. Since -1 is
    // less than any index, callers must test for it before comparing positions.
    qsizetype primera(const QString &prefijo) const {
        for (qsizetype i = 0; i < llamadas.size(); ++i)
            if (llamadas[i].startsWith(prefijo))
                return i;
        return -1;
    }
    // The call that put the new set in place in the library.
    qsizetype puesta() const { return primera(QStringLiteral("renombra .obra-")); }
};

} // namespace

// Qt Test runs initTestCase once before the other slots, and each slot ending in _data before the
// test it feeds. The tests share just `raiz` and the `instaladas` copy inside it; those that need
// a data folder build a new one per row with hacerDatos, so a row cannot see what another left.
class PruebaPasos : public QObject {
    Q_OBJECT

    QTemporaryDir raiz;
    QString instaladas; // a copy of the game's pictures that names its faces

    // `n` photos, PNG, named "foto<n>.png".
    static void hacerFotos(const QString &carpeta, int cuantas) {
        // A QVERIFY that fails in a helper returns from the helper alone. The test is marked as
        // failed, but its caller carries on.
        QVERIFY(QDir().mkpath(carpeta));
        // `n` goes to the drawing as well as to the name, because photos that come out alike would
        // be left out as repeats and the expected counts would not hold.
        for (int n = 1; n <= cuantas; ++n)
            QVERIFY(prueba::escribir(en(carpeta, QStringLiteral("foto%1.png").arg(n)),
                                     prueba::comoFormato(prueba::fotoDerecha(n, 40, 30), "png")));
    }

    // A data folder in `tmp` with Graphics as the launcher leaves it, or as `antes` says.
    QString hacerDatos(const QTemporaryDir &tmp, const QString &antes = QStringLiteral("enlace")) {
        QString datos = tmp.filePath(QStringLiteral("datos"));
        QDir().mkpath(datos);
        const QString graficos = en(datos, QStringLiteral("Graphics"));
        // The folder exists but has no Graphics in it, the state before a first set.
        if (antes == QLatin1String("nada"))
            return datos;
        if (antes == QLatin1String("enlace")) {
            // The link's target comes first and its own path second: Graphics becomes a link to
            // the installed pictures.
            QFile::link(instaladas, graficos);
        } else {
            // "propia" and "juego" both get a real folder in place of the link, holding a single
            // face. Its bytes are what the tests later look for in the library.
            QDir().mkpath(graficos);
            prueba::escribir(en(graficos, QStringLiteral("01.bmp")), prueba::leer(en(instaladas, "01.bmp")));
            // The file claims the game as origin although the folder is a copy, so the tests can
            // check that such a set is still kept as the player's.
            if (antes == QLatin1String("juego"))
                prueba::escribir(en(graficos, QStringLiteral("caras.txt")), "origen juego\npropias 45\n");
        }
        return datos;
    }

private slots:
    void initTestCase() {
        QVERIFY(raiz.isValid());
        instaladas = raiz.filePath(QStringLiteral("instaladas"));
        QVERIFY(QDir().mkpath(instaladas));
        for (const QString &f : QDir(kGraficos).entryList(QDir::Files))
            QVERIFY(QFile::copy(en(kGraficos, f), en(instaladas, f)));
        // Gives faces 01 to 45 known names: k = 3 makes "03 Dibujo 3".
        // lasCarasLlevanElNombreDeSuFoto looks for these exact lines after the player's own.
        QByteArray caras("origen juego\npropias 45\n");
        for (int k = 1; k <= 45; ++k)
            caras += QStringLiteral("%1 Dibujo %2\n").arg(k, 2, 10, QLatin1Char('0')).arg(k).toUtf8();
        QVERIFY(prueba::escribir(en(instaladas, QStringLiteral("caras.txt")), caras));
    }

    // A header that declares 40 000 × 40 000 pixels is refused from the header, in a moment and
    // without the gigabytes a decode would take.
    void unaCabeceraEnormeSeRechazaSinLeerla_data() {
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<QString>("fichero");
        // The file name is a column because the error must quote it.
        QTest::newRow("JPEG") << prueba::jpegQueDice(40000, 40000) << QStringLiteral("enorme.jpg");
        QTest::newRow("PNG") << prueba::pngQueDice(40000, 40000) << QStringLiteral("enorme.png");
    }

    void unaCabeceraEnormeSeRechazaSinLeerla() {
        QFETCH(QByteArray, datos);
        QFETCH(QString, fichero);
        // The input is under 8 KiB, so the size in the error can only come from what the header
        // declares.
        QVERIFY(datos.size() < 8192);
        QTemporaryDir tmp;
        const QString fotos = tmp.filePath(QStringLiteral("fotos"));
        QVERIFY(QDir().mkpath(fotos));
        QVERIFY(prueba::escribir(en(fotos, fichero), datos));
        const QString datosCarpeta = hacerDatos(tmp);
        // ru_maxrss is a peak, in KiB on Linux, and does not go down again. A larger peak reached
        // earlier would hide growth here, which is a reason to keep this test ahead of those that
        // decode photos. Decoded at 4 bytes a pixel, 40000 × 40000 would take 6.4 GB; the limit
        // below is 100 MiB.
        rusage antes{};
        getrusage(RUSAGE_SELF, &antes);
        QElapsedTimer reloj;
        reloj.start();
        QString error;
        try {
            // If nothing is thrown, `error` stays empty and the check of its text fails.
            brivanta::hacerCartas(fotos, datosCarpeta, instaladas);
        } catch (const brivanta::ErrorCartas &e) {
            error = e.texto();
        }
        rusage despues{};
        getrusage(RUSAGE_SELF, &despues);
        QVERIFY2(error.contains(fichero + QStringLiteral(": es demasiado grande (40000 × 40000 píxeles")),
                 qPrintable(error));
        QVERIFY2(reloj.elapsed() < 5000, qPrintable(QString::number(reloj.elapsed())));
        // The high-water mark of this process moved by less than one decoded row band would take.
        QVERIFY2(despues.ru_maxrss - antes.ru_maxrss < 100L * 1024,
                 qPrintable(QString::number(despues.ru_maxrss)));
        // The refusal must leave Graphics as hacerDatos made it, still a link.
        QVERIFY(QFileInfo(en(datosCarpeta, QStringLiteral("Graphics"))).isSymLink());
    }

    void elOrdenDeUnaCarpeta_data() {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QStringList>("nombres");
        QTest::addColumn<QStringList>("orden");
        // Each case runs under each of the three locales, 15 rows in all. Compared letter by
        // letter, "foto10" would come before "foto2". "foto01" and "foto1" have the same value, so
        // they are given in both orders to show that the result does not depend on the order they
        // came in.
        const struct {
            const char *caso;
            QStringList nombres, orden;
        } casos[] = {
            {"case and accents",
             {"Zorro.jpg", "abeja.jpg", "Árbol.jpg"},
             {"abeja.jpg", "Árbol.jpg", "Zorro.jpg"}},
            {"numbers by value",
             {"foto10.jpg", "foto2.jpg", "foto1.jpg"},
             {"foto1.jpg", "foto2.jpg", "foto10.jpg"}},
            {"equal numbers, fixed order", {"foto1.jpg", "foto01.jpg"}, {"foto01.jpg", "foto1.jpg"}},
            {"equal numbers, either way in", {"foto01.jpg", "foto1.jpg"}, {"foto01.jpg", "foto1.jpg"}},
            {"a copy after its original",
             {"IMG_1 (1).jpg", "IMG_1.jpg", "IMG_10.jpg"},
             {"IMG_1.jpg", "IMG_1 (1).jpg", "IMG_10.jpg"}},
        };
        // The C locale is what a run without LANG has: Qt's collator then ignores numbers.
        for (const char *idioma : {"C", "es_ES", "en_US"})
            for (const auto &c : casos)
                QTest::addRow("%s, %s", c.caso, idioma)
                    << QString::fromLatin1(idioma) << c.nombres << c.orden;
    }

    void elOrdenDeUnaCarpeta() {
        QFETCH(QString, idioma);
        QFETCH(QStringList, nombres);
        QFETCH(QStringList, orden);
        // The language is set through Qt's default locale, since ordenarComoCarpeta takes no
        // locale argument.
        QLocale::setDefault(QLocale(idioma));
        const QStringList hecho = brivanta::ordenarComoCarpeta(nombres);
        // Put back before the comparison: a failing QCOMPARE returns at once and would leave this
        // locale to the tests after it.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(hecho, orden);
    }

    // What each photo becomes at 32, 64 and 96 pixels.
    void cadaFotoEsSuCara_data() {
        QTest::addColumn<QString>("fichero");
        QTest::addColumn<QByteArray>("datos");
        // The face is 32 × `densidad` pixels a side and `punto` is in those pixels, so up to 95 at
        // density 3. `margen` is the tolerance handed to parecido.
        QTest::addColumn<int>("densidad");
        QTest::addColumn<QPoint>("punto");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("margen");
        const QColor rojo(220, 30, 40);
        const QColor verde(20, 190, 60);
        // Qt::transparent is black with zero alpha, so a face that merely dropped the alpha would
        // be black at the corner. At 32 pixels each face pixel covers 6.25 photo pixels, which
        // puts (1, 1) well outside the red square that starts at 80.
        QImage transparente(200, 200, QImage::Format_ARGB32);
        transparente.fill(Qt::transparent);
        for (int y = 80; y < 120; ++y)
            for (int x = 80; x < 120; ++x)
                transparente.setPixelColor(x, y, rojo);
        // One face pixel covers 3.75 photo pixels here. Point (16, 16) begins at photo pixel 60,
        // inside the red square of 40 to 79, and (1, 1) falls in the background.
        QImage negroFondo(120, 120, QImage::Format_RGB32);
        negroFondo.fill(Qt::black);
        for (int y = 40; y < 80; ++y)
            for (int x = 40; x < 80; ++x)
                negroFondo.setPixelColor(x, y, QColor(255, 0, 0));
        QTest::newRow("transparent PNG on white") << "a.png" << prueba::comoFormato(transparente, "png") << 1
                                                  << QPoint(1, 1) << QColor(Qt::white) << 0;
        QTest::newRow("transparent GIF on white")
            << "a.gif" << prueba::gif(negroFondo, true) << 1 << QPoint(1, 1) << QColor(Qt::white) << 0;
        QTest::newRow("transparent GIF keeps its colours")
            << "a.gif" << prueba::gif(negroFondo, true) << 1 << QPoint(16, 16) << QColor(255, 0, 0) << 8;
        // A landscape photo read at a scale keeps its shape: the centre square stays square.
        const QByteArray paisaje = prueba::comoFormato(prueba::diana(3000, 1000, verde, rojo), "jpg");
        // Measured from the face's centre (48, 48): 18 pixels to the left must still be red, and
        // 40 pixels up must be green. Squeezing 3000 × 1000 into a square would make the red
        // square three times narrower than it is tall. The wide margin allows for JPEG loss.
        QTest::newRow("landscape, inside the centre")
            << "p.jpg" << paisaje << 3 << QPoint(30, 48) << rojo << 40;
        QTest::newRow("landscape, above the centre")
            << "p.jpg" << paisaje << 3 << QPoint(48, 8) << verde << 40;
        // Each size from the photo: the edge between two colours is sharp at 96 pixels too.
        const QByteArray cuartos = prueba::comoFormato(prueba::fotoDerecha(3, 1200, 1200), "png");
        const auto colores = prueba::coloresFoto(3);
        // From 1200 to 96 pixels each face pixel covers 12.5 photo pixels, so x = 47 ends at photo
        // column 600 and x = 48 starts there. The two neighbours must show plain colours; a face
        // enlarged from a smaller one would blend them.
        QTest::newRow("sharp edge at 96, left")
            << "c.png" << cuartos << 3 << QPoint(47, 20) << colores[0] << 10;
        QTest::newRow("sharp edge at 96, right")
            << "c.png" << cuartos << 3 << QPoint(48, 20) << colores[1] << 10;
        QTest::newRow("sharp edge at 64, left")
            << "c.png" << cuartos << 2 << QPoint(31, 20) << colores[0] << 10;
        // Wide-gamut photos shown in the sRGB colours they mean.
        const QColor plano(70, 170, 110);
        for (const auto &[espacio, nombre] : {std::pair{QColorSpace::DisplayP3, "Display P3"},
                                              std::pair{QColorSpace::AdobeRgb, "Adobe RGB"}}) {
            QImage foto(64, 64, QImage::Format_RGB32);
            foto.fill(plano);
            // This only labels the pixels and leaves their values alone. convertedToColorSpace,
            // next, does change them and gives the colour to expect.
            foto.setColorSpace(QColorSpace(espacio));
            const QColor srgb = foto.convertedToColorSpace(QColorSpace::SRgb).pixelColor(0, 0);
            // Unconverted, the face would be off by more than the margin.
            QVERIFY(!prueba::parecido(srgb, plano, 8));
            QTest::addRow("%s PNG in sRGB", nombre)
                << "p3.png" << prueba::comoFormato(foto, "png") << 1 << QPoint(16, 16) << srgb << 3;
            QTest::addRow("%s JPEG in sRGB", nombre)
                << "p3.jpg" << prueba::comoFormato(foto, "jpg") << 2 << QPoint(32, 32) << srgb << 4;
        }
    }

    void cadaFotoEsSuCara() {
        QFETCH(QString, fichero);
        QFETCH(QByteArray, datos);
        QFETCH(int, densidad);
        QFETCH(QPoint, punto);
        QFETCH(QColor, color);
        QFETCH(int, margen);
        QTemporaryDir tmp;
        const QString fotos = tmp.filePath(QStringLiteral("fotos"));
        QVERIFY(QDir().mkpath(fotos));
        QVERIFY(prueba::escribir(en(fotos, fichero), datos));
        const QString datosCarpeta = hacerDatos(tmp);
        const brivanta::InformeCartas informe = brivanta::hacerCartas(fotos, datosCarpeta, instaladas);
        QCOMPARE(informe.usadas, QStringList{fichero});
        QImage cara;
        const QString nombre =
            densidad == 1 ? QStringLiteral("01.bmp") : QStringLiteral("01@%1x.bmp").arg(densidad);
        // Read through Graphics, so the row also shows that the new set is the one in use.
        QVERIFY(cara.load(en(en(datosCarpeta, QStringLiteral("Graphics")), nombre), "BMP"));
        // Checked before the pixel is read, so that `punto` is known to lie inside the image.
        QCOMPARE(cara.size(), QSize(32, 32) * densidad);
        const QColor visto = cara.pixelColor(punto);
        QVERIFY2(prueba::parecido(visto, color, margen),
                 qPrintable(QStringLiteral("%1, expected %2").arg(visto.name(), color.name())));
    }

    // Photos that come out the same on the board (32 × 32): the later one is left out, naming the
    // earlier, and the next photo takes its place. Faces that differ only at 64 pixels are still
    // the same card to a player.
    void unaFotoRepetidaSeOmite() {
        QTemporaryDir tmp;
        const QString fotos = tmp.filePath(QStringLiteral("fotos"));
        QVERIFY(QDir().mkpath(fotos));
        QImage a(64, 64, QImage::Format_RGB32);
        QImage b(64, 64, QImage::Format_RGB32);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // The two boards are opposites: (0, 0) is white in a.png and black in b.png.
                // Halved to 32 × 32, each face pixel averages a 2 × 2 block of two whites and two
                // blacks, so both turn into the same flat grey.
                const bool blanco = (x + y) % 2 == 0;
                a.setPixelColor(x, y, blanco ? Qt::white : Qt::black);
                b.setPixelColor(x, y, blanco ? Qt::black : Qt::white);
            }
        QVERIFY(prueba::escribir(en(fotos, QStringLiteral("a.png")), prueba::comoFormato(a, "png")));
        QVERIFY(prueba::escribir(en(fotos, QStringLiteral("b.png")), prueba::comoFormato(b, "png")));
        QVERIFY(prueba::escribir(en(fotos, QStringLiteral("c.png")),
                                 prueba::comoFormato(prueba::fotoDerecha(2, 90, 60), "png")));
        const brivanta::InformeCartas informe = brivanta::hacerCartas(fotos, hacerDatos(tmp), instaladas);
        // c.png must follow directly as the second face, with no gap for the photo left out.
        QCOMPARE(informe.usadas, (QStringList{QStringLiteral("a.png"), QStringLiteral("c.png")}));
        QCOMPARE(informe.omitidas.size(), 1);
        QCOMPARE(informe.omitidas[0].nombre, QStringLiteral("b.png"));
        QVERIFY2(informe.omitidas[0].razon.contains(QLatin1String("a.png")),
                 qPrintable(informe.omitidas[0].razon));
        // Being left out must not read as being deleted, so the line may hold no form of the
        // Spanish "borrar".
        QVERIFY(!brivanta::lineaOmitida(informe.omitidas[0]).contains(QLatin1String("borr")));
    }

    // "More than 45" only when more than 45 usable pictures exist.
    void sobranSoloFotosQueSirven_data() {
        QTest::addColumn<int>("fotos");
        QTest::addColumn<bool>("nota");
        QTest::addColumn<bool>("sobran");
        // 46 files but 45 usable photos: the note must not count towards "more than 45".
        QTest::newRow("45 photos and a note") << 45 << true << false;
        QTest::newRow("46 photos") << 46 << false << true;
        QTest::newRow("44 photos and a note") << 44 << true << false;
    }

    void sobranSoloFotosQueSirven() {
        QFETCH(int, fotos);
        QFETCH(bool, nota);
        QFETCH(bool, sobran);
        QTemporaryDir tmp;
        const QString carpeta = tmp.filePath(QStringLiteral("fotos"));
        hacerFotos(carpeta, fotos);
        // The "zz" name sorts after every "foto" name, so the note comes up once the photos have
        // been taken.
        if (nota)
            QVERIFY(prueba::escribir(en(carpeta, QStringLiteral("zz nota.txt")), "hola\n"));
        const brivanta::InformeCartas informe = brivanta::hacerCartas(carpeta, hacerDatos(tmp), instaladas);
        QCOMPARE(informe.sobran, sobran);
        // Compared with `sobran` both ways: the line must be there when photos are left over and
        // absent when they are not.
        QCOMPARE(brivanta::lineasInforme(informe).contains(
                     QStringLiteral("hay más de 45 fotos: se han usado las 45 primeras")),
                 sobran);
        // 46 photos give 45 faces; 44 give 44.
        QCOMPARE(informe.usadas.size(), std::min(fotos, 45));
    }

    // A photo used as a face cannot forge a line of the report with a newline in its name.
    void unaFotoUsadaNoFalseaLineasDelInforme() {
        // The report is filled in by hand, with no disk involved, to test the text alone.
        brivanta::InformeCartas informe;
        informe.usadas = {QStringLiteral("a.jpg"), QStringLiteral("b\ncarta 03: falsa.jpg")};
        informe.nombre = QStringLiteral("fotos");
        const QStringList lineas = brivanta::lineasInforme(informe);
        // The newline must come out as two characters, a backslash and an n. Left as it was, it
        // would start a line that looks like a real entry for card 03.
        QVERIFY(lineas.contains(QStringLiteral("carta 02: \"b\\ncarta 03: falsa.jpg\"")));
        for (const QString &linea : lineas)
            QVERIFY2(!linea.contains(u'\n'), qPrintable(linea));
    }

    // caras.txt: the photos' names, how many faces are the player's, the game's names after.
    void lasCarasLlevanElNombreDeSuFoto() {
        QTemporaryDir tmp;
        const QString fotos = tmp.filePath(QStringLiteral("fotos"));
        QVERIFY(QDir().mkpath(fotos));
        QVERIFY(prueba::escribir(en(fotos, QStringLiteral("Abuela en la playa.jpg")),
                                 prueba::comoFormato(prueba::fotoDerecha(1, 90, 60), "jpg")));
        // Only the last suffix is dropped from the name, so this face is called "b.gato".
        QVERIFY(prueba::escribir(en(fotos, QStringLiteral("b.gato.png")),
                                 prueba::comoFormato(prueba::fotoDerecha(2, 90, 60), "png")));
        QVERIFY(prueba::escribir(en(fotos, QStringLiteral("c.txt")), "hola\n"));
        const QString datos = hacerDatos(tmp);
        brivanta::hacerCartas(fotos, datos, instaladas);
        // Split so that whole lines are compared: "propias 2" cannot be satisfied by "propias 20".
        const QStringList lineas =
            QString::fromUtf8(prueba::leer(en(datos, QStringLiteral("Graphics/caras.txt")))).split(u'\n');
        QVERIFY(lineas.contains(QStringLiteral("origen fotos")));
        QVERIFY(lineas.contains(QStringLiteral("propias 2")));
        QVERIFY(lineas.contains(QStringLiteral("01 Abuela en la playa")));
        QVERIFY(lineas.contains(QStringLiteral("02 b.gato")));
        // The game's names keep their own numbers: after two photos the third face is still
        // "Dibujo 3", not "Dibujo 1".
        QVERIFY(lineas.contains(QStringLiteral("03 Dibujo 3")));
        QVERIFY(lineas.contains(QStringLiteral("45 Dibujo 45")));
        QVERIFY(!lineas.contains(QStringLiteral("origen juego")));
    }

    // Every disk step failed in turn: the set in use stays whole and in use, nothing is left
    // hidden, and the new set is flushed before it is put in place.
    void cadaPasoDelDiscoPuedeFallar_data() {
        // `antes` goes to hacerDatos and `falla` to Disco. `hecho` says whether the new set should
        // end up in use, which is also expected where rename flags are missing, since another
        // route exists.
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("falla");
        QTest::addColumn<bool>("hecho");
        QTest::newRow("all well, link") << "enlace" << QString() << true;
        QTest::newRow("all well, own set") << "propia" << QString() << true;
        QTest::newRow("exchange missing, own set") << "propia"
                                                   << "sin intercambio" << true;
        QTest::newRow("no rename flags at all, link") << "enlace"
                                                      << "sin banderas" << true;
        QTest::newRow("no rename flags at all, own set") << "propia"
                                                         << "sin banderas" << true;
        QTest::newRow("no rename flags at all, first set") << "nada"
                                                           << "sin banderas" << true;
        QTest::newRow("new set not put") << "enlace"
                                         << "poner" << false;
        QTest::newRow("new set not put, own set") << "propia"
                                                  << "poner" << false;
        QTest::newRow("flush failing") << "enlace"
                                       << "syncfs" << false;
        QTest::newRow("writing failing") << "propia"
                                         << "escribir" << false;
        QTest::newRow("no building folder") << "enlace"
                                            << "mkdir" << false;
        // A copy of the game's pictures, carrying its "origen juego", is a set of the player's.
        QTest::newRow("a hand-copied set of the game's") << "juego" << QString() << true;
    }

    void cadaPasoDelDiscoPuedeFallar() {
        QFETCH(QString, antes);
        QFETCH(QString, falla);
        QFETCH(bool, hecho);
        QTemporaryDir tmp;
        const QString fotos = tmp.filePath(QStringLiteral("fotos"));
        hacerFotos(fotos, 3);
        const QString datos = hacerDatos(tmp, antes);
        const QString graficos = en(datos, QStringLiteral("Graphics"));
        // Taken before the run, and through the link where there is one. It identifies the set in
        // use by content, wherever it is later found.
        const QByteArray enUso = prueba::leer(en(graficos, QStringLiteral("01.bmp")));
        // Both states are real folders in place of a link, so the run has a set of the player's to
        // keep.
        const bool propia = antes == QLatin1String("propia") || antes == QLatin1String("juego");
        Disco disco;
        // Can be set after construction because the replaced calls read it each time they run.
        disco.falla = falla;
        QString error;
        brivanta::InformeCartas informe;
        try {
            informe = brivanta::hacerCartas(fotos, datos, instaladas, disco.sf);
        } catch (const brivanta::ErrorCartas &e) {
            error = e.texto();
        }
        // Checked before success and failure part ways, so it holds for both.
        QCOMPARE(ocultas(datos), QStringList());
        const brivanta::Biblioteca biblioteca(datos, instaladas);
        const QList<brivanta::BarajaGuardada> lista = biblioteca.listar();
        // An earlier set of the player's is in the library, whole, whatever happened after.
        if (propia && falla != QLatin1String("mkdir")) {
            // The size is tested first because `lista[1]` on a shorter list would be out of range.
            QVERIFY(lista.size() >= 2);
            QCOMPARE(prueba::leer(en(lista[1].carpeta, QStringLiteral("01.bmp"))), enUso);
        }
        if (!hecho) {
            QVERIFY(!error.isEmpty());
            // The first letter is left out so that both "No" and "no" match.
            QVERIFY2(error.contains(QLatin1String("o se ha cambiado nada")), qPrintable(error));
            // A failed run may still have moved the player's earlier set into the library: two
            // entries are the game's set and that one, one entry is the game's alone.
            QCOMPARE(lista.size(), propia && falla != QLatin1String("mkdir") ? 2 : 1);
            QCOMPARE(prueba::leer(en(graficos, QStringLiteral("01.bmp"))), enUso);
            return;
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The game's set and the new one, plus the player's earlier set if there was one.
        QCOMPARE(lista.size(), propia ? 3 : 2);
        // Holds also where Graphics began as a real folder or did not exist.
        QVERIFY(QFileInfo(graficos).isSymLink());
        QCOMPARE(biblioteca.enUso(), informe.nombre);
        QCOMPARE(informe.enUso, informe.nombre);
        QVERIFY(prueba::leer(en(graficos, QStringLiteral("caras.txt"))).contains("origen fotos"));
        // Taking the route without rename flags is not worth a warning to the player.
        QCOMPARE(informe.avisos, QStringList());
        // Flushed before it is put in place, and chosen only once it stands there.
        const qsizetype puesta = disco.puesta();
        QVERIFY(puesta >= 0);
        const qsizetype flush = disco.primera(QStringLiteral("syncfs .obra-"));
        // -1 would also be less than `puesta`, hence the separate test that a flush was recorded.
        QVERIFY2(flush >= 0 && flush < puesta, qPrintable(disco.llamadas.join(u'\n')));
        // The last rename onto Graphics is the one that chooses the set. With none recorded the
        // search gives -1, which fails too.
        QVERIFY2(disco.llamadas.lastIndexOf(QRegularExpression(QStringLiteral("^renombra .* Graphics$"))) >
                     puesta,
                 qPrintable(disco.llamadas.join(u'\n')));
    }

    // What stopped runs of earlier versions left: building folders half-written are swept, a set
    // stuck under a building name is adopted, anything else is left alone.
    void losRestosDeOtrasVecesSeBarren() {
        QTemporaryDir tmp;
        const QString fotos = tmp.filePath(QStringLiteral("fotos"));
        hacerFotos(fotos, 2);
        const QString datos = hacerDatos(tmp);
        // `enObra` adds the marker file of a building folder and `conCarpeta` a folder inside. The
        // tests below vary these two and the name to decide between sweeping, adopting and leaving
        // alone.
        const auto resto = [&datos](const QString &nombre, bool conCarpeta, bool enObra = true) {
            const QString r = en(datos, nombre);
            QVERIFY(QDir().mkpath(r));
            QVERIFY(prueba::escribir(en(r, QStringLiteral("01.bmp")), "x"));
            if (enObra)
                QVERIFY(prueba::escribir(en(r, QStringLiteral(".brivanta-en-obra")), "-"));
            if (conCarpeta)
                QVERIFY(QDir().mkpath(en(r, QStringLiteral("dentro"))));
        };
        // Process numbers past any pid_max: no such process.
        resto(QStringLiteral(".Graphics.nuevas-999999999"), false);
        resto(QStringLiteral(".Graphics.nuevas-999999998"), true);
        // The parent process is alive while the test runs and is not this process, so its number
        // stands for another run still at work.
        resto(QStringLiteral(".Graphics.nuevas-%1").arg(::getppid()), false);
        // There is no process number to look up, but the marker is there and no folder is inside:
        // swept, and not among the two adopted below.
        resto(QStringLiteral(".Graphics.nuevas-x"), false);
        // Without the leading dot this is not a building folder's name. `ocultas` does not list it
        // either, so it has its own check after the run.
        resto(QStringLiteral("Graphics.nuevas-999999997"), false);
        // A set that was in use, left under a building folder's name by a failed put-back.
        resto(QStringLiteral(".Graphics.nuevas-999999996"), false, false);
        brivanta::hacerCartas(fotos, datos, instaladas);
        // Only the one of a process still running stays as it was.
        QCOMPARE(ocultas(datos), (QStringList{QStringLiteral(".Graphics.nuevas-%1").arg(::getppid())}));
        QVERIFY(QFileInfo::exists(en(datos, QStringLiteral("Graphics.nuevas-999999997/01.bmp"))));
        int adoptadas = 0;
        // The leftovers are recognised by their one-byte face "x", which no real bitmap has.
        for (const brivanta::BarajaGuardada &b : brivanta::Biblioteca(datos, instaladas).listar())
            adoptadas += QFileInfo::exists(en(b.carpeta, QStringLiteral("01.bmp"))) &&
                         prueba::leer(en(b.carpeta, QStringLiteral("01.bmp"))) == "x";
        // The one with a folder inside is not a building folder of ours: kept, in the list.
        QCOMPARE(adoptadas, 2);
    }

    // The way back: the game's own chosen, the player's set kept in the library.
    void laVueltaALasDelJuego_data() {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("falla");
        // `aparte` says whether a set of the player's has to be moved to the library. Unlike a
        // failed flush when making cards, a failing exchange is expected to be overcome here, even
        // with EIO.
        QTest::addColumn<bool>("aparte");
        QTest::newRow("own set") << "propia" << QString() << true;
        QTest::newRow("own set, exchange missing") << "propia"
                                                   << "sin intercambio" << true;
        QTest::newRow("own set, no rename flags at all") << "propia"
                                                         << "sin banderas" << true;
        QTest::newRow("own set, exchange failing") << "propia"
                                                   << "intercambio" << true;
        QTest::newRow("a link already") << "enlace" << QString() << false;
        QTest::newRow("a hand-copied set of the game's") << "juego" << QString() << true;
    }

    void laVueltaALasDelJuego() {
        QFETCH(QString, antes);
        QFETCH(QString, falla);
        QFETCH(bool, aparte);
        QTemporaryDir tmp;
        const QString datos = hacerDatos(tmp, antes);
        const QString graficos = en(datos, QStringLiteral("Graphics"));
        const QByteArray enUso = prueba::leer(en(graficos, QStringLiteral("01.bmp")));
        Disco disco;
        disco.falla = falla;
        // Gives the name under which the player's set was kept, or an empty string when there was
        // none to keep.
        const QString donde = brivanta::volverALasDelJuego(datos, instaladas, disco.sf);
        QCOMPARE(ocultas(datos), QStringList());
        QCOMPARE(donde.isEmpty(), !aparte);
        QVERIFY(QFileInfo(graficos).isSymLink());
        // The link must lead to the game's folder itself, not merely be a link.
        QCOMPARE(QFileInfo(graficos).symLinkTarget(), instaladas);
        const QList<brivanta::BarajaGuardada> lista = brivanta::Biblioteca(datos, instaladas).listar();
        QCOMPARE(lista.size(), aparte ? 2 : 1);
        // The game's set is expected first in the list, and in use; a set that was put aside
        // follows it.
        QVERIFY(lista[0].enUso);
        if (aparte) {
            QCOMPARE(lista[1].nombre, donde);
            // Same bytes as before the run: the set was kept whole under the name that was
            // returned.
            QCOMPARE(prueba::leer(en(lista[1].carpeta, QStringLiteral("01.bmp"))), enUso);
        }
        QVERIFY(brivanta::lineaVuelta(donde).contains(aparte ? QStringLiteral("Mis cartas")
                                                             : QStringLiteral("no se ha cambiado nada")));
    }
};

// Starts a QCoreApplication, so the tests run without a display; QImage does not need one. The
// .moc include below is required because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_GUILESS_MAIN(PruebaPasos)
#include "test_pasos.moc"
