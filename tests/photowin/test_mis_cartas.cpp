// SPDX-License-Identifier: GPL-3.0-or-later
// The window "Mis cartas" on the offscreen platform, over a library in a temporary folder: the
// list and what a screen reader reads of it, the four buttons, Return, Esc and access letters.
#include "biblioteca.h"
#include "mis_cartas.h"
#include "pantalla.h"
#include "preparadas.h"

#include <QAccessible>
#include <QApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <deque>
#include <functional>

using brivanta::Biblioteca;

using prueba::preparadas;

namespace {

const QString kInstaladas = QStringLiteral(BRIVANTA_GRAPHICS_DIR);

// Answers the modal windows in order, by their object name and the button pressed.
class Respuestas {
public:
    Respuestas() {
        reloj_.setInterval(5);
        QObject::connect(&reloj_, &QTimer::timeout, [this] {
            QWidget *arriba = QApplication::activeModalWidget();
            if (pasos_.empty() || !arriba || !arriba->isVisible() ||
                arriba->property("respondida").toBool() || arriba->objectName() != pasos_.front().first)
                return;
            arriba->setProperty("respondida", true);
            const QString boton = pasos_.front().second;
            pasos_.pop_front();
            vistas.append(arriba->objectName());
            arriba->findChild<QPushButton *>(boton)->click();
        });
        reloj_.start();
    }
    Respuestas &luego(const QString &ventana, const QString &boton) {
        pasos_.emplace_back(ventana, boton);
        return *this;
    }
    bool terminado() const { return pasos_.empty(); }
    QStringList vistas;

private:
    std::deque<std::pair<QString, QString>> pasos_;
    QTimer reloj_;
};

QStringList filas(const QListWidget *l) {
    QStringList f;
    for (int i = 0; i < l->count(); ++i)
        f.append(l->item(i)->data(Qt::UserRole).toString());
    return f;
}

void elegir(QListWidget *l, const QString &nombre) {
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->data(Qt::UserRole).toString() == nombre)
            l->setCurrentRow(i);
}

QPushButton *boton(QWidget *v, const char *nombre) {
    return v->findChild<QPushButton *>(QLatin1String(nombre));
}

} // namespace

class PruebaMisCartas : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> tmp_;
    brivanta::AjustesCartas a_;
    QString nombrePedido_ = QStringLiteral("Nietos 2026");
    QString sugerido_;

    Biblioteca biblioteca() const { return Biblioteca(a_.datos, a_.instaladas); }

