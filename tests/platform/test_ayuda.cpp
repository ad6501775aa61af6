// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer: where it opens beside the game, how it keeps its place and closes, the size of
// its text, and where an installed game finds the help text.
#include "ayuda.h"
#include "carpetas.h"
#include "controles.h"
#include "disposiciones.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>

#include <memory>

using brivanta::VisorAyuda;

namespace {

// How much of `principal` the frame `r` covers, in pixels.
qint64 cubierto(const QRect &r, const QRect &principal) {
    const QRect i = r.intersected(principal);
    return i.isEmpty() ? 0 : qint64{i.width()} * i.height();
}

// The least that a frame of that size covers anywhere on the screen, trying every place.
qint64 menorCubierto(const QRect &zona, const QRect &principal, QSize marco) {
    qint64 menor = -1;
    for (int y = zona.top(); y + marco.height() - 1 <= zona.bottom(); ++y)
        for (int x = zona.left(); x + marco.width() - 1 <= zona.right(); ++x) {
            const qint64 c = cubierto({QPoint(x, y), marco}, principal);
            if (menor < 0 || c < menor)
                menor = c;
        }
    return menor;
}

// A stand-in for the main window: the game's outer size, on the test's screen.
std::unique_ptr<QWidget> ventanaPrincipal(QPoint sitio) {
    auto w = std::make_unique<QWidget>(nullptr, Qt::Window);
    w->setObjectName(QStringLiteral("principal"));
    w->resize(498, 268);
    w->move(sitio);
    w->show();
    return w;
}

QTextBrowser *texto(const VisorAyuda *visor) { return visor->findChild<QTextBrowser *>(); }

} // namespace

class PruebaAyuda : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // The windows' font, as the game sets it.
        QApplication::setFont(brivanta::fuente(11));
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 1024));
    }
    void init() { brivanta::ponerFicheroAyuda(QStringLiteral("ayuda.hlp")); }
    void cleanup() {
        brivanta::ponerFicheroAyuda(QString());
        brivanta::ponerCarpetaAyuda(QString());
    }

    void sitioJuntoAlPrincipal_data();
    void sitioJuntoAlPrincipal();
    void abiertaJuntoALaVentana_data();
    void abiertaJuntoALaVentana();
    void escLaCierra_data();
    void escLaCierra();
    void conservaElSitioEnElTexto_data();
    void conservaElSitioEnElTexto();
    void textoALaMedidaDelEscritorio();
    void seVaConLaVentana();
    void encuentraLaAyudaInstalada_data();
    void encuentraLaAyudaInstalada();
};

void PruebaAyuda::sitioJuntoAlPrincipal_data() {
    QTest::addColumn<QRect>("zona");      // the screen's available area
    QTest::addColumn<QRect>("principal"); // the main window's frame
    QTest::addColumn<QString>("lado");    // where the help goes, or "cubre": nowhere beside
    QTest::addColumn<QSize>("tamano");    // the help's frame
    const QSize marco(528, 489);          // 520 × 460 and a frame
    const QSize ventana(506, 315);
    const QRect grande(0, 0, 1280, 1024);
    QTest::newRow("1280×1024, centrada: a la derecha, más estrecha")
        << grande << QRect({387, 354}, ventana) << "derecha" << QSize(387, 489);
    QTest::newRow("1280×1024, al borde izquierdo")
        << grande << QRect({0, 354}, ventana) << "derecha" << marco;
    QTest::newRow("1280×1024, al borde derecho")
        << grande << QRect({774, 354}, ventana) << "izquierda" << marco;
    QTest::newRow("1280×1024, esquina inferior derecha")
        << grande << QRect({774, 709}, ventana) << "izquierda" << marco;
    QTest::newRow("1280×1024, arriba en el centro")
        << grande << QRect({387, 0}, ventana) << "debajo" << marco;
    QTest::newRow("1280×1024, abajo en el centro")
        << grande << QRect({387, 709}, ventana) << "encima" << marco;
    QTest::newRow("1280×1024, a la derecha y saliendo por arriba")
        << grande << QRect({700, -40}, ventana) << "izquierda" << marco;
    QTest::newRow("segunda pantalla con panel, centrada")
        << QRect(1280, 27, 1280, 997) << QRect({1667, 368}, ventana) << "derecha" << QSize(387, 489);
    QTest::newRow("1366×768, centrada")
        << QRect(0, 0, 1366, 768) << QRect({430, 226}, ventana) << "derecha" << QSize(430, 489);
    QTest::newRow("800×600, centrada: no hay sitio al lado")
        << QRect(0, 0, 800, 600) << QRect({147, 142}, ventana) << "cubre" << marco;
    QTest::newRow("800×600, arriba a la izquierda: debajo, más baja")
        << QRect(0, 0, 800, 600) << QRect({0, 0}, ventana) << "debajo" << QSize(528, 285);
    QTest::newRow("640×480, menor que la ayuda")
        << QRect(0, 0, 640, 480) << QRect({60, 80}, ventana) << "cubre" << QSize(528, 480);
}

