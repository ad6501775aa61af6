// SPDX-License-Identifier: GPL-3.0-or-later
// A picture's name taken by something that is no picture file: a FIFO, a link to an endless
// device, a folder, a file far too big or bigger than memory. Each is refused at once, as a file that cannot
// be opened. Without that a FIFO hangs the program and a device fills its memory, so ctest runs this under a
// time and a memory bound.
#include "dialogo_nivel.h"
#include "entorno.h"
#include "error.h"
#include "imagenes.h"
#include "ventana_principal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Puts a thing of the given kind at `ruta`; false when it could not.
bool preparar(const QString &tipo, const QString &ruta, qint64 tamano = 0) {
    const QByteArray r = QFile::encodeName(ruta);
    if (tipo == QLatin1String("FIFO"))
        return ::mkfifo(r.constData(), 0644) == 0;
    if (tipo.startsWith(QLatin1String("/dev/")))
        return ::symlink(QFile::encodeName(tipo).constData(), r.constData()) == 0;
    if (tipo == QLatin1String("folder"))
        return QDir().mkdir(ruta);
    // A sparse file that starts like a bitmap.
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write("BM") == 2 && f.resize(tamano);
}

QString errorAlCargar(const std::function<void()> &cargar) {
    try {
        cargar();
    } catch (const brivanta::ErrorPlataforma &e) {
        return QString::fromStdString(e.what());
    }
    return QStringLiteral("(loaded)");
}

void filasDeTipos() {
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<qint64>("tamano");
    for (const char *tipo : {"FIFO", "/dev/zero", "/dev/urandom", "folder"})
        QTest::newRow(tipo) << QString::fromLatin1(tipo) << qint64{0};
    QTest::newRow("one byte too big") << QStringLiteral("file") << brivanta::kTamMaximoImagen + 1;
    // Larger than any memory: refused before a byte of room is asked for it.
    QTest::newRow("sparse 1 TiB") << QStringLiteral("file") << (qint64{1} << 40);
}

} // namespace

class PruebaImagenesNoRegulares : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(prueba::ningunModalAbierto()); }

    void noSeAbren_data() { filasDeTipos(); }
    void noSeAbren() {
        QFETCH(QString, tipo);
        QFETCH(qint64, tamano);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString anterior = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        QVERIFY(QDir().mkdir(QStringLiteral("Graphics")));
        QVERIFY(preparar(tipo, QStringLiteral("Graphics/07.bmp"), tamano));
        QVERIFY(preparar(tipo, QStringLiteral("Graphics/m.ico"), tamano));
        const QString bmp = errorAlCargar([] { brivanta::cargarBmp(QStringLiteral("Graphics\\07.bmp")); });
        const QString ico = errorAlCargar([] { brivanta::cargarIcono(QStringLiteral("Graphics\\m.ico")); });
        QVERIFY(QDir::setCurrent(anterior));
        QCOMPARE(bmp, QStringLiteral("Cannot open file Graphics\\07.bmp"));
        QCOMPARE(ico, QStringLiteral("Cannot open file Graphics\\m.ico"));
    }

    // The bound lets every file up to its size through to the decoder.
    void elTamanoMaximoSeLee() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString anterior = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        QVERIFY(QDir().mkdir(QStringLiteral("Graphics")));
        QVERIFY(
            preparar(QStringLiteral("file"), QStringLiteral("Graphics/07.bmp"), brivanta::kTamMaximoImagen));
        const QString bmp = errorAlCargar([] { brivanta::cargarBmp(QStringLiteral("Graphics\\07.bmp")); });
        QVERIFY(QDir::setCurrent(anterior));
        QCOMPARE(bmp, QStringLiteral("Bitmap image is not valid"));
    }

    // The program's own start-up: the error box names the card back and no game is dealt.
    void arranqueConElReversoQueNoEsFichero_data() { filasDeTipos(); }
    void arranqueConElReversoQueNoEsFichero() {
        QFETCH(QString, tipo);
        QFETCH(qint64, tamano);
        prueba::Entorno env(QStringLiteral("incognita.bmp"));
        QVERIFY(preparar(tipo, env.ruta(QStringLiteral("Graphics/incognita.bmp")), tamano));
        QString texto;
        prueba::alAparecerModal([&texto](QWidget *) { texto = prueba::cerrarCajaError(); });
        Form1->show();
        Form1->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(!texto.isEmpty(), 10000);
        QCOMPARE(texto, QStringLiteral("Cannot open file Graphics\\incognita.bmp."));
        QCoreApplication::processEvents();
        QCOMPARE(OKBottomDlg->vecesMostrado(), 0);
        QCOMPARE(Form1->juego().num_cartas(), 0);
    }
};

QTEST_MAIN(PruebaImagenesNoRegulares)
#include "test_imagenes_no_regulares.moc"
