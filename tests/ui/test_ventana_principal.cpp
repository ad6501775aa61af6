// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the window set, the board layout, the first activation, picture loading and
// its failures, and play through real button clicks.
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
#include "rejilla.h"
#include "resumen_partida.h"
#include "tabla_records.h"
#include "tablero.h"
#include "ventana_principal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace prueba;
using brivanta::Juego;

namespace {

QImage imagenDe(const QToolButton *b) {
    return b->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_RGB32);
}
QImage imagenDe(const QPixmap &p) { return p.toImage().convertToFormat(QImage::Format_RGB32); }

// The two slots of the board that hold picture `figura`.
std::pair<int, int> pareja(int figura) {
    int a = 0;
    for (int k = 1; k <= Form1->juego().num_cartas(); ++k)
        if (Form1->juego().carta(k).figura == figura) {
            if (a == 0)
                a = k;
            else
                return {a, k};
        }
    return {a, 0};
}

// What a dialog's controls show: every label's, button's and edit box's text, and which buttons
// are checked.
QStringList estadoDe(const QWidget *d) {
    QStringList estado;
    for (const QWidget *c : d->findChildren<QWidget *>()) {
        QString linea = c->objectName() + QStringLiteral(": ") + textoDe(c);
        if (const auto *b = qobject_cast<const QAbstractButton *>(c); b && b->isCheckable())
            linea += b->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]");
        estado << linea;
    }
    return estado;
}

} // namespace

