// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader gets through Qt's accessibility interfaces: the cards' names as the game
// goes (never a face-down card's picture) and as the set's "caras.txt" gives them, the names of
// every dialog's controls, and the score box.
#include "entorno.h"

#include "acerca_de.h"
#include "aviso_record.h"
#include "dialogo.h"
#include "dialogo_nivel.h"
#include "dialogo_nombre.h"
#include "error.h"
#include "pregunta_nueva_partida.h"
#include "pregunta_reintentar.h"
#include "pregunta_resetear.h"
#include "pregunta_salir.h"
#include "registro.h"
#include "resumen_partida.h"
#include "tabla_records.h"
#include "ventana_principal.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include <iterator>
#include <utility>

#include <sys/stat.h>

using namespace prueba;

namespace {

QAccessibleInterface *interfaz(QObject *o) { return QAccessible::queryAccessibleInterface(o); }

QString nombre(QObject *o) {
    QAccessibleInterface *i = interfaz(o);
    return i ? i->text(QAccessible::Name) : QStringLiteral("<sin interfaz>");
}

// The pictures `w` shows that a screen reader reads as nothing, or as the title of their group box.
QStringList dibujosSinNombre(QWidget *w, int *dibujos) {
    QStringList faltan;
    for (QLabel *l : w->findChildren<QLabel *>()) {
        if (l->pixmap().isNull())
            continue;
        ++*dibujos;
        const QString dicho = nombre(l).trimmed();
        const auto *grupo = qobject_cast<QGroupBox *>(l->parentWidget());
        if (dicho.isEmpty() || (grupo && dicho == grupo->title()))
            faltan << w->objectName() + u'/' + l->objectName() + QStringLiteral(": \"") + dicho + u'"';
    }
    return faltan;
}

QToolButton *carta(int k) { return Form1->SpeedButton[static_cast<std::size_t>(k)]; }
QString nombreCarta(int k) { return nombre(carta(k)); }
QString bocaAbajo(int k) { return QStringLiteral("Carta %1, boca abajo").arg(k); }
QString bocaArriba(int k) { return QStringLiteral("Carta %1, boca arriba, ").arg(k); }
QString emparejada(int k) { return QStringLiteral("Carta %1, emparejada").arg(k); }
QString perdida(int k) { return QStringLiteral("Carta %1, perdida").arg(k); }

void clic(int k) { QTest::mouseClick(carta(k), Qt::LeftButton); }

// The picture's name a face-up card gives after "boca arriba, "; empty when it says otherwise.
QString dibujoDicho(int k) {
    const QString n = nombreCarta(k);
    return n.startsWith(bocaArriba(k)) ? n.mid(bocaArriba(k).size()) : QString();
}

// Every text a screen reader can ask a control for.
QStringList textos(QObject *o) {
    QStringList t;
    if (QAccessibleInterface *i = interfaz(o))
        for (auto tipo : {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help,
                          QAccessible::Accelerator})
            t << i->text(tipo);
    return t;
}

// Everything a screen reader can walk to from `raiz`, child by child.
QList<QObject *> alcanzables(QAccessibleInterface *raiz) {
    QList<QObject *> vistos;
    QList<QAccessibleInterface *> pendientes{raiz};
    while (!pendientes.isEmpty()) {
        QAccessibleInterface *i = pendientes.takeFirst();
        if (i->object())
            vistos << i->object();
        for (int c = 0; c < i->childCount(); ++c)
            if (QAccessibleInterface *h = i->child(c))
                pendientes << h;
    }
    return vistos;
}

bool dentroDe(QObject *o, QObject *contenedor) {
    for (QAccessibleInterface *i = interfaz(o); i; i = i->parent())
        if (i->object() == contenedor)
            return true;
    return false;
}

// The two slots holding the pair of slot `k`.
std::pair<int, int> pareja(int k) {
    const int figura = Form1->juego().carta(k).figura;
    int a = 0;
    for (int j = 1; j <= Form1->juego().num_cartas(); ++j)
        if (Form1->juego().carta(j).figura == figura) {
            if (a == 0)
                a = j;
            else
                return {a, j};
        }
    return {a, 0};
}

// The first slot in play whose pair is none of `k`'s.
int deOtraPareja(std::initializer_list<int> ks) {
    for (int j = 1; j <= Form1->juego().num_cartas(); ++j) {
        bool otra = true;
        for (int k : ks)
            otra = otra && Form1->juego().carta(j).figura != Form1->juego().carta(k).figura;
        if (otra)
            return j;
    }
    return 0;
}

// What stands at Graphics/caras.txt in a set: the drawn set's own file ("juego"), nothing
// ("ninguno"), `texto` ("texto"), a folder ("carpeta") or a FIFO ("fifo").
bool ponerCaras(const Entorno &env, const QString &tipo, const QByteArray &texto) {
    const QString ruta = env.ruta(QStringLiteral("Graphics/caras.txt"));
    if (tipo == QLatin1String("juego"))
        return QFile::exists(ruta);
    if (QFile::exists(ruta) && !QFile::remove(ruta))
        return false;
    if (tipo == QLatin1String("texto")) {
        QFile f(ruta);
        return f.open(QIODevice::WriteOnly) && f.write(texto) == texto.size();
    }
    if (tipo == QLatin1String("carpeta"))
        return QDir().mkdir(ruta);
    if (tipo == QLatin1String("fifo"))
        return ::mkfifo(QFile::encodeName(ruta).constData(), 0600) == 0;
    return tipo == QLatin1String("ninguno");
}

// Names by face, [0] for face 01; empty where a set names none.
QStringList sinNombres() { return QStringList(45); }
QStringList fotos(int propias) {
    QStringList n = sinNombres();
    for (int k = 1; k <= propias; ++k)
        n[k - 1] = QStringLiteral("Foto %1").arg(k, 2, 10, QLatin1Char('0'));
    n[6] = QStringLiteral("Abuela en la playa");
    return n;
}
// The file a photo set carries for them.
QByteArray textoDe(const QStringList &nombres, int propias) {
    QByteArray t = "# comentario\norigen fotos\npropias " + QByteArray::number(propias) + '\n';
    for (int k = 1; k <= nombres.size(); ++k)
        if (!nombres[k - 1].isEmpty())
            t += QStringLiteral("%1 %2\n").arg(k, 2, 10, QLatin1Char('0')).arg(nombres[k - 1]).toUtf8();
    return t;
}
QString sinNombre(int figura) { return QStringLiteral("carta %1").arg(figura, 2, 10, QLatin1Char('0')); }

// A button's name is its text as read aloud: without the marks of its access letter.
QString textoLeido(const QAbstractButton *b) { return QString(b->text()).remove(u'&'); }

} // namespace

