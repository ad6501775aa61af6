// SPDX-License-Identifier: GPL-3.0-or-later
// The photo work's windows, run as the desktop action runs them, with the folder chooser answered
// by the test: what the preview shows, that nothing changes until "Usar estas cartas", that the set
// put in place is the command's, the way back, the error windows, the keys, and Qt's own texts.
#include "biblioteca.h"
#include "cartas_con_fotos.h"
#include "elegir_carpeta.h"
#include "fotos.h"
#include "mensaje.h"
#include "pantalla.h"
#include "poner_cartas.h"
#include "traduccion_qt.h"
#include "ventana_progreso.h"
#include "vista_previa.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>
#include <QSizeGrip>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <deque>
#include <functional>
#include <memory>

using namespace brivanta;

namespace {

const QString kInstaladas = QStringLiteral(BRIVANTA_GRAPHICS_DIR);

QString en(const QString &carpeta, const QString &nombre) { return QDir(carpeta).filePath(nombre); }

// A photo folder: each name a photo of its own (n from 1, PNG or JPEG by its extension), or, for a
// ".txt", a note.
void llenar(const QString &carpeta, const QStringList &nombres) {
    int n = 0;
    for (const QString &nombre : nombres) {
        if (nombre.endsWith(QLatin1String(".txt"))) {
            QVERIFY(prueba::escribir(en(carpeta, nombre), "una nota, no una foto\n"));
            continue;
        }
        ++n;
        const char *formato = nombre.endsWith(QLatin1String(".png")) ? "png" : "jpeg";
        QVERIFY(prueba::escribir(en(carpeta, nombre),
                                 prueba::comoFormato(prueba::fotoDerecha(n, 120, 90), formato)));
    }
}

// The data folder as the launcher leaves it: Graphics links to the installed pictures.
void carpetaDeDatos(const QString &datos) {
    QVERIFY(QFile::link(kInstaladas, en(datos, QStringLiteral("Graphics"))));
}

QWidget *modalArriba() { return QApplication::activeModalWidget(); }

// Answers the windows the flow shows, in order: each step waits for a modal window of its name
// on top, then acts on it. Polled from the event loop the flow's windows run. A step not reached
// within its bound is noted, and from then on every window on top is closed, so a flow that went
// astray ends and says where, instead of hanging the whole test.
class Guion {
public:
    using Paso = std::function<void(QWidget *)>;
    explicit Guion(int limiteMs = 20'000) : limiteMs_(limiteMs) {
        reloj_.setInterval(5);
        QObject::connect(&reloj_, &QTimer::timeout, [this] { mirar(); });
        reloj_.start();
        desde_.start();
    }
    Guion &luego(const QString &ventana, Paso paso) {
        pasos_.push_back({ventana, std::move(paso)});
        return *this;
    }
    bool terminado() const { return pasos_.empty() && atasco_.isEmpty(); }
    // Where the flow stuck, for the failure's message.
    QString atasco() const {
        return atasco_.isEmpty() && !pasos_.empty() ? QStringLiteral("never showed ") + pasos_.front().ventana
                                                    : atasco_;
    }
    QStringList vistas;

private:
    void mirar() {
        QWidget *arriba = modalArriba();
        if (!pasos_.empty() && desde_.elapsed() > limiteMs_ && atasco_.isEmpty())
            atasco_ = QStringLiteral("%1 not shown within %2 ms (on top: %3; seen: %4)")
                          .arg(pasos_.front().ventana)
                          .arg(limiteMs_)
                          .arg(arriba ? arriba->objectName() : QStringLiteral("none"), vistas.join(u','));
        if (!atasco_.isEmpty()) {
            if (auto *d = qobject_cast<QDialog *>(arriba))
                d->done(QDialog::Rejected);
            return;
        }
        if (pasos_.empty() || !arriba || !arriba->isVisible() || arriba->property("respondida").toBool())
            return;
        if (arriba->objectName() != pasos_.front().ventana)
            return;
        // Marked, not remembered by address: the next window may be born where this one was.
        arriba->setProperty("respondida", true);
        Paso paso = std::move(pasos_.front().paso);
        pasos_.pop_front();
        vistas.append(arriba->objectName());
        paso(arriba);
        desde_.start();
    }
    struct Entrada {
        QString ventana;
        Paso paso;
    };
    std::deque<Entrada> pasos_;
    QTimer reloj_;
    QElapsedTimer desde_;
    int limiteMs_;
    QString atasco_;
};

// A modal window a test runs itself, closed after `ms` whatever the test did meanwhile; set when
// it had to be.
std::shared_ptr<bool> cerrarTras(QDialog &d, int ms) {
    auto cerrada = std::make_shared<bool>(false);
    QTimer::singleShot(ms, &d, [&d, cerrada] {
        if (d.isVisible()) {
            *cerrada = true;
            d.done(-3);
        }
    });
    return cerrada;
}

QPushButton *boton(QWidget *v, const char *nombre) {
    return v->findChild<QPushButton *>(QLatin1String(nombre));
}
QString texto(QWidget *v, const char *nombre) {
    const auto *l = v->findChild<QLabel *>(QLatin1String(nombre));
    return l ? l->text() : QString();
}
// What a screen reader says for the box's picture (a question's, an error's).
QString nombreDelDibujo(QWidget *v) {
    auto *l = v->findChild<QLabel *>(QStringLiteral("dibujo"));
    QAccessibleInterface *i = l ? QAccessible::queryAccessibleInterface(l) : nullptr;
    return i ? i->text(QAccessible::Name) : QStringLiteral("<sin dibujo>");
}
Guion::Paso pulsar(const char *nombre) {
    return [nombre](QWidget *v) { boton(v, nombre)->click(); };
}

struct Tecla {
    int tecla;
    Qt::KeyboardModifiers modificadores;
    QString texto;
};

// A key reaches the window's focused control as the platform sends it: through the shortcuts
// first, with the window system's time of it. A key held down repeats as a release and a press at
// one same time, which Qt marks as a repeat only when it finds the press queued behind the release.
void teclaDelSistema(QWidget *v, QEvent::Type tipo, const Tecla &t, bool marcada, ulong cuando) {
    QWidget *foco = v->focusWidget() ? v->focusWidget() : v;
    if (tipo == QEvent::KeyPress &&
        qt_sendShortcutOverrideEvent(foco, cuando, t.tecla, t.modificadores, t.texto, marcada))
        return;
    QKeyEvent e(tipo, t.tecla, t.modificadores, t.texto, marcada);
    e.setTimestamp(cuando);
    QApplication::sendEvent(foco, &e);
}

// Still on screen with no button pressed, nor about to be (a delayed click holds it down).
bool sinPulsar(QWidget *v) {
    if (!v->isVisible())
        return false;
    const QList<QPushButton *> botones = v->findChildren<QPushButton *>();
    return std::none_of(botones.begin(), botones.end(), [](const QPushButton *b) { return b->isDown(); });
}

// Empty when the window and each of its buttons lie within its screen's available area and no
// part of it is drawn over another (a text over the faces' frame); else what is wrong.
QString fueraDeLaPantalla(QWidget *v) {
    const QRect disponible = v->screen()->availableGeometry();
    const auto donde = [](const QRect &r) {
        return QStringLiteral("%1 x %2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
    };
    if (!disponible.contains(v->frameGeometry()))
        return QStringLiteral("window %1 on %2").arg(donde(v->frameGeometry()), donde(disponible));
    for (QPushButton *b : v->findChildren<QPushButton *>())
        if (!disponible.contains(QRect(b->mapToGlobal(QPoint()), b->size())))
            return QStringLiteral("button %1 off the screen").arg(b->objectName());
    QList<QWidget *> partes;
    // The size grip lies in its corner over the rest by design.
    for (QWidget *w : v->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && !qobject_cast<QSizeGrip *>(w))
            partes.append(w);
    for (qsizetype i = 0; i < partes.size(); ++i)
        for (qsizetype j = i + 1; j < partes.size(); ++j)
            if (partes[i]->geometry().intersects(partes[j]->geometry()))
                return partes[i]->objectName() + QStringLiteral(" over ") + partes[j]->objectName();
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Tecla)

class PruebaVentanasFotos : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    QString fotos_;
    QString datos_;

    AjustesCartas ajustes() const {
        AjustesCartas a;
        a.datos = datos_;
        a.instaladas = kInstaladas;
        a.elegir = [f = fotos_](QWidget *) { return f; };
        // The name offered is taken.
        a.pedirNombre = [](QWidget *, const QString &, const QString &, const QString &sugerido) {
            return sugerido;
        };
        return a;
    }

private slots:
    void initTestCase() { prueba::comprobarPantalla(); }

    void init() {
        QVERIFY(tmp_.isValid());
        const QString caso = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
        const QString base = en(tmp_.path(), QString::fromLatin1(QTest::currentTestFunction()) + u'-' + caso);
        fotos_ = en(base, QStringLiteral("fotos"));
        datos_ = en(base, QStringLiteral("datos"));
        QVERIFY(QDir().mkpath(fotos_));
        QVERIFY(QDir().mkpath(datos_));
        carpetaDeDatos(datos_);
    }

    void cleanup() {
        // No window of the flow may be left open.
        QVERIFY(!modalArriba());
    }

    // The chooser opens in Pictures, or in the home folder where there is none.
    void elSelectorAbreEnImagenes() {
        const QByteArray home = qgetenv("HOME");
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        const QString casa = en(tmp_.path(), QStringLiteral("casa"));
        QVERIFY(QDir().mkpath(en(casa, QStringLiteral(".config"))));
        qputenv("HOME", QFile::encodeName(casa));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(en(casa, QStringLiteral(".config"))));
        const QString sinImagenes = carpetaInicial();
        QVERIFY(QDir().mkpath(en(casa, QStringLiteral("Pictures"))));
        const QString conImagenes = carpetaInicial();
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", config);
        QCOMPARE(sinImagenes, casa);
        QCOMPARE(conImagenes, en(casa, QStringLiteral("Pictures")));
    }

