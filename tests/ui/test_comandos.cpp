// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands and the windows they open: the new-game and exit questions, the
// about box and the help viewer, with their keys, their focus and the timer running behind them.
#include "entorno.h"

#include "acerca_de.h"
#include "ayuda.h"
#include "dialogo_nivel.h"
#include "pregunta_nueva_partida.h"
#include "pregunta_salir.h"
#include "tabla_records.h"
#include "ventana_principal.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <utility>

using namespace prueba;

using brivanta::Dialogo;
using brivanta::Dibujo;

namespace {

// The pixels a label's text covers, in its parent's pixels: what differs from the background in
// a grab of the label alone.
QSet<QPoint> tinta(QLabel *etiqueta) {
    const QImage imagen = etiqueta->grab().toImage();
    const QRgb fondo = etiqueta->palette().color(QPalette::Window).rgb();
    const QPoint desde = etiqueta->pos() * imagen.devicePixelRatio();
    QSet<QPoint> res;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            if (imagen.pixel(x, y) != fondo)
                res.insert(desde + QPoint(x, y));
    return res;
}

// The side buttons are reached by name; menu items have none, so they are listed here.
QAction *accion(const QString &nombre) {
    const std::pair<const char *, QAction * TForm1::*> acciones[] = {
        {"Nuevapartida1", &TForm1::Nuevapartida1},
        {"Salir1", &TForm1::Salir1},
        {"Niveldedificultad1", &TForm1::Niveldedificultad1},
        {"Records1", &TForm1::Records1},
        {"Acercade1", &TForm1::Acercade1},
        {"Ayuda2", &TForm1::Ayuda2}};
    for (const auto &[n, miembro] : acciones)
        if (nombre == QLatin1String(n))
            return Form1->*miembro;
    return nullptr;
}

// Runs a command of the main window as the player does: a menu choice, a click on a side
// button, or a click on the menu bar itself ("barra:" + item).
void ordenar(const QString &orden) {
    if (orden.startsWith(QLatin1String("barra:"))) {
        QAction *a = accion(orden.mid(6));
        QVERIFY(a);
        QMenuBar *barra = Form1->menuBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(a).center());
    } else if (QAction *a = accion(orden)) {
        a->trigger();
    } else {
        auto *b = Form1->findChild<QPushButton *>(orden);
        QVERIFY2(b, qPrintable(orden));
        QTest::mouseClick(b, Qt::LeftButton);
    }
}

// One act of the player in a dialog: "clic:<button>" with the mouse, a key as the keyboard sends
// it to the control with the focus, or "cierre", the window manager's close.
void hacer(QDialog *w, const QString &acto) {
    if (acto.startsWith(QLatin1String("clic:"))) {
        auto *b = w->findChild<QAbstractButton *>(acto.mid(5));
        QVERIFY2(b, qPrintable(acto));
        QTest::mouseClick(b, Qt::LeftButton);
        return;
    }
    if (acto == QLatin1String("cierre")) {
        w->close();
        return;
    }
    const std::pair<const char *, std::pair<Qt::Key, Qt::KeyboardModifiers>> teclas[] = {
        {"Intro", {Qt::Key_Return, Qt::NoModifier}}, {"Esc", {Qt::Key_Escape, Qt::NoModifier}},
        {"S", {Qt::Key_S, Qt::NoModifier}},          {"N", {Qt::Key_N, Qt::NoModifier}},
        {"Alt+S", {Qt::Key_S, Qt::AltModifier}},     {"Alt+N", {Qt::Key_N, Qt::AltModifier}}};
    for (const auto &[nombre, tecla] : teclas)
        if (acto == QLatin1String(nombre)) {
            QWidget *destino = w->focusWidget() ? w->focusWidget() : w;
            QTest::keyClick(destino, tecla.first, tecla.second);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("unknown act ") + acto));
}

// A person answers a dialog once it is active; acting earlier lets the activation arrive after
// the dialog has gone, which moves its focus.
void esperarActiva(QWidget *w) {
    QVERIFY2(QTest::qWaitFor([w] { return w->isActiveWindow(); }, 2000), "the dialog never became active");
}