class PruebaAccesible : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(ningunModalAbierto()); }

    void cartasRepartidasBocaAbajoSinDecirSuDibujo() {
        Entorno env;
        env.arrancar(3);
        QCOMPARE(Form1->juego().num_cartas(), 42);
        const QList<QObject *> enLaVentana = alcanzables(interfaz(Form1));
        QMap<int, QStringList> antes;
        for (int k = 1; k <= 42; ++k) {
            QAccessibleInterface *i = interfaz(carta(k));
            QVERIFY(i);
            QCOMPARE(i->role(), QAccessible::PushButton);
            QCOMPARE(i->text(QAccessible::Name), bocaAbajo(k));
            QVERIFY2(!i->state().invisible, qPrintable(bocaAbajo(k)));
            QVERIFY2(enLaVentana.contains(carta(k)), qPrintable(bocaAbajo(k)));
            antes[k] = textos(carta(k));
        }

        // Every pair but the last (which would end the game) is turned up and matched, naming its picture.
        QMap<int, QString> dichos; // picture number -> its name
        for (int k = 1; k <= 42 && dichos.size() < 20; ++k) {
            if (Form1->juego().carta(k).resuelta)
                continue;
            const auto [a, b] = pareja(k);
            clic(a);
            const QString dicho = dibujoDicho(a);
            QVERIFY2(!dicho.trimmed().isEmpty(), qPrintable(nombreCarta(a)));
            dichos[Form1->juego().carta(a).imagen] = dicho;
            QCOMPARE(nombreCarta(b), bocaAbajo(b));
            clic(b);
            QCOMPARE(nombreCarta(a), emparejada(a));
            QCOMPARE(nombreCarta(b), emparejada(b));
        }

        // Different pictures sound different.
        for (auto i = dichos.cbegin(); i != dichos.cend(); ++i)
            for (auto j = std::next(i); j != dichos.cend(); ++j)
                QVERIFY2(i.value() != j.value(),
                         qPrintable(QStringLiteral("pictures %1 and %2 are both \"%3\"")
                                        .arg(i.key())
                                        .arg(j.key())
                                        .arg(i.value())));
        // Nothing a face-down card said gave its picture away.
        for (auto c = antes.cbegin(); c != antes.cend(); ++c)
            for (const QString &texto : c.value())
                for (const QString &dicho : dichos)
                    QVERIFY2(
                        !texto.contains(dicho, Qt::CaseInsensitive),
                        qPrintable(QStringLiteral("card %1 said \"%2\" face down").arg(c.key()).arg(texto)));
        // The pair left on the board still says nothing of its picture.
        for (int k = 1; k <= 42; ++k)
            if (!Form1->juego().carta(k).resuelta)
                QCOMPARE(nombreCarta(k), bocaAbajo(k));
    }

    // A face's name is the one the set's file gives it; a set that gives none says its number.
    void laCaraDiceElNombreQueLeDaLaBaraja_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<int>("figura");
        QTest::addColumn<QString>("dicho");
        const QByteArray doce = textoDe(fotos(12), 12);
        QTest::newRow("la del juego, 01") << "juego" << QByteArray() << 1 << QStringLiteral("círculo rojo");
        QTest::newRow("la del juego, 07") << "juego" << QByteArray() << 7 << QStringLiteral("corazón");
        QTest::newRow("la del juego, 45") << "juego" << QByteArray() << 45 << QStringLiteral("cerezas");
        QTest::newRow("fotos, 07") << "texto" << doce << 7 << QStringLiteral("Abuela en la playa");
        QTest::newRow("fotos, 12") << "texto" << doce << 12 << QStringLiteral("Foto 12");
        QTest::newRow("fotos, una sin nombre") << "texto" << doce << 13 << QStringLiteral("carta 13");
        QTest::newRow("fotos, sin fin de línea")
            << "texto" << QByteArray("origen fotos\r\n07 Abuela en la playa") << 7
            << QStringLiteral("Abuela en la playa");
        QTest::newRow("sin fichero") << "ninguno" << QByteArray() << 7 << QStringLiteral("carta 07");
        QTest::newRow("sin fichero, 45") << "ninguno" << QByteArray() << 45 << QStringLiteral("carta 45");
        QTest::newRow("fichero vacío") << "texto" << QByteArray("") << 7 << QStringLiteral("carta 07");
        QTest::newRow("una carpeta") << "carpeta" << QByteArray() << 7 << QStringLiteral("carta 07");
        QTest::newRow("un FIFO") << "fifo" << QByteArray() << 7 << QStringLiteral("carta 07");
    }
    void laCaraDiceElNombreQueLeDaLaBaraja() {
        QFETCH(QString, tipo);
        QFETCH(QByteArray, texto);
        QFETCH(int, figura);
        QFETCH(QString, dicho);
        Entorno env;
        QVERIFY(ponerCaras(env, tipo, texto));
        env.arrancar(1);
        QCOMPARE(cerrarCajaError(), QString());
        // Shown as the engine shows it: a face-up card with that face, on a slot of the board.
        const int k = 5;
        Form1->mostrar(k, {brivanta::Dibujo::Tipo::Cara, figura});
        QCOMPARE(nombreCarta(k), bocaArriba(k) + dicho);
    }

    // The window gives the engine the set's own faces: a deal takes those while its pairs fit in
    // them, and each card the player turns up says its face's name from the file.
    void elRepartoTomaPrimeroLasCarasDeLaBaraja_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<int>("propias");
        QTest::addColumn<int>("tope");            // no face past it
        QTest::addColumn<bool>("todas");          // every face up to it
        QTest::addColumn<QStringList>("nombres"); // empty: the drawn set's, not checked one by one
        const QByteArray doce = textoDe(fotos(12), 12);
        const QByteArray una = textoDe(fotos(1), 1);
        QTest::newRow("12 fotos, Fácil") << "texto" << doce << 1 << 12 << 12 << false << fotos(12);
        QTest::newRow("12 fotos, Intermedio") << "texto" << doce << 2 << 12 << 15 << true << fotos(12);
        QTest::newRow("1 foto, Fácil") << "texto" << una << 1 << 1 << 10 << true << fotos(1);
        QTest::newRow("1 foto, Difícil") << "texto" << una << 3 << 1 << 21 << true << fotos(1);
        QTest::newRow("la del juego") << "juego" << QByteArray() << 3 << 45 << 45 << false << QStringList();
        QTest::newRow("sin fichero") << "ninguno" << QByteArray() << 3 << 45 << 45 << false << sinNombres();
        QTest::newRow("propias fuera de lugar")
            << "texto" << QByteArray("propias 0\n") << 3 << 45 << 45 << false << sinNombres();
    }
    void elRepartoTomaPrimeroLasCarasDeLaBaraja() {
        QFETCH(QString, tipo);
        QFETCH(QByteArray, texto);
        QFETCH(int, nivel);
        QFETCH(int, propias);
        QFETCH(int, tope);
        QFETCH(bool, todas);
        QFETCH(QStringList, nombres);
        Entorno env;
        QVERIFY(ponerCaras(env, tipo, texto));
        env.arrancar(nivel);
        const brivanta::Juego &juego = Form1->juego();
        QCOMPARE(juego.propias(), propias);
        QSet<int> caras;
        for (int k = 1; k <= juego.num_cartas(); ++k) {
            const int figura = juego.carta(k).figura;
            QVERIFY2(figura <= tope, qPrintable(QStringLiteral("slot %1: face %2").arg(k).arg(figura)));
            caras.insert(figura);
        }
        if (todas)
            QCOMPARE(caras.size(), tope);

        for (int k : {1, deOtraPareja({1})}) {
            clic(k);
            const int figura = juego.carta(k).figura;
            if (nombres.isEmpty()) {
                QVERIFY2(!dibujoDicho(k).isEmpty() && !dibujoDicho(k).startsWith(QStringLiteral("carta ")),
                         qPrintable(nombreCarta(k)));
            } else {
                const QString &nombre = nombres[figura - 1];
                QCOMPARE(dibujoDicho(k), nombre.isEmpty() ? sinNombre(figura) : nombre);
            }
        }
    }

    void unaParejaDiceElMismoDibujoYVuelveBocaAbajo() {
        Entorno env;
        env.arrancar(1);
        const auto [a, b] = pareja(1);
        const int c = deOtraPareja({a});
        QVERIFY(b != 0 && c != 0);

        clic(a);
        const QString dibujoA = dibujoDicho(a);
        QVERIFY2(!dibujoA.isEmpty(), qPrintable(nombreCarta(a)));
        clic(c);
        const QString dibujoC = dibujoDicho(c);
        QVERIFY2(!dibujoC.isEmpty(), qPrintable(nombreCarta(c)));
        QVERIFY(dibujoC != dibujoA);
        QCOMPARE(dibujoDicho(a), dibujoA);

        // The next click turns the unmatched pair back, and turns up the partner of the first.
        clic(b);
        QCOMPARE(nombreCarta(a), bocaAbajo(a));
        QCOMPARE(nombreCarta(c), bocaAbajo(c));
        QCOMPARE(nombreCarta(b), bocaArriba(b) + dibujoA);

        clic(a);
        QCOMPARE(nombreCarta(a), emparejada(a));
        QCOMPARE(nombreCarta(b), emparejada(b));
        QCOMPARE(nombreCarta(c), bocaAbajo(c));
    }

    void soloLasCartasDelNivelSeVen() {
        Entorno env;
        env.arrancar(2);
        const int enJuego = Form1->juego().num_cartas();
        QVERIFY(enJuego > 0 && enJuego < 42);
        for (int k = 1; k <= 42; ++k)
            QCOMPARE(interfaz(carta(k))->state().invisible, k > enJuego);
    }

    void cartasPerdidasLoDicen() {
        Entorno env;
        env.arrancar(1);
        const int a = 1;
        const int c = deOtraPareja({a});
        const int d = deOtraPareja({a, c});
        QVERIFY(c != 0 && d != 0);
        // Four times up and back unmatched: both pairs are forfeited at the turn-back.
        for (int vez = 0; vez < 4; ++vez) {
            clic(a);
            clic(c);
        }
        clic(d);
        for (int k : {pareja(a).first, pareja(a).second, pareja(c).first, pareja(c).second})
            QCOMPARE(nombreCarta(k), perdida(k));
        QVERIFY2(!dibujoDicho(d).isEmpty(), qPrintable(nombreCarta(d)));
    }

    void marcadorYBarraAlAlcance() {
        Entorno env;
        env.arrancar(1);
        QAccessibleInterface *ventana = interfaz(Form1);
        QVERIFY(ventana);
        const QList<QObject *> enLaVentana = alcanzables(ventana);

        for (QLabel *l : {Form1->Label3, Form1->score, Form1->Label5}) {
            QVERIFY2(enLaVentana.contains(l), qPrintable(l->objectName()));
            QCOMPARE(interfaz(l)->role(), QAccessible::StaticText);
            QCOMPARE(nombre(l), l->text());
            // Read within the score box, whose title says what the numbers are.
            QVERIFY2(dentroDe(l, Form1->GroupBox1), qPrintable(l->objectName()));
        }
        QCOMPARE(nombre(Form1->GroupBox1), Form1->GroupBox1->title());
        QVERIFY(!Form1->GroupBox1->title().isEmpty());
        for (QPushButton *b : {Form1->Button1, Form1->Button2}) {
            QVERIFY2(enLaVentana.contains(b), qPrintable(b->objectName()));
            QCOMPARE(interfaz(b)->role(), QAccessible::PushButton);
            QVERIFY(!b->text().isEmpty());
            QCOMPARE(nombre(b), textoLeido(b));
        }
        for (QAction *accion : Form1->menuBar()->actions()) {
            if (accion->isSeparator())
                continue;
            QVERIFY2(enLaVentana.contains(accion), qPrintable(accion->text()));
            QVERIFY(!accion->text().isEmpty());
            QCOMPARE(nombre(accion), QString(accion->text()).remove(u'&'));
        }

        QProgressBar *barra = Form1->ProgressBar1;
        QVERIFY(enLaVentana.contains(barra));
        QAccessibleInterface *i = interfaz(barra);
        QCOMPARE(i->role(), QAccessible::ProgressBar);
        QVERIFY(!i->text(QAccessible::Name).isEmpty());
        QVERIFY(dentroDe(barra, Form1->GroupBox1));
        QAccessibleValueInterface *valor = i->valueInterface();
        QVERIFY(valor);
        QCOMPARE(valor->maximumValue().toInt(), barra->maximum());

        // The bar runs after the first card; what is read follows what is drawn.
        const auto [a, b] = pareja(1);
        clic(a);
        QTRY_VERIFY_WITH_TIMEOUT(barra->value() > 0, 3000);
        QCOMPARE(valor->currentValue().toInt(), barra->value());

        const QString puntosAntes = nombre(Form1->score);
        clic(b);
        QVERIFY(Form1->score->text() != puntosAntes);
        QCOMPARE(nombre(Form1->score), Form1->score->text());
        QCOMPARE(nombre(Form1->Label5), Form1->Label5->text());
    }

    void losBotonesDeLosDialogosTienenNombre() {
        Entorno env;
        const QList<QDialog *> dialogos{AboutBox,  OKBottomDlg,   player,       fingame,    salida,
                                        Ganadores, nueva_partida, Nuevo_record, reseteador, reintento};
        for (QDialog *d : dialogos) {
            QVERIFY(d);
            QAccessibleInterface *i = interfaz(d);
            QVERIFY(i);
            QCOMPARE(i->role(), QAccessible::Dialog);
            QCOMPARE(i->text(QAccessible::Name), d->windowTitle());
            const QList<QObject *> enElDialogo = alcanzables(i);
            const auto botones = d->findChildren<QAbstractButton *>();
            QVERIFY2(!botones.isEmpty(), qPrintable(d->objectName()));
            for (QAbstractButton *b : botones) {
                const QString donde = d->objectName() + QStringLiteral("/") + b->objectName();
                QVERIFY2(enElDialogo.contains(b), qPrintable(donde));
                QVERIFY2(!nombre(b).trimmed().isEmpty(), qPrintable(donde));
                QVERIFY2(nombre(b) == textoLeido(b), qPrintable(donde + QStringLiteral(": ") + nombre(b)));
                const auto rol = interfaz(b)->role();
                QVERIFY2(rol == (qobject_cast<QRadioButton *>(b) ? QAccessible::RadioButton
                                                                 : QAccessible::PushButton),
                         qPrintable(donde));
            }
        }
    }

    // A picture without text says nothing unless named: Qt reads an unnamed one as nothing, or as
    // the title of the group box it stands in. Every picture a window shows is read by its own name.
    void cadaDibujoTieneNombre_data() {
        QTest::addColumn<QString>("ventana"); // a window's object name, or "cajaError"
        for (const char *v : {"Form1", "AboutBox", "OKBottomDlg", "player", "fingame", "salida", "Ganadores",
                              "nueva_partida", "Nuevo_record", "reseteador", "reintento", "cajaError"})
            QTest::newRow(v) << QString::fromLatin1(v);
    }
    void cadaDibujoTieneNombre() {
        QFETCH(QString, ventana);
        Entorno env;
        // The records window's rows show their level's picture once the table is read.
        QFile tabla(env.ruta(QStringLiteral("datos.dat")));
        QVERIFY(tabla.open(QIODevice::WriteOnly));
        for (char nivel : {'f', 'm', 'd'}) {
            for (std::uint8_t byte : brivanta::TRegistro::nuevo("Ana", 10, nivel).codificar())
                tabla.putChar(static_cast<char>(byte));
        }
        tabla.close();
        Ganadores->FormActivate();
        if (ventana == QLatin1String("cajaError")) {
            int dibujos = 0;
            QStringList faltan;
            alAparecerModal([&](QWidget *w) {
                faltan = dibujosSinNombre(w, &dibujos);
                cerrarCajaError();
            });
            brivanta::reportarError(QStringLiteral("Disk full"));
            QVERIFY(dibujos > 0);
            QVERIFY2(faltan.isEmpty(), qPrintable(faltan.join(QStringLiteral(", "))));
            return;
        }
        QWidget *w = ventanaLlamada(ventana);
        QVERIFY(w);
        int dibujos = 0;
        const QStringList faltan = dibujosSinNombre(w, &dibujos);
        QVERIFY2(faltan.isEmpty(), qPrintable(faltan.join(QStringLiteral(", "))));
    }

    // The close box of the title bar the dialogs and the error box draw on Wayland is read as what
    // it does; its drawn sign, "×", is read as "multiplication sign" and is said nowhere.
    void laCajaDeCerrarDiceCerrar_data() {
        QTest::addColumn<QString>("ventana"); // a dialog's object name, or "cajaError"
        QTest::addColumn<bool>("conCaja");
        for (const char *d : {"AboutBox", "fingame", "salida", "Ganadores", "nueva_partida", "Nuevo_record",
                              "reseteador", "reintento", "cajaError"})
            QTest::newRow(d) << QString::fromLatin1(d) << true;
        // No close box in the design: none drawn either.
        QTest::newRow("OKBottomDlg") << "OKBottomDlg" << false;
        QTest::newRow("player") << "player" << false;
    }
    void laCajaDeCerrarDiceCerrar() {
        QFETCH(QString, ventana);
        QFETCH(bool, conCaja);
        Entorno env;
        QMessageBox caja(QMessageBox::Critical, QStringLiteral("Brivanta Memory"),
                         QStringLiteral("Disk full."), QMessageBox::Ok);
        QWidget *w = &caja;
        if (ventana != QLatin1String("cajaError")) {
            w = ventanaLlamada(ventana);
        }
        QVERIFY(w);
        brivanta::ponerBarraTitulo(w, conCaja);
        auto *cerrar = w->findChild<QToolButton *>(QStringLiteral("cajaCerrar"));
        QCOMPARE(cerrar != nullptr, conCaja);
        if (!conCaja)
            return;
        QAccessibleInterface *i = interfaz(cerrar);
        QVERIFY(i);
        QCOMPARE(i->text(QAccessible::Name), QStringLiteral("Cerrar"));
        QCOMPARE(i->role(), QAccessible::PushButton);
        QVERIFY(alcanzables(interfaz(w)).contains(cerrar));
        // Nothing in the bar says the sign.
        for (QObject *o : alcanzables(interfaz(w->findChild<QWidget *>(QStringLiteral("barraTitulo")))))
            for (const QString &t : textos(o))
                QVERIFY2(!t.contains(u'\u00D7'), qPrintable(o->objectName() + QStringLiteral(": ") + t));
    }

    void elCuadroDelNombreTieneNombre() {
        Entorno env;
        QLineEdit *cuadro = player->Edit1;
        QVERIFY(cuadro);
        QCOMPARE(interfaz(cuadro)->role(), QAccessible::EditableText);
        QVERIFY2(!nombre(cuadro).trimmed().isEmpty(), "the name box of \"Nombre del Campeón\" has no name");
    }
};

QTEST_MAIN(PruebaAccesible)
#include "test_accesible.moc"
