// SPDX-License-Identifier: GPL-3.0-or-later
// What the first screen loads on a machine with the image plugins a desktop has: none of them
// until the difficulty dialog is up, since the game decodes its own pictures; the records window
// reads its level icons when it opens, and loads the one reader they need.
#include "entorno.h"

#include "dialogo_nivel.h"
#include "estilo.h"
#include "tabla_records.h"
#include "ventana_principal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTest>

#include <functional>

namespace {

// The image plugins this process has mapped, by file name.
QStringList pluginsDeImagen() {
    QFile mapas(QStringLiteral("/proc/self/maps"));
    if (!mapas.open(QIODevice::ReadOnly))
        return {QStringLiteral("(/proc/self/maps unreadable)")};
    QStringList nombres;
    for (const QByteArray &linea : mapas.readAll().split('\n'))
        if (const qsizetype i = linea.indexOf("/imageformats/"); i >= 0)
            nombres << QFileInfo(QString::fromLocal8Bit(linea.mid(i))).fileName();
    nombres.removeDuplicates();
    nombres.sort();
    return nombres;
}

// Ten entries of level "f": every row of the records window shows that icon.
void escribirTabla() {
    QByteArray entrada(16, '\0');
    entrada[0] = 3;
    entrada.replace(1, 3, "Ana");
    entrada[12] = 100;
    entrada[14] = 1;
    entrada[15] = 'f';
    QFile f(QStringLiteral("datos.dat"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(entrada.repeated(10)), 160);
}

} // namespace

class PruebaArranque : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(prueba::ningunModalAbierto()); }
    void primeraPantallaSinLectoresDeImagen();
};

void PruebaArranque::primeraPantallaSinLectoresDeImagen() {
    const QDir lectores(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats"));
    if (!lectores.exists(QStringLiteral("libqico.so")) || !lectores.exists(QStringLiteral("libqjpeg.so")))
        QSKIP("Qt's image plugins are not installed (qt6-image-formats-plugins)");
    QApplication::setStyle(brivanta::crearEstilo());
    QCOMPARE(pluginsDeImagen(), QStringList());

    prueba::Entorno env;
    escribirTabla();
    QWidget *primero = nullptr;
    QStringList alDialogo;
    prueba::alAparecerModal([&](QWidget *w) {
        primero = w;
        // Everything on screen drawn once more, whatever the platform has painted so far.
        Form1->grab();
        w->grab();
        alDialogo = pluginsDeImagen();
        if (auto *ok = w->findChild<QAbstractButton *>(QStringLiteral("OKBtn")))
            ok->click();
    });
    Form1->show();
    Form1->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(primero && !QApplication::activeModalWidget(), 5000);
    QCOMPARE(primero, OKBottomDlg.get());
    QCOMPARE(alDialogo, QStringList());

    QStringList vistas;
    std::function<void(QWidget *)> cerrar = [&](QWidget *w) {
        vistas << w->windowTitle();
        if (qobject_cast<QMessageBox *>(w)) {
            prueba::alAparecerModal(cerrar);
            vistas << prueba::cerrarCajaError();
        } else if (auto *d = qobject_cast<QDialog *>(w)) {
            d->reject();
        }
    };
    prueba::alAparecerModal(cerrar);
    Form1->Records1Click();
    QCOMPARE(vistas, QStringList{Ganadores->windowTitle()});
    for (int r = 1; r <= 10; ++r)
        QVERIFY2(!Ganadores->Image[r]->pixmap().isNull(),
                 qPrintable(QStringLiteral("icon of row %1").arg(r)));
    QCOMPARE(pluginsDeImagen(), QStringList{QStringLiteral("libqico.so")});
}

QTEST_MAIN(PruebaArranque)
#include "test_arranque.moc"
