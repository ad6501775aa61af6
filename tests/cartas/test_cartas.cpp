// SPDX-License-Identifier: GPL-3.0-or-later
// The command that makes a card set from photos, run as the player runs it, without a display:
// what it writes, what it keeps, what it refuses; and the command line's other answers.
#include "fotos.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The game's installed pictures, fixed when the test is built. They are what a fresh data folder's
// Graphics links to, and the reference that faces without a photo, and the other pictures of a
// set, are compared with byte for byte.
const QString kInstaladas = QStringLiteral(BRIVANTA_GRAPHICS_DIR);
// Qt's SVG reader lays this text out through the font database, which aborts without a display.
const QByteArray
    kSvgConTexto("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" "
                 "height=\"64\"><text x=\"4\" y=\"40\">Hola</text></svg>\n");

// What one run of the program left behind. `estado` stays -1 when the process did not start,
// crashed or ran out of time, so it can't be mistaken for the 0, 1 or 2 the tests expect. The two
// line lists drop empty lines, so the newline that ends the output adds no entry to a count.
struct Salida {
    int estado = -1;
    QString salida;
    QString errores;
    QStringList lineas() const { return salida.split(u'\n', Qt::SkipEmptyParts); }
    QStringList lineasError() const { return errores.split(u'\n', Qt::SkipEmptyParts); }
};

// The program and its pictures where uid 65534 can reach them: the build folder may stand in a
// folder only root may enter (/root). Empty when they cannot be copied.
QString programaParaTodos() {
    // Both are static: the copy is made once, shared by later calls, and its folder is removed
    // when the test program ends. `programa` doubles as the sign that the copy is complete.
    static QTemporaryDir copia;
    static QString programa;
    if (!programa.isEmpty() || !copia.isValid())
        return programa;
    // Mode 0755. A QTemporaryDir is open to its owner alone, and another uid needs the execute bit
    // on each folder it goes through, so the folder and its Graphics both get these bits, as do
    // the two programs.
    const auto abierta = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                         QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    const QDir aqui(copia.path());
    if (!QFile::setPermissions(aqui.path(), abierta) || !aqui.mkdir(QStringLiteral("Graphics")) ||
        !QFile::setPermissions(aqui.filePath(QStringLiteral("Graphics")), abierta))
        return {};
    // The game's program hands the photo work to the photo program beside it.
    const QString destino = aqui.filePath(QStringLiteral("brivanta-memory"));
    // The photo program keeps the file name it was built with, because the game's program looks
    // for it by that name in its own folder; see the message sinElProgramaDeLasFotos expects.
    const QString fotos = aqui.filePath(QFileInfo(QStringLiteral(BRIVANTA_PROGRAMA_FOTOS)).fileName());
    if (!QFile::copy(QStringLiteral(BRIVANTA_PROGRAMA), destino) ||
        !QFile::setPermissions(destino, abierta) ||
        !QFile::copy(QStringLiteral(BRIVANTA_PROGRAMA_FOTOS), fotos) ||
        !QFile::setPermissions(fotos, abierta))
        return {};
    // The pictures are copied rather than linked: a link would lead back into a folder uid 65534
    // may not be able to enter. They get read bits only, since nothing has to write them.
    const QDir graficos(QStringLiteral(BRIVANTA_GRAPHICS_DIR));
    for (const QString &f : graficos.entryList(QDir::Files)) {
        const QString a = aqui.filePath(QStringLiteral("Graphics/") + f);
        if (!QFile::copy(graficos.filePath(f), a) ||
            !QFile::setPermissions(a, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther))
            return {};
    }
    // Set last, after every copy has worked. An early return leaves it empty, which is how the
    // caller learns of the failure, and a half-made copy is never handed out.
    programa = destino;
    return programa;
}

// The program in `carpeta`, as the launcher starts it, on no display at all.
// As root, `comoNadie` runs it as uid 65534, for whom permission bits hold.
Salida ejecutar(const QStringList &argumentos, const QString &carpeta, bool comoNadie = false,
                const QString &programa = QStringLiteral(BRIVANTA_PROGRAMA)) {
    // Runs the program to its end and collects its exit status and both outputs. The working
    // folder stands for the player's data folder: the program is expected to find Graphics and
    // cartas there.
    QProcess p;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // The rest of the environment is passed on, but a desktop session's display or a platform
    // chosen in the developer's shell would change the answers, so these three are taken out.
    for (const char *v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        entorno.remove(QLatin1String(v));
    p.setProcessEnvironment(entorno);
    p.setWorkingDirectory(carpeta);
    // Root reads files whatever their permission bits, which would make an unreadable photo
    // readable. setpriv drops to uid and gid 65534 with no extra groups, and "--" ends its own
    // options before the program and its arguments. Without root the flag changes nothing, as the
    // bits already hold. This branch runs the shared copy and not `programa`.
    if (comoNadie && ::geteuid() == 0)
        p.start(QStringLiteral("setpriv"),
                QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                            QStringLiteral("--clear-groups"), QStringLiteral("--"), programaParaTodos()} +
                    argumentos);
    else
        p.start(programa, argumentos);
    Salida s;
    // A program that hangs is given 60 seconds. On a timeout, a crash or a failed start the
    // default Salida goes back, without the text read so far; QProcess kills a process still
    // running when `p` is destroyed.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return s;
    s.estado = p.exitCode();
    s.salida = QString::fromUtf8(p.readAllStandardOutput());
    s.errores = QString::fromUtf8(p.readAllStandardError());
    return s;
}

// Every entry under `carpeta`, two levels deep.
QStringList instantanea(const QString &carpeta) { return prueba::instantanea(carpeta, 2); }

// A data folder as the launcher leaves it: Graphics links to the installed pictures.
void prepararDatos(const QString &datos) {
    // QVERIFY leaves a function with a plain return, so helpers that use it have to be void. On
    // failure it marks the test as failed and leaves this helper, not the test that called it.
    QVERIFY(QFile::link(kInstaladas, QDir(datos).filePath(QStringLiteral("Graphics"))));
}