class PruebaVentanaPrincipal : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(ningunModalAbierto()); }

    void cadaVentanaConSuTitulo() {
        Entorno env;
        const QList<std::pair<QWidget *, QString>> ventanas{
            {Form1, "Brivanta Memory"},           {AboutBox, "Acerca de ..."},
            {OKBottomDlg, "Nivel de Dificultad"}, {player, "Nombre del Campeón"},
            {fingame, "Juego Finalizado"},        {salida, "Salir del Juego"},
            {Ganadores, "Tabla de Records"},      {nueva_partida, "Nueva Partida"},
            {Nuevo_record, "Nuevo Record"},       {reseteador, "Resetear Tabla de Records"},
            {reintento, "Guardar Record"}};
        for (const auto &[w, titulo] : ventanas) {
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), titulo);
            QVERIFY(!w->isVisible());
        }
        // Close boxes: the difficulty and name dialogs have none.
        QVERIFY(!(OKBottomDlg->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(player->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(fingame->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(Form1->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(Form1->windowFlags() & Qt::WindowMaximizeButtonHint));
    }

    // What the window manager is asked to put on each title bar: a close box where the window has
    // one, a minimise button on the main window only, and no maximise button anywhere.
    // Each dialog is one object, reused: at its second showing it is the same window, and its
    // controls show what they showed when the first closed (the name typed, the level chosen, the
    // texts its labels were given), whenever it was made.
    void segundaVezCadaDialogoConservaSusControles_data() {
        QTest::addColumn<QString>("ventana");
        for (const char *v : {"AboutBox", "OKBottomDlg", "player", "fingame", "salida", "Ganadores",
                              "nueva_partida", "Nuevo_record", "reseteador", "reintento"})
            QTest::newRow(v) << QString::fromLatin1(v);
    }
    void segundaVezCadaDialogoConservaSusControles() {
        QFETCH(QString, ventana);
        Entorno env;
        env.arrancar(1);
        QWidget *primera = nullptr;
        QStringList alCerrar;
        alAparecerModal([&](QWidget *w) {
            primera = w;
            // The player's own changes: a name typed, the last choice of a group.
            for (QLineEdit *e : w->findChildren<QLineEdit *>()) {
                e->clear();
                QTest::keyClicks(e, QStringLiteral("Ana"));
            }
            const auto radios = w->findChildren<QRadioButton *>();
            if (!radios.isEmpty())
                radios.last()->click();
            alCerrar = estadoDe(w);
            static_cast<brivanta::Dialogo *>(w)->cerrar();
        });
        auto *d = qobject_cast<brivanta::Dialogo *>(ventanaLlamada(ventana));
        QVERIFY(d);
        d->mostrarModal();
        QVERIFY(primera == d);
        QVERIFY(!alCerrar.isEmpty());

        QWidget *segunda = nullptr;
        QStringList alVolver;
        alAparecerModal([&](QWidget *w) {
            segunda = w;
            alVolver = estadoDe(w);
            static_cast<brivanta::Dialogo *>(w)->cerrar();
        });
        qobject_cast<brivanta::Dialogo *>(ventanaLlamada(ventana))->mostrarModal();
        QVERIFY(segunda == primera);
        QCOMPARE(alVolver, alCerrar);
        if (ventana == QLatin1String("player"))
            QVERIFY(alVolver.contains(QStringLiteral("Edit1: Ana")));
        if (ventana == QLatin1String("OKBottomDlg"))
            QVERIFY(alVolver.contains(QStringLiteral("RadioButton3: Difícil [x]")));
    }

    void botonesDeLaBarraDeTitulo() {
        Entorno env;
        const QList<std::pair<QWidget *, bool>> ventanas{
            {Form1, true},        {AboutBox, true},   {OKBottomDlg, false}, {player, false},
            {fingame, true},      {salida, true},     {Ganadores, true},    {nueva_partida, true},
            {Nuevo_record, true}, {reseteador, true}, {reintento, true}};
        for (const auto &[w, cajaCerrar] : ventanas) {
            const Qt::WindowFlags f = w->windowFlags();
            const QByteArray nombre = w->objectName().toLatin1();
            // Customised, so the platform adds no button of its own.
            QVERIFY2(f & Qt::CustomizeWindowHint, nombre);
            QVERIFY2(f & Qt::WindowTitleHint, nombre);
            QVERIFY2(bool(f & Qt::WindowCloseButtonHint) == cajaCerrar, nombre);
            QVERIFY2(bool(f & Qt::WindowSystemMenuHint) == cajaCerrar, nombre);
            QVERIFY2(bool(f & Qt::WindowMinimizeButtonHint) == (w == Form1), nombre);
            QVERIFY2(!(f & Qt::WindowMaximizeButtonHint), nombre);
            QVERIFY2(w->minimumSize() == w->maximumSize(), nombre);
        }
    }

    // The dialogs' frame on each platform: the same hints everywhere, and on Wayland, where Qt would
    // draw minimise and maximise buttons on any frame of its own, no frame from the platform.
    void marcoDeLosDialogosPorPlataforma_data() {
        QTest::addColumn<QString>("plataforma");
        QTest::addColumn<bool>("sinMarco");
        QTest::newRow("xcb") << "xcb" << false;
        QTest::newRow("offscreen") << "offscreen" << false;
        QTest::newRow("wayland") << "wayland" << true;
        QTest::newRow("wayland-egl") << "wayland-egl" << true;
    }

    void marcoDeLosDialogosPorPlataforma() {
        QFETCH(QString, plataforma);
        QFETCH(bool, sinMarco);
        for (const bool cajaCerrar : {true, false}) {
            const Qt::WindowFlags f = brivanta::marcoDialogo(cajaCerrar, plataforma);
            QCOMPARE(f & Qt::WindowType_Mask, Qt::Dialog);
            QVERIFY(f & Qt::CustomizeWindowHint);
            QVERIFY(f & Qt::WindowTitleHint);
            QVERIFY(f & Qt::MSWindowsFixedSizeDialogHint);
            QVERIFY(!(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
            // Without a frame the dialog's own bar holds its close box.
            QCOMPARE(bool(f & Qt::WindowCloseButtonHint), cajaCerrar && !sinMarco);
            QCOMPARE(bool(f & Qt::WindowSystemMenuHint), cajaCerrar && !sinMarco);
            QCOMPARE(bool(f & Qt::FramelessWindowHint), sinMarco);
        }
        QCOMPARE(brivanta::barraPropia(plataforma), sinMarco);
    }

    // What an X11 window manager reads from the Motif hints of a dialog: the decorations named (so
    // none it would add by default), a border and a title, a close box where the dialog has one,
    // and neither resizing, minimising nor maximising.
    void pistasMotifDeLosDialogos() {
        enum : quint32 { Funciones = 1, Decoraciones = 2 };
        enum : quint32 {
            FTodas = 1,
            FRedimensionar = 2,
            FMover = 4,
            FMinimizar = 8,
            FMaximizar = 16,
            FCerrar = 32
        };
        enum : quint32 {
            DTodas = 1,
            DBorde = 2,
            DRedimensionar = 4,
            DTitulo = 8,
            DMenu = 16,
            DMinimizar = 32,
            DMaximizar = 64
        };
        for (const bool cajaCerrar : {true, false}) {
            const auto p = brivanta::pistasMotif(cajaCerrar);
            QCOMPARE(p[0] & (Funciones | Decoraciones), quint32{Funciones | Decoraciones});
            QCOMPARE(p[1] & ~quint32{FCerrar}, quint32{FMover});
            QCOMPARE(bool(p[1] & FCerrar), cajaCerrar);
            QCOMPARE(p[2] & (DBorde | DTitulo), quint32{DBorde | DTitulo});
            QVERIFY(!(p[2] & (DTodas | DRedimensionar | DMinimizar | DMaximizar)));
            QCOMPARE(bool(p[2] & DMenu), cajaCerrar);
        }
    }

    // Every window carries the game's icon at each size it is drawn at, for whichever size a
    // window manager or task bar shows.
    void todasLasVentanasLlevanElIcono() {
        Entorno env;
        const QList<QSize> tamanos{{32, 32}, {64, 64}, {96, 96}};
        QCOMPARE(iconoJuego().availableSizes(), tamanos);
        for (QWidget *w : QList<QWidget *>{Form1, AboutBox, OKBottomDlg, player, fingame, salida, Ganadores,
                                           nueva_partida, Nuevo_record, reseteador})
            QVERIFY2(w->windowIcon().availableSizes() == tamanos, qPrintable(w->objectName()));
        QMessageBox caja;
        QCOMPARE(caja.windowIcon().availableSizes(), tamanos);
    }

    // A window that waits for an answer comes back as soon as it is minimised, and still waits.
    void ventanaModalMinimizadaVuelve_data() {
        QTest::addColumn<QString>("ventana");
        QTest::newRow("nivel de dificultad, sin caja de cierre") << "OKBottomDlg";
        QTest::newRow("acerca de") << "AboutBox";
        QTest::newRow("caja de error") << "cajaError";
    }

    void ventanaModalMinimizadaVuelve() {
        QFETCH(QString, ventana);
        Entorno env;
        env.arrancar(1);
        QString vista;
        bool minimizada = false;
        bool vuelta = false;
        bool esperaAun = false;
        alAparecerModal([&](QWidget *w) {
            vista = w->objectName();
            w->showMinimized();
            minimizada = w->isMinimized();
            vuelta = QTest::qWaitFor([w] { return !w->isMinimized() && w->isVisible(); }, 2000);
            esperaAun = QApplication::activeModalWidget() == w;
            if (cerrarCajaError().isEmpty())
                w->findChild<QAbstractButton *>(w == OKBottomDlg ? "OKBtn" : "OKButton")->click();
        });
        if (ventana == QLatin1String("OKBottomDlg"))
            Form1->Niveldedificultad1->trigger();
        else if (ventana == QLatin1String("AboutBox"))
            Form1->Acercade1->trigger();
        else
            brivanta::protegido([] { throw brivanta::ErrorPlataforma("File not found"); });
        QTRY_VERIFY(ningunModalAbierto());
        QCOMPARE(vista, ventana);
        QVERIFY(minimizada);
        QVERIFY(vuelta);
        QVERIFY(esperaAun);
    }

    void botonesEnSuCeldaYTamano() {
        Entorno env;
        // Independent of the layout code: column c at 5 + 42(c-1), row r at 5 + 42(r-1).
        const int filas[6][7] = {{1, 2, 3, 4, 20, 30, 42},     {5, 6, 7, 8, 19, 29, 41},
                                 {9, 10, 11, 12, 18, 28, 40},  {13, 14, 15, 16, 17, 27, 39},
                                 {21, 22, 23, 24, 25, 26, 38}, {31, 32, 33, 34, 35, 36, 37}};
        const QList<int> estrechos{3, 4, 7, 8, 11, 12, 15, 16, 23, 24, 33, 34};
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 7; ++c) {
                const int k = filas[r][c];
                const QToolButton *b = Form1->SpeedButton[static_cast<std::size_t>(k)];
                QCOMPARE(b->pos(), QPoint(5 + 42 * c, 5 + 42 * r));
                QCOMPARE(b->size(), QSize(estrechos.contains(k) ? 40 : 41, 41));
                QCOMPARE(b->focusPolicy(), Qt::NoFocus);
            }
        QCOMPARE(Form1->Panel1->geometry(), QRect(313, 8, 178, 249));
        QCOMPARE(Form1->GroupBox1->geometry(), QRect(324, 20, 157, 140));
        QCOMPARE(Form1->Button1->geometry(), QRect(16, 176, 145, 25));
        QCOMPARE(Form1->ProgressBar1->geometry(), QRect(18, 115, 126, 17));
        QCOMPARE(Form1->anchoExterior(), 506);
        QCOMPARE(Form1->altoExterior(), 315);
        // The size the board's scale is chosen by, before any window exists.
        QCOMPARE(QSize(Form1->anchoExterior(), Form1->altoExterior()), brivanta::kVentanaDelJuego);
        QVERIFY(Form1->central->width() >= 491 && Form1->central->height() >= 257);
    }

    void rehacerLaDisposicionNoCambiaNada() {
        Entorno env;
        env.arrancar(1);
        const QSize tam = Form1->size();
        QList<QRect> antes;
        for (int k = 1; k <= 42; ++k)
            antes << Form1->SpeedButton[static_cast<std::size_t>(k)]->geometry();
        Form1->FormResize();
        Form1->FormResize();
        Form1->showMinimized();
        Form1->showNormal();
        QCoreApplication::processEvents();
        QCOMPARE(Form1->size(), tam);
        for (int k = 1; k <= 42; ++k)
            QCOMPARE(Form1->SpeedButton[static_cast<std::size_t>(k)]->geometry(), antes[k - 1]);
        QCOMPARE(Form1->Panel1->pos(), QPoint(313, 8));
    }

    void primeraActivacionUnaSolaVez() {
        Entorno env;
        QVERIFY(!Form1->activado());
        env.arrancar(1);
        QCOMPARE(OKBottomDlg->vecesMostrado(), 1);
        QCOMPARE(Form1->juego().num_cartas(), 20);
        QVERIFY(Form1->juego().facil());
        // Coming back to the main window from a dialog or another window never runs it again.
        alAparecerModal([](QWidget *w) { w->close(); });
        Form1->Acercade1->trigger();
        QTRY_VERIFY(ningunModalAbierto());
        Form1->hide();
        Form1->show();
        Form1->activateWindow();
        QCoreApplication::processEvents();
        QTest::qWait(20);
        QCOMPARE(OKBottomDlg->vecesMostrado(), 1);
    }

    void cartasBocaAbajoYFocoEnNuevoJuego() {
        Entorno env;
        env.arrancar(3);
        const QImage reverso = imagenDe(*Form1->reverso());
        for (int k = 1; k <= 42; ++k)
            QCOMPARE(imagenDe(Form1->SpeedButton[static_cast<std::size_t>(k)]), reverso);
        QCOMPARE(QApplication::focusWidget(), Form1->Button1);
        QCOMPARE(Form1->score->text(), QString("0"));
        QCOMPARE(Form1->Label5->text(), QString("0"));
    }

    void pantallaSencillaSinImagenesDensas() {
        // Start-up time and memory: the pictures for high-density screens stay on disk here.
        QCOMPARE(qApp->devicePixelRatio(), 1.0);
        Entorno env;
        env.arrancar(3);
        QTest::mouseClick(Form1->SpeedButton[1], Qt::LeftButton);
        for (int k : {1, 2})
            QCOMPARE(Form1->SpeedButton[static_cast<std::size_t>(k)]->icon().availableSizes(),
                     QList<QSize>{QSize(32, 32)});
        for (const QLabel *l : {OKBottomDlg->Image14, Ganadores->Image14, AboutBox->Image1})
            QCOMPARE(l->pixmap().devicePixelRatio(), 1.0);
    }

    void clicsDeRatonGiranCartasYPuntuan() {
        Entorno env;
        env.arrancar(1);
        auto [a, b] = pareja(Form1->juego().carta(1).figura);
        QVERIFY(a == 1 && b > 1);
        QTest::mouseClick(Form1->SpeedButton[static_cast<std::size_t>(a)], Qt::LeftButton);
        QCOMPARE(imagenDe(Form1->SpeedButton[static_cast<std::size_t>(a)]),
                 imagenDe(Form1->figura(Form1->juego().carta(a).figura)));
        QTest::mouseClick(Form1->SpeedButton[static_cast<std::size_t>(b)], Qt::LeftButton);
        // First sight of both cards, before the bar's second step: 500 points and 150 bonus.
        QCOMPARE(imagenDe(Form1->SpeedButton[static_cast<std::size_t>(a)]), imagenDe(*Form1->acierto()));
        QCOMPARE(imagenDe(Form1->SpeedButton[static_cast<std::size_t>(b)]), imagenDe(*Form1->acierto()));
        QCOMPARE(Form1->score->text(), QString("500"));
        QCOMPARE(Form1->Label5->text(), QString("150"));
        QCOMPARE(QApplication::focusWidget(), Form1->Button1);
    }

    void laBarraAvanzaConElTemporizadorReal() {
        Entorno env;
        env.arrancar(1);
        QTest::mouseClick(Form1->SpeedButton[1], Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(Form1->ProgressBar1->value(), 100, 3000);
        QVERIFY(!Form1->juego().corriendo());
        QVERIFY(Form1->Timer1->isActive());
        QCOMPARE(Form1->Timer1->interval(), 200);
    }

    void sinUnaImagenNoHayPartida() {
        Entorno env(QStringLiteral("si.bmp"));
        QString texto;
        alAparecerModal([&texto](QWidget *) { texto = cerrarCajaError(); });
        Form1->show();
        Form1->activateWindow();
        QTRY_VERIFY(!texto.isEmpty());
        QCOMPARE(texto, QString("Cannot open file Graphics\\si.bmp."));
        QVERIFY(Form1->reversoCreado() && !Form1->reverso()->isNull());
        QVERIFY(Form1->aciertoCreado() && Form1->acierto()->isNull());
        QVERIFY(!Form1->falloCreado());
        for (int i = 1; i <= 45; ++i)
            QVERIFY(Form1->figura(i).isNull());
        QCoreApplication::processEvents();
        QCOMPARE(OKBottomDlg->vecesMostrado(), 0);
        QCOMPARE(Form1->juego().num_cartas(), 0);

        // No command can deal a game without its pictures, and no click acts on the board.
        alAparecerModal([](QWidget *w) { botonConTexto(w, "&Si")->click(); });
        Form1->Nuevapartida1->trigger();
        QTRY_VERIFY(ningunModalAbierto());
        QCOMPARE(Form1->juego().num_cartas(), 0);
        alAparecerModal([](QWidget *w) { w->findChild<QAbstractButton *>("OKBtn")->click(); });
        Form1->Niveldedificultad1->trigger();
        QTRY_VERIFY(ningunModalAbierto());
        QCOMPARE(Form1->juego().num_cartas(), 0);
        for (int k = 1; k <= 42; ++k)
            Form1->SpeedButtonClick(k);
        QCOMPARE(Form1->juego().primera(), 0);
        QCOMPARE(Form1->juego().resueltas(), 0);
    }

    void imagenNoValida() {
        Entorno env;
        QFile f(env.ruta("Graphics/07.bmp"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("BM not really a bitmap");
        f.close();
        QString texto;
        alAparecerModal([&texto](QWidget *) { texto = cerrarCajaError(); });
        Form1->show();
        Form1->activateWindow();
        QTRY_VERIFY(!texto.isEmpty());
        QCOMPARE(texto, QString("Bitmap image is not valid."));
        // Loading stops at the first failure: faces before it are loaded, the rest stay empty.
        QVERIFY(!Form1->figura(6).isNull());
        QVERIFY(Form1->figura(7).isNull());
        QVERIFY(Form1->figura(8).isNull());
        QCOMPARE(Form1->juego().num_cartas(), 0);
    }

    void arranqueMinimizado() {
        Entorno env;
        bool dialogo = false;
        alAparecerModal([&](QWidget *w) {
            dialogo = true;
            w->findChild<QAbstractButton *>("RadioButton2")->click();
            w->findChild<QAbstractButton *>("OKBtn")->click();
        });
        Form1->showMinimized();
        Form1->activateWindow();
        QTest::qWait(50);
        QVERIFY(!dialogo);
        QVERIFY(!Form1->activado());
        QVERIFY(!Form1->juego().imagenesCargadas());
        // The first restore runs the first activation.
        Form1->showNormal();
        Form1->activateWindow();
        QTRY_VERIFY(dialogo && ningunModalAbierto());
        QCOMPARE(OKBottomDlg->vecesMostrado(), 1);
        QCOMPARE(Form1->juego().num_cartas(), 30);
    }

    void textoDelErrorConPunto_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("letter") << "File not found"
                                << "File not found.";
        QTest::newRow("full stop") << "Done."
                                   << "Done.";
        QTest::newRow("exclamation") << "Stop!"
                                     << "Stop!";
        QTest::newRow("comma") << "a,"
                               << "a,";
        QTest::newRow("digit") << "I/O error 5"
                               << "I/O error 5.";
        QTest::newRow("slash") << "a/"
                               << "a/.";
        QTest::newRow("empty") << ""
                               << "";
    }
    void textoDelErrorConPunto() {
        QFETCH(QString, texto);
        QFETCH(QString, mostrado);
        QCOMPARE(brivanta::textoConPunto(texto), mostrado);
    }

    void cajaDeErrorDesdeUnManejador() {
        Entorno env;
        env.arrancar(1);
        QString texto, titulo;
        QMessageBox::Icon icono = QMessageBox::NoIcon;
        int ancho = 0;
        alAparecerModal([&](QWidget *w) {
            auto *caja = qobject_cast<QMessageBox *>(w);
            QVERIFY(caja);
            titulo = caja->windowTitle();
            icono = caja->icon();
            QCOMPARE(caja->buttons().size(), 1);
            ancho = caja->width();
            texto = cerrarCajaError();
        });
        bool siguio = false;
        brivanta::protegido([&] {
            throw brivanta::ErrorPlataforma("File not found");
            siguio = true;
        });
        QCOMPARE(texto, QString("File not found."));
        QCOMPARE(titulo, QString("Brivanta Memory"));
        QCOMPARE(icono, QMessageBox::Critical);
        QVERIFY(!siguio);
        // A short text still leaves room for the whole title in a bold title-bar face, beside an
        // icon and two buttons.
        QFont negrita = QApplication::font();
        negrita.setPixelSize(14);
        negrita.setBold(true);
        QVERIFY2(ancho >= QFontMetrics(negrita).horizontalAdvance(titulo) + 3 * 20,
                 qPrintable(QString::number(ancho)));
    }

    void mostrarUnaVentanaYaVisible() {
        Entorno env;
        env.arrancar(1);
        QString texto;
        alAparecerModal([&](QWidget *w) {
            alAparecerModal([&](QWidget *) { texto = cerrarCajaError(); });
            brivanta::protegido([] { AboutBox->mostrarModal(); });
            static_cast<QDialog *>(w)->reject();
        });
        Form1->Acercade1->trigger();
        QTRY_VERIFY(ningunModalAbierto());
        QCOMPARE(texto, QString("Cannot make a visible window modal."));
    }
};

QTEST_MAIN(PruebaVentanaPrincipal)
#include "test_ventana_principal.moc"