    // The preview shows each face at twice its size with its photo's name, what was left out, and
    // how many faces stay the game's; "Cancelar" there changes nothing.
    void laVistaPreviaMuestraLasCaras_data() {
        QTest::addColumn<QStringList>("ficheros");
        QTest::addColumn<QStringList>("caras");    // the names shown, face 01 first
        QTest::addColumn<QStringList>("omitidas"); // the names left out
        QTest::addColumn<QString>("delJuego");     // part of what the preview says of the rest
        QTest::newRow("a few, a note, any script")
            << QStringList{"foto10.jpg", "foto2.png", "nota.txt", "東京.jpg", "Ábaco.png"}
            << QStringList{"Ábaco.png", "foto2.png", "foto10.jpg", "東京.jpg"} << QStringList{"nota.txt"}
            << QStringLiteral("41 son del juego (las cartas 05 a 45)");
        QStringList muchas;
        for (int i = 1; i <= 47; ++i)
            muchas.append(QStringLiteral("f%1.png").arg(i));
        QTest::newRow("more than the set holds")
            << muchas << muchas.mid(0, kCarasBaraja) << QStringList()
            << QStringLiteral("Hay más de 45 fotos: se usan las 45 primeras");
        QTest::newRow("one photo") << QStringList{"sola.jpg"} << QStringList{"sola.jpg"} << QStringList()
                                   << QStringLiteral("1 carta es de sus fotos; 44 son del juego");
    }

    void laVistaPreviaMuestraLasCaras() {
        QFETCH(QStringList, ficheros);
        QFETCH(QStringList, caras);
        QFETCH(QStringList, omitidas);
        QFETCH(QString, delJuego);
        llenar(fotos_, ficheros);
        const QStringList antes = prueba::instantanea(datos_);

        QStringList nombres;
        QStringList accesibles;
        QStringList fuera;
        QString resto;
        QList<QImage> imagenes;
        Guion g;
        g.luego(QStringLiteral("vistaPrevia"), [&](QWidget *v) {
            for (int k = 1; k <= caras.size(); ++k) {
                const QString n = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
                auto *cara = v->findChild<QLabel *>(QStringLiteral("cara") + n);
                auto *nombre = v->findChild<QLabel *>(QStringLiteral("nombre") + n);
                if (!cara || !nombre)
                    break;
                nombres.append(nombre->toolTip());
                accesibles.append(cara->accessibleName());
                imagenes.append(cara->pixmap().toImage());
            }
            QVERIFY(!v->findChild<QLabel *>(
                QStringLiteral("cara%1").arg(caras.size() + 1, 2, 10, QLatin1Char('0'))));
            if (auto *lista = v->findChild<QListWidget *>(QStringLiteral("omitidas")))
                for (int i = 0; i < lista->count(); ++i)
                    fuera.append(lista->item(i)->text().section(QStringLiteral(": "), 0, 0));
            resto = texto(v, "delJuego");
            boton(v, "cancelar")->click();
        });
        QCOMPARE(cartasConFotos(ajustes()), FinCartas::Nada);
        QVERIFY2(g.terminado(), qPrintable(g.atasco()));

        QCOMPARE(nombres, caras);
        QCOMPARE(fuera, omitidas);
        QVERIFY2(resto.contains(delJuego), qPrintable(resto));
        for (int k = 1; k <= caras.size(); ++k) {
            QCOMPARE(accesibles[k - 1], nombreAccesible(k, caras[k - 1]));
            const QImage &i = imagenes[k - 1];
            QCOMPARE(i.deviceIndependentSize().toSize(), QSize(kLadoVista, kLadoVista));
            // The photo's own quadrants, upright: the face is this photo's, not another's.
            const auto donde = ficheros.indexOf(caras[k - 1]);
            const auto notas =
                std::count_if(ficheros.begin(), ficheros.begin() + donde,
                              [](const QString &f) { return f.endsWith(QLatin1String(".txt")); });
            const int n = static_cast<int>(donde + 1 - notas);
            const auto colores = prueba::coloresFoto(n);
            const int c = i.width() / 4;
            QVERIFY2(prueba::parecido(i.pixelColor(c, c), colores[0]), qPrintable(caras[k - 1]));
            QVERIFY2(prueba::parecido(i.pixelColor(3 * c, 3 * c), colores[3]), qPrintable(caras[k - 1]));
        }
        QCOMPARE(prueba::instantanea(datos_), antes);
    }