// Four bytes from offset `i`, lowest first, as BMP headers store them. The cast to uchar matters:
// a char may be signed, and a byte such as 0xFF would then fill the higher bits with ones. Bytes
// 36 0C 00 00 give 0x0C36, or 3126, the size of a 32 x 32 face. The caller makes sure that i + 3
// is inside the array.
quint32 u32(const QByteArray &d, int i) {
    return quint32(uchar(d[i])) | quint32(uchar(d[i + 1])) << 8 | quint32(uchar(d[i + 2])) << 16 |
           quint32(uchar(d[i + 3])) << 24;
}
// The same for two bytes; bitmap24 uses it for the number of planes and the bits per pixel.
quint16 u16(const QByteArray &d, int i) { return quint16(uchar(d[i]) | uchar(d[i + 1]) << 8); }

// Empty when the file is an uncompressed 24-bit bitmap of `lado` x `lado`, bottom-up, as the
// game's fast path reads them; else what is wrong.
QString bitmap24(const QByteArray &d, int lado) {
    // BMP rows are padded to a multiple of four bytes: 17 pixels take 51 bytes and fill 52. The
    // faces checked here are 32, 64 and 96 pixels wide, so their rows of 96, 192 and 288 bytes
    // need no padding.
    const int fila = (lado * 3 + 3) & ~3;
    // This comes first because the checks below read fixed offsets, up to byte 33, without looking
    // at the length again.
    if (d.size() < 54 || !d.startsWith("BM"))
        return QStringLiteral("not a bitmap");
    // The size the file gives for itself, where its pixels begin, and the length of its second
    // header. 14 bytes of file header and 40 of this one put the pixels at 54, with no palette or
    // gap between.
    if (u32(d, 2) != quint32(d.size()) || u32(d, 10) != 54 || u32(d, 14) != 40)
        return QStringLiteral("headers");
    // A positive height means the rows are stored bottom-up. A top-down bitmap has a negative one,
    // which as an unsigned number can't equal `lado`; the message turns it back to signed, so it
    // reads "size 32 x -32".
    if (u32(d, 18) != quint32(lado) || u32(d, 22) != quint32(lado))
        return QStringLiteral("size %1 x %2").arg(u32(d, 18)).arg(qint32(u32(d, 22)));
    // One plane, 24 bits per pixel and compression 0, which is plain pixels.
    if (u16(d, 26) != 1 || u16(d, 28) != 24 || u32(d, 30) != 0)
        return QStringLiteral("%1 bits, compression %2").arg(u16(d, 28)).arg(u32(d, 30));
    // The exact length, so neither a short file nor one with extra bytes at the end passes: 54 +
    // 96 * 32 = 3126 at 1x and 54 + 288 * 96 = 27702 at 3x.
    if (d.size() != 54 + fila * lado)
        return QStringLiteral("%1 bytes").arg(d.size());
    return {};
}

QString cara(int k, int densidad = 1) {
    return QStringLiteral("%1%2.bmp")
        .arg(k, 2, 10, QLatin1Char('0'))
        .arg(densidad == 1 ? QString() : QStringLiteral("@%1x").arg(densidad));
}

// The pictures of a set that no photo replaces: three bitmaps and three icons, each at three
// densities, 18 names in all. A set made from photos must hold them too, equal to the installed
// ones.
QStringList restoDelJuego() {
    QStringList r;
    for (const char *f : {"incognita", "si", "no"})
        for (const char *d : {"", "@2x", "@3x"})
            r.append(QStringLiteral("%1%2.bmp").arg(QLatin1String(f), QLatin1String(d)));
    for (const char *f : {"f", "m", "d"})
        for (const char *d : {"", "@2x", "@3x"})
            r.append(QStringLiteral("%1%2.ico").arg(QLatin1String(f), QLatin1String(d)));
    return r;
}

// Photos n = primera.. of one size, as PNG, named "foto<n>.png".
void hacerFotos(const QString &carpeta, int primera, int cuantas) {
    // Each number has its own colours, so faces made from different photos differ. The numbers in
    // the names are not padded, which leaves the ordering by value to the program.
    QDir().mkpath(carpeta);
    for (int n = primera; n < primera + cuantas; ++n)
        QVERIFY(prueba::escribir(QDir(carpeta).filePath(QStringLiteral("foto%1.png").arg(n)),
                                 prueba::comoFormato(prueba::fotoDerecha(n, 40, 30), "png")));
}

// A set of the library in `datos`.
QString enMisCartas(const QString &datos, const QString &nombre) {
    // An empty name gives the library folder itself, which cadaBarajaQuedaEnMisCartas uses to
    // count the sets.
    return QDir(datos).filePath(QStringLiteral("cartas/") + nombre);
}

} // namespace

// Each private slot is a test of its own, with its own temporary folders, so they can run alone or
// in any order. A slot ending in _data fills the table of rows for the slot of the same name,
// which then runs once per row.
class PruebaCartas : public QObject {
    Q_OBJECT

private slots:
    // Runs before the tests; when it fails, Qt Test skips them all, so a missing program or
    // picture folder shows as one failure here and not as many odd ones later.
    void initTestCase() {
        QVERIFY(QFileInfo(QStringLiteral(BRIVANTA_PROGRAMA)).isExecutable());
        QVERIFY(QFileInfo(kInstaladas).isDir());
    }