// Acts in the dialog and says whether the acts closed it; a dialog they left open is closed
// anyway, so a failing check never leaves the test waiting.
bool responder(QWidget *w, const QStringList &actos) {
    auto *d = qobject_cast<QDialog *>(w);
    if (!d)
        return false;
    esperarActiva(d);
    for (const QString &acto : actos)
        if (d->isVisible())
            hacer(d, acto);
    const bool cerrado = !d->isVisible();
    if (!cerrado)
        d->reject();
    return cerrado;
}

// Everything a command could change in the game, for comparing before and after.
QStringList estadoDelJuego() {
    const auto &j = Form1->juego();
    QStringList e{QStringLiteral("puntos %1 bonus %2 [%3|%4]")
                      .arg(j.puntos())
                      .arg(j.bonus())
                      .arg(Form1->score->text(), Form1->Label5->text()),
                  QStringLiteral("cartas %1 primera %2 segunda %3 resueltas %4")
                      .arg(j.num_cartas())
                      .arg(j.primera())
                      .arg(j.segunda())
                      .arg(j.resueltas())};
    for (int k = 1; k <= brivanta::kMaxCartas; ++k)
        e << QStringLiteral("%1: imagen %2 dibujo %3/%4 vueltas %5")
                 .arg(k)
                 .arg(j.carta(k).imagen)
                 .arg(static_cast<int>(j.dibujo(k).tipo))
                 .arg(j.dibujo(k).figura)
                 .arg(j.carta(k).vueltas);
    return e;
}

QList<int> reparto() {
    QList<int> r;
    for (int k = 1; k <= Form1->juego().num_cartas(); ++k)
        r << Form1->juego().carta(k).imagen;
    return r;
}

// Finds and plays a matching pair with the mouse, so the game has points to lose.
void jugarPareja() {
    const auto &j = Form1->juego();
    for (int a = 1; a <= j.num_cartas(); ++a)
        for (int b = a + 1; b <= j.num_cartas(); ++b)
            if (j.carta(a).figura == j.carta(b).figura) {
                QTest::mouseClick(Form1->SpeedButton[static_cast<std::size_t>(a)], Qt::LeftButton);
                QTest::mouseClick(Form1->SpeedButton[static_cast<std::size_t>(b)], Qt::LeftButton);
                QVERIFY(j.puntos() > 0);
                return;
            }
    QFAIL("no pair on the board");
}

// Two face-up cards that do not match.
std::pair<int, int> dejarParejaDistinta() {
    const auto &j = Form1->juego();
    int b = 2;
    while (b <= j.num_cartas() && j.carta(b).figura == j.carta(1).figura)
        ++b;
    QTest::mouseClick(Form1->SpeedButton[1], Qt::LeftButton);
    QTest::mouseClick(Form1->SpeedButton[static_cast<std::size_t>(b)], Qt::LeftButton);
    return {1, b};
}

// A tap of Alt alone, as the keyboard sends it: the press comes before the modifier is down, the
// release with it.
void tocarAlt(QWidget *foco) {
    QTest::simulateEvent(foco, true, Qt::Key_Alt, Qt::NoModifier, QString(), false);
    QTest::simulateEvent(foco, false, Qt::Key_Alt, Qt::AltModifier, QString(), false);
}

constexpr int kSigue = 42;

// Runs `orden` from the program's main loop, as the player's commands run, and tells how that
// loop ended: 0 when the command made the end request, kSigue when the game went on.
int enElBuclePrincipal(const std::function<void()> &orden) {
    QTimer::singleShot(0, qApp, [&orden] {
        QEventLoop resto;
        QTimer::singleShot(0, &resto, [&] {
            orden();
            if (resto.isRunning())
                resto.exit(kSigue);
        });
        if (resto.exec() == kSigue)
            QCoreApplication::exit(kSigue);
    });
    // The application's own loop: an end request leaves it, and leaves nothing pending after.
    return QCoreApplication::exec();
}

} // namespace