    // "Usar estas cartas" puts in place the very set the command makes, the earlier own set kept
    // aside; then one question offers a game.
    void usarEstasCartasEsLoQueHaceLaOrden_data() {
        QTest::addColumn<bool>("anterior"); // an own set already in place
        QTest::addColumn<bool>("jugar");    // the answer to the last question
        QTest::newRow("first set, play") << false << true;
        QTest::newRow("over an own set, not now") << true << false;
    }

    void usarEstasCartasEsLoQueHaceLaOrden() {
        QFETCH(bool, anterior);
        QFETCH(bool, jugar);
        llenar(fotos_, {QStringLiteral("b.jpg"), QStringLiteral("a.png"), QStringLiteral("c.png")});
        const QString otras = en(QFileInfo(fotos_).path(), QStringLiteral("otras"));
        QTemporaryDir orden;
        if (anterior) {
            QVERIFY(QDir().mkpath(otras));
            llenar(otras, {QStringLiteral("vieja.png")});
            QVERIFY(QFile::remove(en(datos_, QStringLiteral("Graphics"))));
            hacerCartas(otras, datos_, kInstaladas);
        }
        const QStringList previa = prueba::instantanea(en(datos_, QStringLiteral("Graphics")));
        hacerCartas(fotos_, orden.path(), kInstaladas);

        QString pregunta;
        QString dibujo;
        Guion g;
        g.luego(QStringLiteral("vistaPrevia"), pulsar("usar"))
            .luego(QStringLiteral("mensajeFotos"), [&](QWidget *v) {
                pregunta = texto(v, "texto");
                dibujo = nombreDelDibujo(v);
                boton(v, jugar ? "si" : "no")->click();
            });
        QCOMPARE(cartasConFotos(ajustes()), jugar ? FinCartas::Jugar : FinCartas::Puestas);
        QVERIFY2(g.terminado(), qPrintable(g.atasco()));

        QCOMPARE(prueba::instantanea(en(datos_, QStringLiteral("Graphics"))),
                 prueba::instantanea(en(orden.path(), QStringLiteral("Graphics"))));
        QVERIFY2(pregunta.contains(QStringLiteral("¿Quiere empezar una partida con ellas?")),
                 qPrintable(pregunta));
        QCOMPARE(dibujo, QStringLiteral("Pregunta"));
        // The earlier set stays in the library as it was; the new one is in use.
        if (anterior)
            QCOMPARE(prueba::instantanea(en(datos_, QStringLiteral("cartas/otras"))), previa);
        QCOMPARE(Biblioteca(datos_, kInstaladas).enUso(), QFileInfo(fotos_).fileName());
        // Nothing half-built is left beside it.
        QCOMPARE(QDir(datos_).entryList({QStringLiteral(".Graphics*")}, QDir::AllEntries | QDir::Hidden),
                 QStringList());
    }