    // The whole way from a folder of photos to a set in play: what is printed, what is left on
    // disk, and each of the 45 faces at its three densities.
    void unaCarpetaDeFotosEsUnaBaraja() {
        QTemporaryDir tmp;
        const QString fotos = tmp.filePath(QStringLiteral("fotos"));
        const QString datos = tmp.filePath(QStringLiteral("datos"));
        QVERIFY(QDir().mkpath(fotos) && QDir().mkpath(datos));
        prepararDatos(datos);

        // Photo n, its file, its upright size and how it is stored. Numbers in names go by value.
        struct Foto {
            int n;
            QString fichero;
            int ancho, alto;
            QByteArray datos;
        };
        // Draws the photo upright, turns its pixels to the way a camera stores them, and tags the
        // JPEG with that orientation. Only a reader that honours the tag gets the upright picture
        // back, which the quadrant check below relies on. The sizes are the upright ones: 300 x
        // 500 with orientation 6 is stored as 500 x 300.
        const auto jpeg = [](int n, int ancho, int alto, int orientacion) {
            return prueba::jpegConOrientacion(
                prueba::comoSeGuarda(prueba::fotoDerecha(n, ancho, alto), orientacion), orientacion);
        };
        // In the order the faces must come out. "10 grande.png" goes last because 10 is more than
        // 5; sorted as plain text it would come second. Between them they cover three turned
        // orientations, four formats, a photo smaller than a face and one with odd sides.
        const QList<Foto> usadas{
            {1, QStringLiteral("1 retrato girado.jpg"), 300, 500, jpeg(1, 300, 500, 6)},
            {2, QStringLiteral("2 al revés.jpg"), 333, 211, jpeg(2, 333, 211, 3)},
            {3, QStringLiteral("3 girado al otro lado.jpg"), 211, 333, jpeg(3, 211, 333, 8)},
            {4, QStringLiteral("4 pequeña.bmp"), 17, 23,
             prueba::comoFormato(prueba::fotoDerecha(4, 17, 23), "bmp")},
            {5, QStringLiteral("5 del móvil.gif"), 120, 90, prueba::gif(prueba::fotoDerecha(5, 120, 90))},
            {6, QStringLiteral("10 grande.png"), 1001, 999,
             prueba::comoFormato(prueba::fotoDerecha(6, 1001, 999), "png")},
        };
        for (const Foto &f : usadas)
            QVERIFY2(prueba::escribir(QDir(fotos).filePath(f.fichero), f.datos), qPrintable(f.fichero));
        QVERIFY(prueba::escribir(QDir(fotos).filePath(QStringLiteral("nota.txt")), "no es una foto\n"));
        // Neither a hidden file nor a subfolder's photos are among them: each is a line of its own.
        QVERIFY(prueba::escribir(QDir(fotos).filePath(QStringLiteral(".0 oculta.png")),
                                 prueba::comoFormato(prueba::fotoDerecha(7, 40, 40), "png")));
        QVERIFY(QDir().mkpath(QDir(fotos).filePath(QStringLiteral("0 sub"))));
        QVERIFY(prueba::escribir(QDir(fotos).filePath(QStringLiteral("0 sub/0.png")),
                                 prueba::comoFormato(prueba::fotoDerecha(8, 40, 40), "png")));
        // Taken once the folder is complete and compared after the run, to show that the photos
        // were only read. Two levels are enough to take in the file inside "0 sub".
        const QStringList fotosAntes = instantanea(fotos);

        const Salida s = ejecutar({QStringLiteral("--cartas"), fotos}, datos);
        QCOMPARE(s.estado, 0);
        QStringList esperadas;
        // The written-out "0" before the number holds for up to nine photos. With the six here the
        // lines run from "carta 01" to "carta 06", and the next line has to begin at 07; a photo
        // added to the list changes both.
        for (int k = 0; k < usadas.size(); ++k)
            esperadas.append(QStringLiteral("carta 0%1: %2").arg(k + 1).arg(usadas[k].fichero));
        esperadas.append(QStringLiteral("las cartas 07 a 45 son las del juego"));
        const QString graficos = QDir(datos).filePath(QStringLiteral("Graphics"));
        // Without --nombre the set takes the name of the photo folder.
        esperadas.append(
            QStringLiteral("baraja nueva «fotos» en Mis cartas (%1)").arg(enMisCartas(datos, "fotos")));
        esperadas.append(QStringLiteral(
            "se juega con «fotos»; para volver a las del juego: brivanta-memory --cartas-del-juego"));
        // Standard output is compared whole and in order. The lines about skipped files are looked
        // for in any order, and the count of three rules out others.
        QCOMPARE(s.lineas(), esperadas);
        QCOMPARE(s.lineasError().size(), 3);
        for (const char *linea :
             {"se omite nota.txt: no es una imagen", "se omite .0 oculta.png: es un fichero oculto",
              "se omite 0 sub: es una carpeta"})
            QVERIFY2(s.errores.contains(QString::fromUtf8(linea)), qPrintable(s.errores));

        // The photos were only read; the set is in the library, and Graphics leads to it.
        QCOMPARE(instantanea(fotos), fotosAntes);
        // Graphics began as a link to the installed pictures. Making a set must point it at the
        // new one, so the game plays with it at once.
        QCOMPARE(QFileInfo(graficos).symLinkTarget(), enMisCartas(datos, "fotos"));
        // The exact list shows that no temporary file or folder stays behind, hidden ones
        // included. QDir sorts by name without regard to case, so "cartas" comes before
        // "Graphics".
        QCOMPARE(QDir(datos).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("cartas"), QStringLiteral("Graphics")}));

        // The 1x pixels of the faces, to count how many different ones there are.
        QSet<QByteArray> distintas;
        for (int k = 1; k <= 45; ++k) {
            for (int densidad : {1, 2, 3}) {
                const QString nombre = cara(k, densidad);
                const QByteArray bytes = prueba::leer(QDir(graficos).filePath(nombre));
                // Faces 7 to 45 have no photo and must be the installed files byte for byte. The
                // `continue` skips only the checks for photos at this density; the face is still
                // added to `distintas` below.
                if (k > usadas.size()) {
                    QVERIFY2(bytes == prueba::leer(QDir(kInstaladas).filePath(nombre)), qPrintable(nombre));
                    continue;
                }
                const int lado = 32 * densidad;
                // An empty string means nothing is wrong. Comparing with it, rather than testing
                // for it, makes a failure print the reason.
                QCOMPARE(bitmap24(bytes, lado), QString());
                QImage img;
                QVERIFY(img.loadFromData(bytes, "BMP"));
                // Upright, the four quadrants where the camera saw them.
                const auto colores = prueba::coloresFoto(usadas[k - 1].n);
                // The centre of each quadrant, away from the edges where scaling mixes
                // neighbouring colours: for 32 pixels q is 8, so the points lie at 8 and 24.
                const int q = lado / 4;
                // Top-left, top-right, bottom-left, bottom-right, the order coloresFoto gives,
                // since `i` indexes both. A wrong turn or a mirrored picture puts a colour in
                // another place and fails here.
                const QPoint centros[] = {{q, q}, {3 * q, q}, {q, 3 * q}, {3 * q, 3 * q}};
                for (int i = 0; i < 4; ++i)
                    QVERIFY2(prueba::parecido(img.pixelColor(centros[i]), colores[i]),
                             qPrintable(QStringLiteral("%1, quadrant %2: %3, expected %4")
                                            .arg(nombre)
                                            .arg(i)
                                            .arg(img.pixelColor(centros[i]).name(), colores[i].name())));
            }
            // Without the 54 bytes of headers, so that only the pixels are compared.
            distintas.insert(prueba::leer(QDir(graficos).filePath(cara(k))).mid(54));
        }
        // All 45 must differ: in a memory game two equal faces would look like a pair and not be
        // one.
        QCOMPARE(distintas.size(), 45);
        for (const QString &f : restoDelJuego())
            QVERIFY2(prueba::leer(QDir(graficos).filePath(f)) == prueba::leer(QDir(kInstaladas).filePath(f)),
                     qPrintable(f));
    }

    // Every set stays in the library as it was made, under its own name; with more photos than
    // faces, the first ones are used; the list and the choice from the command line.
    void cadaBarajaQuedaEnMisCartas() {
        QTemporaryDir tmp;
        const QString datos = tmp.filePath(QStringLiteral("datos"));
        const QString primeras = tmp.filePath(QStringLiteral("primeras"));
        const QString muchas = tmp.filePath(QStringLiteral("muchas"));
        QVERIFY(QDir().mkpath(datos));
        prepararDatos(datos);
        hacerFotos(primeras, 1, 3);
        // Photos 101 to 147, two more than there are faces. The 45th is foto145.png, and the last
        // two must be left out.
        hacerFotos(muchas, 101, 47);
        const QString graficos = QDir(datos).filePath(QStringLiteral("Graphics"));

        // The folder is joined to the option with "=" here and given as a separate argument in the
        // runs below; both forms must work.
        QCOMPARE(ejecutar({QStringLiteral("--cartas=") + primeras}, datos).estado, 0);
        // Read through the Graphics link. It is later compared with the same set read by its path
        // in the library, where it must still be found unchanged after other sets are made.
        const QStringList primeraBaraja = instantanea(graficos);
        // The faces, the rest of the game's pictures, and caras.txt.
        QCOMPARE(primeraBaraja.size(), qsizetype{45} * 3 + restoDelJuego().size() + 1);

        Salida s = ejecutar(
            {QStringLiteral("--cartas"), muchas, QStringLiteral("--nombre"), QStringLiteral("孫 · 2026")},
            datos);
        QCOMPARE(s.estado, 0);
        const QStringList lineas = s.lineas();
        // The pattern is tied to the start of the line, so only the lines for single faces count,
        // not others that mention the cards.
        QCOMPARE(lineas.filter(QRegularExpression(QStringLiteral("^carta "))).size(), 45);
        QVERIFY(lineas.contains(QStringLiteral("carta 45: foto145.png")));
        QVERIFY(lineas.contains(QStringLiteral("hay más de 45 fotos: se han usado las 45 primeras")));
        QCOMPARE(instantanea(enMisCartas(datos, "primeras")), primeraBaraja);
        const QStringList segundaBaraja = instantanea(graficos);
        QVERIFY(segundaBaraja != primeraBaraja);

        // The name already taken: the next one, and the first kept as it was.
        QCOMPARE(ejecutar({QStringLiteral("--cartas"), primeras}, datos).estado, 0);
        QCOMPARE(QFileInfo(graficos).symLinkTarget(), enMisCartas(datos, "primeras (2)"));
        QCOMPARE(instantanea(enMisCartas(datos, "primeras")), primeraBaraja);
        QCOMPARE(instantanea(enMisCartas(datos, QStringLiteral("孫 · 2026"))), segundaBaraja);
        // Nothing half-made is left behind.
        QCOMPARE(QDir(datos).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
        // The three sets made above, "primeras", "primeras (2)" and the named one. Hidden entries
        // are listed too, so a leftover working folder would raise the count.
        QCOMPARE(QDir(enMisCartas(datos, {}))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                     .size(),
                 3);

        // Chosen by the name as it was given, with characters outside ASCII and spaces in it. The
        // set made just before was "primeras (2)", so this one really has to change the link.
        s = ejecutar({QStringLiteral("--usar-cartas"), QStringLiteral("孫 · 2026")}, datos);
        QCOMPARE(s.estado, 0);
        QCOMPARE(s.lineas(), QStringList{QStringLiteral("se juega con «孫 · 2026»")});
        const QString hoy = QDate::currentDate().toString(Qt::ISODate);
        s = ejecutar({QStringLiteral("--lista-cartas")}, datos);
        QCOMPARE(s.estado, 0);
        // Fields parted by tabs: a star for the set in play, the name, the number of photos and
        // the day it was made. The game's own cards come first, with 0 photos and a dash for the
        // date.
        QCOMPARE(s.lineas(), (QStringList{QStringLiteral("\tCartas del juego\t0 fotos\t-"),
                                          QStringLiteral("\tprimeras\t3 fotos\t") + hoy,
                                          QStringLiteral("\tprimeras (2)\t3 fotos\t") + hoy,
                                          QStringLiteral("*\t孫 · 2026\t45 fotos\t") + hoy}));
        // An unknown name ends with status 1, and the set in play stays as it was chosen above.
        s = ejecutar({QStringLiteral("--usar-cartas"), QStringLiteral("otras")}, datos);
        QCOMPARE(s.estado, 1);
        QVERIFY2(s.errores.contains(QStringLiteral("no hay ninguna baraja llamada «otras»")),
                 qPrintable(s.errores));
        QCOMPARE(instantanea(graficos), segundaBaraja);
    }

    void loQueNoSirveNoCambiaNada_data() {
        // `caso` picks what the test puts in the photo folder, or whether there is one; `nombra`
        // holds the pieces that the single error line must all contain.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QStringList>("nombra");
        QTest::newRow("empty folder") << "vacia" << QStringList{QStringLiteral("no hay ningún fichero")};
        QTest::newRow("no readable picture")
            << "ilegibles"
            << QStringList{QStringLiteral("nota.txt"), QStringLiteral("rota.jpg"),
                           QStringLiteral("vacía.png")};
        QTest::newRow("only a clip and a drawing")
            << "sinFotos"
            << QStringList{QStringLiteral("clip.mp4: es un vídeo"),
                           QStringLiteral("dibujo.svg: es un dibujo SVG")};
        QTest::newRow("a name refused")
            << "nombre" << QStringList{QStringLiteral("no puede empezar por un punto")};
        QTest::newRow("no such folder")
            << "ninguna" << QStringList{QStringLiteral("no se puede leer la carpeta")};
    }

    // Each row is a request that can't give a set. The program must end with status 1, say why in
    // one line on standard error, print nothing on standard output and leave the data folder
    // exactly as it was.
    void loQueNoSirveNoCambiaNada() {
        QFETCH(QString, caso);
        QFETCH(QStringList, nombra);
        QTemporaryDir tmp;
        const QString fotos = tmp.filePath(QStringLiteral("fotos"));
        const QString datos = tmp.filePath(QStringLiteral("datos"));
        QVERIFY(QDir().mkpath(datos));
        // In the "ninguna" row the folder is never made, so the command gets a path that does not
        // exist.
        if (caso != QLatin1String("ninguna"))
            QVERIFY(QDir().mkpath(fotos));
        const auto en = [&fotos](const char *f) { return QDir(fotos).filePath(QString::fromUtf8(f)); };
        if (caso == QLatin1String("ilegibles")) {
            // Cut to 40 bytes below, the file still begins as a JPEG but holds no picture, so
            // looking at its first bytes is not enough to accept it.
            const QByteArray jpeg = prueba::comoFormato(prueba::fotoDerecha(1, 60, 60), "jpg");
            QVERIFY(prueba::escribir(en("nota.txt"), "hola\n"));
            QVERIFY(prueba::escribir(en("rota.jpg"), jpeg.left(40)));
            QFile vacia(en("vacía.png"));
            QVERIFY(vacia.open(QIODevice::WriteOnly));
            // A named pipe with a photo's name. Opening one to read waits until somebody writes to
            // it, so a program that treated it as an ordinary file would hang here until the time
            // limit in ejecutar.
            QVERIFY(::mkfifo(QFile::encodeName(en("tubo.jpg")).constData(), 0600) == 0);
        } else if (caso == QLatin1String("sinFotos")) {
            // The length is given because the data holds zero bytes, at which a plain C string
            // would end. The literal is split after \x18 because the "f" that follows is a
            // hexadecimal digit too and would be read as part of the escape.
            QVERIFY(prueba::escribir(en("clip.mp4"), QByteArray("\0\0\0\x18"
                                                                "ftypisom\0\0\0\0",
                                                                16)));
            QVERIFY(prueba::escribir(en("dibujo.svg"), kSvgConTexto));
        } else if (caso == QLatin1String("nombre")) {
            // A good photo, so that the name is the only thing left to refuse.
            QVERIFY(
                prueba::escribir(en("a.png"), prueba::comoFormato(prueba::fotoDerecha(1, 90, 60), "png")));
        }
        // A set of the player's own already in place.
        QVERIFY(QDir().mkpath(QDir(datos).filePath(QStringLiteral("Graphics"))));
        // Here Graphics is a real folder with a file in it, not a link, so a run that replaced it
        // before it was sure of success would show in the comparison at the end.
        QVERIFY(QFile::copy(QDir(kInstaladas).filePath(QStringLiteral("01.bmp")),
                            QDir(datos).filePath(QStringLiteral("Graphics/01.bmp"))));
        const QStringList antes = instantanea(datos);

        QStringList argumentos{QStringLiteral("--cartas"), fotos};
        if (caso == QLatin1String("nombre"))
            argumentos << QStringLiteral("--nombre") << QStringLiteral(".ocultas");
        const Salida s = ejecutar(argumentos, datos);
        QCOMPARE(s.estado, 1);
        QCOMPARE(s.salida, QString());
        // One line even when several files are at fault: the "ilegibles" row looks for three file
        // names in it.
        QCOMPARE(s.lineasError().size(), 1);
        QVERIFY2(s.errores.startsWith(QLatin1String("brivanta-memory: ")), qPrintable(s.errores));
        for (const QString &n : nombra)
            QVERIFY2(s.errores.contains(n), qPrintable(s.errores));
        // Equal trees also mean that no empty "cartas" folder was made on the way.
        QCOMPARE(instantanea(datos), antes);
    }

    // A folder as players have them: every file that is no usable photo is one line with its
    // reason, the rest are the set, in a file manager's order; nothing crashes.
    void unaCarpetaHostil() {
        QTemporaryDir tmp;
        // The temporary folder is open to its owner alone; uid 65534 must be able to pass through
        // it to reach the photos and the data.
        QVERIFY(QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                      QFile::ExeOther));
        const QString fotos = tmp.filePath(QStringLiteral("fotos"));
        const QString datos = tmp.filePath(QStringLiteral("datos"));
        QVERIFY(QDir().mkpath(fotos) && QDir().mkpath(datos));
        // As root the program runs as uid 65534, which must be able to make the library and
        // replace the Graphics link. Replacing a link takes write permission on the folder that
        // holds it, not on the link, so it does not matter that root makes the link next.
        if (::geteuid() == 0)
            QVERIFY(::chown(QFile::encodeName(datos).constData(), 65534, 65534) == 0);
        prepararDatos(datos);

        // Qt::transparent is black with no opacity, so a conversion that just dropped the
        // transparency would leave black corners. The red block covers only the middle, which
        // keeps the corner read at the end fully transparent.
        QImage transparente(120, 90, QImage::Format_ARGB32);
        transparente.fill(Qt::transparent);
        // The same for GIF: prueba::gif turns the black around the red block transparent.
        QImage negro(120, 90, QImage::Format_RGB32);
        negro.fill(Qt::black);
        for (int y = 30; y < 60; ++y)
            for (int x = 40; x < 80; ++x) {
                transparente.setPixelColor(x, y, QColor(200, 20, 20));
                negro.setPixelColor(x, y, QColor(255, 0, 0));
            }
        // Half of its bytes are written as "cortada.jpg": the start and the size are in order and
        // part of the picture can be decoded, yet it must be reported as damaged and not used half
        // empty.
        const QByteArray grande = prueba::comoFormato(prueba::fotoDerecha(9, 1600, 1200), "jpg");
        // Written under two names; the second, in the folder's order, must be refused as giving
        // the same face as the first.
        const QByteArray copia = prueba::comoFormato(prueba::fotoDerecha(4, 300, 200), "jpg");
        // In the folder's order: the file, its bytes, and the reason it is left out (none: a face).
        const struct {
            // The order of the rows is part of the test, as both lists of expected lines are built
            // from it. Case and accents do not count: "árbol.png" stands between "Abeja.jpg" and
            // "CIELO.gif", where a plain comparison of bytes would put it last. A new row has to
            // go in its sorted place.
            const char *nombre;
            QByteArray datos;
            const char *razon;
        } ficheros[] = {
            {"Abeja.jpg", prueba::comoFormato(prueba::fotoDerecha(1, 200, 150), "jpg"), nullptr},
            {"árbol.png", prueba::comoFormato(transparente, "png"), nullptr},
            {"CIELO.gif", prueba::gif(negro, true), nullptr},
            {"clip.mp4",
             QByteArray("\0\0\0\x18"
                        "ftypmp42\0\0\0\0",
                        16) +
                 QByteArray(4096, 'v'),
             "es un vídeo"},
            {"cortada.jpg", grande.left(grande.size() / 2), "está dañada"},
            {"dibujo.svg", kSvgConTexto, "es un dibujo SVG"},
            {"enorme.jpg", prueba::jpegQueDice(40000, 40000), "es demasiado grande (40000 × 40000 píxeles"},
            {"enorme.png", prueba::pngQueDice(40000, 40000), "es demasiado grande (40000 × 40000 píxeles"},
            {"Foto.heic",
             QByteArray("\0\0\0\x18"
                        "ftypheic\0\0\0\0",
                        16) +
                 QByteArray(512, 'h'),
             "es una imagen HEIC, un formato que este equipo no sabe leer"},
            {"IMG_1.jpg", copia, nullptr},
            {"IMG_1 (1).jpg", copia, "sale igual que IMG_1.jpg"},
            {"paisaje grande.jpg", prueba::comoFormato(prueba::fotoDerecha(5, 2400, 1000), "jpg"), nullptr},
            {"privada.jpg", prueba::comoFormato(prueba::fotoDerecha(6, 90, 60), "jpg"),
             "no hay permiso para leerlo"},
            {"Zorro.png", prueba::comoFormato(prueba::fotoDerecha(7, 90, 60), "png"), nullptr},
        };
        QStringList cartas;
        QStringList omitidas;
        for (const auto &f : ficheros) {
            const QString nombre = QString::fromUtf8(f.nombre);
            QVERIFY2(prueba::escribir(QDir(fotos).filePath(nombre), f.datos), f.nombre);
            // Only files that become faces take a number, so skipped ones leave no gap: IMG_1.jpg
            // is the tenth row and must be "carta 04".
            if (f.razon)
                omitidas.append(QStringLiteral("brivanta-memory: se omite %1: %2")
                                    .arg(nombre, QString::fromUtf8(f.razon)));
            else
                cartas.append(QStringLiteral("carta %1: %2")
                                  .arg(cartas.size() + 1, 2, 10, QLatin1Char('0'))
                                  .arg(nombre));
        }
        const QString privada = QDir(fotos).filePath(QStringLiteral("privada.jpg"));
        // Readable by its owner alone when root owns it and the program runs as another uid.
        // Without root the program runs as the owner itself, so all the bits have to go.
        QVERIFY(QFile::setPermissions(privada, ::geteuid() == 0 ? QFile::ReadOwner | QFile::WriteOwner
                                                                : QFileDevice::Permissions()));

        // Checked here because ejecutar uses the path as it comes: an empty one would make setpriv
        // fail, and the cause would be hard to see from there.
        if (::geteuid() == 0)
            QVERIFY(!programaParaTodos().isEmpty());
        const Salida s = ejecutar({QStringLiteral("--cartas"), fotos}, datos, true);
        // Put back as soon as the run ends, before a failing check can leave the test.
        QFile::setPermissions(privada, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(s.estado, 0);
        // Only the lines of the faces are compared; what follows them is covered by
        // unaCarpetaDeFotosEsUnaBaraja.
        QCOMPARE(s.lineas().mid(0, cartas.size()), cartas);
        const QStringList errores = s.lineasError();
        QCOMPARE(errores.size(), omitidas.size());
        // Compared one by one, so the order counts, but only by how each line starts: a reason may
        // go on, as the one for the enormous pictures does after the size.
        for (qsizetype i = 0; i < omitidas.size(); ++i)
            QVERIFY2(errores[i].startsWith(omitidas[i]),
                     qPrintable(errores[i] + QStringLiteral("\nexpected ") + omitidas[i]));
        const QString graficos = QDir(datos).filePath(QStringLiteral("Graphics"));
        QCOMPARE(QFileInfo(graficos).symLinkTarget(), enMisCartas(datos, "fotos"));
        // Transparent parts white, as on paper.
        for (const char *cara : {"02.bmp", "03.bmp"}) {
            // Faces 02 and 03 come from árbol.png and CIELO.gif, the two with transparent parts.
            // Both keep exact colours, so the corner can be compared without a margin.
            QImage img;
            QVERIFY(img.load(QDir(graficos).filePath(QLatin1String(cara)), "BMP"));
            QCOMPARE(img.pixelColor(0, 0), QColor(Qt::white));
        }
    }

    // The way back: the installed pictures linked, the player's set kept; then nothing to do.
    void laVueltaALasCartasDelJuego() {
        QTemporaryDir tmp;
        const QString fotos = tmp.filePath(QStringLiteral("fotos"));
        const QString datos = tmp.filePath(QStringLiteral("datos"));
        QVERIFY(QDir().mkpath(datos));
        prepararDatos(datos);
        hacerFotos(fotos, 1, 2);
        QCOMPARE(ejecutar({QStringLiteral("--cartas"), fotos}, datos).estado, 0);
        const QString graficos = QDir(datos).filePath(QStringLiteral("Graphics"));
        // The set as it is while in play, to be found again in the library once Graphics no longer
        // leads to it.
        const QStringList baraja = instantanea(graficos);

        Salida s = ejecutar({QStringLiteral("--cartas-del-juego")}, datos);
        QCOMPARE(s.estado, 0);
        QCOMPARE(s.errores, QString());
        QCOMPARE(s.lineas(), QStringList{QStringLiteral("vuelven las cartas del juego; sus barajas siguen en "
                                                        "Mis cartas (brivanta-memory --lista-cartas)")});
        // The link must hold the full path, as a relative one would depend on where it stands.
        QCOMPARE(QFileInfo(graficos).symLinkTarget(), QFileInfo(kInstaladas).absoluteFilePath());
        QCOMPARE(instantanea(enMisCartas(datos, "fotos")), baraja);

        // Asking again when the game's cards are already in play is no error: status 0, another
        // message and nothing changed, the link's target included.
        const QStringList antes = instantanea(datos);
        s = ejecutar({QStringLiteral("--cartas-del-juego")}, datos);
        QCOMPARE(s.estado, 0);
        QVERIFY2(s.salida.contains(QLatin1String("ya se juega con las cartas del juego")),
                 qPrintable(s.salida));
        QCOMPARE(instantanea(datos), antes);

        // Neither --help nor --version writes anything; --help names the way back.
        QTemporaryDir vacia;
        s = ejecutar({QStringLiteral("--help")}, vacia.path());
        QVERIFY(s.salida.contains(QLatin1String("--cartas-del-juego")));
        QCOMPARE(ejecutar({QStringLiteral("--version")}, vacia.path()).estado, 0);
        QCOMPARE(instantanea(vacia.path()), QStringList());
    }

    // Run as arranque.opciones: answers that need no display, and Qt's options still Qt's.
    // The game's program copied alone: the photo actions say in one line that the photo program is
    // missing and change nothing; the commands that need no photo still work.
    void sinElProgramaDeLasFotos_data() {
        // The last rows name the start of the expected output; an empty `salida` picks the other
        // half of the test, where the action must be refused.
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("salida"); // empty: the photo program's line, status 1
        QTest::newRow("--cartas") << QStringList{"--cartas", "fotos"} << QString();
        // The offscreen platform needs no display, so a missing one can't be the reason this row
        // fails. The next row names no platform, and the missing program must still be what is
        // reported.
        QTest::newRow("--elegir-cartas")
            << QStringList{"--elegir-cartas", "-platform", "offscreen"} << QString();
        QTest::newRow("--mis-cartas") << QStringList{"--mis-cartas"} << QString();
        QTest::newRow("--cartas-del-juego --ventana")
            << QStringList{"--cartas-del-juego", "--ventana"} << QString();
        QTest::newRow("--lista-cartas")
            << QStringList{"--lista-cartas"} << QStringLiteral("*\tCartas del juego\t");
        QTest::newRow("--cartas-del-juego")
            << QStringList{"--cartas-del-juego"} << QStringLiteral("ya se juega con las cartas del juego");
    }

    void sinElProgramaDeLasFotos() {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, salida);
        // A folder with the game's program and the pictures but not the photo program, so looking
        // for it beside the game finds nothing.
        QTemporaryDir solo;
        const QString juego = QDir(solo.path()).filePath(QStringLiteral("brivanta-memory"));
        QVERIFY(QFile::copy(QStringLiteral(BRIVANTA_PROGRAMA), juego));
        const QDir aqui(solo.path());
        QVERIFY(aqui.mkdir(QStringLiteral("Graphics")));
        for (const QString &f : QDir(kInstaladas).entryList(QDir::Files))
            QVERIFY(
                QFile::copy(QDir(kInstaladas).filePath(f), aqui.filePath(QStringLiteral("Graphics/") + f)));
        QTemporaryDir datos;
        hacerFotos(QDir(datos.path()).filePath(QStringLiteral("fotos")), 1, 2);
        // Graphics leads to the pictures beside this copy and not to kInstaladas; the last two
        // rows expect the copied program to take those for the game's own cards.
        QVERIFY(QFile::link(aqui.filePath(QStringLiteral("Graphics")),
                            QDir(datos.path()).filePath(QStringLiteral("Graphics"))));
        const QStringList antes = instantanea(datos.path());

        const Salida s = ejecutar(argumentos, datos.path(), false, juego);
        // A row with an expected output is a command that works without the photo program: status
        // 0 and nothing on standard error.
        if (!salida.isEmpty()) {
            QCOMPARE(s.estado, 0);
            QVERIFY2(s.salida.startsWith(salida), qPrintable(s.salida));
            QVERIFY2(s.errores.isEmpty(), qPrintable(s.errores));
            return;
        }
        QCOMPARE(s.estado, 1);
        QCOMPARE(s.salida, QString());
        QCOMPARE(s.lineasError().size(), 1);
        // The message must give the full path that was tried, in the folder of this copy, so a
        // photo program found elsewhere would not do.
        QVERIFY2(
            s.errores.startsWith(
                QStringLiteral("brivanta-memory: no se puede ejecutar el programa de las fotos ") +
                QDir(solo.path()).filePath(QFileInfo(QStringLiteral(BRIVANTA_PROGRAMA_FOTOS)).fileName())),
            qPrintable(s.errores));
        QCOMPARE(instantanea(datos.path()), antes);
    }

    void laLineaDeOrdenes_data() {
        // Each row is one command line. Status 2 means that the line itself is wrong, and 1 that
        // it was understood but could not be carried out.
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("salida"); // what standard output holds
        QTest::addColumn<QString>("error");  // what the one line on standard error holds
        const QString ayuda = QStringLiteral("--cartas CARPETA");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << ayuda << QString();
        // The values "fusion" and "xcb" belong to the options before them and must not be taken
        // for arguments of the game. The help has to come without opening the xcb platform, since
        // there is no display.
        QTest::newRow("-h after Qt's options")
            << QStringList{"-style", "fusion", "-platform", "xcb", "-h"} << 0 << ayuda << QString();
        QTest::newRow("--version") << QStringList{"--version"} << 0
                                   << QStringLiteral("Brivanta Memory " BRIVANTA_VERSION "\n") << QString();
        // --help lists -v too.
        QTest::newRow("-v") << QStringList{"-v"} << 0
                            << QStringLiteral("Brivanta Memory " BRIVANTA_VERSION "\n") << QString();
        QTest::newRow("unknown option")
            << QStringList{"--ayuda"} << 2 << QString() << QStringLiteral("«--ayuda»");
        // --reverse is Qt's and takes no value, so "-x" is not swallowed as one and must be the
        // option named in the error.
        QTest::newRow("unknown after Qt's options")
            << QStringList{"-platform", "offscreen", "--reverse", "-x"} << 2 << QString()
            << QStringLiteral("«-x»");
        QTest::newRow("an argument") << QStringList{"fotos"} << 2 << QString() << QStringLiteral("«fotos»");
        QTest::newRow("--cartas without a folder")
            << QStringList{"--cartas"} << 2 << QString() << QStringLiteral("le falta la carpeta");
        // Never the folder it is run in: an empty value is no folder.
        QTest::newRow("--cartas= empty")
            << QStringList{"--cartas="} << 2 << QString() << QStringLiteral("le falta la carpeta");
        // The two ways of giving the folder count together.
        QTest::newRow("--cartas twice")
            << QStringList{"--cartas=a", "--cartas", "b"} << 2 << QString() << QStringLiteral("una sola vez");
        QTest::newRow("--nombre without --cartas") << QStringList{"--nombre", "Clase"} << 2 << QString()
                                                   << QStringLiteral("--nombre va con --cartas");
        QTest::newRow("--usar-cartas without a name")
            << QStringList{"--usar-cartas"} << 2 << QString() << QStringLiteral("le falta el nombre");
        QTest::newRow("--lista-cartas with --cartas") << QStringList{"--lista-cartas", "--cartas", "a"} << 2
                                                      << QString() << QStringLiteral("van cada una sola");
        // The library's name is never an option, whatever it reads.
        QTest::newRow("--usar-cartas -v")
            << QStringList{"--usar-cartas", "-v"} << 1 << QString() << QStringLiteral("«-v»");
        QTest::newRow("--ventana alone")
            << QStringList{"--ventana"} << 2 << QString() << QStringLiteral("va con --cartas-del-juego");
        QTest::newRow("--elegir-cartas with --cartas")
            << QStringList{"--elegir-cartas", "--cartas", "a"} << 2 << QString()
            << QStringLiteral("--elegir-cartas no va con");
        // The windowed photo work needs a display as the game does, and says so the same way.
        QTest::newRow("--elegir-cartas without a display")
            << QStringList{"--elegir-cartas", "-platform", "xcb"} << 1 << QString()
            << QStringLiteral("no se puede mostrar el juego");
        // Qt takes the platform it was given, and says it cannot find it: the game's line.
        QTest::newRow("Qt's -platform") << QStringList{"-style=fusion", "-platform", "ninguna"} << 1
                                        << QString() << QStringLiteral("no se puede mostrar el juego");
        // The X server named is Qt's to try (there is none of that number), not an option the game
        // refuses. X11 alone: Wayland's client library would complain first of a missing runtime folder.
        QTest::newRow("Qt's -display") << QStringList{"-display", ":31999", "-platform", "xcb"} << 1
                                       << QString() << QStringLiteral("no se puede mostrar el juego");
    }

    void laLineaDeOrdenes() {
        QFETCH(QStringList, argumentos);
        QFETCH(int, estado);
        QFETCH(QString, salida);
        QFETCH(QString, error);
        QTemporaryDir tmp;
        // Run in an empty folder with no Graphics in it, so these answers can't depend on a data
        // folder being ready.
        const Salida s = ejecutar(argumentos, tmp.path());
        QCOMPARE(s.estado, estado);
        // An expected text that ends in a newline is the whole output, as for the version;
        // otherwise it is a piece to look for, as in the long help.
        if (salida.endsWith(u'\n'))
            QCOMPARE(s.salida, salida);
        else
            QVERIFY2(s.salida.contains(salida) || (salida.isEmpty() && s.salida.isEmpty()),
                     qPrintable(s.salida));
        if (error.isEmpty()) {
            QCOMPARE(s.errores, QString());
        } else {
            // The game's own line must come first and carry its name, even when Qt adds its
            // reasons after it.
            QVERIFY2(s.lineasError().first().startsWith(QLatin1String("brivanta-memory: ")),
                     qPrintable(s.errores));
            QVERIFY2(s.lineasError().first().contains(error), qPrintable(s.errores));
            // Qt's reasons may follow the game's line; the command line's own errors are one line.
            if (estado == 2)
                QCOMPARE(s.lineasError().size(), 1);
        }
    }
};

// Gives the test a QCoreApplication and no window system, so it runs without a display, like the
// program it starts. The .moc file is included below because the class with Q_OBJECT is declared
// in this source file and not in a header.
QTEST_GUILESS_MAIN(PruebaCartas)
#include "test_cartas.moc"
