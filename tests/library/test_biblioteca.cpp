// SPDX-License-Identifier: GPL-3.0-or-later
// The library of card sets on a real temporary folder, through its disk seam: what earlier
// versions left is adopted, a run stopped at any step leaves every set listed whole or not at all
// and nothing hidden, two runs at once, names, and the trash.
#include "biblioteca.h"
#include "caras.h"
#include "preparadas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <unistd.h>

using brivanta::Biblioteca;
using brivanta::ErrorCartas;

using prueba::preparadas;

namespace {

QString en(const QString &carpeta, const QString &nombre) { return QDir(carpeta).filePath(nombre); }

// QVERIFY2 returns from this helper alone, not from the test that called it: the failure is
// recorded and the caller goes on. It also needs a void function, so the helpers that use it
// return nothing. WriteOnly empties a file that already exists.
void escribir(const QString &ruta, const QByteArray &datos) {
    QFile f(ruta);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(ruta));
    f.write(datos);
}

// The files of a whole set at 1x, each a few bytes of its own: what the library copies is read as
// bytes, never decoded.
QStringList ficherosDeUnaBaraja() {
    // caras.txt is left out of this list on purpose: hacerBaraja writes it with contents of its
    // own and esEntera looks for it separately. A file that becomes part of a set has to be added
    // here, or both would go on without it.
    QStringList f;
    for (int k = 1; k <= brivanta::baraja::kCaras; ++k)
        f.append(QString::fromStdString(brivanta::baraja::nombreCara(k)));
    for (const std::string_view m : brivanta::baraja::kMarcas)
        f.append(QString::fromUtf8(m.data(), std::ssize(m)));
    for (const std::string_view i : brivanta::baraja::kIconosNivel)
        f.append(QString::fromUtf8(i.data(), std::ssize(i)));
    return f;
}

// A set in `carpeta` with `caras` as its caras.txt.
void hacerBaraja(const QString &carpeta, const QByteArray &caras, const QByteArray &marca = "x") {
    QVERIFY(QDir().mkpath(carpeta));
    // Each file holds the mark followed by its own name, so with the mark "juego" the file 01.bmp
    // contains "juego01.bmp". That is what firma reads back to tell one set from another after it
    // has been moved.
    for (const QString &f : ficherosDeUnaBaraja())
        escribir(en(carpeta, f), marca + f.toUtf8());
    escribir(en(carpeta, QStringLiteral("caras.txt")), caras);
}

// Whole means that each expected name is there as a regular file; the contents are not looked at.
// Extra files do not matter, so a set that still carries its building mark also counts as whole.
bool esEntera(const QString &carpeta) {
    for (const QString &f : ficherosDeUnaBaraja())
        if (!QFileInfo(en(carpeta, f)).isFile())
            return false;
    return QFileInfo(en(carpeta, QStringLiteral("caras.txt"))).isFile();
}

// The seam as it is, stopped after `limite` calls that change the disk: every later call does
// nothing and fails, as in a process killed there. Flushes count as steps but do not flush.
struct Parada {
    int limite = -1; // -1: never stops
    // Counts the steps let through, not the ones refused. In a run without a limit it ends as the
    // number of steps the operation takes, which pararEnCadaPaso uses as the bound of its loop.
    int hechas = 0;
    // Logs each step asked for, refused ones too. With a limit of k and no `falla`, the first k
    // entries are therefore exactly the steps let through.
    QStringList llamadas;
    // Just whether this is empty counts; the text itself is not used.
    QString fallaPapelera;
    // Calls that start with `falla` fail with `errorFalla` and change nothing; the rest go on.
    QString falla;
    int errorFalla = 0;
    // Its functions keep a pointer to this Parada, so the object must stay where it is and outlive
    // whatever calls them. The tests declare it before the Biblioteca that receives `sf`, so it is
    // destroyed after it.
    brivanta::SistemaCartas sf;