// Beside the main window wherever the screen has room, narrowed to the room beside it before it
// would cover it, and only where there is no room at all, covering it as little as can be.
void PruebaAyuda::sitioJuntoAlPrincipal() {
    QFETCH(QRect, zona);
    QFETCH(QRect, principal);
    QFETCH(QString, lado);
    QFETCH(QSize, tamano);
    const QRect r = brivanta::sitioAyuda(zona, principal, QSize(528, 489));
    QCOMPARE(r.size(), tamano);
    QVERIFY2(zona.contains(r), qPrintable(QStringLiteral("%1,%2").arg(r.x()).arg(r.y())));
    if (lado == QLatin1String("cubre")) {
        QCOMPARE(cubierto(r, principal), menorCubierto(zona, principal, tamano));
        return;
    }
    QCOMPARE(cubierto(r, principal), qint64{0});
    QCOMPARE(lado, r.left() > principal.right()   ? QStringLiteral("derecha")
                   : r.right() < principal.left() ? QStringLiteral("izquierda")
                   : r.top() > principal.bottom() ? QStringLiteral("debajo")
                   : r.bottom() < principal.top() ? QStringLiteral("encima")
                                                  : QStringLiteral("?"));
}

void PruebaAyuda::abiertaJuntoALaVentana_data() {
    QTest::addColumn<QPoint>("sitio");
    QTest::newRow("centrada, como empieza el juego") << QPoint(391, 378);
    QTest::newRow("al borde izquierdo") << QPoint(0, 300);
    QTest::newRow("al borde derecho") << QPoint(770, 300);
    QTest::newRow("arriba en el centro") << QPoint(391, 0);
}

// The real viewer on the 1280 × 1024 screen: beside the main window, a window of its own that no
// window manager is told to keep above the board.
void PruebaAyuda::abiertaJuntoALaVentana() {
    QFETCH(QPoint, sitio);
    const auto principal = ventanaPrincipal(sitio);
    QVERIFY(QTest::qWaitForWindowExposed(principal.get()));
    VisorAyuda *visor = brivanta::mostrarAyuda(principal.get());
    QVERIFY(QTest::qWaitForWindowExposed(visor));
    QVERIFY(visor->encontrado());
    const QRect zona = principal->screen()->availableGeometry();
    const QRect suyo = principal->frameGeometry();
    const QRect ayuda = visor->frameGeometry();
    QVERIFY2(!ayuda.intersects(suyo), qPrintable(QStringLiteral("%1,%2 %3×%4")
                                                     .arg(ayuda.x())
                                                     .arg(ayuda.y())
                                                     .arg(ayuda.width())
                                                     .arg(ayuda.height())));
    QVERIFY(zona.contains(ayuda));
    QVERIFY(ayuda.width() >= brivanta::kMinimoAyuda.width());
    QCOMPARE(visor->windowHandle()->transientParent(), nullptr);
    QVERIFY(visor->isWindow());
    QCOMPARE(visor->windowModality(), Qt::NonModal);
}

void PruebaAyuda::escLaCierra_data() {
    QTest::addColumn<QString>("donde"); // the control with the focus
    QTest::newRow("en el texto") << "texto";
    QTest::newRow("en la barra de desplazamiento") << "barra";
}

void PruebaAyuda::escLaCierra() {
    QFETCH(QString, donde);
    const auto principal = ventanaPrincipal({0, 0});
    VisorAyuda *visor = brivanta::mostrarAyuda(principal.get());
    QVERIFY(QTest::qWaitForWindowActive(visor));
    QWidget *foco = donde == QLatin1String("texto") ? static_cast<QWidget *>(texto(visor))
                                                    : texto(visor)->verticalScrollBar();
    foco->setFocus();
    QTest::keyClick(foco, Qt::Key_Escape);
    QVERIFY(!visor->isVisible());
    // Only Esc: another key leaves it open.
    brivanta::mostrarAyuda(principal.get());
    QVERIFY(QTest::qWaitForWindowActive(visor));
    QTest::keyClick(texto(visor), Qt::Key_Escape, Qt::ShiftModifier);
    QVERIFY(visor->isVisible());
}

void PruebaAyuda::conservaElSitioEnElTexto_data() {
    QTest::addColumn<QString>("entre"); // what happens between the two openings
    QTest::newRow("sigue abierta") << "nada";
    QTest::newRow("cerrada con Esc") << "esc";
    QTest::newRow("cerrada por el gestor de ventanas") << "cierre";
}

