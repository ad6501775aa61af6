// SPDX-License-Identifier: GPL-3.0-or-later
// The difficulty dialog: a radio click switches the level at once, OK applies it to the board and
// always deals, every showing selects the current level, and OK is the only way out.
#include "entorno.h"

#include "acerca_de.h"
#include "dialogo_nivel.h"
#include "pregunta_nueva_partida.h"
#include "tabla_records.h"
#include "ventana_principal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <array>
#include <functional>

using namespace prueba;
using brivanta::Dibujo;

namespace {

struct Nivel {
    const char *nombre;
    int cartas;
};
// Indexed by level: 1 Fácil, 2 Intermedio, 3 Difícil.
constexpr std::array<Nivel, 4> kNiveles{{{"", 0}, {"Fácil", 20}, {"Intermedio", 30}, {"Difícil", 42}}};

QRadioButton *radio(int nivel) {
    return OKBottomDlg->findChild<QRadioButton *>(QStringLiteral("RadioButton%1").arg(nivel));
}

QAbstractButton *ok() { return OKBottomDlg->findChild<QAbstractButton *>(QStringLiteral("OKBtn")); }

// The level the three flags name, 0 when not exactly one is set.
int nivelDeLasBanderas() {
    const auto &j = Form1->juego();
    if (j.facil() + j.intermedio() + j.dificil() != 1)
        return 0;
    return j.facil() ? 1 : j.intermedio() ? 2 : 3;
}

// Which radio buttons are selected, as "1", "23", ... ("" for none).
QString radiosMarcados() {
    QString s;
    for (int n = 1; n <= 3; ++n)
        if (radio(n)->isChecked())
            s += QString::number(n);
    return s;
}

// How many card buttons are visible, and whether they are exactly slots 1..n.
int botonesVisibles() {
    int n = 0;
    for (int k = 1; k <= brivanta::kMaxCartas; ++k) {
        if (!Form1->SpeedButton[static_cast<std::size_t>(k)]->isVisibleTo(Form1))
            break;
        n = k;
    }
    for (int k = n + 1; k <= brivanta::kMaxCartas; ++k)
        if (Form1->SpeedButton[static_cast<std::size_t>(k)]->isVisibleTo(Form1))
            return -k; // a visible button after a hidden one
    return n;
}

QList<int> reparto() {
    QList<int> r;
    for (int k = 1; k <= Form1->juego().num_cartas(); ++k)
        r << Form1->juego().carta(k).imagen;
    return r;
}

// Waits until the dialog's activation has selected the radio of `nivel`.
bool seleccionado(int nivel) {
    return QTest::qWaitFor([nivel] { return radiosMarcados() == QString::number(nivel); }, 2000);
}

// A person answers a dialog once it is active; acting earlier lets the activation arrive after
// the dialog has gone, which moves its focus.
void esperarActiva(QWidget *w) {
    QVERIFY2(QTest::qWaitFor([w] { return w->isActiveWindow(); }, 2000), "the dialog never became active");
}

// While it lives, answers every showing of the difficulty dialog with `respuesta` and counts
// them: the dialog can never be left waiting, however often it comes.
class Vigia {
public:
    explicit Vigia(std::function<void()> respuesta) : respuesta_(std::move(respuesta)) {
        QObject::connect(&t_, &QTimer::timeout, [this] {
            if (QApplication::activeModalWidget() != OKBottomDlg || !OKBottomDlg->isVisible())
                return;
            ++vistos_;
            esperarActiva(OKBottomDlg);
            respuesta_();
            if (OKBottomDlg->isVisible())
                ok()->click();
        });
        t_.start(5);
    }
    int vistos() const { return vistos_; }

private:
    std::function<void()> respuesta_;
    QTimer t_;
    int vistos_ = 0;
};

} // namespace