    Parada() {
        const brivanta::SistemaCartas real = brivanta::SistemaCartas::posix();
        // The gate each replaced call goes through: log first, then the limit, then the chosen
        // failure, and count at the end. With limite = 2 the first two calls take hechas to 2; the
        // third is logged, sets errno to EIO and returns false, and so does each call after it.
        const auto paso = [this](const QString &que) {
            llamadas.append(que);
            if (limite >= 0 && hechas >= limite) {
                errno = EIO;
                return false;
            }
            // The match is by prefix on the logged text, such as "escribe caras.txt". A call
            // refused here is not counted, and the calls after it still reach the disk, so the
            // code under test can clean up.
            if (!falla.isEmpty() && que.startsWith(falla)) {
                errno = errorFalla;
                return false;
            }
            ++hechas;
            return true;
        };
        // Entries carry bare file names, so a test can name a step without knowing the temporary
        // folder it runs in.
        const auto n = [](const std::string &r) { return QFileInfo(QString::fromStdString(r)).fileName(); };
        // `paso` and `real` are locals of the constructor and must be captured by copy, since
        // these functions are called after it has returned. The mode goes into the entry as a
        // third word.
        sf.renombrar = [=](const std::string &de, const std::string &a, unsigned modo) {
            return paso(QStringLiteral("renombra %1 %2 %3").arg(n(de), n(a)).arg(modo))
                       ? real.renombrar(de, a, modo)
                       : -1;
        };
        sf.symlink = [=](const std::string &d, const std::string &e) {
            return paso(QStringLiteral("enlaza ") + n(e)) ? real.symlink(d, e) : -1;
        };
        sf.unlink = [=](const std::string &r) {
            return paso(QStringLiteral("borra ") + n(r)) ? real.unlink(r) : -1;
        };
        sf.mkdir = [=](const std::string &r, unsigned m) {
            return paso(QStringLiteral("mkdir ") + n(r)) ? real.mkdir(r, m) : -1;
        };
        sf.rmdir = [=](const std::string &r) {
            return paso(QStringLiteral("rmdir ") + n(r)) ? real.rmdir(r) : -1;
        };
        sf.escribirNuevo = [=](const std::string &r, std::string_view d) {
            return paso(QStringLiteral("escribe ") + n(r)) ? real.escribirNuevo(r, d) : -1;
        };
        // Success is reported without flushing. The stop imitated is a killed process, not a power
        // cut: what was already written stays visible to the next run without a flush.
        sf.syncfs = [=](const std::string &) { return paso(QStringLiteral("syncfs")) ? 0 : -1; };
        sf.fsyncCarpeta = [=](const std::string &c) {
            return paso(QStringLiteral("fsync ") + n(c)) ? 0 : -1;
        };
        // `fallaPapelera` is read through `this` when the call is made, so a test can set it after
        // constructing the Parada.
        sf.papelera = [=, this](const std::string &c) {
            if (!paso(QStringLiteral("papelera ") + n(c)))
                return -1;
            // Here the step has already been counted: the trash was tried and failed, unlike a run
            // that was stopped. EXDEV is the system's error for a move between file systems.
            if (!fallaPapelera.isEmpty()) {
                errno = EXDEV;
                return -1;
            }
            return real.papelera(c);
        };
    }
};

// The set in use gets " *" after its name, so one list of strings checks names, order and use
// together: {"Clase", "Nietos *"} means that Nietos is in use.
QStringList nombres(const QList<brivanta::BarajaGuardada> &lista) {
    QStringList n;
    for (const brivanta::BarajaGuardada &b : lista)
        n.append(b.nombre + (b.enUso ? QStringLiteral(" *") : QString()));
    return n;
}

} // namespace

// Each test works on a data folder of its own inside one root shared by the whole run. A
// Biblioteca built anew on the same folder plays the part of a new start of the program, while one
// built with a Parada's seam plays a run that fails or is killed. Most tests end in comprobarSano,
// which starts once more and looks at the disk itself, not just at what the library lists.
class PruebaBiblioteca : public QObject {
    Q_OBJECT

    QTemporaryDir raiz_;
    // Made once and shared by the tests, which must leave it as it is: its mark "juego" tells the
    // game's pictures from any other set.
    QString instaladas_;
    // Shared by the whole run, so what is trashed piles up here. quitarLlevaALaPapelera looks for
    // its set under an exact name, so no other test should trash one called "Para quitar".
    QString papelera_;
    std::unique_ptr<QTemporaryDir> tmp_;
    QString datos_;

    const QByteArray kDelJuego = "origen juego\npropias 45\n01 Sol\n13 Luna\n";
    // The first name listed gives an adopted set its name: today's date and "Abuela en la playa".
    // A set with "origen juego" gets the date alone.
    const QByteArray kDeFotos = "origen fotos\npropias 12\n01 Abuela en la playa\n";