// A second "Ayuda" shows the same text at the place the player had reached.
void PruebaAyuda::conservaElSitioEnElTexto() {
    QFETCH(QString, entre);
    const auto principal = ventanaPrincipal({0, 0});
    VisorAyuda *visor = brivanta::mostrarAyuda(principal.get());
    QVERIFY(QTest::qWaitForWindowActive(visor));
    QScrollBar *barra = texto(visor)->verticalScrollBar();
    QVERIFY(barra->maximum() > 0);
    const int sitio = barra->maximum() / 2;
    barra->setValue(sitio);
    if (entre == QLatin1String("esc"))
        QTest::keyClick(texto(visor), Qt::Key_Escape);
    else if (entre == QLatin1String("cierre"))
        visor->close();
    QCOMPARE(visor->isVisible(), entre == QLatin1String("nada"));
    QCOMPARE(brivanta::mostrarAyuda(principal.get()), visor);
    QVERIFY(QTest::qWaitForWindowExposed(visor));
    QCOMPARE(principal->findChildren<VisorAyuda *>().size(), 1);
    QCOMPARE(barra->value(), sitio);
}

// The text reads at the desktop's size for body text, not at the windows' 11 pixels.
void PruebaAyuda::textoALaMedidaDelEscritorio() {
    const auto principal = ventanaPrincipal({0, 0});
    VisorAyuda *visor = brivanta::mostrarAyuda(principal.get());
    const QFont sistema = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QFont letra = texto(visor)->font();
    if (sistema.pointSizeF() > 0)
        QCOMPARE(letra.pointSizeF(), sistema.pointSizeF());
    else
        QCOMPARE(letra.pixelSize(), sistema.pixelSize());
    QVERIFY(letra != QApplication::font());
}

// Closing the main window closes the help; the help never outlives it.
void PruebaAyuda::seVaConLaVentana() {
    auto principal = ventanaPrincipal({0, 0});
    QPointer<VisorAyuda> visor = brivanta::mostrarAyuda(principal.get());
    QVERIFY(QTest::qWaitForWindowExposed(visor.data()));
    principal->close();
    QVERIFY(!visor->isVisible());
    principal.reset();
    QVERIFY(visor.isNull());
}

void PruebaAyuda::encuentraLaAyudaInstalada_data() {
    QTest::addColumn<QString>("libexec");
    QTest::addColumn<QString>("datos");
    QTest::addColumn<QString>("aAyuda");
    QTest::addColumn<QString>("aGraficos");
    for (const Disposicion &d : kDisposiciones)
        QTest::newRow(d.libexec) << QString::fromUtf8(d.libexec) << QString::fromUtf8(d.datos)
                                 << QString::fromUtf8(d.aAyuda) << QString::fromUtf8(d.aGraficos);
}

// The help and the pictures of a game installed in any layout, found from the installed program's
// folder through the paths the build gives; beside the program they win, as in a build folder.
void PruebaAyuda::encuentraLaAyudaInstalada() {
    QFETCH(QString, libexec);
    QFETCH(QString, datos);
    QFETCH(QString, aAyuda);
    QFETCH(QString, aGraficos);
    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    const QString programa = raiz.path() + libexec + QStringLiteral("/brivanta-memory");
    const QString juego = raiz.path() + datos + QStringLiteral("/brivanta-memory");
    QVERIFY(QDir().mkpath(programa));
    QVERIFY(QDir().mkpath(juego + QStringLiteral("/help")));
    QVERIFY(QDir().mkpath(juego + QStringLiteral("/juego/Graphics")));
    QFile texto(juego + QStringLiteral("/help/ayuda.html"));
    QVERIFY(texto.open(QIODevice::WriteOnly));
    QVERIFY(texto.write("<p>Ayuda instalada</p>") > 0);
    texto.close();

    brivanta::ponerCarpetaAyuda(brivanta::carpetaInstalada(programa, QStringLiteral("help"), aAyuda));
    QCOMPARE(brivanta::buscarAyuda(QStringLiteral("ayuda.hlp")), texto.fileName());
    QCOMPARE(brivanta::carpetaInstalada(programa, QStringLiteral("Graphics"), aGraficos),
             juego + QStringLiteral("/juego/Graphics"));
    QWidget dueno;
    VisorAyuda visor(&dueno);
    visor.mostrarContenido(QStringLiteral("ayuda.hlp"));
    QVERIFY(visor.encontrado());
    QCOMPARE(visor.texto(), QStringLiteral("Ayuda instalada"));

    // A build folder: the program's own "help" and "Graphics" beside it.
    QVERIFY(QDir().mkpath(programa + QStringLiteral("/help")));
    QVERIFY(QDir().mkpath(programa + QStringLiteral("/Graphics")));
    QCOMPARE(brivanta::carpetaInstalada(programa, QStringLiteral("help"), aAyuda),
             programa + QStringLiteral("/help"));
    QCOMPARE(brivanta::carpetaInstalada(programa, QStringLiteral("Graphics"), aGraficos),
             programa + QStringLiteral("/Graphics"));
}

QTEST_MAIN(PruebaAyuda)
#include "test_ayuda.moc"
