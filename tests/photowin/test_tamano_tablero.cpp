// SPDX-License-Identifier: GPL-3.0-or-later
// The board's size: the choice kept in the data folder (also where a hostile file stands in its
// place), the default for a set of photos on each screen, and "Tamaño del tablero" in "Mis
// cartas" on a 1600 x 900 offscreen screen, where Doble fits and Triple does not.
#include "biblioteca.h"
#include "mis_cartas.h"
#include "preparadas.h"
#include "tablero.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

using brivanta::Biblioteca;
using brivanta::TamanoTablero;

Q_DECLARE_METATYPE(TamanoTablero)

using prueba::preparadas;

namespace {

const QString kInstaladas = QStringLiteral(BRIVANTA_GRAPHICS_DIR);

QByteArray contenido(const QString &ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no se abre>");
}

void escribir(const QString &ruta, const QByteArray &datos) {
    QFile f(ruta);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(ruta));
    f.write(datos);
}

} // namespace

class PruebaTamanoTablero : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> tmp_;
    brivanta::AjustesCartas a_;

    QString fichero() const { return QDir(a_.datos).filePath(QStringLiteral("tablero.txt")); }

private slots:
    void init() {
        tmp_ = std::make_unique<QTemporaryDir>();
        a_ = {};
        a_.datos = tmp_->filePath(QStringLiteral("datos"));
        a_.instaladas = kInstaladas;
        QVERIFY(QDir().mkpath(a_.datos));
        qunsetenv("QT_SCALE_FACTOR");
    }
    void cleanup() { QVERIFY(!QApplication::activeModalWidget()); }

    void elPorDefecto_data() {
        QTest::addColumn<bool>("fotos");
        QTest::addColumn<QSize>("disponible");
        QTest::addColumn<TamanoTablero>("esperado");
        // The main window is 506 x 315: Triple needs 1518 x 945, Doble 1012 x 630.
        QTest::newRow("triple justo") << true << QSize(1518, 945) << TamanoTablero::Triple;
        QTest::newRow("un punto estrecho para triple") << true << QSize(1517, 2000) << TamanoTablero::Doble;
        QTest::newRow("un punto bajo para triple") << true << QSize(3000, 944) << TamanoTablero::Doble;
        QTest::newRow("doble justo") << true << QSize(1012, 630) << TamanoTablero::Doble;
        QTest::newRow("un punto bajo para doble") << true << QSize(1280, 629) << TamanoTablero::Normal;
        QTest::newRow("sin pantalla") << true << QSize() << TamanoTablero::Normal;
        QTest::newRow("dibujos en pantalla grande") << false << QSize(3840, 2160) << TamanoTablero::Normal;
    }
    void elPorDefecto() {
        QFETCH(bool, fotos);
        QFETCH(QSize, disponible);
        QFETCH(TamanoTablero, esperado);
        QCOMPARE(brivanta::tamanoPorDefecto(fotos, disponible), esperado);
    }

    void laEleccionSeGuardaYSeLee() {
        QCOMPARE(brivanta::tamanoGuardado(a_.datos), std::nullopt);
        QCOMPARE(brivanta::guardarTamano(a_.datos, TamanoTablero::Normal), QString());
        QCOMPARE(brivanta::tamanoGuardado(a_.datos), TamanoTablero::Normal);
        // A shorter word over a longer one leaves nothing of the old behind.
        QCOMPARE(brivanta::guardarTamano(a_.datos, TamanoTablero::Doble), QString());
        QCOMPARE(contenido(fichero()), QByteArray("Doble\n"));
        // Anything else reads as no choice: the default comes back.
        for (const QByteArray &raro : {QByteArray("Dob"), QByteArray("doble"), QByteArray(4096, 'x')}) {
            escribir(fichero(), raro);
            QCOMPARE(brivanta::tamanoGuardado(a_.datos), std::nullopt);
        }
    }

    // Written in place: a link stays a link and a hard link stays shared; what is not a file is
    // neither read nor written, and a FIFO does not hang the window.
    void loQueHayEnSuLugar() {
        const QString otro = tmp_->filePath(QStringLiteral("mio.txt"));
        escribir(otro, "Triple\n");
        QVERIFY(QFile::link(otro, fichero()));
        QCOMPARE(brivanta::tamanoGuardado(a_.datos), TamanoTablero::Triple);
        QCOMPARE(brivanta::guardarTamano(a_.datos, TamanoTablero::Doble), QString());
        QVERIFY(QFileInfo(fichero()).isSymLink());
        QCOMPARE(contenido(otro), QByteArray("Doble\n"));

        QVERIFY(QFile::remove(fichero()));
        QCOMPARE(::link(QFile::encodeName(otro).constData(), QFile::encodeName(fichero()).constData()), 0);
        QCOMPARE(brivanta::guardarTamano(a_.datos, TamanoTablero::Triple), QString());
        QCOMPARE(contenido(otro), QByteArray("Triple\n"));

        QVERIFY(QFile::remove(fichero()));
        QVERIFY(QDir().mkdir(fichero()));
        QCOMPARE(brivanta::tamanoGuardado(a_.datos), std::nullopt);
        QVERIFY(!brivanta::guardarTamano(a_.datos, TamanoTablero::Doble).isEmpty());
        QVERIFY(QFileInfo(fichero()).isDir());

        QVERIFY(QDir().rmdir(fichero()));
        QCOMPARE(::mkfifo(QFile::encodeName(fichero()).constData(), 0600), 0);
        QCOMPARE(brivanta::tamanoGuardado(a_.datos), std::nullopt);
        QVERIFY(!brivanta::guardarTamano(a_.datos, TamanoTablero::Doble).isEmpty());
        QVERIFY(!QFileInfo(fichero()).isFile());
    }

    void lasFotosSeVenPorSuCarasTxt() {
        QVERIFY(!brivanta::enUsoConFotos(a_.datos)); // no Graphics at all
        Biblioteca b(a_.datos, a_.instaladas);
        b.ordenar();
        QVERIFY(!brivanta::enUsoConFotos(a_.datos));
        b.usar(b.anadir(preparadas(3), QStringLiteral("Clase")));
        QVERIFY(brivanta::enUsoConFotos(a_.datos));
        b.usar(Biblioteca::nombreDelJuego());
        QVERIFY(!brivanta::enUsoConFotos(a_.datos));
    }

    // Nothing chosen: the window shows the default for the set in use and saves nothing; the
    // player's choice is kept and shown the next time; a choice that cannot be kept is said.
    void enMisCartas() {
        Biblioteca b(a_.datos, a_.instaladas);
        b.ordenar();
        b.usar(b.anadir(preparadas(3), QStringLiteral("Clase")));
        {
            brivanta::MisCartas v(a_);
            v.show();
            QVERIFY(QTest::qWaitForWindowActive(&v));
            QComboBox *c = v.tamano();
            QVERIFY(c->isEnabled());
            QCOMPARE(c->currentText(), QStringLiteral("Doble"));
            QVERIFY(!QFileInfo::exists(fichero()));
            // Alt+T reaches it; a key chooses.
            QTest::keyClick(&v, Qt::Key_T, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), c);
            QTest::keyClick(c, Qt::Key_Down);
            QCOMPARE(c->currentText(), QStringLiteral("Triple"));
            QCOMPARE(contenido(fichero()), QByteArray("Triple\n"));
            // Using the game's own set keeps the player's choice.
            v.lista()->setCurrentRow(0);
            QTimer::singleShot(0, [] {
                QTRY_VERIFY(QApplication::activeModalWidget());
                QApplication::activeModalWidget()->findChild<QPushButton *>(QStringLiteral("no"))->click();
            });
            v.usar();
            QCOMPARE(b.enUso(), Biblioteca::nombreDelJuego());
            QCOMPARE(c->currentText(), QStringLiteral("Triple"));
        }
        QVERIFY(QFile::remove(fichero()));
        {
            // The game's own set in use and nothing chosen: Normal.
            brivanta::MisCartas v(a_);
            QCOMPARE(v.tamano()->currentText(), QStringLiteral("Normal"));
            QVERIFY(QDir().mkdir(fichero()));
            v.show();
            QVERIFY(QTest::qWaitForWindowActive(&v));
            QString dicho;
            QTimer::singleShot(0, [&dicho] {
                QTRY_VERIFY(QApplication::activeModalWidget());
                QWidget *error = QApplication::activeModalWidget();
                dicho = error->objectName();
                error->findChild<QPushButton *>(QStringLiteral("si"))->click();
            });
            v.tamano()->setFocus();
            QTest::keyClick(v.tamano(), Qt::Key_Down);
            QCOMPARE(dicho, QStringLiteral("errorFotos"));
            QCOMPARE(v.tamano()->currentText(), QStringLiteral("Normal"));
        }
        // The player's QT_SCALE_FACTOR rules: the choice is shown but cannot be made.
        qputenv("QT_SCALE_FACTOR", "1");
        brivanta::MisCartas v(a_);
        QVERIFY(!v.tamano()->isEnabled());
        QVERIFY(v.tamano()->toolTip().contains(QLatin1String("QT_SCALE_FACTOR")));
        qunsetenv("QT_SCALE_FACTOR");
    }
};

QTEST_MAIN(PruebaTamanoTablero)
#include "test_tamano_tablero.moc"
