// SPDX-License-Identifier: GPL-3.0-or-later
// The records window and its reset: rows loaded from "datos.dat", the placeholder refresh, and
// what an icon or file failure leaves on screen.
#include "entorno.h"

#include "dialogo.h"
#include "filas.h"
#include "imagenes.h"
#include "pregunta_resetear.h"
#include "tabla_records.h"
#include "ventana_principal.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using prueba::comprobarSitio;
using prueba::Sitio;

namespace {

QByteArray entrada(const QByteArray &nombre, quint16 puntos, char nivel, int largoNombre = -1,
                   int largoNivel = 1) {
    QByteArray e(16, '\0');
    e[0] = static_cast<char>(largoNombre < 0 ? nombre.size() : largoNombre);
    for (qsizetype k = 0; k < nombre.size() && k < 10; ++k)
        e[1 + k] = nombre[k];
    e[12] = static_cast<char>(puntos & 0xFF);
    e[13] = static_cast<char>(puntos >> 8);
    e[14] = static_cast<char>(largoNivel);
    e[15] = nivel;
    return e;
}

QByteArray tablaDe(char nivel) {
    QByteArray t;
    for (int i = 1; i <= 10; ++i)
        t += entrada("Nombre" + QByteArray::number(i), static_cast<quint16>(1000 - i), nivel);
    return t;
}

void escribirDatos(const QByteArray &datos) {
    QFile f(QStringLiteral("datos.dat"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(datos), datos.size());
}

QByteArray leerDatos() {
    QFile f(QStringLiteral("datos.dat"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a row shows.
struct Fila {
    QString nombre;
    QString puntos;
    QImage icono;
    friend bool operator==(const Fila &, const Fila &) = default;
};

Fila fila(int r) {
    return {Ganadores->Label[r]->text(), Ganadores->Label[r + 10]->text(),
            Ganadores->Image[r]->pixmap().toImage()};
}

QList<Fila> filasVisibles() {
    QList<Fila> res;
    for (int r = 1; r <= 10; ++r)
        res << fila(r);
    return res;
}

QImage icono(const char *ruta) { return brivanta::cargarIcono(QString::fromLatin1(ruta)).toImage(); }

void pulsarOK(QWidget *w) {
    if (auto *b = w->findChild<QAbstractButton *>(QStringLiteral("OKBtn")))
        b->click();
}

// Opens the records window from the menu and runs `dentro` while it is up; `dentro` must close it.
// An error box raised while it opens is answered first and its text returned. Should the window
// never come up, the pending answers die with this call instead of reaching a later test.
QString abrirTabla(const std::function<void(QWidget *)> &dentro) {
    QString error;
    const auto vivo = std::make_shared<bool>(true);
    const std::weak_ptr<bool> debil = vivo;
    const auto alAbrir = [debil, &dentro](QWidget *v) {
        if (debil.expired())
            return;
        if (v == Ganadores)
            dentro(v);
        else if (auto *d = qobject_cast<QDialog *>(v))
            d->reject();
    };
    prueba::alAparecerModal([debil, alAbrir, &error](QWidget *w) {
        if (debil.expired())
            return;
        if (w != Ganadores) {
            prueba::alAparecerModal(alAbrir);
            error = prueba::cerrarCajaError();
            return;
        }
        alAbrir(w);
    });
    Form1->Records1Click();
    return error;
}

} // namespace

class PruebaTablaRecords : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(prueba::ningunModalAbierto()); }

    void ventanasConSusControles();
    void nombresCorrientesComoSeDiseno();
    void nombreMasLargoNoPisaLosPuntos();
    void imagenesPropias();
    void primeraVezSinFicheroCreaLaTabla();
    void filasDesdeElFichero();
    void ficheroCortoDejaLasDemasFilas();
    void resetearConSi();
    void resetearRechazado_data();
    void resetearRechazado();
    void carpetaEnLugarDelFichero();
    void iconoQueFallaNoTocaNada_data();
    void iconoQueFallaNoTocaNada();
    void enterCierraEscNo();
    void imagenesDeNivelConNombre_data();
    void imagenesDeNivelConNombre();
    void barraPropiaEnCualquierAncho_data();
    void barraPropiaEnCualquierAncho();
    void esperaPorLaTablaNoCongelaLaVentana_data();
    void esperaPorLaTablaNoCongelaLaVentana();
};

namespace {

// The records window's controls where they stand as designed; `filas` is what the rows read
// (empty: not checked).
QList<Sitio> sitiosDeLaTabla(const QString &filas) {
    QList<Sitio> sitios = {
        {Ganadores, QStringLiteral("OKBtn"), {349, 385, 75, 25}, QStringLiteral("OK")},
        {Ganadores, QStringLiteral("BitBtn1"), {346, 16, 81, 25}, QStringLiteral("Resetear")},
        {Ganadores, QStringLiteral("Panel2"), {7, 7, 299, 410}, {}},
        {Ganadores, QStringLiteral("Label31"), {24, 16, -1, 0}, QStringLiteral("TABLA DE RECORDS")},
        {Ganadores, QStringLiteral("Bevel1"), {8, 7, 281, 394}, {}},
        {Ganadores, QStringLiteral("Panel1"), {312, 52, 144, 189}, {}},
        {Ganadores, QStringLiteral("GroupBox1"), {8, 6, 129, 177}, QStringLiteral("NIVEL:")},
        {Ganadores, QStringLiteral("Image14"), {15, 32, 32, 33}, {}},
        {Ganadores, QStringLiteral("Label21"), {48, 40, -1, 0}, QStringLiteral("Fácil")},
        {Ganadores, QStringLiteral("Image12"), {15, 80, 32, 33}, {}},
        {Ganadores, QStringLiteral("Label22"), {48, 88, -1, 0}, QStringLiteral("Intermedio")},
        {Ganadores, QStringLiteral("Image13"), {15, 128, 32, 33}, {}},
        {Ganadores, QStringLiteral("Label23"), {48, 136, -1, 0}, QStringLiteral("Difícil")},
    };
    for (int r = 1; r <= 10; ++r) {
        const int y = 64 + 32 * (r - 1);
        sitios.append({Ganadores, QStringLiteral("Image%1").arg(r), {32, y, 33, 33}, {}});
        sitios.append(
            {Ganadores, QStringLiteral("Label%1").arg(r), {r == 10 ? 72 : 73, y + 8, -1, 0}, filas});
        sitios.append({Ganadores, QStringLiteral("Label%1").arg(r + 10), {200, y + 8, -1, 0}, filas});
    }
    return sitios;
}

} // namespace

void PruebaTablaRecords::ventanasConSusControles() {
    prueba::Entorno env;
    QCOMPARE(Ganadores->windowTitle(), QStringLiteral("Tabla de Records"));
    QCOMPARE(Ganadores->size(), QSize(462, 422));
    QCOMPARE(reseteador->windowTitle(), QStringLiteral("Resetear Tabla de Records"));
    QCOMPARE(reseteador->size(), QSize(454, 91));

    QList<Sitio> sitios = sitiosDeLaTabla(QStringLiteral("------------"));
    sitios += {
        // Two spaces before "la", and "RECORS": the question reads exactly so.
        {reseteador,
         QStringLiteral("Panel1"),
         {9, 7, 436, 46},
         QStringLiteral("¿Está seguro que desea borrar  la TABLA DE RECORS actual?")},
        {reseteador, QStringLiteral("OKBtn"), {133, 61, 75, 25}, QStringLiteral("&Si")},
        {reseteador, QStringLiteral("nobtn"), {245, 61, 75, 25}, QStringLiteral("&No")},
    };
    for (const Sitio &s : sitios) {
        const QString fallo = comprobarSitio(s);
        QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    }
}

// A full table of ordinary names of ten letters, the tenth rank included, fits the window as
// designed: nothing moves.
void PruebaTablaRecords::nombresCorrientesComoSeDiseno() {
    prueba::Entorno env;
    const QByteArray nombres[] = {"Maximilian", "Evangelina", "Bartolomeo", "Clementina", "Florentino",
                                  "Alessandra", "Gianfranco", "Jacqueline", "Margaretha", "Wilhelmina"};
    QByteArray tabla;
    for (int r = 1; r <= 10; ++r)
        tabla += entrada(nombres[r - 1], static_cast<quint16>(60000 - r), "fmd"[r % 3]);
    escribirDatos(tabla);
    QSize tam;
    QStringList fallos;
    abrirTabla([&](QWidget *w) {
        tam = w->size();
        for (const Sitio &s : sitiosDeLaTabla({})) {
            if (const QString f = comprobarSitio(s); !f.isEmpty())
                fallos << f;
        }
        for (int r = 1; r <= 10; ++r)
            if (Ganadores->Label[r]->text() !=
                QStringLiteral("%1.- ").arg(r) + QString::fromLatin1(nombres[r - 1]))
                fallos << Ganadores->Label[r]->text();
        pulsarOK(w);
    });
    QCOMPARE(tam, QSize(462, 422));
    QVERIFY2(fallos.isEmpty(), qPrintable(fallos.join(u'\n')));
}

// Every name the file can hold, ten of any character of the code page, ends before its score,
// and the score before the frame; checked on every row, the two-digit rank included. The window
// grows by what the widest row needs, everything right of the names with it, and the table's
// panel never reaches the legend or the buttons.
void PruebaTablaRecords::nombreMasLargoNoPisaLosPuntos() {
    prueba::Entorno env;
    QList<int> bytes;
    for (int b = 0x20; b <= 0xFF; ++b)
        bytes << b;
    int mayor = 0;
    for (qsizetype desde = 0; desde < bytes.size(); desde += 10) {
        QByteArray tabla;
        for (int r = 1; r <= 10; ++r) {
            const int b = bytes[std::min(desde + r - 1, bytes.size() - 1)];
            tabla += entrada(QByteArray(10, static_cast<char>(b)), 65535, 'd');
        }
        escribirDatos(tabla);
        // The window's own load, without showing it.
        Ganadores->FormActivate();
        const QRect marco = Ganadores->Bevel1->geometry();
        int derecha = 0;
        for (int r = 1; r <= 10; ++r) {
            const QLabel *nombre = Ganadores->Label[r];
            const QLabel *puntos = Ganadores->Label[r + 10];
            const QString donde = QStringLiteral("row %1 \"%2\"").arg(r).arg(nombre->text());
            QCOMPARE(nombre->text().size(), r == 10 ? 15 : 14);
            QCOMPARE(puntos->text(), QStringLiteral("65535 Ptos."));
            QVERIFY2(nombre->geometry().right() < puntos->x(), qPrintable(donde));
            QVERIFY2(puntos->geometry().right() <= marco.right(), qPrintable(donde));
            derecha = std::max(derecha, nombre->geometry().right());
        }
        // No wider than that needs: the score column starts within a space of the widest name.
        const int mas = Ganadores->width() - 462;
        QVERIFY(mas >= 0);
        mayor = std::max(mayor, mas);
        const int espacio = QFontMetrics(Ganadores->Label[1]->font()).horizontalAdvance(u' ');
        QVERIFY(mas == 0 || Ganadores->Label[11]->x() - derecha <= espacio + 1);
        const QList<Sitio> movidos = {
            {Ganadores, QStringLiteral("OKBtn"), {349 + mas, 385, 75, 25}, {}},
            {Ganadores, QStringLiteral("BitBtn1"), {346 + mas, 16, 81, 25}, {}},
            {Ganadores, QStringLiteral("Panel2"), {7, 7, 299 + mas, 410}, {}},
            {Ganadores, QStringLiteral("Bevel1"), {8, 7, 281 + mas, 394}, {}},
            {Ganadores, QStringLiteral("Label31"), {24 + mas / 2, 16, -1, 0}, {}},
            {Ganadores, QStringLiteral("Panel1"), {312 + mas, 52, 144, 189}, {}},
        };
        for (const Sitio &s : movidos) {
            const QString fallo = comprobarSitio(s);
            QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
        }
        QCOMPARE(Ganadores->height(), 422);
        QVERIFY(!Ganadores->Panel2->geometry().intersects(Ganadores->Panel1->geometry()));
        QVERIFY(!Ganadores->Panel2->geometry().intersects(Ganadores->OKBtn->geometry()));
        QVERIFY(!Ganadores->Panel2->geometry().intersects(Ganadores->BitBtn1->geometry()));
        QVERIFY(Ganadores->rect().contains(Ganadores->Panel1->geometry()));
        QVERIFY(Ganadores->rect().contains(Ganadores->OKBtn->geometry()));
    }
    // Some character of the code page is wide enough to need more room.
    QVERIFY(mayor > 0);

    // Back to placeholders: back to the designed width.
    escribirDatos(tablaDe('f'));
    Ganadores->FormActivate();
    QCOMPARE(Ganadores->size(), QSize(462, 422));
}

void PruebaTablaRecords::imagenesPropias() {
    prueba::Entorno env;
    for (const QLabel *leyenda : {Ganadores->Image14, Ganadores->Image12, Ganadores->Image13})
        QVERIFY2(!leyenda->pixmap().isNull(), qPrintable(leyenda->objectName()));
    const QIcon icono = Ganadores->BitBtn1->icon();
    QVERIFY(!icono.availableSizes(QIcon::Normal).isEmpty());
    QVERIFY(!icono.availableSizes(QIcon::Disabled).isEmpty());
    QCOMPARE(Ganadores->BitBtn1->iconSize(), QSize(16, 16));
    // The row images start empty; a name is text, never markup.
    QVERIFY(Ganadores->Image[1]->pixmap().isNull());
    QCOMPARE(Ganadores->Label[1]->textFormat(), Qt::PlainText);
}

void PruebaTablaRecords::primeraVezSinFicheroCreaLaTabla() {
    prueba::Entorno env;
    env.arrancar();
    QVERIFY(!QFileInfo::exists(QStringLiteral("datos.dat")));

    abrirTabla(pulsarOK);

    const QByteArray datos = leerDatos();
    QCOMPARE(datos.size(), 160);
    for (int i = 0; i < 10; ++i) {
        const QByteArray e = datos.mid(qsizetype{16} * i, 16);
        QCOMPARE(e.mid(0, 7), QByteArray("\x06------"));
        QCOMPARE(e.mid(12, 4), QByteArray("\x00\x00\x01p", 4));
    }
    for (int r = 1; r <= 10; ++r) {
        const Fila f = fila(r);
        QCOMPARE(f.nombre, QStringLiteral("%1.- ------").arg(r));
        QCOMPARE(f.puntos, QStringLiteral("0 Ptos."));
        QVERIFY(f.icono.isNull());
    }
}

void PruebaTablaRecords::filasDesdeElFichero() {
    prueba::Entorno env;
    env.arrancar();
    const QImage d = icono("Graphics\\d.ico");
    const QImage m = icono("Graphics\\m.ico");
    const QImage f = icono("Graphics\\f.ico");
    QVERIFY2(d != m && d != f && m != f, "the three level icons must differ for this test");

    // First each row gets an icon other than the one its next entry asks for, so a row that
    // keeps its icon is told from one that was given a new one.
    const QByteArray antes("ddfmfdmmmf");
    QByteArray primera;
    for (int i = 0; i < 10; ++i)
        primera += entrada("Previo", 1, antes[i]);
    escribirDatos(primera);
    abrirTabla(pulsarOK);
    for (int r = 1; r <= 10; ++r)
        QCOMPARE(fila(r).icono, antes[r - 1] == 'd' ? d : antes[r - 1] == 'm' ? m : f);

    struct Caso {
        QByteArray bytes;
        Fila esperada;
    };
    const QList<Caso> casos = {
        {entrada("Ana", 65535, 'm'), {QStringLiteral("1.- Ana"), QStringLiteral("65535 Ptos."), m}},
        {entrada("Jos\xE9", 1200, 'f'), {QStringLiteral("2.- José"), QStringLiteral("1200 Ptos."), f}},
        {entrada("\x80uro", 900, 'p'), {QStringLiteral("3.- €uro"), QStringLiteral("900 Ptos."), f}},
        // A damaged length byte shows no more than the ten name bytes.
        {entrada("ABCDEFGHIJ", 800, 'x', 200),
         {QStringLiteral("4.- ABCDEFGHIJ"), QStringLiteral("800 Ptos."), m}},
        // A tag is compared whole: length 2 or 0 is no level, whatever its character.
        {entrada("Dos", 700, 'd', -1, 2), {QStringLiteral("5.- Dos"), QStringLiteral("700 Ptos."), f}},
        {entrada("Cero", 600, 'm', -1, 0), {QStringLiteral("6.- Cero"), QStringLiteral("600 Ptos."), d}},
        {entrada("Tres", 500, 'f', -1, 2), {QStringLiteral("7.- Tres"), QStringLiteral("500 Ptos."), m}},
        {entrada("", 0, 'd'), {QStringLiteral("8.- "), QStringLiteral("0 Ptos."), d}},
        {entrada("<b>Eva</b>", 1, 'f'), {QStringLiteral("9.- <b>Eva</b>"), QStringLiteral("1 Ptos."), f}},
        {entrada("Maximilian", 7, 'm'), {QStringLiteral("10.- Maximilian"), QStringLiteral("7 Ptos."), m}},
    };
    QByteArray datos;
    for (const Caso &c : casos)
        datos += c.bytes;
    escribirDatos(datos);
    abrirTabla(pulsarOK);

    for (int r = 1; r <= 10; ++r) {
        const Fila &esperada = casos[r - 1].esperada;
        const Fila vista = fila(r);
        QCOMPARE(vista.nombre, esperada.nombre);
        QCOMPARE(vista.puntos, esperada.puntos);
        QVERIFY2(vista.icono == esperada.icono, qPrintable(QStringLiteral("icon of row %1").arg(r)));
        QVERIFY(Ganadores->Image[r]->isVisibleTo(Ganadores));
    }
    // Reading never writes.
    QCOMPARE(leerDatos(), datos);
}

void PruebaTablaRecords::ficheroCortoDejaLasDemasFilas() {
    prueba::Entorno env;
    env.arrancar();
    escribirDatos(entrada("Uno", 30, 'f') + entrada("Dos", 20, 'm') + entrada("Tres", 10, 'd'));
    abrirTabla(pulsarOK);

    QCOMPARE(fila(1).nombre, QStringLiteral("1.- Uno"));
    QCOMPARE(fila(3).puntos, QStringLiteral("10 Ptos."));
    for (int r = 4; r <= 10; ++r) {
        QCOMPARE(fila(r).nombre, QStringLiteral("------------"));
        QCOMPARE(fila(r).puntos, QStringLiteral("------------"));
        QVERIFY(fila(r).icono.isNull());
    }
    QCOMPARE(leerDatos().size(), 48);
}

void PruebaTablaRecords::resetearConSi() {
    prueba::Entorno env;
    env.arrancar();
    escribirDatos(tablaDe('f'));
    const QImage f = icono("Graphics\\f.ico");

    QList<Fila> trasReset;
    bool sigueAbierta = false;
    abrirTabla([&](QWidget *w) {
        prueba::alAparecerModal([](QWidget *r) {
            if (QAbstractButton *si = prueba::botonConTexto(r, QStringLiteral("&Si")))
                si->click();
        });
        Ganadores->BitBtn1->click();
        trasReset = filasVisibles();
        sigueAbierta = w->isVisible();
        pulsarOK(w);
    });
    QVERIFY(sigueAbierta);
    QCOMPARE(trasReset.size(), 10);
    for (int r = 1; r <= 10; ++r) {
        // Refreshed at once, without a reload: seven hyphens, one more than the file holds.
        QCOMPARE(trasReset[r - 1].nombre, QStringLiteral("%1.- -------").arg(r));
        QCOMPARE(trasReset[r - 1].puntos, QStringLiteral("0 Ptos."));
        QCOMPARE(trasReset[r - 1].icono, f);
    }
    const QByteArray datos = leerDatos();
    QCOMPARE(datos.size(), 160);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(datos.mid(16 * i + 12, 4), QByteArray("\x00\x00\x01p", 4));

    abrirTabla(pulsarOK);
    for (int r = 1; r <= 10; ++r) {
        QCOMPARE(fila(r).nombre, QStringLiteral("%1.- ------").arg(r));
        QCOMPARE(fila(r).icono, f);
    }
}

void PruebaTablaRecords::resetearRechazado_data() {
    QTest::addColumn<int>("forma");
    QTest::newRow("&No") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("close box") << 2;
}

void PruebaTablaRecords::resetearRechazado() {
    QFETCH(int, forma);
    prueba::Entorno env;
    env.arrancar();
    const QByteArray tabla = tablaDe('m');
    escribirDatos(tabla);

    QList<Fila> antes, despues;
    bool confirmacionCerrada = false;
    abrirTabla([&](QWidget *w) {
        antes = filasVisibles();
        prueba::alAparecerModal([forma](QWidget *r) {
            if (forma == 0)
                prueba::botonConTexto(r, QStringLiteral("&No"))->click();
            else if (forma == 1)
                QTest::keyClick(r, Qt::Key_Escape);
            else
                r->close();
        });
        Ganadores->BitBtn1->click();
        confirmacionCerrada = !reseteador->isVisible();
        despues = filasVisibles();
        pulsarOK(w);
    });
    QVERIFY(confirmacionCerrada);
    QCOMPARE(reseteador->resultado(), 2);
    QCOMPARE(despues, antes);
    QCOMPARE(antes[0].nombre, QStringLiteral("1.- Nombre1"));
    QCOMPARE(leerDatos(), tabla);
}

void PruebaTablaRecords::carpetaEnLugarDelFichero() {
    prueba::Entorno env;
    env.arrancar();
    QVERIFY(QDir().mkdir(QStringLiteral("datos.dat")));

    bool abierta = false;
    const QString error = abrirTabla([&](QWidget *w) {
        abierta = w->isVisible();
        pulsarOK(w);
    });
    QCOMPARE(error, QStringLiteral("File access denied."));
    QVERIFY(abierta);
    QCOMPARE(fila(1).nombre, QStringLiteral("------------"));
    QVERIFY(QFileInfo(QStringLiteral("datos.dat")).isDir());
}

void PruebaTablaRecords::iconoQueFallaNoTocaNada_data() {
    QTest::addColumn<QString>("fichero");
    QTest::addColumn<QByteArray>("contenido"); // empty: the file is missing
    QTest::addColumn<bool>("fifo");            // a FIFO in its place instead
    QTest::addColumn<QString>("error");
    QTest::newRow("m.ico missing") << "m.ico" << QByteArray() << false << "Cannot open file Graphics\\m.ico.";
    QTest::newRow("d.ico missing") << "d.ico" << QByteArray() << false << "Cannot open file Graphics\\d.ico.";
    QTest::newRow("f.ico not an icon")
        << "f.ico" << QByteArray("BM not an icon") << false << "Icon image is not valid.";
    // Opening it must not wait for a writer that never comes.
    QTest::newRow("m.ico a FIFO") << "m.ico" << QByteArray() << true << "Cannot open file Graphics\\m.ico.";
}

void PruebaTablaRecords::iconoQueFallaNoTocaNada() {
    QFETCH(QString, fichero);
    QFETCH(QByteArray, contenido);
    QFETCH(bool, fifo);
    QFETCH(QString, error);
    prueba::Entorno env;
    env.arrancar();
    escribirDatos(tablaDe('d'));
    abrirTabla(pulsarOK);
    const QList<Fila> antes = filasVisibles();
    QCOMPARE(antes[0].nombre, QStringLiteral("1.- Nombre1"));

    const QString ruta = QStringLiteral("Graphics/") + fichero;
    QVERIFY(QFile::remove(ruta));
    if (!contenido.isEmpty()) {
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    if (fifo)
        QCOMPARE(::mkfifo(QFile::encodeName(ruta).constData(), 0644), 0);
    // Without a file, a load that went on would create one.
    QVERIFY(QFile::remove(QStringLiteral("datos.dat")));

    bool abierta = false;
    const QString visto = abrirTabla([&](QWidget *w) {
        abierta = w->isVisible();
        pulsarOK(w);
    });
    QCOMPARE(visto, error);
    QVERIFY(abierta);
    QCOMPARE(filasVisibles(), antes);
    QVERIFY(!QFileInfo::exists(QStringLiteral("datos.dat")));
}

void PruebaTablaRecords::enterCierraEscNo() {
    prueba::Entorno env;
    env.arrancar();
    bool trasEsc = false;
    abrirTabla([&](QWidget *w) {
        QWidget *foco = w->focusWidget() ? w->focusWidget() : w;
        QTest::keyClick(foco, Qt::Key_Escape);
        trasEsc = w->isVisible();
        QTest::keyClick(foco, Qt::Key_Return);
        // Return presses OK at once; should it not, close the window so the test goes on.
        if (w->isVisible())
            static_cast<QDialog *>(w)->reject();
    });
    QVERIFY(trasEsc);
    QCOMPARE(Ganadores->resultado(), 1);
    QVERIFY(!Ganadores->isVisible());
}

namespace {

// A table whose entries have the given level tags, one entry per tag.
QByteArray tablaConNiveles(const QByteArray &niveles) {
    QByteArray t;
    for (qsizetype i = 0; i < niveles.size(); ++i)
        t += entrada("Nombre" + QByteArray::number(i + 1), static_cast<quint16>(1000 - i), niveles[i]);
    return t;
}

QString nombreAccesible(QObject *o) {
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(o);
    return i ? i->text(QAccessible::Name) : QStringLiteral("<sin interfaz>");
}

// Answers the reset confirmation with "&Si" from within the open records window.
void resetearDesdeLaTabla() {
    prueba::alAparecerModal([](QWidget *r) {
        if (QAbstractButton *si = prueba::botonConTexto(r, QStringLiteral("&Si")))
            si->click();
    });
    Ganadores->BitBtn1->click();
}

} // namespace

// A screen reader says the level a row's icon shows, and nothing for a row that shows none; the
// name goes with the icon, so a row that keeps its icon (a placeholder entry, a reset) keeps it.
void PruebaTablaRecords::imagenesDeNivelConNombre_data() {
    QTest::addColumn<QByteArray>("primera");  // level tags of the file at the first showing
    QTest::addColumn<bool>("resetear");       // "Resetear" and "&Si" in that showing
    QTest::addColumn<QByteArray>("segunda");  // the file at a second showing; empty: none
    QTest::addColumn<QStringList>("nombres"); // what rows 1..10 are called at the end
    const QString f = QStringLiteral("Fácil");
    const QString m = QStringLiteral("Intermedio");
    const QString d = QStringLiteral("Difícil");
    const QString vacia;
    QTest::newRow("un nivel en cada fila")
        << QByteArray("fmdfmdfmdf") << false << QByteArray() << QStringList{f, m, d, f, m, d, f, m, d, f};
    QTest::newRow("filas que nunca tuvieron icono")
        << QByteArray("dmf") << false << QByteArray()
        << QStringList{d, m, f, vacia, vacia, vacia, vacia, vacia, vacia, vacia};
    QTest::newRow("marcadores en una tabla nueva")
        << QByteArray("pppppppppp") << false << QByteArray() << QStringList(10, vacia);
    QTest::newRow("otros niveles al volver a abrir")
        << QByteArray("ffffffffff") << false << QByteArray("dmdmdmdmdm")
        << QStringList{d, m, d, m, d, m, d, m, d, m};
    QTest::newRow("marcadores al volver a abrir") << QByteArray("dddddmmmmm") << false << QByteArray("ppppp")
                                                  << QStringList{d, d, d, d, d, m, m, m, m, m};
    QTest::newRow("resetear") << QByteArray("mmmmmfffff") << true << QByteArray()
                              << QStringList{m, m, m, m, m, f, f, f, f, f};
    QTest::newRow("resetear y volver a abrir") << QByteArray("dfdfdfdfdf") << true << QByteArray("pppppppppp")
                                               << QStringList{d, f, d, f, d, f, d, f, d, f};
}

void PruebaTablaRecords::imagenesDeNivelConNombre() {
    QFETCH(QByteArray, primera);
    QFETCH(bool, resetear);
    QFETCH(QByteArray, segunda);
    QFETCH(QStringList, nombres);
    prueba::Entorno env;
    env.arrancar();
    // Before any load every row is empty, and says so.
    for (int r = 1; r <= 10; ++r)
        QCOMPARE(nombreAccesible(Ganadores->Image[r]), QString());
    escribirDatos(tablaConNiveles(primera));
    abrirTabla([&](QWidget *w) {
        if (resetear)
            resetearDesdeLaTabla();
        pulsarOK(w);
    });
    if (!segunda.isEmpty()) {
        escribirDatos(tablaConNiveles(segunda));
        abrirTabla(pulsarOK);
    }
    const QImage iconos[] = {icono("Graphics\\f.ico"), icono("Graphics\\m.ico"), icono("Graphics\\d.ico")};
    for (int r = 1; r <= 10; ++r) {
        QLabel *imagen = Ganadores->Image[r];
        const QString donde = QStringLiteral("row %1").arg(r);
        QCOMPARE(nombreAccesible(imagen), nombres[r - 1]);
        // The name is the one of the icon shown.
        const QImage vista = imagen->pixmap().toImage();
        const qsizetype cual = nombres[r - 1] == QStringLiteral("Fácil")        ? 0
                               : nombres[r - 1] == QStringLiteral("Intermedio") ? 1
                               : nombres[r - 1] == QStringLiteral("Difícil")    ? 2
                                                                                : -1;
        QVERIFY2(cual < 0 ? vista.isNull() : vista == iconos[cual], qPrintable(donde));
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(imagen);
        QVERIFY(i);
        QCOMPARE(i->role() == QAccessible::Graphic, cual >= 0);
    }
    // The legend's icons are named as the levels they stand for.
    const std::pair<QLabel *, QLabel *> leyenda[] = {{Ganadores->Image14, Ganadores->Label21},
                                                     {Ganadores->Image12, Ganadores->Label22},
                                                     {Ganadores->Image13, Ganadores->Label23}};
    for (const auto &[imagen, texto] : leyenda) {
        QCOMPARE(nombreAccesible(imagen), texto->text());
        QCOMPARE(QAccessible::queryAccessibleInterface(imagen)->role(), QAccessible::Graphic);
    }
}

// The title bar the dialogs draw on Wayland stays above the records window's controls whatever
// width the names ask for, at the first showing and at every later change.
void PruebaTablaRecords::barraPropiaEnCualquierAncho_data() {
    QTest::addColumn<QByteArray>("primera"); // the file at the first showing
    QTest::addColumn<bool>("resetear");      // "Resetear" and "&Si" in that showing
    QTest::addColumn<QByteArray>("segunda"); // the file at a second showing; empty: none
    QTest::addColumn<bool>("ancha");         // wider than designed at the end
    QByteArray anchos;
    for (int r = 1; r <= 10; ++r)
        anchos += entrada(QByteArray(10, 'W'), static_cast<quint16>(60000 - r), 'd');
    const QByteArray estrechos = tablaDe('f');
    QTest::newRow("ancha al mostrarse por primera vez") << anchos << false << QByteArray() << true;
    QTest::newRow("de ancha a estrecha al resetear") << anchos << true << QByteArray() << false;
    QTest::newRow("de estrecha a ancha") << estrechos << false << anchos << true;
    QTest::newRow("de ancha a estrecha al volver a abrir") << anchos << false << estrechos << false;
    QTest::newRow("estrecha") << estrechos << false << QByteArray() << false;
}

void PruebaTablaRecords::barraPropiaEnCualquierAncho() {
    QFETCH(QByteArray, primera);
    QFETCH(bool, resetear);
    QFETCH(QByteArray, segunda);
    QFETCH(bool, ancha);
    prueba::Entorno env;
    env.arrancar();
    // What the first showing does on Wayland, before the window has ever been laid out for a name.
    brivanta::ponerBarraTitulo(Ganadores, true);
    constexpr int kBarra = 24;

    QStringList fallos;
    int mas = -1;
    // Everything but the bar below it, inside the window, in its designed place counted from there.
    const auto comprobar = [&](const QString &cuando) {
        const auto fallo = [&](const QString &que) { fallos << cuando + QStringLiteral(": ") + que; };
        mas = Ganadores->width() - 462;
        if (Ganadores->height() != 422 + kBarra)
            fallo(QStringLiteral("height %1").arg(Ganadores->height()));
        const auto *barra = Ganadores->findChild<QWidget *>(QStringLiteral("barraTitulo"));
        if (!barra || barra->geometry() != QRect(0, 0, Ganadores->width(), kBarra)) {
            fallo(QStringLiteral("the bar is not across the top"));
            return;
        }
        for (QWidget *c : Ganadores->findChildren<QWidget *>()) {
            if (c == barra || barra->isAncestorOf(c) || !c->isVisibleTo(Ganadores))
                continue;
            const QRect zona(c->mapTo(Ganadores, QPoint(0, 0)), c->size());
            if (zona.top() < kBarra || !Ganadores->rect().contains(zona))
                fallo(QStringLiteral("%1 at %2,%3 %4x%5")
                          .arg(c->objectName())
                          .arg(zona.x())
                          .arg(zona.y())
                          .arg(zona.width())
                          .arg(zona.height()));
        }
        // The designed places, counted from below the bar.
        const std::pair<QWidget *, QRect> sitios[] = {
            {Ganadores->OKBtn, {349 + mas, 385, 75, 25}},
            {Ganadores->BitBtn1, {346 + mas, 16, 81, 25}},
            {Ganadores->Panel2, {7, 7, 299 + mas, 410}},
            {Ganadores->Panel1, {312 + mas, 52, 144, 189}},
        };
        for (const auto &[c, zona] : sitios)
            if (const QRect vista(c->mapTo(Ganadores, QPoint(0, 0)), c->size());
                vista != zona.translated(0, kBarra))
                fallo(QStringLiteral("%1 at %2,%3 %4x%5")
                          .arg(c->objectName())
                          .arg(vista.x())
                          .arg(vista.y())
                          .arg(vista.width())
                          .arg(vista.height()));
    };

    escribirDatos(primera);
    abrirTabla([&](QWidget *w) {
        comprobar(QStringLiteral("first showing"));
        if (resetear) {
            resetearDesdeLaTabla();
            comprobar(QStringLiteral("after the reset"));
        }
        pulsarOK(w);
    });
    if (!segunda.isEmpty()) {
        escribirDatos(segunda);
        abrirTabla([&](QWidget *w) {
            comprobar(QStringLiteral("second showing"));
            pulsarOK(w);
        });
    }
    QVERIFY2(fallos.isEmpty(), qPrintable(fallos.join(u'\n')));
    QCOMPARE(mas > 0, ancha);
    QCOMPARE(Ganadores->findChildren<QWidget *>(QStringLiteral("barraTitulo")).size(), 1);
}

QTEST_MAIN(PruebaTablaRecords)
#include "test_tabla_records.moc"

void PruebaTablaRecords::esperaPorLaTablaNoCongelaLaVentana_data() {
    QTest::addColumn<bool>("resetear");
    QTest::newRow("cargar la tabla") << false;
    QTest::newRow("resetear la tabla") << true;
}

// Another program holds the table as the records window loads it (a lease: every open is refused
// for now), or another game holds its lock as a reset writes it. While the window waits, the event
// loop goes on under the wait cursor: the main window repaints and its timer ticks, and the test's
// own watch, which lets the table go only after two ticks, runs. Then the load or the reset ends as
// usual, and the cursor is the player's again.
void PruebaTablaRecords::esperaPorLaTablaNoCongelaLaVentana() {
    QFETCH(bool, resetear);
    prueba::Entorno env;
    env.arrancar();
    escribirDatos(tablaDe('d'));

    struct Estado {
        bool ocupada = false; // the lease: the table refuses every open
        int cerrojo = -1;     // the other game's lock
        int tics = 0;         // ticks of the main window's timer under the wait cursor
        int pintados = 0;     // paints of the main window under the wait cursor
        bool soltada = false;
        int fase = 0;
        QStringList errores;
        QString fila1;
    } e;
    const auto esperando = [] {
        const QCursor *c = QGuiApplication::overrideCursor();
        return c && c->shape() == Qt::WaitCursor;
    };
    struct Contador : QObject {
        std::function<void(QEvent *)> visto;
        bool eventFilter(QObject *, QEvent *ev) override {
            visto(ev);
            return false;
        }
    } contador;
    contador.visto = [&](QEvent *ev) {
        if (!esperando())
            return;
        if (ev->type() == QEvent::Timer)
            ++e.tics;
        if (ev->type() == QEvent::Paint)
            ++e.pintados;
    };
    Form1->Timer1->installEventFilter(&contador);
    Form1->installEventFilter(&contador);

    if (!resetear) {
        e.ocupada = true;
        const auto abrir = Ganadores->sistema.open;
        Ganadores->sistema.open = [&e, abrir](const char *ruta, int flags, unsigned modo) {
            if (e.ocupada && (flags & O_CREAT) == 0) {
                errno = EWOULDBLOCK;
                return -1;
            }
            return abrir(ruta, flags, modo);
        };
    }
    // The watch: a timer of the test's own, which fires only while some event loop runs.
    QTimer vigia;
    vigia.setInterval(10);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (auto *caja = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            e.errores << caja->text();
            caja->done(QMessageBox::Ok);
            return;
        }
        if (esperando()) {
            Form1->update();
            if (e.tics >= 2 && e.pintados > 0 && !e.soltada) {
                e.soltada = true;
                e.ocupada = false;
                if (e.cerrojo != -1)
                    ::close(e.cerrojo);
                e.cerrojo = -1;
            }
            return;
        }
        if (QApplication::activeModalWidget() != Ganadores.get() || Ganadores->vecesMostrado() == 0)
            return;
        if (resetear && e.fase == 0) {
            // The table is shown; another game takes its lock, and the player resets it.
            e.fase = 1;
            e.cerrojo = ::open("datos.dat", O_RDWR | O_CLOEXEC);
            QVERIFY(e.cerrojo != -1 && ::flock(e.cerrojo, LOCK_EX | LOCK_NB) == 0);
            QTimer::singleShot(0, [] { resetearDesdeLaTabla(); });
            return;
        }
        if (e.fase == 2 ||
            (resetear && e.fase == 1 && !reseteador->isVisible() && (e.soltada || !e.errores.isEmpty())) ||
            (!resetear && (e.soltada || !e.errores.isEmpty()))) {
            e.fase = 2;
            e.fila1 = Ganadores->Label[1]->text();
            Ganadores->OKBtn->click();
        }
    });
    vigia.start();
    Form1->Records1Click();
    vigia.stop();
    Form1->Timer1->removeEventFilter(&contador);
    Form1->removeEventFilter(&contador);
    if (e.cerrojo != -1)
        ::close(e.cerrojo);

    QCOMPARE(e.errores, QStringList());
    QVERIFY(e.soltada);
    QVERIFY2(e.tics >= 2, qPrintable(QString::number(e.tics)));
    QVERIFY(e.pintados > 0);
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(e.fila1, resetear ? QString::fromStdU32String(brivanta::textoNombreMarcador(1))
                               : QStringLiteral("1.- Nombre1"));
    QFile tabla(QStringLiteral("datos.dat"));
    QVERIFY(tabla.open(QIODevice::ReadOnly));
    const QByteArray datos = tabla.readAll();
    QCOMPARE(datos.size(), 160);
    QCOMPARE(datos == tablaDe('d'), !resetear);
}