class PruebaComandos : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(ningunModalAbierto()); }

    void cadaOrdenAbreSuVentana_data() {
        QTest::addColumn<QString>("orden");
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<bool>("cierraConEsc");
        QTest::addColumn<bool>("cierraConCaja");
        QTest::newRow("Juego > Nueva partida") << "Nuevapartida1"
                                               << "nueva_partida"
                                               << "Nueva Partida" << true << true;
        QTest::newRow("Nuevo Juego") << "Button1"
                                     << "nueva_partida"
                                     << "Nueva Partida" << true << true;
        QTest::newRow("Juego > Salir") << "Salir1"
                                       << "salida"
                                       << "Salir del Juego" << true << true;
        QTest::newRow("Salir del Juego") << "Button2"
                                         << "salida"
                                         << "Salir del Juego" << true << true;
        QTest::newRow("Opciones > Nivel de dificultad") << "Niveldedificultad1"
                                                        << "OKBottomDlg"
                                                        << "Nivel de Dificultad" << false << false;
        QTest::newRow("Records... en la barra") << "barra:Records1"
                                                << "Ganadores"
                                                << "Tabla de Records" << false << true;
        QTest::newRow("Ayuda > Acerca de") << "Acercade1"
                                           << "AboutBox"
                                           << "Acerca de ..." << false << true;
    }

    void cadaOrdenAbreSuVentana() {
        QFETCH(QString, orden);
        QFETCH(QString, ventana);
        QFETCH(QString, titulo);
        QFETCH(bool, cierraConEsc);
        QFETCH(bool, cierraConCaja);
        Entorno env;
        env.arrancar(1);
        QString abierta;
        QString suTitulo;
        bool modal = false;
        bool sigueTrasEsc = false;
        bool sigueTrasCaja = false;
        int resultado = 0;
        Dialogo *dialogo = nullptr;
        alAparecerModal([&](QWidget *w) {
            esperarActiva(w);
            dialogo = qobject_cast<Dialogo *>(w);
            abierta = w->objectName();
            suTitulo = w->windowTitle();
            modal = w->isModal() && QApplication::activeModalWidget() == w;
            hacer(static_cast<QDialog *>(w), QStringLiteral("Esc"));
            sigueTrasEsc = w->isVisible();
            if (sigueTrasEsc)
                hacer(static_cast<QDialog *>(w), QStringLiteral("cierre"));
            sigueTrasCaja = w->isVisible();
            if (dialogo && dialogo->isVisible()) {
                // Only the difficulty dialog is left: its OK is the way out.
                if (auto *ok = w->findChild<QAbstractButton *>(QStringLiteral("OKBtn")))
                    ok->click();
            }
            if (w->isVisible())
                static_cast<QDialog *>(w)->reject();
            if (dialogo)
                resultado = dialogo->resultado();
        });
        ordenar(orden);
        QTRY_COMPARE(abierta, ventana);
        QTRY_VERIFY(ningunModalAbierto());
        QCOMPARE(suTitulo, titulo);
        QVERIFY(modal);
        QVERIFY(dialogo);
        QVERIFY(!dialogo->isVisible());
        QCOMPARE(sigueTrasEsc, !cierraConEsc);
        QCOMPARE(sigueTrasCaja, !cierraConEsc && !cierraConCaja);
        // Esc and the close box answer "no"; only the difficulty dialog's OK confirms.
        QCOMPARE(resultado, (cierraConEsc || cierraConCaja) ? 2 : 1);
    }

    // Return and Space press the side button that holds the focus; Tab moves the focus between
    // the two, never to a card.
    void teclasEnElPanel_data() {
        QTest::addColumn<QString>("foco");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QString>("ventana"); // the dialog the key opens, empty for none
        QTest::addColumn<QString>("focoDespues");
        const int nada = Qt::NoModifier;
        QTest::newRow("Intro en Nuevo Juego") << "Button1" << int(Qt::Key_Return) << nada << "nueva_partida"
                                              << "Button1";
        QTest::newRow("Intro del teclado numérico en Nuevo Juego")
            << "Button1" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "nueva_partida"
            << "Button1";
        QTest::newRow("Espacio en Nuevo Juego") << "Button1" << int(Qt::Key_Space) << nada << "nueva_partida"
                                                << "Button1";
        QTest::newRow("Intro en Salir del Juego") << "Button2" << int(Qt::Key_Return) << nada << "salida"
                                                  << "Button2";
        QTest::newRow("Espacio en Salir del Juego") << "Button2" << int(Qt::Key_Space) << nada << "salida"
                                                    << "Button2";
        QTest::newRow("Tab desde Nuevo Juego") << "Button1" << int(Qt::Key_Tab) << nada << ""
                                               << "Button2";
        QTest::newRow("Tab desde Salir del Juego") << "Button2" << int(Qt::Key_Tab) << nada << ""
                                                   << "Button1";
        QTest::newRow("Mayús+Tab desde Salir del Juego")
            << "Button2" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << ""
            << "Button1";
    }

    void teclasEnElPanel() {
        QFETCH(QString, foco);
        QFETCH(int, tecla);
        QFETCH(int, mods);
        QFETCH(QString, ventana);
        QFETCH(QString, focoDespues);
        Entorno env;
        env.arrancar(1);
        auto *boton = Form1->findChild<QPushButton *>(foco);
        QVERIFY(boton);
        boton->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), boton);
        const QStringList antes = estadoDelJuego();
        QString abierta;
        bool cerrado = false;
        // Should the dialog never come up, the answer dies with this test instead of taking a later one's.
        const auto vivo = std::make_shared<bool>(true);
        if (!ventana.isEmpty())
            alAparecerModal([&, debil = std::weak_ptr<bool>(vivo)](QWidget *w) {
                if (debil.expired())
                    return;
                abierta = w->objectName();
                // "No" to either question: the game goes on untouched.
                cerrado = responder(w, {QStringLiteral("Esc")});
            });
        QTest::keyClick(boton, static_cast<Qt::Key>(tecla), Qt::KeyboardModifiers(mods));
        QTRY_VERIFY(ningunModalAbierto());
        QCOMPARE(abierta, ventana);
        QCOMPARE(cerrado, !ventana.isEmpty());
        QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                     focoDespues);
        QCOMPARE(estadoDelJuego(), antes);
    }

    // Alt tapped alone enters the menu bar; the letter of "Records..." then runs it, as Alt+R does.
    void altYLuegoLaLetra_data() {
        QTest::addColumn<bool>("altSuelto");
        QTest::newRow("Alt, luego R") << true;
        QTest::newRow("Alt+R") << false;
    }

    void altYLuegoLaLetra() {
        QFETCH(bool, altSuelto);
        Entorno env;
        env.arrancar(1);
        QMenuBar *barra = Form1->menuBar();
        QCOMPARE(QApplication::focusWidget(), Form1->Button1);
        QString abierta;
        const auto vivo = std::make_shared<bool>(true);
        alAparecerModal([&, debil = std::weak_ptr<bool>(vivo)](QWidget *w) {
            if (debil.expired())
                return;
            abierta = w->objectName();
            responder(w, {QStringLiteral("clic:OKBtn")});
        });
        if (altSuelto) {
            tocarAlt(Form1->Button1);
            QCOMPARE(QApplication::focusWidget(), barra);
            QTest::keyClick(barra, Qt::Key_R);
        } else {
            QTest::keyClick(Form1->Button1, Qt::Key_R, Qt::AltModifier);
        }
        QTRY_COMPARE(abierta, QString("Ganadores"));
        QTRY_VERIFY(ningunModalAbierto());
        QCOMPARE(Ganadores->vecesMostrado(), 1);
        // The bar is left: the focus is back on "Nuevo Juego" and nothing stays lit.
        QTRY_COMPARE(QApplication::focusWidget(), Form1->Button1);
        QCOMPARE(barra->activeAction(), nullptr);
    }

    // The letters of the drop-down menus still open them.
    void altYLaLetraDeUnMenu() {
        Entorno env;
        env.arrancar(1);
        QMenuBar *barra = Form1->menuBar();
        tocarAlt(Form1->Button1);
        QCOMPARE(QApplication::focusWidget(), barra);
        QTest::keyClick(barra, Qt::Key_O);
        QTRY_VERIFY(Form1->Opciones1->isVisible());
        QVERIFY(ningunModalAbierto());
        Form1->Opciones1->close();
        QTRY_VERIFY(!Form1->Opciones1->isVisible());
    }

    void preguntaDeNuevaPartida_data() {
        QTest::addColumn<QStringList>("actos");
        QTest::addColumn<bool>("reparte");
        QTest::newRow("Si con el ratón") << QStringList{"clic:OKBtn"} << true;
        QTest::newRow("S") << QStringList{"S"} << true;
        QTest::newRow("Alt+S") << QStringList{"Alt+S"} << true;
        QTest::newRow("Intro la primera vez") << QStringList{"Intro"} << true;
        QTest::newRow("No con el ratón") << QStringList{"clic:CancelBtn"} << false;
        QTest::newRow("N") << QStringList{"N"} << false;
        QTest::newRow("Alt+N") << QStringList{"Alt+N"} << false;
        QTest::newRow("Esc") << QStringList{"Esc"} << false;
        QTest::newRow("caja de cierre") << QStringList{"cierre"} << false;
    }

    void preguntaDeNuevaPartida() {
        QFETCH(QStringList, actos);
        QFETCH(bool, reparte);
        Entorno env;
        env.arrancar(2);
        jugarPareja();
        const QStringList antes = estadoDelJuego();
        const QList<int> repartoAntes = reparto();
        bool cerrado = false;
        alAparecerModal([&](QWidget *w) { cerrado = responder(w, actos); });
        Form1->Nuevapartida1->trigger();
        QVERIFY(cerrado);
        QVERIFY(!nueva_partida->isVisible());
        QCOMPARE(nueva_partida->resultado(), reparte ? 1 : 2);
        if (!reparte) {
            QCOMPARE(estadoDelJuego(), antes);
            return;
        }
        const auto &j = Form1->juego();
        QCOMPARE(j.num_cartas(), 30);
        QCOMPARE(j.puntos(), 0u);
        QCOMPARE(j.bonus(), 0u);
        QCOMPARE(Form1->score->text(), QString("0"));
        QCOMPARE(Form1->Label5->text(), QString("0"));
        QVERIFY(reparto() != repartoAntes);
        for (int k = 1; k <= 30; ++k)
            QCOMPARE(j.dibujo(k).tipo, Dibujo::Tipo::Reverso);
    }

    // The focus is on "&Si" at the first showing and then stays where the mouse last put it;
    // keys never move it.
    void elFocoSigueAlUltimoClic() {
        Entorno env;
        env.arrancar(1);
        struct Paso {
            const char *acto;
            const char *focoAlMostrar;
            int resultado;
        };
        const Paso pasos[] = {
            {"Intro", "OKBtn", 1},     {"clic:CancelBtn", "OKBtn", 2}, {"Intro", "CancelBtn", 2},
            {"S", "CancelBtn", 1},     {"Alt+S", "CancelBtn", 1},      {"Esc", "CancelBtn", 2},
            {"Intro", "CancelBtn", 2}, {"clic:OKBtn", "CancelBtn", 1}, {"Intro", "OKBtn", 1},
            {"N", "OKBtn", 2},         {"Intro", "OKBtn", 1},
        };
        for (const Paso &p : pasos) {
            QString foco;
            bool cerrado = false;
            alAparecerModal([&](QWidget *w) {
                esperarActiva(w);
                foco = w->focusWidget() ? w->focusWidget()->objectName() : QString();
                cerrado = responder(w, {QString::fromLatin1(p.acto)});
            });
            Form1->Button1Click();
            QVERIFY2(cerrado, p.acto);
            QCOMPARE(foco, QString::fromLatin1(p.focoAlMostrar));
            QCOMPARE(nueva_partida->resultado(), p.resultado);
        }
    }

    void preguntaDeSalida_data() {
        QTest::addColumn<QStringList>("actos");
        QTest::addColumn<bool>("termina");
        QTest::newRow("SI con el ratón") << QStringList{"clic:OKBtn"} << true;
        QTest::newRow("Intro la primera vez") << QStringList{"Intro"} << true;
        QTest::newRow("NO con el ratón") << QStringList{"clic:CancelBtn"} << false;
        QTest::newRow("Esc") << QStringList{"Esc"} << false;
        QTest::newRow("caja de cierre") << QStringList{"cierre"} << false;
        // "SI" and "NO" carry no access letters.
        QTest::newRow("S y N no responden") << QStringList{"S", "N", "Alt+S", "Esc"} << false;
    }

    void preguntaDeSalida() {
        QFETCH(QStringList, actos);
        QFETCH(bool, termina);
        Entorno env;
        env.arrancar(1);
        jugarPareja();
        const QStringList antes = estadoDelJuego();
        QStringList vistos;
        bool cerrado = false;
        alAparecerModal([&](QWidget *w) {
            vistos << w->objectName();
            cerrado = responder(w, actos);
        });
        const int fin = enElBuclePrincipal([] { Form1->Button2Click(); });
        QCOMPARE(vistos, QStringList{"salida"});
        QVERIFY(cerrado);
        QVERIFY(!salida->isVisible());
        QCOMPARE(fin, termina ? 0 : kSigue);
        QCOMPARE(salida->resultado(), termina ? 1 : 2);
        // Nothing is stored or dealt on the way out either.
        QCOMPARE(estadoDelJuego(), antes);
    }

    void acercaDe() {
        Entorno env;
        env.arrancar(1);
        QCOMPARE(AboutBox->ProductName->text(), QString("Brivanta Memory"));
        QCOMPARE(AboutBox->Version->text(), QString("Version 1.1"));
        QCOMPARE(AboutBox->Version->pos(), QPoint(125, 37));
        // The version's box overlaps the bold title's, as designed; what counts is the ink: every
        // pixel of the version's text shows in the panel as drawn, and none of them is the title's.
        const QSet<QPoint> version = tinta(AboutBox->Version);
        const QSet<QPoint> titulo = tinta(AboutBox->ProductName);
        QVERIFY(!version.isEmpty() && !titulo.isEmpty());
        QVERIFY(!version.intersects(titulo));
        QVERIFY(AboutBox->Panel1->contentsRect().contains(AboutBox->Version->geometry()));
        const QImage panel = AboutBox->Panel1->grab().toImage();
        const QImage sola = AboutBox->Version->grab().toImage();
        const QPoint desde = AboutBox->Version->pos() * sola.devicePixelRatio();
        for (const QPoint &p : version)
            QCOMPARE(panel.pixel(p), sola.pixel(p - desde));
        // Clear of everything else in the panel, box and all.
        for (const QWidget *otro :
             {static_cast<QWidget *>(AboutBox->Image1), static_cast<QWidget *>(AboutBox->Autor),
              static_cast<QWidget *>(AboutBox->Label3)})
            QVERIFY2(!AboutBox->Version->geometry().intersects(otro->geometry()),
                     qPrintable(otro->objectName()));
        const QPixmap dibujo(QStringLiteral(":/arte/acerca.bmp"));
        if (dibujo.isNull())
            QVERIFY(AboutBox->Image1->pixmap().isNull());
        else
            QCOMPARE(AboutBox->Image1->pixmap().size(), QSize(55, 53));
        // OK is the only control that takes the focus.
        for (QWidget *c : AboutBox->findChildren<QWidget *>())
            QCOMPARE(c->focusPolicy() != Qt::NoFocus, c == AboutBox->OKButton);

        struct Paso {
            QStringList actos;
            int resultado;
        };
        const Paso pasos[] = {{{"Esc", "Intro"}, 1}, {{"cierre"}, 2}, {{"Esc", "clic:OKButton"}, 1}};
        for (const Paso &p : pasos) {
            bool abiertaTrasEsc = false;
            bool cerrado = false;
            QWidget *foco = nullptr;
            alAparecerModal([&](QWidget *w) {
                esperarActiva(w);
                foco = w->focusWidget();
                if (p.actos.first() == QLatin1String("Esc")) {
                    hacer(static_cast<QDialog *>(w), QStringLiteral("Esc"));
                    abiertaTrasEsc = w->isVisible();
                }
                cerrado = responder(w, p.actos);
            });
            Form1->Acercade1->trigger();
            QVERIFY(cerrado);
            QCOMPARE(foco, AboutBox->OKButton);
            QCOMPARE(AboutBox->resultado(), p.resultado);
            QCOMPARE(abiertaTrasEsc, p.actos.first() == QLatin1String("Esc"));
        }
    }

    void ayudaSinBloquearElJuego() {
        Entorno env;
        env.arrancar(1);
        Form1->Ayuda2->trigger();
        QCOMPARE(brivanta::ficheroAyuda(), QString("ayuda.hlp"));
        auto *visor = Form1->findChild<brivanta::VisorAyuda *>();
        QVERIFY(visor);
        QVERIFY(visor->isVisible());
        QVERIFY(visor->encontrado());
        for (const char *palabra : {"Fácil", "Intermedio", "Difícil", "bonus", "datos.dat", "Resetear"})
            QVERIFY2(visor->texto().contains(QString::fromUtf8(palabra)), palabra);
        // The game goes on beside it: nothing modal, and the board answers.
        QVERIFY(ningunModalAbierto());
        QTest::mouseClick(Form1->SpeedButton[1], Qt::LeftButton);
        QCOMPARE(Form1->juego().primera(), 1);
        // Asking again raises the same viewer.
        Form1->Ayuda2->trigger();
        QCOMPARE(Form1->findChildren<brivanta::VisorAyuda *>().size(), 1);
    }

    void ayudaQueFaltaSeDiceEnElVisor() {
        Entorno env;
        env.arrancar(1);
        auto *visor = new brivanta::VisorAyuda(Form1);
        visor->mostrarContenido(QStringLiteral("noexiste.hlp"));
        QVERIFY(!visor->encontrado());
        QVERIFY(visor->texto().contains(QStringLiteral("noexiste.hlp")));
        // A later request for the real file replaces the report.
        visor->mostrarContenido(QStringLiteral("ayuda.hlp"));
        QVERIFY(visor->encontrado());
        QVERIFY(!visor->texto().contains(QStringLiteral("noexiste.hlp")));
    }

    // An unmatched pair left face up is turned back by the timer while a dialog is open.
    void elTemporizadorSigueConUnDialogoAbierto_data() {
        QTest::addColumn<QString>("orden");
        QTest::addColumn<QString>("respuesta");
        QTest::addColumn<bool>("sigueLaPartida");
        QTest::newRow("nivel de dificultad") << "Niveldedificultad1"
                                             << "clic:OKBtn" << false;
        QTest::newRow("nueva partida") << "Nuevapartida1"
                                       << "clic:CancelBtn" << true;
        QTest::newRow("salir") << "Salir1"
                               << "clic:CancelBtn" << true;
        QTest::newRow("acerca de") << "Acercade1"
                                   << "clic:OKButton" << true;
    }

    void elTemporizadorSigueConUnDialogoAbierto() {
        QFETCH(QString, orden);
        QFETCH(QString, respuesta);
        QFETCH(bool, sigueLaPartida);
        Entorno env;
        env.arrancar(1);
        const auto &j = Form1->juego();
        const std::pair<int, int> pareja = dejarParejaDistinta();
        const int a = pareja.first;
        const int b = pareja.second;
        QCOMPARE(j.segunda(), b);
        bool hayTicks = false;
        bool arribaAntesDe99 = false;
        bool vueltaA99 = false;
        bool cerrado = false;
        alAparecerModal([&](QWidget *w) {
            auto alFinal = qScopeGuard([&] { cerrado = responder(w, {respuesta}); });
            esperarActiva(w);
            const auto antes = j.inactividad();
            hayTicks = QTest::qWaitFor([&] { return j.inactividad() != antes; }, 3000);
            arribaAntesDe99 = j.primera() == a && j.segunda() == b && j.dibujo(b).tipo == Dibujo::Tipo::Cara;
            for (int n = 0; n < 256 && j.inactividad() != brivanta::Juego::kTicksInactividad; ++n)
                Form1->Timer1Timer();
            vueltaA99 = j.primera() == 0 && j.segunda() == 0 && j.dibujo(a).tipo == Dibujo::Tipo::Reverso &&
                        j.dibujo(b).tipo == Dibujo::Tipo::Reverso;
        });
        ordenar(orden);
        QTRY_VERIFY(ningunModalAbierto());
        QVERIFY2(hayTicks, "Timer1 stopped while the dialog was open");
        QVERIFY(arribaAntesDe99);
        QVERIFY(vueltaA99);
        QVERIFY(cerrado);
        if (sigueLaPartida) {
            QCOMPARE(j.dibujo(a).tipo, Dibujo::Tipo::Reverso);
            QCOMPARE(j.carta(a).vueltas, 1u);
            QCOMPARE(j.carta(b).vueltas, 1u);
        }
    }
};

QTEST_MAIN(PruebaComandos)
#include "test_comandos.moc"
