// SPDX-License-Identifier: GPL-3.0-or-later
// The platform choice from the command line: the options Qt would take and try alone are taken
// out, and the choice gets the same X11 fallback as QT_QPA_PLATFORM.
#include "opciones.h"

#include <QStringList>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

namespace {

// A command line as main() gets it: the program's name first, the list ended by a null.
struct Linea {
    // The list is built in two passes because punteros keeps raw addresses into textos: another
    // push_back on textos could move its strings and leave earlier pointers dangling. Every text
    // is therefore in place before the first data() is taken.
    explicit Linea(const QStringList &args) {
        textos.push_back("brivanta-memory");
        for (const QString &a : args)
            textos.push_back(a.toStdString());
        for (std::string &t : textos)
            punteros.push_back(t.data());
        punteros.push_back(nullptr);
        // Counted from textos, since punteros holds one more entry, the closing null. For two
        // arguments argc is 3 and punteros has 4 entries.
        argc = static_cast<int>(textos.size());
    }
    // Reads through argc and punteros, not textos, so it shows what a call left after shortening
    // the list in place. The program's name in slot 0 is left out.
    QStringList restantes() const {
        QStringList r;
        for (int i = 1; i < argc; ++i)
            r << QString::fromStdString(punteros[static_cast<std::size_t>(i)]);
        return r;
    }
    // Owns the characters that punteros refers to; adding or removing a string after construction
    // would break those pointers.
    std::vector<std::string> textos;
    std::vector<char *> punteros;
    int argc = 0;
};

} // namespace

// Qt Test runs each private slot as a test and pairs it by name with the slot ending in _data,
// which fills its table. Rename both together, or the test loses its rows.
class PruebaOpciones : public QObject {
    Q_OBJECT
private slots:
    void plataformasPedidas_data();
    void plataformasPedidas();
    void tomarPlataforma_data();
    void tomarPlataforma();
    void plataformaConIgualEsUnaOpcion_data();
    void plataformaConIgualEsUnaOpcion();
};

// The rule behind the rows: ";xcb" goes at the end unless an entry already names xcb, and a choice
// that names it comes back character for character.
void PruebaOpciones::plataformasPedidas_data() {
    QTest::addColumn<QString>("eleccion");
    QTest::addColumn<QString>("pedidas");
    QTest::newRow("ninguna") << ""
                             << "xcb;wayland";
    // A space and a tab are no choice either, so the default pair is due, X11 first.
    QTest::newRow("solo blancos") << " \t"
                                  << "xcb;wayland";
    QTest::newRow("wayland") << "wayland"
                             << "wayland;xcb";
    QTest::newRow("un complemento que falta") << "nosuchplugin"
                                              << "nosuchplugin;xcb";
    QTest::newRow("xcb") << "xcb"
                         << "xcb";
    QTest::newRow("xcb con argumentos") << "xcb:nograb"
                                        << "xcb:nograb";
    QTest::newRow("xcb ya detrás") << "wayland;xcb"
                                   << "wayland;xcb";
    // Blanks around a name do not hide it: " xcb " counts as xcb, and the text is returned with
    // its blanks untouched.
    QTest::newRow("xcb detrás, con blancos") << "wayland; xcb "
                                             << "wayland; xcb ";
    QTest::newRow("un nombre que empieza por xcb") << "xcbx"
                                                   << "xcbx;xcb";
    // What follows the colon is an argument of wayland, not a platform, so the fallback is still
    // added.
    QTest::newRow("argumentos que nombran xcb") << "wayland:xcb"
                                                << "wayland:xcb;xcb";
    QTest::newRow("dos sin xcb") << "wayland-egl;wayland"
                                 << "wayland-egl;wayland;xcb";
}

void PruebaOpciones::plataformasPedidas() {
    QFETCH(QString, eleccion);
    QFETCH(QString, pedidas);
    QCOMPARE(QString::fromStdString(brivanta::plataformasPedidas(eleccion.toStdString())), pedidas);
}