    // After a fresh start: Graphics a link that leads to a set, every set listed whole, nothing
    // hidden beside them.
    void comprobarSano(const QString &donde) {
        // This runs ordenar on the real disk calls, so it repairs as well as checks: what a test
        // looks at afterwards is the state after a new start, not the one the stopped run left.
        Biblioteca b(datos_, instaladas_);
        b.ordenar();
        const QFileInfo g(b.graficos());
        // exists() follows the link, so a Graphics that leads nowhere fails here although the link
        // itself is there.
        QVERIFY2(g.isSymLink() && g.exists(), qPrintable(donde));
        QVERIFY2(!b.enUso().isEmpty(), qPrintable(donde));
        for (const QString &n :
             QDir(datos_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            QVERIFY2(n == QLatin1String("Graphics") || n == QLatin1String("cartas") ||
                         n == QLatin1String("datos.dat"),
                     qPrintable(donde + QStringLiteral(": queda ") + n));
        // QDir::System is needed to see broken links, which QDir otherwise leaves out. Each entry
        // must be a whole set, so a stray file in this folder fails too.
        for (const QString &n :
             QDir(b.carpetaCartas())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            QVERIFY2(!n.startsWith(u'.'), qPrintable(donde + QStringLiteral(": oculta ") + n));
            QVERIFY2(esEntera(en(b.carpetaCartas(), n)),
                     qPrintable(donde + QStringLiteral(": a medias ") + n));
        }
    }

    void nuevaCarpeta() {
        // The new folder is created before the old one is released, and releasing it deletes it
        // with its contents. A Biblioteca built on the earlier path must not be used after this.
        tmp_ = std::make_unique<QTemporaryDir>(en(raiz_.path(), QStringLiteral("datosXXXXXX")));
        datos_ = tmp_->path();
        // A file that belongs to no set, beside them as in real use. comprobarSano accepts it by
        // name.
        escribir(en(datos_, QStringLiteral("datos.dat")), "records");
    }

    void enlazarGraphics(const QString &destino) {
        // The target need not exist: QFile::link makes a symbolic link, and the "enlace roto" row
        // relies on that.
        QVERIFY(QFile::link(destino, en(datos_, QStringLiteral("Graphics"))));
    }

    // The contents a set was made with, told by its files' bytes.
    static QByteArray firma(const QString &carpeta) {
        // A file that cannot be opened gives an empty array and no failure, so two missing sets
        // would compare as equal. Where that matters, esEntera has to be checked as well.
        QFile f(en(carpeta, QStringLiteral("01.bmp")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase() {
        QVERIFY(raiz_.isValid());
        instaladas_ = en(raiz_.path(), QStringLiteral("instaladas"));
        hacerBaraja(instaladas_, kDelJuego, "juego");
        // The trash on the temporary folder's own file system.
        papelera_ = en(raiz_.path(), QStringLiteral("share"));
        QVERIFY(QDir().mkpath(papelera_));
        // Must be set before anything is trashed, as the home trash is $XDG_DATA_HOME/Trash;
        // otherwise the tests would fill the user's own. Doing it here also keeps the change of
        // environment ahead of the tests that start threads.
        qputenv("XDG_DATA_HOME", QFile::encodeName(papelera_));
    }
    // Qt Test calls this before each row of data as well as before each plain test, so no row sees
    // what another left.
    void init() { nuevaCarpeta(); }

    // Qt Test builds the whole table before init has made the folder for the first row, so datos_
    // is not yet the right one here. Each row therefore holds a function that prepares the disk,
    // and the test calls it once its folder exists.
    void adoptaLoQueHabia_data() {
        QTest::addColumn<std::function<void(PruebaBiblioteca *)>>("antes");
        QTest::addColumn<QStringList>("lista");
        // Adopted sets are named with the day of adoption, not the one in their old folder's name:
        // Graphics.anterior-2026-01-02 also ends up under today's date.
        const QString hoy = QDate::currentDate().toString(Qt::ISODate);
        const QString juego = Biblioteca::nombreDelJuego();
        using F = std::function<void(PruebaBiblioteca *)>;
        QTest::newRow("nada") << F([](PruebaBiblioteca *) {}) << QStringList{juego + " *"};
        QTest::newRow("enlace roto") << F([](PruebaBiblioteca *p) {
            p->enlazarGraphics(QStringLiteral("/no/hay"));
        }) << QStringList{juego + " *"};
        QTest::newRow("enlace a las del juego")
            << F([](PruebaBiblioteca *p) { p->enlazarGraphics(p->instaladas_); })
            << QStringList{juego + " *"};
        QTest::newRow("carpeta de fotos en uso") << F([](PruebaBiblioteca *p) {
            hacerBaraja(en(p->datos_, QStringLiteral("Graphics")), p->kDeFotos);
        }) << QStringList{juego, hoy + " Abuela en la playa *"};
        // The set in use is adopted last: under a name already taken, Graphics follows it there.
        QTest::newRow("carpeta en uso con el nombre de una anterior") << F([](PruebaBiblioteca *p) {
            // Both sets ask for the same name. The earlier one, marked "a", gets it plain, and the
            // one in use, marked "g", gets " (2)" and keeps the star.
            hacerBaraja(en(p->datos_, QStringLiteral("Graphics")), p->kDeFotos, "g");
            hacerBaraja(en(p->datos_, QStringLiteral("Graphics.anterior-2026-01-02")), p->kDeFotos, "a");
        }) << QStringList{juego, hoy + " Abuela en la playa", hoy + " Abuela en la playa (2) *"};
        QTest::newRow("copia a mano con origen juego") << F([](PruebaBiblioteca *p) {
            // The caras.txt is the same as the installed one, but this is a real folder with other
            // pictures. It must be adopted as a set of the user's and not taken for the game's
            // own.
            hacerBaraja(en(p->datos_, QStringLiteral("Graphics")), p->kDelJuego, "mia");
        }) << QStringList{juego, hoy + " *"};
        QTest::newRow("varias anteriores y un enlace") << F([](PruebaBiblioteca *p) {
            p->enlazarGraphics(p->instaladas_);
            hacerBaraja(en(p->datos_, QStringLiteral("Graphics.anterior-2026-01-02")), p->kDeFotos, "a");
            hacerBaraja(en(p->datos_, QStringLiteral("Graphics.anterior-2026-01-02-2")), p->kDeFotos, "b");
            hacerBaraja(en(p->datos_, QStringLiteral("Graphics.anterior-2026-03-04")),
                        "origen fotos\npropias 3\n01 Gato\n", "c");
        })
                                                       << QStringList{
                                                              juego + " *", hoy + " Abuela en la playa",
                                                              hoy + " Abuela en la playa (2)", hoy + " Gato"};
        QTest::newRow("obra antigua entera y otra a medias") << F([](PruebaBiblioteca *p) {
            p->enlazarGraphics(p->instaladas_);
            // A set stuck under a building name after its mark went, and one half written.
            hacerBaraja(en(p->datos_, QStringLiteral(".Graphics.nuevas-999999")), p->kDeFotos);
            // The number that ends a building folder's name is the process that owns it, so these
            // rows need no process with that number to be running. This folder still has its mark
            // and a single picture: it must not be listed, and comprobarSano requires that it be
            // gone.
            const QString medias = en(p->datos_, QStringLiteral(".Graphics.nuevas-999998"));
            QVERIFY(QDir().mkpath(medias));
            escribir(en(medias, QStringLiteral(".brivanta-en-obra")), {});
            escribir(en(medias, QStringLiteral("01.bmp")), "x");
        }) << QStringList{juego + " *", hoy + " Abuela en la playa"};
    }
    void adoptaLoQueHabia() {
        QFETCH(std::function<void(PruebaBiblioteca *)>, antes);
        QFETCH(QStringList, lista);
        antes(this);
        std::optional<QByteArray> enUsoAntes;
        // isDir follows links, so a Graphics that links to the game's pictures is remembered too.
        // A broken link or no Graphics at all leaves this without a value, and the comparison
        // further down is skipped.
        if (QFileInfo(en(datos_, QStringLiteral("Graphics"))).isDir())
            enUsoAntes = firma(en(datos_, QStringLiteral("Graphics")));
        // The sets waiting to be adopted, hidden ones included. NoSymLinks leaves out a Graphics
        // that is a link, whose pictures are not to be moved, and esEntera leaves out the
        // half-written folder.
        QList<QByteArray> firmas;
        for (const QString &n :
             QDir(datos_).entryList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot))
            if (esEntera(en(datos_, n)))
                firmas.append(firma(en(datos_, n)));
        Biblioteca b(datos_, instaladas_);
        b.ordenar();
        QCOMPARE(nombres(b.listar()), lista);
        // Each set adopted is the one that was there, moved whole; the game's own pictures untouched.
        QList<QByteArray> listadas;
        for (const brivanta::BarajaGuardada &g : b.listar())
            if (!g.delJuego)
                listadas.append(firma(g.carpeta));
        // The folder and the library list in different orders, so both are sorted. Repeated
        // signatures stay in, so a set adopted twice or lost shows up.
        std::sort(firmas.begin(), firmas.end());
        std::sort(listadas.begin(), listadas.end());
        QCOMPARE(listadas, firmas);
        // The set in use is still the one that was.
        if (enUsoAntes.has_value())
            QCOMPARE(firma(b.graficos()), *enUsoAntes);
        QVERIFY(esEntera(instaladas_));
        QCOMPARE(firma(instaladas_), QByteArray("juego01.bmp"));
        comprobarSano(QStringLiteral("tras adoptar"));
        // A second start finds nothing more to do.
        QCOMPARE(Biblioteca(datos_, instaladas_).ordenar(), QStringList());
        QCOMPARE(nombres(b.listar()), lista);
    }

    // The game's drawn pictures beside the program, in a run from its own folder: never adopted,
    // never replaced.
    void lasDelJuegoJuntoAlPrograma() {
        const QString graficos = en(datos_, QStringLiteral("Graphics"));
        hacerBaraja(graficos, kDelJuego, "juego");
        // Here the installed pictures are datos_/Graphics itself, a real folder at the very path
        // where the library otherwise keeps its link.
        Biblioteca b(datos_, graficos);
        QCOMPARE(b.ordenar(), QStringList());
        QCOMPARE(nombres(b.listar()), QStringList{Biblioteca::nombreDelJuego() + " *"});
        const QString puesto = b.anadir(preparadas(2), QStringLiteral("Clase"));
        // Using another set would mean putting a link where the game's pictures are, so it must be
        // refused, while adding one still works. comprobarSano does not fit this test, since it
        // requires Graphics to be a link.
        QVERIFY_THROWS_EXCEPTION(ErrorCartas, b.usar(puesto));
        QVERIFY(QFileInfo(graficos).isDir() && !QFileInfo(graficos).isSymLink());
        QCOMPARE(firma(graficos), QByteArray("juego01.bmp"));
        QCOMPARE(nombres(b.listar()),
                 (QStringList{Biblioteca::nombreDelJuego() + " *", QStringLiteral("Clase")}));
    }

    void anadirUsarYCambiarNombre() {
        Biblioteca b(datos_, instaladas_);
        b.ordenar();
        const QString puesto = b.anadir(preparadas(12), QStringLiteral("Clase de 3º B"));
        QCOMPARE(puesto, QStringLiteral("Clase de 3º B"));
        // Adding a set does not put it in use; that takes a call to usar.
        QCOMPARE(b.enUso(), Biblioteca::nombreDelJuego());
        b.usar(puesto);
        QCOMPARE(QFileInfo(b.graficos()).symLinkTarget(),
                 QFileInfo(en(b.carpetaCartas(), puesto)).absoluteFilePath());
        // The game's own set comes first in the list, so the one just added is at index 1.
        const brivanta::BarajaGuardada g = b.listar().at(1);
        QCOMPARE(g.fotos, 12);
        QCOMPARE(g.fecha, QDate::currentDate());
        QVERIFY(g.enUso);
        QVERIFY(esEntera(g.carpeta));
        QVERIFY(!QFileInfo::exists(en(g.carpeta, QStringLiteral(".brivanta-en-obra"))));
        const brivanta::baraja::Caras caras =
            brivanta::baraja::cargarCaras(QFile::encodeName(g.carpeta).toStdString());
        // The names are indexed by card number. Card 1 is one of the 12 photos; card 13 lies past
        // them and keeps the name it has in the installed caras.txt.
        QCOMPARE(caras.nombres[1], std::string("foto1"));
        QCOMPARE(caras.nombres[13], std::string("Luna"));
        // The set in use keeps being in use under its new name.
        QCOMPARE(b.cambiarNombre(puesto, QStringLiteral("Nietos")), QStringLiteral("Nietos"));
        QCOMPARE(nombres(b.listar()),
                 (QStringList{Biblioteca::nombreDelJuego(), QStringLiteral("Nietos *")}));
        b.usar(Biblioteca::nombreDelJuego());
        QCOMPARE(QFileInfo(b.graficos()).symLinkTarget(), QFileInfo(instaladas_).absoluteFilePath());
        comprobarSano(QStringLiteral("tras cambiar"));
    }

    void losNombres_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("razon"); // empty: taken
        QTest::newRow("japonés") << QStringLiteral("孫たち") << QString();
        QTest::newRow("árabe") << QStringLiteral("أحفادي") << QString();
        QTest::newRow("emoji") << QStringLiteral("🐱 gatos") << QString();
        // The limit counts characters, not bytes: 60 of these take 120 bytes in UTF-8 and are
        // accepted, and one more is refused.
        QTest::newRow("60") << QString(60, u'ñ') << QString();
        QTest::newRow("61") << QString(61, u'ñ') << QStringLiteral("60 caracteres");
        QTest::newRow("barra") << QStringLiteral("a/b") << QStringLiteral("«/»");
        QTest::newRow("punto") << QStringLiteral(".ocultas") << QStringLiteral("punto");
        QTest::newRow("tabulador") << QStringLiteral("a\tb") << QStringLiteral("control");
        QTest::newRow("salto") << QStringLiteral("a\nb") << QStringLiteral("control");
        // Two spaces count as an empty name, so a check for zero length alone would not be enough.
        QTest::newRow("vacío") << QStringLiteral("  ") << QStringLiteral("vacío");
        QTest::newRow("las del juego") << Biblioteca::nombreDelJuego() << QStringLiteral("cartas del juego");
    }
    void losNombres() {
        QFETCH(QString, nombre);
        QFETCH(QString, razon);
        Biblioteca b(datos_, instaladas_);
        b.ordenar();
        if (razon.isEmpty()) {
            // The name must come back exactly as given. Each row has a new folder, so no number
            // can have been added because of another row.
            QCOMPARE(b.anadir(preparadas(1), nombre), nombre);
            QVERIFY(esEntera(en(b.carpetaCartas(), nombre)));
            return;
        }
        // The reason is checked twice, as razonNombre gives it and as anadir throws it, so that
        // the two cannot drift apart.
        QVERIFY(brivanta::razonNombre(nombre).contains(razon));
        try {
            b.anadir(preparadas(1), nombre);
            QFAIL("a name refused was taken");
        } catch (const ErrorCartas &e) {
            QVERIFY2(e.texto().contains(razon), qPrintable(e.texto()));
        }
        QCOMPARE(b.listar().size(), 1);
        comprobarSano(nombre);
    }

    void unNombreTomadoSeNumera() {
        Biblioteca b(datos_, instaladas_);
        b.ordenar();
        QCOMPARE(b.anadir(preparadas(1), QStringLiteral("Clase")), QStringLiteral("Clase"));
        QCOMPARE(b.anadir(preparadas(2), QStringLiteral("Clase")), QStringLiteral("Clase (2)"));
        QCOMPARE(b.anadir(preparadas(3), QStringLiteral("Clase")), QStringLiteral("Clase (3)"));
        // The set's own present name counts as taken: with "Clase", "Clase (2)" and "Clase (3)"
        // all there, the next free one is (4).
        QCOMPARE(b.cambiarNombre(QStringLiteral("Clase (3)"), QStringLiteral("Clase")),
                 QStringLiteral("Clase (4)"));
        // One photo shows that the first "Clase" is still the original and was not overwritten by
        // the later ones.
        QCOMPARE(b.listar().at(1).fotos, 1);
    }

    void quitarLlevaALaPapelera() {
        Biblioteca b(datos_, instaladas_);
        b.ordenar();
        const QString puesto = b.anadir(preparadas(4, {}, qRgb(1, 2, 3)), QStringLiteral("Para quitar"));
        // It is put in use first so that quitar also has to take Graphics back to the game's
        // pictures; otherwise the link would lead nowhere.
        b.usar(puesto);
        const QByteArray antes = firma(en(b.carpetaCartas(), puesto));
        b.quitar(puesto);
        QCOMPARE(nombres(b.listar()), QStringList{Biblioteca::nombreDelJuego() + " *"});
        const QString enPapelera = en(papelera_, QStringLiteral("Trash/files/Para quitar"));
        QVERIFY2(esEntera(enPapelera), qPrintable(enPapelera));
        QCOMPARE(firma(enPapelera), antes);
        // The desktop trash keeps the files under files/ and, under info/, a .trashinfo with the
        // place they came from, which is needed to restore them.
        QVERIFY(QFileInfo::exists(en(papelera_, QStringLiteral("Trash/info/Para quitar.trashinfo"))));
        QVERIFY_THROWS_EXCEPTION(ErrorCartas, b.quitar(Biblioteca::nombreDelJuego()));
        comprobarSano(QStringLiteral("tras quitar"));
    }

    // A trash on another file system, which moveToTrash cannot reach: the set stays, and says so.
    void unaPapeleraQueFallaDejaLaBaraja() {
        Parada p;
        p.fallaPapelera = QStringLiteral("otro sistema de ficheros");
        Biblioteca b(datos_, instaladas_, p.sf);
        b.ordenar();
        const QString puesto = b.anadir(preparadas(2), QStringLiteral("Se queda"));
        try {
            b.quitar(puesto);
            QFAIL("the trash failed and nothing was said");
        } catch (const ErrorCartas &e) {
            QVERIFY2(e.texto().contains(QLatin1String("sigue en Mis cartas")), qPrintable(e.texto()));
            // The system's error must reach the caller unchanged, not be lost while the message is
            // put together.
            QCOMPARE(e.error(), EXDEV);
        }
        QVERIFY(esEntera(en(b.carpetaCartas(), puesto)));
        QCOMPARE(b.listar().size(), 2);
    }

    // A set that cannot be written whole, or flushed, is not made: the error says why, and
    // nothing is listed or left behind, not even hidden.
    void unaObraQueFallaNoDejaNada_data() {
        QTest::addColumn<QString>("falla");
        QTest::addColumn<int>("error");
        // Each text is used twice: as the prefix that makes the Parada fail, and as the whole log
        // entry looked for afterwards. It must therefore be the complete entry, not just its
        // beginning.
        QTest::newRow("disco lleno a medias") << QStringLiteral("escribe 10@2x.bmp") << ENOSPC;
        QTest::newRow("caras.txt sin sitio") << QStringLiteral("escribe caras.txt") << EDQUOT;
        QTest::newRow("no se guarda en el disco") << QStringLiteral("syncfs") << EIO;
    }
    void unaObraQueFallaNoDejaNada() {
        QFETCH(QString, falla);
        QFETCH(int, error);
        // The first start uses the real calls, so the failure can only strike while the new set is
        // being made.
        Biblioteca(datos_, instaladas_).ordenar();
        Parada p;
        p.falla = falla;
        p.errorFalla = error;
        Biblioteca b(datos_, instaladas_, p.sf);
        try {
            b.anadir(preparadas(12), QStringLiteral("Clase"));
            QFAIL("a set that could not be made was taken");
        } catch (const ErrorCartas &e) {
            QCOMPARE(e.error(), error);
            QVERIFY2(e.texto().contains(QLatin1String("no se ha cambiado nada")), qPrintable(e.texto()));
        }
        // Shows that the chosen step was really reached. If the library stopped making that call,
        // the row would otherwise no longer test it.
        QVERIFY(p.llamadas.contains(falla));
        QCOMPARE(nombres(b.listar()), QStringList{Biblioteca::nombreDelJuego() + " *"});
        // Before any later start sweeps: the building folder is gone already.
        QCOMPARE(QDir(b.carpetaCartas())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // A building folder with a living owner is another run's, in the middle of its work.
    void laObraDeUnaEjecucionVivaSeRespeta() {
        enlazarGraphics(instaladas_);
        // This process's own number makes the owner a living one. The set is whole, so if it is
        // left alone that is because of its owner and not its contents. comprobarSano is not
        // called, as the hidden folder is meant to stay.
        const QString obra = en(datos_, QStringLiteral(".Graphics.nuevas-%1").arg(::getpid()));
        hacerBaraja(obra, kDeFotos, "n");
        Biblioteca b(datos_, instaladas_);
        QCOMPARE(b.ordenar(), QStringList());
        QVERIFY(esEntera(obra));
        QCOMPARE(b.listar().size(), 1);
    }

    // A run stopped after each of its steps in turn, then a fresh start: every set listed whole or
    // not at all, nothing hidden, the sets that were there all kept.
    void pararEnCadaPaso_data() {
        QTest::addColumn<QString>("que");
        // The text is both the row's name and the key that chooses the work. A new row needs its
        // branch in `correr`, where anything unknown falls into the rename, and its entry in
        // `posibles`.
        for (const char *que : {"añadir y usar", "usar", "adoptar", "quitar en uso", "cambiar nombre en uso"})
            QTest::newRow(que) << QString::fromUtf8(que);
    }
    void pararEnCadaPaso() {
        QFETCH(QString, que);
        // The state before, and the run.
        const auto preparar = [this, &que] {
            if (que == QLatin1String("adoptar")) {
                hacerBaraja(en(datos_, QStringLiteral("Graphics")), kDeFotos, "g");
                hacerBaraja(en(datos_, QStringLiteral("Graphics.anterior-2026-01-02")), kDeFotos, "a");
                hacerBaraja(en(datos_, QStringLiteral(".Graphics.nuevas-999999")), kDeFotos, "n");
                return;
            }
            // Prepared with the real calls, so these steps are not counted. It leaves "Antes" in
            // use and "Otra" beside it.
            Biblioteca b(datos_, instaladas_);
            b.ordenar();
            b.usar(b.anadir(preparadas(3), QStringLiteral("Antes")));
            b.anadir(preparadas(2), QStringLiteral("Otra"));
        };
        const auto correr = [&que](Biblioteca &b) {
            if (que == QStringLiteral("añadir y usar"))
                b.usar(b.anadir(preparadas(2), QStringLiteral("Nueva")));
            else if (que == QLatin1String("usar"))
                b.usar(QStringLiteral("Otra"));
            else if (que == QLatin1String("adoptar"))
                b.ordenar();
            else if (que == QLatin1String("quitar en uso"))
                b.quitar(QStringLiteral("Antes"));
            else
                b.cambiarNombre(QStringLiteral("Antes"), QStringLiteral("Después"));
        };
        // What may be in use after a stop at any step.
        const QMap<QString, QStringList> posibles{
            {QStringLiteral("añadir y usar"), {QStringLiteral("Antes"), QStringLiteral("Nueva")}},
            {QStringLiteral("usar"), {QStringLiteral("Antes"), QStringLiteral("Otra")}},
            {QStringLiteral("quitar en uso"), {QStringLiteral("Antes"), Biblioteca::nombreDelJuego()}},
            {QStringLiteral("cambiar nombre en uso"), {QStringLiteral("Antes"), QStringLiteral("Después")}},
        };
        // Empty for "adoptar", which has no entry and is checked in its own way at the end of the
        // loop.
        const QStringList enUso = posibles.value(que);
        int pasos = 0;
        {
            // A first run without a limit, in the folder init made, just to learn how many steps
            // the operation takes.
            preparar();
            Parada p;
            Biblioteca b(datos_, instaladas_, p.sf);
            correr(b);
            pasos = p.hechas;
        }
        // With too few steps the loop below would hardly run and the test would pass having shown
        // nothing.
        QVERIFY(pasos > 2);
        // k is the number of steps let through: 0 stops before the first change and pasos - 1
        // refuses just the last one. With 5 steps the stops are at 0, 1, 2, 3 and 4.
        for (int k = 0; k < pasos; ++k) {
            nuevaCarpeta();
            preparar();
            // Counted by signature because names change on adoption and renaming, and as counts
            // because two sets may have the same one.
            QMap<QByteArray, int> antes;
            for (const QString &n :
                 QDir(datos_).entryList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot))
                if (esEntera(en(datos_, n)))
                    ++antes[firma(en(datos_, n))];
            for (const QString &n :
                 QDir(en(datos_, QStringLiteral("cartas"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                ++antes[firma(en(en(datos_, QStringLiteral("cartas")), n))];
            QStringList hechasAntes;
            {
                Parada p;
                p.limite = k;
                Biblioteca b(datos_, instaladas_, p.sf);
                try {
                    // An error is expected here and is no failure of the test. Whatever the
                    // library tries while handling it is refused too, so the disk stays as a
                    // killed process would leave it.
                    correr(b);
                } catch (const ErrorCartas &) {
                }
                hechasAntes = p.llamadas.mid(0, k);
            }
            const QString donde = QStringLiteral("%1, parado tras %2 de %3 pasos").arg(que).arg(k).arg(pasos);
            // This is the fresh start that finishes or sweeps what the stopped run left, so the
            // lists read below depend on it having run first.
            comprobarSano(donde);
            // A new set once whole on disk is never lost: the next start finishes it.
            if (que == QStringLiteral("añadir y usar") && hechasAntes.contains(QLatin1String("syncfs"))) {
                bool nueva = false;
                for (const brivanta::BarajaGuardada &g : Biblioteca(datos_, instaladas_).listar())
                    nueva = nueva || (g.nombre == QLatin1String("Nueva") && esEntera(g.carpeta));
                QVERIFY2(nueva, qPrintable(donde + QStringLiteral(": se ha perdido la baraja nueva")));
            }
            // Every set that was there is still listed (or, for the one removed, in the trash).
            QMap<QByteArray, int> despues;
            // The game's own set is left out, as it was not counted before either.
            for (const brivanta::BarajaGuardada &g : Biblioteca(datos_, instaladas_).listar())
                if (!g.delJuego)
                    ++despues[firma(g.carpeta)];
            // At least as many as before, since the run may have added one. The removal row is
            // exempt, because its set may rightly be in the trash.
            for (auto i = antes.cbegin(); i != antes.cend(); ++i)
                QVERIFY2(despues.value(i.key()) >= i.value() || que == QLatin1String("quitar en uso"),
                         qPrintable(donde + QStringLiteral(": falta una baraja")));
            // In use: the set before or the one chosen, never the game's own by default.
            const QString uso = Biblioteca(datos_, instaladas_).enUso();
            if (que == QLatin1String("adoptar"))
                QCOMPARE(
                    nombres(Biblioteca(datos_, instaladas_).listar()).filter(QStringLiteral(" *")).size(), 1);
            else
                QVERIFY2(enUso.contains(uso), qPrintable(donde + QStringLiteral(": en uso ") + uso));
        }
    }

    void dosALaVez() {
        Biblioteca b(datos_, instaladas_);
        b.ordenar();
        QString a, c;
        {
            // Each thread has a Biblioteca of its own, as two running programs would, so nothing
            // but the disk can keep them apart. The results are read after both joins.
            std::thread uno(
                [&] { a = Biblioteca(datos_, instaladas_).anadir(preparadas(20), QStringLiteral("Misma")); });
            std::thread dos(
                [&] { c = Biblioteca(datos_, instaladas_).anadir(preparadas(1), QStringLiteral("Misma")); });
            uno.join();
            dos.join();
        }
        // Compared as sets because either thread may get the plain name; what matters is that the
        // other gets the number.
        QCOMPARE(QSet<QString>({a, c}),
                 QSet<QString>({QStringLiteral("Misma"), QStringLiteral("Misma (2)")}));
        {
            std::thread uno([&] { Biblioteca(datos_, instaladas_).usar(a); });
            std::thread dos([&] { Biblioteca(datos_, instaladas_).usar(c); });
            uno.join();
            dos.join();
        }
        // Either may win, but the link must lead to one of the two and not be left missing or
        // broken.
        QVERIFY(b.enUso() == a || b.enUso() == c);
        comprobarSano(QStringLiteral("dos a la vez"));
        QCOMPARE(b.listar().size(), 3);
    }

    void dosArranquesAdoptanUnaVez() {
        hacerBaraja(en(datos_, QStringLiteral("Graphics")), kDeFotos, "g");
        hacerBaraja(en(datos_, QStringLiteral("Graphics.anterior-2026-01-02")), kDeFotos, "a");
        QStringList x, y;
        std::thread uno([&] { x = Biblioteca(datos_, instaladas_).ordenar(); });
        std::thread dos([&] { y = Biblioteca(datos_, instaladas_).ordenar(); });
        uno.join();
        dos.join();
        // ordenar reports what it adopted. Whichever start did the work, the two reports together
        // must account for the two sets once each: a set adopted twice would give more.
        QCOMPARE(x.size() + y.size(), 2);
        QCOMPARE(Biblioteca(datos_, instaladas_).listar().size(), 3);
        comprobarSano(QStringLiteral("dos arranques"));
    }
};

// Runs with a QCoreApplication and no graphical one, so no display is needed.
QTEST_GUILESS_MAIN(PruebaBiblioteca)
#include "test_biblioteca.moc"