class PruebaDialogoNivel : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(ningunModalAbierto()); }

    // At start-up a game of "Fácil" is dealt over all 42 buttons and the dialog asks for the
    // level; after that the dialog never comes back by itself.
    void primeraMuestraAlArrancar() {
        Entorno env;
        QWidget *foco = nullptr;
        int visiblesDurante = 0;
        int cartasDurante = 0;
        bool facilMarcado = false;
        QString nivelDurante;
        Vigia vigia([&] {
            if (vigia.vistos() == 1) {
                foco = OKBottomDlg->focusWidget();
                visiblesDurante = botonesVisibles();
                cartasDurante = Form1->juego().num_cartas();
                facilMarcado = seleccionado(1);
                nivelDurante = Form1->Label3->text();
            }
            radio(2)->click();
            ok()->click();
        });
        Form1->show();
        Form1->activateWindow();
        // The activation step runs queued behind the activation: wait for its dialog.
        QTRY_VERIFY_WITH_TIMEOUT(vigia.vistos() > 0 && ningunModalAbierto(), 5000);
        // The first control in the tab order: Return confirms.
        QCOMPARE(foco, ok());
        QCOMPARE(visiblesDurante, 42);
        QCOMPARE(cartasDurante, 20);
        QVERIFY(facilMarcado);
        QCOMPARE(nivelDurante, QString("Fácil"));
        QCOMPARE(nivelDeLasBanderas(), 2);
        QCOMPARE(botonesVisibles(), 30);
        QCOMPARE(Form1->juego().num_cartas(), 30);

        // Closing other dialogs and activating the main window again bring nothing up.
        const std::pair<void (TForm1::*)(), const char *> ordenes[] = {
            {&TForm1::Nuevapartida1Click, "CancelBtn"}, {&TForm1::Acercade1Click, "OKButton"}};
        for (const auto &[orden, boton] : ordenes) {
            alAparecerModal([b = boton](QWidget *w) {
                esperarActiva(w);
                if (auto *c = w->findChild<QAbstractButton *>(QString::fromLatin1(b)))
                    c->click();
                if (w->isVisible())
                    static_cast<QDialog *>(w)->reject();
            });
            (Form1->*orden)();
            QVERIFY(ningunModalAbierto());
        }
        QEvent activar(QEvent::WindowActivate);
        QCoreApplication::sendEvent(Form1, &activar);
        Form1->activateWindow();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(vigia.vistos(), 1);
        QCOMPARE(OKBottomDlg->vecesMostrado(), 1);
    }

    void cambioDeNivel_data() {
        QTest::addColumn<int>("desde");
        QTest::addColumn<QList<int>>("clics");
        QTest::addColumn<int>("hasta");
        QTest::newRow("Fácil, OK") << 1 << QList<int>{} << 1;
        QTest::newRow("Fácil a Intermedio") << 1 << QList<int>{2} << 2;
        QTest::newRow("Fácil a Difícil") << 1 << QList<int>{3} << 3;
        QTest::newRow("Intermedio, OK") << 2 << QList<int>{} << 2;
        QTest::newRow("Intermedio a Fácil") << 2 << QList<int>{1} << 1;
        QTest::newRow("Intermedio a Difícil") << 2 << QList<int>{3} << 3;
        QTest::newRow("Difícil, OK") << 3 << QList<int>{} << 3;
        QTest::newRow("Difícil a Intermedio") << 3 << QList<int>{2} << 2;
        QTest::newRow("Difícil a Fácil") << 3 << QList<int>{1} << 1;
        QTest::newRow("Intermedio, Difícil y Fácil") << 2 << QList<int>{3, 1} << 1;
        QTest::newRow("Fácil, Difícil e Intermedio") << 1 << QList<int>{3, 2} << 2;
        QTest::newRow("Difícil, Fácil y Difícil") << 3 << QList<int>{1, 3} << 3;
    }

    void cambioDeNivel() {
        QFETCH(int, desde);
        QFETCH(QList<int>, clics);
        QFETCH(int, hasta);
        Entorno env;
        env.arrancar(desde);
        const auto &j = Form1->juego();
        QCOMPARE(nivelDeLasBanderas(), desde);
        // A card face up: the game in progress, which must last until OK.
        QTest::mouseClick(Form1->SpeedButton[1], Qt::LeftButton);
        QCOMPARE(j.primera(), 1);
        const QList<int> repartoAntes = reparto();
        // Another radio selected by the program fires no click, and the showing corrects it.
        radio(desde % 3 + 1)->setChecked(true);
        QCOMPARE(Form1->Label3->text(), QString::fromUtf8(kNiveles[static_cast<std::size_t>(desde)].nombre));

        bool marcadoAlMostrar = false;
        QStringList trasCadaClic;
        alAparecerModal([&](QWidget *w) {
            auto alFinal = qScopeGuard([] { ok()->click(); });
            esperarActiva(w);
            marcadoAlMostrar = seleccionado(desde);
            for (int c : clics) {
                QTest::mouseClick(radio(c), Qt::LeftButton);
                // The level changes at once; the board waits for OK.
                trasCadaClic << QStringLiteral("%1 %2 cartas %3 visibles %4 primera %5")
                                    .arg(nivelDeLasBanderas())
                                    .arg(Form1->Label3->text())
                                    .arg(j.num_cartas())
                                    .arg(botonesVisibles())
                                    .arg(j.primera());
            }
        });
        Form1->Niveldedificultad1Click();

        QVERIFY(marcadoAlMostrar);
        QStringList esperado;
        for (int c : clics)
            esperado << QStringLiteral("%1 %2 cartas %3 visibles %4 primera 1")
                            .arg(c)
                            .arg(QString::fromUtf8(kNiveles[static_cast<std::size_t>(c)].nombre))
                            .arg(kNiveles[static_cast<std::size_t>(desde)].cartas)
                            .arg(kNiveles[static_cast<std::size_t>(desde)].cartas);
        QCOMPARE(trasCadaClic, esperado);

        const Nivel &n = kNiveles[static_cast<std::size_t>(hasta)];
        QCOMPARE(nivelDeLasBanderas(), hasta);
        QCOMPARE(Form1->Label3->text(), QString::fromUtf8(n.nombre));
        QCOMPARE(Form1->Label3->size(), Form1->Label3->sizeHint());
        QCOMPARE(botonesVisibles(), n.cartas);
        QCOMPARE(j.num_cartas(), n.cartas);
        // Always a new deal, also when the level stays.
        QCOMPARE(j.primera(), 0);
        QVERIFY(reparto() != repartoAntes);
        for (int k = 1; k <= n.cartas; ++k) {
            QVERIFY(j.carta(k).repartida);
            QCOMPARE(j.dibujo(k).tipo, Dibujo::Tipo::Reverso);
        }
        QCOMPARE(OKBottomDlg->resultado(), 1);
    }

    // OK without a radio click drops the game in progress and its score.
    void okSinTocarNadaReparte_data() {
        QTest::addColumn<int>("nivel");
        QTest::newRow("Fácil") << 1;
        QTest::newRow("Intermedio") << 2;
        QTest::newRow("Difícil") << 3;
    }

    void okSinTocarNadaReparte() {
        QFETCH(int, nivel);
        Entorno env;
        env.arrancar(nivel);
        const auto &j = Form1->juego();
        int a = 1;
        int b = 2;
        while (j.carta(b).figura != j.carta(a).figura)
            ++b;
        QTest::mouseClick(Form1->SpeedButton[static_cast<std::size_t>(a)], Qt::LeftButton);
        QTest::mouseClick(Form1->SpeedButton[static_cast<std::size_t>(b)], Qt::LeftButton);
        QCOMPARE(Form1->score->text(), QString("500"));
        QVERIFY(j.bonus() > 0);
        alAparecerModal([](QWidget *) { ok()->click(); });
        Form1->Niveldedificultad1Click();
        QCOMPARE(nivelDeLasBanderas(), nivel);
        QCOMPARE(j.num_cartas(), kNiveles[static_cast<std::size_t>(nivel)].cartas);
        QCOMPARE(Form1->score->text(), QString("0"));
        QCOMPARE(Form1->Label5->text(), QString("0"));
        QCOMPARE(j.resueltas(), 0);
        QCOMPARE(j.dibujo(a).tipo, Dibujo::Tipo::Reverso);
        QCOMPARE(j.dibujo(b).tipo, Dibujo::Tipo::Reverso);
    }

    // No close box, no cancel button: Esc and a window-manager close leave the dialog up, and
    // Return presses OK wherever the focus is.
    void soloOKLoCierra() {
        Entorno env;
        env.arrancar(1);
        bool abiertoTrasEsc = false;
        bool abiertoTrasCierre = false;
        QString nivelAntesDeOK;
        int cartasAntesDeOK = 0;
        alAparecerModal([&](QWidget *w) {
            auto alFinal = qScopeGuard([w] {
                if (w->isVisible())
                    ok()->click();
            });
            esperarActiva(w);
            QTest::mouseClick(radio(3), Qt::LeftButton);
            QTest::keyClick(w->focusWidget(), Qt::Key_Escape);
            abiertoTrasEsc = w->isVisible();
            w->close();
            abiertoTrasCierre = w->isVisible();
            nivelAntesDeOK = Form1->Label3->text();
            cartasAntesDeOK = Form1->juego().num_cartas();
            // The focus is on the radio just clicked; Return still goes to OK.
            QTest::keyClick(w->focusWidget(), Qt::Key_Return);
        });
        Form1->Niveldedificultad1Click();
        QVERIFY(abiertoTrasEsc);
        QVERIFY(abiertoTrasCierre);
        QCOMPARE(nivelAntesDeOK, QString("Difícil"));
        QCOMPARE(cartasAntesDeOK, 20);
        QCOMPARE(OKBottomDlg->resultado(), 1);
        QCOMPARE(Form1->juego().num_cartas(), 42);
        QCOMPARE(botonesVisibles(), 42);
    }

    void tamanoDelDialogo() {
        Entorno env;
        // Outer 234 x 238 from the panel and the button; Qt fixes the client area inside it.
        QCOMPARE(OKBottomDlg->anchoExterior(), 234);
        QCOMPARE(OKBottomDlg->altoExterior(), 238);
        QCOMPARE(OKBottomDlg->size(), QSize(234 - TOKBottomDlg::kMarcoAncho, 238 - TOKBottomDlg::kMarcoAlto));
        QCOMPARE(OKBottomDlg->minimumSize(), OKBottomDlg->maximumSize());
        QVERIFY(!(OKBottomDlg->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)));
        // Nothing is selected before the first showing.
        QCOMPARE(radiosMarcados(), QString());
        // The level icons, where the pictures were built.
        const std::pair<const char *, const char *> iconos[] = {{"Image14", ":/arte/facil.bmp"},
                                                                {"Image12", ":/arte/intermedio.bmp"},
                                                                {"Image13", ":/arte/dificil.bmp"}};
        for (const auto &[nombre, recurso] : iconos) {
            auto *l = OKBottomDlg->findChild<QLabel *>(QString::fromLatin1(nombre));
            QVERIFY(l);
            const QPixmap p{QString::fromLatin1(recurso)};
            QCOMPARE(l->pixmap().toImage(), p.toImage());
        }
    }
};

QTEST_MAIN(PruebaDialogoNivel)
#include "test_dialogo_nivel.moc"