// The program's name is not in these lists, as Linea puts it in front. The column dada tells an
// option that was given from one that was not, whatever its value.
void PruebaOpciones::tomarPlataforma_data() {
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<QStringList>("restantes");
    QTest::addColumn<bool>("dada");
    QTest::addColumn<QString>("plataforma");
    const QStringList nada;
    QTest::newRow("sin opciones") << nada << nada << false << "";
    QTest::newRow("-platform NOMBRE") << QStringList{"-platform", "wayland"} << nada << true << "wayland";
    QTest::newRow("--platform NOMBRE") << QStringList{"--platform", "wayland"} << nada << true << "wayland";
    QTest::newRow("-platform=NOMBRE") << QStringList{"-platform=wayland"} << nada << true << "wayland";
    QTest::newRow("--platform=NOMBRE")
        << QStringList{"--platform=nosuchplugin"} << nada << true << "nosuchplugin";
    QTest::newRow("una lista") << QStringList{"-platform", "wayland;offscreen"} << nada << true
                               << "wayland;offscreen";
    // The options on both sides close up over the gap and keep their order.
    QTest::newRow("entre otras de Qt") << QStringList{"-style", "fusion", "-platform", "wayland", "-reverse"}
                                       << QStringList{"-style", "fusion", "-reverse"} << true << "wayland";
    // Qt takes the last one; every one goes, so Qt sees none.
    QTest::newRow("la última cuenta")
        << QStringList{"-platform", "a", "--platform=b", "-platform", "c"} << nada << true << "c";
    // Position decides between the two spellings, not the form: the later one wins.
    QTest::newRow("la última, con igual")
        << QStringList{"-platform", "a", "-platform=b"} << nada << true << "b";
    QTest::newRow("vacía") << QStringList{"-platform", ""} << nada << true << "";
    QTest::newRow("vacía, con igual") << QStringList{"-platform="} << nada << true << "";
    // A value is never read as an option.
    QTest::newRow("valor de -style") << QStringList{"-style", "-platform"}
                                     << QStringList{"-style", "-platform"} << false << "";
    QTest::newRow("carpeta de --cartas")
        << QStringList{"--cartas", "-platform=x"} << QStringList{"--cartas", "-platform=x"} << false << "";
    // The word after -platform is its value even when it starts with a dash. Both go, and fusion
    // stays behind as a loose argument.
    QTest::newRow("el valor tomado por -platform")
        << QStringList{"-platform", "-style", "fusion"} << QStringList{"fusion"} << true << "-style";
    // Left to Qt, which ignores it.
    QTest::newRow("-platform al final, sin valor")
        << QStringList{"-platform"} << QStringList{"-platform"} << false << "";
    // Starting with "-platform" is not enough: the name must end there or be followed by an equals
    // sign.
    QTest::newRow("otras que empiezan igual")
        << QStringList{"-platformtheme", "gtk3", "-platformpluginpath", "/tmp"}
        << QStringList{"-platformtheme", "gtk3", "-platformpluginpath", "/tmp"} << false << "";
}

// The call has to lower argc and shift the pointers in place, because restantes() rebuilds the
// list from both. With -platform wayland, argc goes from 3 to 1 and slot 1 must then hold the
// null.
void PruebaOpciones::tomarPlataforma() {
    QFETCH(QStringList, argumentos);
    QFETCH(QStringList, restantes);
    QFETCH(bool, dada);
    QFETCH(QString, plataforma);
    Linea linea(argumentos);
    const std::optional<std::string> tomada = brivanta::tomarPlataforma(linea.argc, linea.punteros.data());
    QCOMPARE(tomada.has_value(), dada);
    // The expected value is looked at only when there is one; rows with dada false do not use that
    // column.
    if (tomada)
        QCOMPARE(QString::fromStdString(*tomada), plataforma);
    QCOMPARE(linea.restantes(), restantes);
    QCOMPARE(linea.punteros[0], linea.textos[0].data());
    // Ended as main() got it: Qt reads up to argc, a program may read up to the null.
    QCOMPARE(linea.punteros[static_cast<std::size_t>(linea.argc)], nullptr);
}

// These lines go to leerOrden whole, without tomarPlataforma taking anything out first, so the
// reader of the command line must accept the option by itself.
void PruebaOpciones::plataformaConIgualEsUnaOpcion_data() {
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<bool>("vale");
    QTest::newRow("-platform=wayland") << QStringList{"-platform=wayland"} << true;
    QTest::newRow("--platform=wayland") << QStringList{"--platform=wayland"} << true;
    QTest::newRow("-platform= y otra") << QStringList{"-platform=", "-reverse"} << true;
    QTest::newRow("-platform wayland") << QStringList{"-platform", "wayland"} << true;
    QTest::newRow("-platforms=wayland") << QStringList{"-platforms=wayland"} << false;
    QTest::newRow("-platformtheme=gtk3") << QStringList{"-platformtheme=gtk3"} << false;
}

void PruebaOpciones::plataformaConIgualEsUnaOpcion() {
    QFETCH(QStringList, argumentos);
    QFETCH(bool, vale);
    Linea linea(argumentos);
    const brivanta::Orden orden = brivanta::leerOrden(linea.argc, linea.punteros.data());
    // Two checks, so that an action other than Jugar or Error fails whichever way vale is set.
    QCOMPARE(orden.accion == brivanta::Orden::Accion::Jugar, vale);
    QCOMPARE(orden.accion == brivanta::Orden::Accion::Error, !vale);
}

// The guiless main creates no GUI application, so no platform plugin is loaded and the tests run
// without a display.
QTEST_GUILESS_MAIN(PruebaOpciones)
#include "test_opciones.moc"