    // "Cancelar" while the photos are read closes the window at once, with the work still busy,
    // and the data folder stays exactly as it was.
    void cancelarDuranteLaLectura() {
        llenar(fotos_, {QStringLiteral("1.jpg"), QStringLiteral("2.jpg"), QStringLiteral("3.jpg")});
        const QStringList antes = prueba::instantanea(datos_);
        QSemaphore seguir;
        AjustesCartas a = ajustes();
        a.preparar = [&seguir](const QString &fotos, const AvanceCartas &avance) {
            return prepararCartas(fotos, [&](int vistas, int total) {
                const bool sigue = avance(vistas, total);
                // The work held at its first report until the test lets it go (or gives up).
                seguir.tryAcquire(1, 20'000);
                return sigue && avance(vistas, total);
            });
        };
        bool cerradaEnSeguida = false;
        Guion g;
        g.luego(QStringLiteral("progresoFotos"), [&](QWidget *v) {
            QTRY_VERIFY(texto(v, "avance").startsWith(QLatin1String("Leyendo fotos: ")));
            boton(v, "cancelar")->click();
            cerradaEnSeguida = !v->isVisible();
            seguir.release(100);
        });
        QCOMPARE(cartasConFotos(a), FinCartas::Nada);
        QVERIFY2(g.terminado(), qPrintable(g.atasco()));
        QVERIFY(cerradaEnSeguida);
        QCOMPARE(prueba::instantanea(datos_), antes);
    }

    // While the work runs the window keeps drawing: each report is painted before the next.
    void elProgresoSePintaMientrasSeLee() {
        llenar(fotos_, {QStringLiteral("1.jpg"), QStringLiteral("2.jpg")});
        QSemaphore seguir;
        // Three reports, the work held after each until the test has seen it painted.
        VentanaProgreso progreso([&](const AvanceCartas &avance) {
            for (int vistas = 1; vistas <= 3; ++vistas) {
                if (!avance(vistas, 3))
                    throw CartasCanceladas(QStringLiteral("cancelada"));
                if (!seguir.tryAcquire(1, 20'000))
                    throw CartasCanceladas(QStringLiteral("report %1 never painted").arg(vistas));
            }
            return prepararCartas(fotos_);
        });
        auto *avance = progreso.findChild<QLabel *>(QStringLiteral("avance"));
        QVERIFY(avance);
        struct Pintadas : QObject {
            QStringList textos;
            bool eventFilter(QObject *o, QEvent *e) override {
                if (e->type() == QEvent::Paint)
                    textos.append(static_cast<QLabel *>(o)->text());
                return false;
            }
        } pintadas;
        avance->installEventFilter(&pintadas);
        QStringList pintadoMientras;
        QTimer::singleShot(0, &progreso, [&] {
            for (int vez = 0; vez < 3; ++vez) {
                QTRY_VERIFY(
                    !pintadas.textos.isEmpty() &&
                    pintadas.textos.back().startsWith(QStringLiteral("Leyendo fotos: %1").arg(vez + 1)));
                pintadoMientras.append(pintadas.textos.back());
                seguir.release();
            }
        });
        const CartasPreparadas p = progreso.ejecutar();
        QCOMPARE(p.usadas.size(), 2);
        QCOMPARE(pintadoMientras, (QStringList{textoAvance(1, 3), textoAvance(2, 3), textoAvance(3, 3)}));
    }

    // The way back asks first; it moves the own set aside, never deletes it, and says where.
    void laVueltaApartaLaBaraja_data() {
        QTest::addColumn<bool>("propia");
        QTest::addColumn<bool>("volver");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("own set, back") << true << true << QStringLiteral("Sus barajas siguen en Mis cartas");
        QTest::newRow("own set, cancelled") << true << false << QString();
        QTest::newRow("no own set") << false << false
                                    << QStringLiteral("Ya se juega con las cartas del juego");
    }

    void laVueltaApartaLaBaraja() {
        QFETCH(bool, propia);
        QFETCH(bool, volver);
        QFETCH(QString, aviso);
        if (propia) {
            llenar(fotos_, {QStringLiteral("a.png")});
            QVERIFY(QFile::remove(en(datos_, QStringLiteral("Graphics"))));
            hacerCartas(fotos_, datos_, kInstaladas);
        }
        const QStringList antes = prueba::instantanea(datos_);
        const QStringList set = prueba::instantanea(en(datos_, QStringLiteral("Graphics")));
        QString dicho;
        Guion g;
        if (propia)
            g.luego(QStringLiteral("mensajeFotos"), pulsar(volver ? "si" : "no"));
        if (!aviso.isEmpty())
            g.luego(QStringLiteral("mensajeFotos"), [&](QWidget *v) {
                dicho = texto(v, "texto");
                boton(v, "si")->click();
            });
        volverConVentanas(ajustes());
        QVERIFY2(g.terminado(), qPrintable(g.atasco()));
        QVERIFY2(dicho.contains(aviso), qPrintable(dicho));
        if (!volver) {
            QCOMPARE(prueba::instantanea(datos_), antes);
            return;
        }
        // The set stays in the library as it was.
        QCOMPARE(prueba::instantanea(en(en(datos_, QStringLiteral("cartas")), QFileInfo(fotos_).fileName())),
                 set);
        QCOMPARE(QFileInfo(en(datos_, QStringLiteral("Graphics"))).symLinkTarget(),
                 QFileInfo(kInstaladas).canonicalFilePath());
    }

    // Every failure is a window in Spanish, and the data folder stays as it was.
    void losErroresSonVentanas_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("texto"); // what the error window's sentence holds
        QTest::newRow("empty folder")
            << QStringLiteral("vacia") << QStringLiteral("No hay ningún fichero en");
        QTest::newRow("no photo in it")
            << QStringLiteral("notas") << QStringLiteral("es una foto que se pueda usar");
        QTest::newRow("folder that cannot be read")
            << QStringLiteral("no existe") << QStringLiteral("No se puede leer la carpeta de fotos");
        QTest::newRow("data folder that cannot be written")
            << QStringLiteral("datos bajo un fichero")
            << QStringLiteral("No se puede escribir en la carpeta de datos del juego");
        QTest::newRow("full disk") << QStringLiteral("disco lleno") << QStringLiteral("El disco está lleno");
        // The set is in the library when the link fails: the window says so, and never that
        // nothing changed.
        QTest::newRow("set added, not chosen")
            << QStringLiteral("sin enlace")
            << QStringLiteral("está en Mis cartas, pero no se ha podido elegir");
    }

    void losErroresSonVentanas() {
        QFETCH(QString, caso);
        QFETCH(QString, texto);
        AjustesCartas a = ajustes();
        bool vistaPrevia = true;
        if (caso == QLatin1String("notas")) {
            llenar(fotos_, {QStringLiteral("a.txt"), QStringLiteral("b.txt")});
            vistaPrevia = false;
        } else if (caso == QLatin1String("vacia")) {
            vistaPrevia = false;
        } else if (caso == QLatin1String("no existe")) {
            a.elegir = [this](QWidget *) { return en(fotos_, QStringLiteral("no-existe")); };
            vistaPrevia = false;
        } else {
            llenar(fotos_, {QStringLiteral("a.png")});
        }
        if (caso == QLatin1String("datos bajo un fichero")) {
            // Root ignores permission bits, not a file standing where a folder should be.
            QVERIFY(prueba::escribir(en(datos_, QStringLiteral("fichero")), "x"));
            a.datos = en(datos_, QStringLiteral("fichero/datos"));
        }
        if (caso == QLatin1String("disco lleno"))
            a.sistema.escribirNuevo = [real = a.sistema.escribirNuevo](const std::string &ruta,
                                                                       std::string_view datos) {
                if (ruta.ends_with(".bmp")) {
                    errno = ENOSPC;
                    return -1;
                }
                return real(ruta, datos);
            };
        if (caso == QLatin1String("sin enlace"))
            a.sistema.symlink = [real = a.sistema.symlink](const std::string &destino,
                                                           const std::string &enlace) {
                if (destino.starts_with("cartas/")) {
                    errno = EACCES;
                    return -1;
                }
                return real(destino, enlace);
            };
        const bool nada = caso != QLatin1String("sin enlace");
        const QStringList antes = prueba::instantanea(datos_);
        QString dicho;
        QString dibujo;
        Guion g;
        if (vistaPrevia)
            g.luego(QStringLiteral("vistaPrevia"), pulsar("usar"));
        g.luego(QStringLiteral("errorFotos"), [&](QWidget *v) {
            dicho = v->windowTitle() + u'|' + ::texto(v, "texto");
            // The command's line below, when it is not the sentence already.
            const QString detalle = ::texto(v, "detalle");
            QVERIFY2(detalle != ::texto(v, "texto"), qPrintable(detalle));
            dibujo = nombreDelDibujo(v);
            // A folder that gave no set offers another; the player gives up here.
            QCOMPARE(boton(v, "si")->text(),
                     vistaPrevia ? QStringLiteral("&Aceptar") : QStringLiteral("&Elegir otra carpeta"));
            boton(v, vistaPrevia ? "si" : "no")->click();
        });
        QCOMPARE(cartasConFotos(a), FinCartas::Nada);
        QVERIFY2(g.terminado(), qPrintable(g.atasco()));
        QVERIFY2(dicho.startsWith(QLatin1String("Cartas con mis fotos|")), qPrintable(dicho));
        QVERIFY2(dicho.contains(texto), qPrintable(dicho));
        QCOMPARE(dicho.contains(QLatin1String("o se ha cambiado nada")), nada);
        QCOMPARE(dibujo, QStringLiteral("Error"));
        if (nada) {
            QCOMPARE(prueba::instantanea(datos_), antes);
            return;
        }
        const Biblioteca b(datos_, kInstaladas);
        QCOMPARE(b.listar().size(), 2);
        QCOMPARE(b.enUso(), Biblioteca::nombreDelJuego());
    }

    // The preview answers the keyboard: Return uses the set, Esc cancels, and each button its
    // access letter, alone or with Alt; Tab reaches both buttons.
    void lasTeclasDeLaVistaPrevia_data() {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificadores");
        QTest::addColumn<bool>("usa");
        QTest::addColumn<QString>("foco");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true
                                << QStringLiteral("usar");
        // The default button's: the list of photos left out takes no Return of its own.
        QTest::newRow("Return in the list left out")
            << int(Qt::Key_Return) << int(Qt::NoModifier) << true << QStringLiteral("omitidas");
        QTest::newRow("Enter in the list left out")
            << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << QStringLiteral("omitidas");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false << QStringLiteral("usar");
        QTest::newRow("U") << int(Qt::Key_U) << int(Qt::NoModifier) << true << QStringLiteral("usar");
        QTest::newRow("Alt+U") << int(Qt::Key_U) << int(Qt::AltModifier) << true << QStringLiteral("usar");
        QTest::newRow("C") << int(Qt::Key_C) << int(Qt::NoModifier) << false << QStringLiteral("usar");
        QTest::newRow("Alt+C") << int(Qt::Key_C) << int(Qt::AltModifier) << false << QStringLiteral("usar");
    }

    void lasTeclasDeLaVistaPrevia() {
        QFETCH(int, tecla);
        QFETCH(int, modificadores);
        QFETCH(bool, usa);
        QFETCH(QString, foco);
        CartasPreparadas p;
        llenar(fotos_, {QStringLiteral("a.png"), QStringLiteral("nota.txt")});
        p = prepararCartas(fotos_);
        VistaPrevia v(p);
        QSet<QString> alcanzados;
        int resultado = -1;
        QTimer::singleShot(0, &v, [&] {
            v.activateWindow();
            QTRY_VERIFY(v.isActiveWindow());
            for (int i = 0; i < 8; ++i) {
                if (QApplication::focusWidget())
                    alcanzados.insert(QApplication::focusWidget()->objectName());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            // Back on the control the case names.
            v.findChild<QWidget *>(foco)->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(tecla),
                            Qt::KeyboardModifiers(modificadores));
            // The click is at once, never Qt's delayed one.
            resultado = v.isVisible() ? -2 : v.result();
            if (v.isVisible())
                v.done(QDialog::Rejected);
        });
        const auto atascada = cerrarTras(v, 20'000);
        v.exec();
        QVERIFY2(!*atascada, "the preview was still open after the keys");
        QCOMPARE(resultado, usa ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QVERIFY(alcanzados.contains(QStringLiteral("usar")));
        QVERIFY(alcanzados.contains(QStringLiteral("cancelar")));
        QVERIFY(alcanzados.contains(QStringLiteral("omitidas")));
    }

    // A key held down acts once, in the window where it was pressed: its repeats, which reach the
    // windows that come next, neither use the set nor answer the question. The chooser's Return,
    // held a moment, once went through the preview and the question into a game.
    void unaTeclaSostenidaNoPasaALaVentanaSiguiente_data() {
        QTest::addColumn<Tecla>("enLaVista");    // repeating when the preview opens
        QTest::addColumn<Tecla>("enLaPregunta"); // repeating when the question opens
        QTest::addColumn<bool>("marcada");       // whether Qt marked the repeats as such
        const Tecla intro{Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")};
        const Tecla enter{Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r")};
        const Tecla esc{Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")};
        const Tecla espacio{Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")};
        const struct {
            const char *nombre;
            Tecla vista, pregunta;
        } casos[] = {
            {"Return", intro, intro},
            {"Enter", enter, enter},
            {"Esc", esc, esc},
            {"Space", espacio, espacio},
            {"access letter of yes",
             {Qt::Key_U, Qt::NoModifier, QStringLiteral("u")},
             {Qt::Key_J, Qt::NoModifier, QStringLiteral("j")}},
            {"Alt+access letter of yes",
             {Qt::Key_U, Qt::AltModifier, QStringLiteral("u")},
             {Qt::Key_J, Qt::AltModifier, QStringLiteral("j")}},
            {"access letter of no",
             {Qt::Key_C, Qt::NoModifier, QStringLiteral("c")},
             {Qt::Key_A, Qt::NoModifier, QStringLiteral("a")}},
            {"Alt+access letter of no",
             {Qt::Key_C, Qt::AltModifier, QStringLiteral("c")},
             {Qt::Key_A, Qt::AltModifier, QStringLiteral("a")}},
        };
        for (const auto &c : casos)
            for (const bool marcada : {true, false})
                QTest::addRow("%s, %s", c.nombre, marcada ? "marked" : "unmarked")
                    << c.vista << c.pregunta << marcada;
    }

    void unaTeclaSostenidaNoPasaALaVentanaSiguiente() {
        QFETCH(Tecla, enLaVista);
        QFETCH(Tecla, enLaPregunta);
        QFETCH(bool, marcada);
        llenar(fotos_, {QStringLiteral("a.png"), QStringLiteral("b.jpg")});
        const Tecla intro{Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")};
        QList<bool> quedan;
        ulong reloj = 1000;
        // The held key repeats three times, 40 ms apart; then a Return pressed in the window
        // answers it.
        const auto sostenida = [&](const Tecla &t) {
            return [&quedan, &reloj, marcada, t, intro](QWidget *v) {
                for (int vez = 0; vez < 3; ++vez) {
                    reloj += 40;
                    teclaDelSistema(v, QEvent::KeyRelease, t, marcada, reloj);
                    teclaDelSistema(v, QEvent::KeyPress, t, marcada, reloj);
                }
                quedan.append(sinPulsar(v));
                if (quedan.back())
                    teclaDelSistema(v, QEvent::KeyPress, intro, false, reloj += 300);
            };
        };
        // The key held in the preview is still held when the name is asked: it neither types
        // into the name nor answers.
        AjustesCartas a = ajustes();
        a.pedirNombre = pedirNombreConDialogo;
        QString nombre;
        Guion g;
        g.luego(QStringLiteral("vistaPrevia"), sostenida(enLaVista))
            .luego(QStringLiteral("nombreBaraja"),
                   [&, enNombre = sostenida(enLaVista)](QWidget *v) {
                       nombre = v->findChild<QLineEdit *>(QStringLiteral("nombre"))->text();
                       enNombre(v);
                   })
            .luego(QStringLiteral("mensajeFotos"), sostenida(enLaPregunta));
        QCOMPARE(cartasConFotos(a), FinCartas::Jugar);
        QVERIFY2(g.terminado(), qPrintable(g.atasco()));
        QCOMPARE(quedan, (QList<bool>{true, true, true}));
        QCOMPARE(nombre, QStringLiteral("fotos"));
        QCOMPARE(Biblioteca(datos_, kInstaladas).enUso(), QStringLiteral("fotos"));
        QVERIFY(QFileInfo(en(datos_, QStringLiteral("Graphics")))
                    .canonicalFilePath()
                    .startsWith(QFileInfo(en(datos_, QStringLiteral("cartas"))).canonicalFilePath() + u'/'));
    }

    // A folder that gives no set is said, and the chooser opens again: the set is made from the
    // folder chosen then. Giving up there changes nothing.
    void otraCarpetaTrasNingunaFoto_data() {
        QTest::addColumn<bool>("otra");
        QTest::newRow("another folder") << true;
        QTest::newRow("given up") << false;
    }

    void otraCarpetaTrasNingunaFoto() {
        QFETCH(bool, otra);
        const QString notas = en(QFileInfo(fotos_).path(), QStringLiteral("notas"));
        QVERIFY(QDir().mkpath(notas));
        llenar(notas, {QStringLiteral("a.txt")});
        llenar(fotos_, {QStringLiteral("a.png"), QStringLiteral("b.jpg")});
        const QStringList antes = prueba::instantanea(datos_);
        AjustesCartas a = ajustes();
        QStringList elegidas{notas, fotos_};
        int veces = 0;
        a.elegir = [&](QWidget *) { return elegidas.value(veces++); };
        QString dicho;
        Guion g;
        g.luego(QStringLiteral("errorFotos"), [&](QWidget *v) {
            dicho = texto(v, "texto");
            boton(v, otra ? "si" : "no")->click();
        });
        if (otra)
            g.luego(QStringLiteral("vistaPrevia"), pulsar("usar"))
                .luego(QStringLiteral("mensajeFotos"), pulsar("no"));
        QCOMPARE(cartasConFotos(a), otra ? FinCartas::Puestas : FinCartas::Nada);
        QVERIFY2(g.terminado(), qPrintable(g.atasco()));
        QVERIFY2(dicho.contains(QLatin1String("es una foto que se pueda usar")), qPrintable(dicho));
        QCOMPARE(veces, otra ? 2 : 1);
        if (otra)
            QCOMPARE(Biblioteca(datos_, kInstaladas).enUso(), QStringLiteral("fotos"));
        else
            QCOMPARE(prueba::instantanea(datos_), antes);
    }

    // The set's name is asked after the preview, in Qt's line dialog, the photo folder's name
    // offered; a name the library refuses is said and asked again; cancelled, nothing is made.
    void elNombreSePideTrasLaVistaPrevia_data() {
        QTest::addColumn<QStringList>("escritos"); // typed in turn; empty: cancelled
        QTest::addColumn<QString>("puesta");       // the set in use at the end; empty: nothing made
        QTest::newRow("offered name") << QStringList{QString()} << QStringLiteral("fotos");
        QTest::newRow("refused, then another")
            << QStringList{QStringLiteral("a/b"), QStringLiteral("Playa 2026")}
            << QStringLiteral("Playa 2026");
        QTest::newRow("cancelled") << QStringList{QStringLiteral("<cancel>")} << QString();
        // Emptied, Return waits for a name.
        QTest::newRow("emptied, then typed")
            << QStringList{QStringLiteral("<empty>Playa")} << QStringLiteral("Playa");
    }

    void elNombreSePideTrasLaVistaPrevia() {
        QFETCH(QStringList, escritos);
        QFETCH(QString, puesta);
        llenar(fotos_, {QStringLiteral("a.png")});
        const QStringList antes = prueba::instantanea(datos_);
        AjustesCartas a = ajustes();
        a.pedirNombre = pedirNombreConDialogo;
        QStringList ofrecidos;
        QStringList errores;
        // Each window on the screen, whatever its scale (this test runs at 2 too).
        QStringList fuera;
        const auto cabe = [&fuera](QWidget *v) {
            if (const QString f = fueraDeLaPantalla(v); !f.isEmpty())
                fuera.append(v->objectName() + u' ' + f);
        };
        Guion g;
        g.luego(QStringLiteral("vistaPrevia"), [&](QWidget *v) {
            cabe(v);
            boton(v, "usar")->click();
        });
        for (qsizetype i = 0; i < escritos.size(); ++i) {
            g.luego(QStringLiteral("nombreBaraja"), [&, i](QWidget *v) {
                cabe(v);
                auto *linea = v->findChild<QLineEdit *>(QStringLiteral("nombre"));
                ofrecidos.append(linea->text());
                if (escritos[i] == QLatin1String("<cancel>"))
                    return QTest::keyClick(linea, Qt::Key_Escape);
                if (escritos[i].startsWith(QLatin1String("<empty>"))) {
                    QTest::keyClick(linea, Qt::Key_Backspace);
                    QTest::keyClick(linea, Qt::Key_Space);
                    QTest::keyClick(linea, Qt::Key_Return);
                    QVERIFY2(v->isVisible(), "an empty name was taken as an answer");
                    QTest::keyClick(linea, Qt::Key_Backspace);
                    QTest::keyClicks(linea, escritos[i].mid(7));
                    return QTest::keyClick(linea, Qt::Key_Return);
                }
                if (!escritos[i].isEmpty()) {
                    // Typed over the name offered, which is chosen.
                    QVERIFY(linea->hasSelectedText() && linea->selectedText() == linea->text());
                    QTest::keyClicks(linea, escritos[i]);
                }
                QTest::keyClick(linea, Qt::Key_Return);
            });
            if (i + 1 < escritos.size())
                g.luego(QStringLiteral("errorFotos"), [&](QWidget *v) {
                    cabe(v);
                    errores.append(texto(v, "texto"));
                    boton(v, "si")->click();
                });
        }
        if (!puesta.isEmpty())
            g.luego(QStringLiteral("mensajeFotos"), pulsar("no"));
        QCOMPARE(cartasConFotos(a), puesta.isEmpty() ? FinCartas::Nada : FinCartas::Puestas);
        QVERIFY2(g.terminado(), qPrintable(g.atasco()));
        QVERIFY2(fuera.isEmpty(), qPrintable(fuera.join(u'\n')));
        QCOMPARE(ofrecidos.value(0), QStringLiteral("fotos"));
        // Asked again with the name as typed.
        for (qsizetype i = 1; i < ofrecidos.size(); ++i)
            QCOMPARE(ofrecidos[i], escritos[i - 1]);
        QCOMPARE(errores.size(), escritos.size() - 1);
        for (const QString &e : std::as_const(errores))
            QVERIFY2(e.startsWith(QStringLiteral("No se puede llamar «")), qPrintable(e));
        if (puesta.isEmpty()) {
            QCOMPARE(prueba::instantanea(datos_), antes);
            return;
        }
        const Biblioteca b(datos_, kInstaladas);
        QCOMPARE(b.enUso(), puesta);
        QCOMPARE(b.listar().size(), 2);
    }

    // The set is written and flushed off the window's thread, a window saying so: the event loop
    // runs meanwhile and paints it (the flush is held until it has).
    void laEscrituraDejaCorrerLasVentanas() {
        llenar(fotos_, {QStringLiteral("a.png")});
        AjustesCartas a = ajustes();
        QSemaphore seguir;
        std::atomic<bool> dentro{false};
        std::atomic<bool> atascada{false};
        a.sistema.syncfs = [real = a.sistema.syncfs, &seguir, &dentro,
                            &atascada](const std::string &carpeta) {
            dentro = true;
            if (!seguir.tryAcquire(1, 10'000))
                atascada = true;
            dentro = false;
            return real(carpeta);
        };
        // While the flush is held, the window that says so is asked to paint now and then: the
        // flush goes on once it has painted twice.
        struct Pintadas : QObject {
            int veces = 0;
            QSemaphore *seguir = nullptr;
            bool eventFilter(QObject *, QEvent *e) override {
                if (e->type() == QEvent::Paint && ++veces == 2)
                    seguir->release();
                return false;
            }
        } pintadas;
        pintadas.seguir = &seguir;
        QString dicho;
        QTimer reloj;
        reloj.setInterval(2);
        QObject::connect(&reloj, &QTimer::timeout, [&] {
            auto *w = qobject_cast<QDialog *>(modalArriba());
            if (!dentro || !w || w->objectName() != QLatin1String("guardandoFotos"))
                return;
            if (dicho.isEmpty()) {
                dicho = w->findChild<QLabel *>()->text();
                w->installEventFilter(&pintadas);
            }
            w->update();
        });
        Guion g;
        g.luego(QStringLiteral("vistaPrevia"), [&](QWidget *v) {
            reloj.start();
            boton(v, "usar")->click();
        });
        g.luego(QStringLiteral("mensajeFotos"), pulsar("no"));
        QCOMPARE(cartasConFotos(a), FinCartas::Puestas);
        QVERIFY2(g.terminado(), qPrintable(g.atasco()));
        QVERIFY2(!atascada, "the window was never painted while the set was flushed");
        QCOMPARE(dicho, QStringLiteral("Guardando las cartas nuevas en Mis cartas…"));
        QVERIFY(pintadas.veces >= 2);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // A path in a question wraps, but never at the space after a "/": "Mis fotos/ 2024" is one
    // folder's name, not two words.
    void unaRutaNoSeCortaTrasLaBarra() {
        QString ruta = QStringLiteral("/home/ana");
        for (int i = 0; i < 12; ++i)
            ruta += QStringLiteral("/ fotos de %1/ año %1").arg(2010 + i);
        Mensaje m(Mensaje::Tipo::Pregunta, QStringLiteral("Cartas con mis fotos"),
                  QStringLiteral("¿Usar las fotos de %1?").arg(ruta), {}, nullptr);
        m.botonSi(QStringLiteral("&Sí"));
        m.botonNo(QStringLiteral("&No"));
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        QVERIFY2(fueraDeLaPantalla(&m).isEmpty(), qPrintable(fueraDeLaPantalla(&m)));
        auto *l = m.findChild<QLabel *>(QStringLiteral("texto"));
        QVERIFY(l);
        // The label's own lines, laid out as it lays them out.
        const QString t = l->text();
        QTextLayout capa(t, l->font());
        QTextOption opcion;
        opcion.setWrapMode(QTextOption::WordWrap);
        capa.setTextOption(opcion);
        capa.beginLayout();
        QStringList cortes;
        for (QTextLine linea = capa.createLine(); linea.isValid(); linea = capa.createLine()) {
            linea.setLineWidth(l->contentsRect().width());
            const int fin = linea.textStart() + linea.textLength();
            if (fin < t.size() && t[fin - 2] == u'/' && t[fin - 1].isSpace())
                cortes.append(t.mid(fin - 12, 12));
        }
        capa.endLayout();
        QVERIFY(capa.lineCount() > 3);
        QVERIFY2(cortes.isEmpty(), qPrintable(cortes.join(u'|')));
        // Read as typed: the path is the player's.
        QCOMPARE(QString(t).remove(QChar(0x200B)).replace(QChar(0x00A0), u' '),
                 QStringLiteral("¿Usar las fotos de %1?").arg(ruta));
        m.close();
    }

    // An error with a reason for each of 300 clips stays within an 800 × 600 screen: the reasons
    // scroll, the button stays on it.
    void unErrorLargoCabeEnLaPantalla() {
        const QRect disponible = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(disponible.height() <= 600, "the offscreen screen is 800 x 600");
        QStringList razones;
        for (int i = 1; i <= 300; ++i)
            razones.append(QStringLiteral("clip%1.mp4: es un vídeo, no una foto").arg(i));
        // A path wider than the screen, in one word: broken inside, never cut off.
        const QString ruta =
            QStringLiteral("/home/ana/Vacaciones_en_la_playa_de_Cádiz_con_los_abuelos_los_tíos_y_"
                           "los_primos_en_agosto_de_2024_fotos_del_móvil");
        Mensaje m(Mensaje::Tipo::Error, QStringLiteral("Cartas con mis fotos"),
                  QStringLiteral("No se puede leer %1.").arg(ruta), razones.join(u'\n'), nullptr);
        QPushButton *aceptar = m.botonSi(QStringLiteral("&Aceptar"));
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        QVERIFY2(fueraDeLaPantalla(&m).isEmpty(), qPrintable(fueraDeLaPantalla(&m)));
        QVERIFY(m.rect().contains(QRect(aceptar->mapTo(&m, QPoint()), aceptar->size())));
        auto *desplazar = m.findChild<QScrollArea *>(QStringLiteral("desplazar"));
        QVERIFY(desplazar && desplazar->verticalScrollBar()->maximum() > 0);
        const auto *t = m.findChild<QLabel *>(QStringLiteral("texto"));
        QVERIFY2(t->minimumSizeHint().width() <= desplazar->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2")
                                .arg(t->minimumSizeHint().width())
                                .arg(desplazar->viewport()->width())));
        m.close();
    }

    // The preview of a full set with long names and many photos left out fits the screen; each name
    // shows whole, over lines, and a screen reader reads each face once, by its name.
    void laVistaPreviaCabeYLeeCadaCaraUnaVez() {
        CartasPreparadas p;
        // A folder's name far wider than the screen, in one word.
        p.fotos = en(fotos_, QStringLiteral("Vacaciones_en_la_playa_de_Cádiz_con_los_abuelos_los_tíos_y_los_"
                                            "primos_en_agosto_de_2024_fotos_del_móvil_de_la_abuela"));
        for (int k = 1; k <= kCarasBaraja; ++k) {
            fotos::Tamanos t;
            for (std::size_t i = 0; i < t.size(); ++i) {
                t[i] = QImage(32 * (static_cast<int>(i) + 1), 32 * (static_cast<int>(i) + 1),
                              QImage::Format_RGB32);
                t[i].fill(prueba::coloresFoto(k)[0]);
            }
            p.caras.push_back(t);
            p.usadas.append(QStringLiteral("IMG_20240612_1815%1_la_abuela_en_la_playa.jpg")
                                .arg(k, 2, 10, QLatin1Char('0')));
        }
        for (int i = 1; i <= 300; ++i)
            p.omitidas.append(
                {QStringLiteral("clip%1.mp4").arg(i), QStringLiteral("es un vídeo, no una foto")});
        p.omitidas.append({QStringLiteral("a\nse omite b.jpg"), QStringLiteral("no es una imagen")});
        VistaPrevia v(p);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QVERIFY2(fueraDeLaPantalla(&v).isEmpty(), qPrintable(fueraDeLaPantalla(&v)));
        QVERIFY(v.rect().contains(QRect(v.botonUsar()->mapTo(&v, QPoint()), v.botonUsar()->size())));
        for (int k = 1; k <= kCarasBaraja; ++k) {
            const QString n = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
            auto *nombre = v.findChild<QLabel *>(QStringLiteral("nombre") + n);
            auto *cara = v.findChild<QLabel *>(QStringLiteral("cara") + n);
            QVERIFY(nombre && cara);
            QCOMPARE(nombre->text().remove(QChar(0x200B)), p.usadas[k - 1]);
            QVERIFY(nombre->height() > nombre->fontMetrics().height());
            QAccessibleInterface *dichoNombre = QAccessible::queryAccessibleInterface(nombre);
            QVERIFY(dichoNombre && dichoNombre->state().invisible);
            QCOMPARE(QAccessible::queryAccessibleInterface(cara)->text(QAccessible::Name),
                     p.usadas[k - 1].chopped(4));
        }
        auto *lista = v.findChild<QListWidget *>(QStringLiteral("omitidas"));
        QCOMPARE(lista->item(300)->text(), QStringLiteral("\"a\\nse omite b.jpg\": no es una imagen"));
        v.close();
    }

    // Qt's chooser shows the photos of a folder, dimmed, and names its kinds in Spanish.
    void elSelectorMuestraLasFotos() {
        llenar(fotos_, {QStringLiteral("a.jpg")});
        QVERIFY(QDir().mkpath(en(fotos_, QStringLiteral("viaje"))));
        QFileDialog d;
        d.setOption(QFileDialog::DontUseNativeDialog);
        prepararSelector(d);
        d.setDirectory(fotos_);
        auto *modelo = d.findChild<QFileSystemModel *>();
        QVERIFY(modelo);
        const QModelIndex foto = modelo->index(en(fotos_, QStringLiteral("a.jpg")));
        const QModelIndex viaje = modelo->index(en(fotos_, QStringLiteral("viaje")));
        QTRY_VERIFY_WITH_TIMEOUT(
            foto.isValid() && viaje.isValid() && modelo->rowCount(modelo->index(fotos_)) == 2, 10'000);
        // Shown, not choosable.
        QVERIFY(!(modelo->flags(foto) & Qt::ItemIsEnabled));
        QVERIFY(modelo->flags(viaje) & Qt::ItemIsEnabled);
        QCOMPARE(modelo->type(viaje), QStringLiteral("Carpeta"));
        // Its column headers too, from Qt's Spanish texts as the game loads them.
        QVERIFY(cargarTraduccionQt(*QCoreApplication::instance()));
        QStringList cabeceras;
        for (int c = 0; c < modelo->columnCount(); ++c)
            cabeceras.append(modelo->headerData(c, Qt::Horizontal).toString());
        QCOMPARE(cabeceras.mid(0, 3),
                 (QStringList{QStringLiteral("Nombre"), QStringLiteral("Tamaño"), QStringLiteral("Tipo")}));
        QCOMPARE(modelo->type(foto), QStringLiteral("Imagen JPG"));
        QCOMPARE(tipoEnEspanol(QFileInfo(en(fotos_, QStringLiteral("nota.txt")))),
                 QStringLiteral("Fichero TXT"));
        // On the screen, whatever its scale (this test runs at 2 too).
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY2(fueraDeLaPantalla(&d).isEmpty(), qPrintable(fueraDeLaPantalla(&d)));
        d.close();
    }

    // Qt's own texts come in Spanish: standard buttons and an edit box's context menu.
    void losTextosDeQtEnEspanol() {
        QVERIFY(cargarTraduccionQt(*QCoreApplication::instance()));
        QLineEdit linea;
        std::unique_ptr<QMenu> menu(linea.createStandardContextMenu());
        QStringList acciones;
        for (const QAction *a : menu->actions())
            if (!a->isSeparator())
                acciones.append(a->text().section(u'\t', 0, 0));
        QVERIFY2(acciones.contains(QStringLiteral("&Deshacer")), qPrintable(acciones.join(u',')));
        QVERIFY2(!acciones.contains(QStringLiteral("&Undo")), qPrintable(acciones.join(u',')));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    }
};

QTEST_MAIN(PruebaVentanasFotos)
#include "test_ventanas_fotos.moc"