private slots:
    void initTestCase() { prueba::comprobarPantalla(); }

    void init() {
        tmp_ = std::make_unique<QTemporaryDir>();
        a_ = {};
        a_.datos = tmp_->filePath(QStringLiteral("datos"));
        a_.instaladas = kInstaladas;
        QVERIFY(QDir().mkpath(a_.datos));
        qputenv("XDG_DATA_HOME", QFile::encodeName(tmp_->filePath(QStringLiteral("share"))));
        QVERIFY(QDir().mkpath(tmp_->filePath(QStringLiteral("share"))));
        a_.pedirNombre = [this](QWidget *, const QString &, const QString &, const QString &sugerido) {
            sugerido_ = sugerido;
            return nombrePedido_;
        };
        Biblioteca b = biblioteca();
        b.ordenar();
        b.usar(b.anadir(preparadas(3), QStringLiteral("Clase")));
        b.anadir(preparadas(1), QStringLiteral("Abuela"));
    }
    void cleanup() { QVERIFY(!QApplication::activeModalWidget()); }

    void laListaYLoQueSeLee() {
        brivanta::MisCartas v(a_);
        v.show();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        QListWidget *l = v.lista();
        QCOMPARE(filas(l), (QStringList{Biblioteca::nombreDelJuego(), QStringLiteral("Abuela"),
                                        QStringLiteral("Clase")}));
        // The set in use is the row chosen at the start, and marked, in bold and in words.
        QCOMPARE(l->currentItem()->data(Qt::UserRole).toString(), QStringLiteral("Clase"));
        QVERIFY(l->currentItem()->font().bold());
        const QString leido = l->item(2)->data(Qt::AccessibleTextRole).toString();
        QVERIFY2(leido.startsWith(QStringLiteral("Clase, 3 fotos, hecha el ")) &&
                     leido.endsWith(QStringLiteral(", en uso")),
                 qPrintable(leido));
        QCOMPARE(l->item(1)->data(Qt::AccessibleTextRole).toString().count(QStringLiteral("en uso")), 0);
        QVERIFY(l->item(1)
                    ->data(Qt::AccessibleTextRole)
                    .toString()
                    .startsWith(QStringLiteral("Abuela, 1 foto, ")));
        QCOMPARE(l->item(0)->data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Cartas del juego, dibujos del juego"));
        // The strip of the game's own set shows its faces, drawn from the 2x files.
        const QImage tira = l->item(0)->icon().pixmap(l->iconSize()).toImage();
        QVERIFY(!tira.isNull());
        QVERIFY(tira.pixelColor(32, 32).alpha() == 255);
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(l);
        QVERIFY(i && i->text(QAccessible::Name) == QStringLiteral("Barajas"));
        // The game's own set can be used, never renamed nor removed.
        elegir(l, Biblioteca::nombreDelJuego());
        QVERIFY(boton(&v, "usar")->isEnabled());
        QVERIFY(!boton(&v, "quitar")->isEnabled() && !boton(&v, "cambiarNombre")->isEnabled());
        elegir(l, QStringLiteral("Abuela"));
        QVERIFY(boton(&v, "quitar")->isEnabled() && boton(&v, "cambiarNombre")->isEnabled());
    }

    void usarConElBotonYConReturn() {
        brivanta::MisCartas v(a_);
        v.show();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        elegir(v.lista(), QStringLiteral("Abuela"));
        Respuestas r;
        r.luego(QStringLiteral("mensajeFotos"), QStringLiteral("no"));
        boton(&v, "usar")->click();
        QVERIFY(r.terminado());
        QCOMPARE(biblioteca().enUso(), QStringLiteral("Abuela"));
        QVERIFY(v.isVisible() && !v.jugar());
        QVERIFY(v.lista()->currentItem()->font().bold());
        // Return on a row uses it; "Jugar" ends the window with a game asked for.
        elegir(v.lista(), Biblioteca::nombreDelJuego());
        v.lista()->setFocus();
        r.luego(QStringLiteral("mensajeFotos"), QStringLiteral("si"));
        QTest::keyClick(v.lista(), Qt::Key_Return);
        QVERIFY(r.terminado());
        QCOMPARE(biblioteca().enUso(), Biblioteca::nombreDelJuego());
        QVERIFY(v.jugar());
        QCOMPARE(v.result(), int(QDialog::Accepted));
    }

    void cambiarNombre() {
        brivanta::MisCartas v(a_);
        v.show();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        elegir(v.lista(), QStringLiteral("Clase"));
        boton(&v, "cambiarNombre")->click();
        QCOMPARE(sugerido_, QStringLiteral("Clase"));
        QCOMPARE(filas(v.lista()),
                 (QStringList{Biblioteca::nombreDelJuego(), QStringLiteral("Abuela"), nombrePedido_}));
        QCOMPARE(biblioteca().enUso(), nombrePedido_);
        // A name refused: said in a window, nothing changed.
        nombrePedido_ = QStringLiteral("a/b");
        Respuestas r;
        r.luego(QStringLiteral("errorFotos"), QStringLiteral("si"));
        boton(&v, "cambiarNombre")->click();
        QVERIFY(r.terminado());
        QCOMPARE(filas(v.lista()).last(), QStringLiteral("Nietos 2026"));
    }

    void quitarPregunta() {
        brivanta::MisCartas v(a_);
        v.show();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        elegir(v.lista(), QStringLiteral("Clase"));
        Respuestas r;
        r.luego(QStringLiteral("mensajeFotos"), QStringLiteral("no"));
        boton(&v, "quitar")->click();
        QVERIFY(r.terminado());
        QCOMPARE(filas(v.lista()).size(), 3);
        // With Alt and its letter, the set in use goes to the trash and the game's own is used.
        r.luego(QStringLiteral("mensajeFotos"), QStringLiteral("si"));
        // Back on top once the question is gone, as the window system leaves it.
        v.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::AltModifier);
        // A button's letter clicks it as Qt does, a moment later.
        QTRY_VERIFY(r.terminado());
        QCOMPARE(filas(v.lista()), (QStringList{Biblioteca::nombreDelJuego(), QStringLiteral("Abuela")}));
        QCOMPARE(biblioteca().enUso(), Biblioteca::nombreDelJuego());
        QVERIFY(QFileInfo(tmp_->filePath(QStringLiteral("share/Trash/files/Clase/01.bmp"))).isFile());
    }

    void nuevasConFotos() {
        a_.elegir = [](QWidget *) { return QStringLiteral("/home/x/Vacaciones en Cádiz"); };
        a_.preparar = [](const QString &fotos, const brivanta::AvanceCartas &) {
            return preparadas(5, fotos);
        };
        nombrePedido_.clear();
        brivanta::MisCartas v(a_);
        v.show();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        Respuestas r;
        // The name asked with the photo folder's offered; cancelled, nothing is made.
        r.luego(QStringLiteral("vistaPrevia"), QStringLiteral("usar"));
        boton(&v, "nuevas")->click();
        QVERIFY(r.terminado());
        QCOMPARE(sugerido_, QStringLiteral("Vacaciones en Cádiz"));
        QCOMPARE(filas(v.lista()).size(), 3);
        nombrePedido_ = QStringLiteral("Cádiz");
        r.luego(QStringLiteral("vistaPrevia"), QStringLiteral("usar"))
            .luego(QStringLiteral("mensajeFotos"), QStringLiteral("no"));
        // Back on top once the question is gone, as the window system leaves it.
        v.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
        // A button's letter clicks it as Qt does, a moment later.
        QTRY_VERIFY(r.terminado());
        QCOMPARE(biblioteca().enUso(), QStringLiteral("Cádiz"));
        QCOMPARE(v.lista()->currentItem()->data(Qt::UserRole).toString(), QStringLiteral("Cádiz"));
        // In the list by name, accents and all: "Cádiz" between "Abuela" and "Clase".
        QCOMPARE(filas(v.lista()), (QStringList{Biblioteca::nombreDelJuego(), QStringLiteral("Abuela"),
                                                QStringLiteral("Cádiz"), QStringLiteral("Clase")}));
        QCOMPARE(biblioteca().listar().at(2).fotos, 5);
    }

    // A folder with no photo the set can use is said, and the chooser opens again.
    void nuevasTrasUnaCarpetaSinFotos() {
        int veces = 0;
        a_.elegir = [&veces](QWidget *) {
            return ++veces == 1 ? QStringLiteral("/x/notas") : QStringLiteral("/x/Playa");
        };
        a_.preparar = [](const QString &fotos, const brivanta::AvanceCartas &) {
            if (fotos.endsWith(QLatin1String("notas")))
                throw brivanta::ErrorCartas(
                    QStringLiteral("ningún fichero de /x/notas es una foto que se pueda "
                                   "usar; no se ha cambiado nada"),
                    0, brivanta::Cambios::Ninguno);
            return preparadas(2, fotos);
        };
        nombrePedido_ = QStringLiteral("Playa");
        brivanta::MisCartas v(a_);
        v.show();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        Respuestas r;
        r.luego(QStringLiteral("errorFotos"), QStringLiteral("si"))
            .luego(QStringLiteral("vistaPrevia"), QStringLiteral("usar"))
            .luego(QStringLiteral("mensajeFotos"), QStringLiteral("no"));
        boton(&v, "nuevas")->click();
        QVERIFY2(r.terminado(), qPrintable(r.vistas.join(u',')));
        QCOMPARE(veces, 2);
        QCOMPARE(sugerido_, QStringLiteral("Playa"));
        QCOMPARE(biblioteca().enUso(), QStringLiteral("Playa"));
    }

    // The window keeps painting while the new set is flushed: the flush is held until it has.
    void laVentanaSePintaMientrasSeGuarda() {
        a_.elegir = [](QWidget *) { return QStringLiteral("/x/Playa"); };
        a_.preparar = [](const QString &fotos, const brivanta::AvanceCartas &) {
            return preparadas(2, fotos);
        };
        QSemaphore seguir;
        std::atomic<bool> dentro{false};
        std::atomic<bool> atascada{false};
        a_.sistema.syncfs = [real = a_.sistema.syncfs, &seguir, &dentro, &atascada](const std::string &c) {
            dentro = true;
            if (!seguir.tryAcquire(1, 10'000))
                atascada = true;
            dentro = false;
            return real(c);
        };
        brivanta::MisCartas v(a_);
        v.show();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        struct Pintadas : QObject {
            std::atomic<bool> *dentro;
            QSemaphore *seguir;
            int veces = 0;
            bool eventFilter(QObject *, QEvent *e) override {
                if (e->type() == QEvent::Paint && *dentro && ++veces == 2)
                    seguir->release();
                return false;
            }
        } pintadas;
        pintadas.dentro = &dentro;
        pintadas.seguir = &seguir;
        v.installEventFilter(&pintadas);
        // Asks for a paint now and then; only a running event loop delivers it.
        QTimer reloj;
        reloj.setInterval(2);
        QObject::connect(&reloj, &QTimer::timeout, &v, [&v] { v.update(); });
        reloj.start();
        Respuestas r;
        r.luego(QStringLiteral("vistaPrevia"), QStringLiteral("usar"))
            .luego(QStringLiteral("mensajeFotos"), QStringLiteral("no"));
        boton(&v, "nuevas")->click();
        QVERIFY2(r.terminado(), qPrintable(r.vistas.join(u',')));
        QVERIFY2(!atascada, "the window was never painted while the set was flushed");
        QVERIFY(pintadas.veces >= 2);
        QCOMPARE(biblioteca().enUso(), nombrePedido_);
    }

    // The window fits the screen's available area, whatever the scale (the test runs at 2 on a
    // 640-pixel-wide screen too): rows with long names stay within it, every button on it.
    void cabeEnLaPantalla() {
        Biblioteca b = biblioteca();
        for (int i = 0; i < 12; ++i)
            b.anadir(preparadas(2),
                     QStringLiteral("Excursión de fin de curso de la clase %1 del colegio").arg(i));
        brivanta::MisCartas v(a_);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        const QRect disponible = v.screen()->availableGeometry();
        QVERIFY2(disponible.contains(v.frameGeometry()),
                 qPrintable(QStringLiteral("%1 x %2 at %3,%4 on %5 x %6")
                                .arg(v.frameGeometry().width())
                                .arg(v.frameGeometry().height())
                                .arg(v.x())
                                .arg(v.y())
                                .arg(disponible.width())
                                .arg(disponible.height())));
        for (QPushButton *p : v.findChildren<QPushButton *>())
            QVERIFY2(disponible.contains(QRect(p->mapToGlobal(QPoint()), p->size())),
                     qPrintable(p->objectName()));
        // Nothing drawn over another.
        const QList<QWidget *> partes = v.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (qsizetype i = 0; i < partes.size(); ++i)
            for (qsizetype j = i + 1; j < partes.size(); ++j)
                QVERIFY2(!partes[i]->geometry().intersects(partes[j]->geometry()),
                         qPrintable(partes[i]->objectName() + u' ' + partes[j]->objectName()));
        // The list scrolls rather than grow past the screen.
        QVERIFY(v.lista()->verticalScrollBar()->maximum() > 0);
    }

    void lasTeclas() {
        brivanta::MisCartas v(a_);
        v.show();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        // Every button and the list's label has a letter of its own.
        QSet<QChar> letras;
        for (const char *b : {"usar", "nuevas", "cambiarNombre", "quitar", "cerrar"}) {
            const QString t = boton(&v, b)->text();
            const qsizetype i = t.indexOf(u'&');
            QVERIFY2(i >= 0, b);
            letras.insert(t.at(i + 1).toLower());
        }
        letras.insert(u'b');
        QCOMPARE(letras.size(), 6);
        // Tab goes from the list to the buttons, never past the window.
        QCOMPARE(QApplication::focusWidget(), v.lista());
        QTest::keyClick(v.lista(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), boton(&v, "usar"));
        QTest::keyClick(&v, Qt::Key_Escape);
        QVERIFY(!v.isVisible());
        QVERIFY(!v.jugar());
    }
};

QTEST_MAIN(PruebaMisCartas)
#include "test_mis_cartas.moc"
