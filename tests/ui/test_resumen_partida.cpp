// SPDX-License-Identifier: GPL-3.0-or-later
// End of a game: the summary, the new-record notice, the name dialog and the rewrite of
// "datos.dat", driven through real games on the board.
#include "entorno.h"

#include "acerca_de.h"
#include "aviso_record.h"
#include "ayuda.h"
#include "dialogo_nivel.h"
#include "dialogo_nombre.h"
#include "pregunta_nueva_partida.h"
#include "pregunta_reintentar.h"
#include "pregunta_resetear.h"
#include "pregunta_salir.h"
#include "resumen_partida.h"
#include "tabla_records.h"
#include "ventana_principal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <deque>
#include <fcntl.h>
#include <map>
#include <memory>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

using prueba::comprobarSitio;
using prueba::Sitio;

namespace {

using Accion = std::function<void(QWidget *)>;

// The window a dialog belongs to (its transient parent), by name.
QString duenoDe(const QWidget *w) {
    const QWindow *padre = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
    if (!padre)
        return QStringLiteral("<ninguno>");
    for (const QWidget *v : QApplication::topLevelWidgets())
        if (v->windowHandle() == padre)
            return v->objectName();
    return QStringLiteral("<otro>");
}

// Answers the modal windows of one sequence, in order, and notes every one that came up (an
// error box as "error: <text>"), and whose window each belonged to. A window that is not the one
// expected, or one beyond the last step, is closed unanswered, so a wrong sequence shows in
// vistos() instead of hanging the test. Once the script is gone its pending poll does nothing.
class Guion {
public:
    Guion(std::initializer_list<std::pair<QString, Accion>> pasos)
        : Guion(std::deque<std::pair<QString, Accion>>(pasos.begin(), pasos.end())) {}
    explicit Guion(std::deque<std::pair<QString, Accion>> pasos) : estado_(std::make_shared<Estado>()) {
        estado_->pasos = std::move(pasos);
        esperar(estado_);
    }
    QStringList vistos() const { return estado_->vistos; }
    // "<window> de <owner>", in the order they came up.
    QStringList duenos() const { return estado_->duenos; }

private:
    struct Estado {
        std::deque<std::pair<QString, Accion>> pasos;
        QStringList vistos;
        QStringList duenos;
    };

    static void esperar(const std::weak_ptr<Estado> &debil) {
        prueba::alAparecerModal([debil](QWidget *w) {
            const auto e = debil.lock();
            if (!e)
                return;
            auto *caja = qobject_cast<QMessageBox *>(w);
            const QString nombre = caja ? QStringLiteral("error: ") + caja->text() : w->objectName();
            e->vistos << nombre;
            e->duenos << nombre + QStringLiteral(" de ") + duenoDe(w);
            Accion accion;
            if (!e->pasos.empty()) {
                if (e->pasos.front().first == nombre)
                    accion = e->pasos.front().second;
                e->pasos.pop_front();
            }
            // The answer may itself open the next window.
            esperar(debil);
            if (accion)
                accion(w);
            else if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
        });
    }

    std::shared_ptr<Estado> estado_;
};

Accion pulsar(const QString &texto) {
    return [texto](QWidget *w) {
        if (QAbstractButton *b = prueba::botonConTexto(w, texto))
            b->click();
        else if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
    };
}

Accion cerrarCaja() {
    return [](QWidget *) { prueba::cerrarCajaError(); };
}

Accion cerrarVentana() {
    return [](QWidget *w) { w->close(); };
}

// Types text into an edit box key by key, characters outside Latin-1 included.
void teclear(QWidget *w, const QString &texto) {
    for (const QChar c : texto)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The two slots of every picture of the current deal.
std::vector<std::pair<int, int>> parejas() {
    std::map<int, std::vector<int>> porFigura;
    for (int k = 1; k <= Form1->juego().num_cartas(); ++k)
        porFigura[Form1->juego().carta(k).figura].push_back(k);
    std::vector<std::pair<int, int>> res;
    for (const auto &[figura, casillas] : porFigura)
        if (casillas.size() == 2)
            res.emplace_back(casillas[0], casillas[1]);
    return res;
}

// Matches every pair at first sight. The last match ends the game, so this returns only when
// the whole end-of-game sequence is over.
void ganarPartida() {
    for (const auto &[a, b] : parejas()) {
        Form1->SpeedButtonClick(a);
        Form1->SpeedButtonClick(b);
    }
}

// While the flag is set, every open of the existing table is refused as a write-protected table
// is: each one asks write access.
std::shared_ptr<bool> protegerTabla() {
    auto protegida = std::make_shared<bool>(false);
    const auto real = fingame->sistema.open;
    fingame->sistema.open = [protegida, real](const char *p, int flags, unsigned modo) {
        if (*protegida && (flags & O_CREAT) == 0 && (flags & O_DIRECTORY) == 0) {
            errno = EACCES;
            return -1;
        }
        return real(p, flags, modo);
    };
    return protegida;
}

// Matches all pairs but two, then turns one card of each remaining pair, together, until both
// have been face up four times. The turn-back of that pair forfeits both pairs and ends the game.
void prepararAbandono() {
    const auto ps = parejas();
    for (std::size_t i = 0; i + 2 < ps.size(); ++i) {
        Form1->SpeedButtonClick(ps[i].first);
        Form1->SpeedButtonClick(ps[i].second);
    }
    const int a = ps[ps.size() - 2].first;
    const int b = ps[ps.size() - 1].first;
    for (int vez = 0; vez < 4; ++vez) {
        Form1->SpeedButtonClick(a);
        Form1->SpeedButtonClick(b);
    }
}

// Lets the board sit idle until the pending pair turns back by itself.
void esperarVuelta() {
    for (int tick = 0; tick < 256 && Form1->juego().primera() != 0; ++tick)
        Form1->Timer1Timer();
}

QByteArray leerDatos() {
    QFile f(QStringLiteral("datos.dat"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void escribirDatos(const QByteArray &datos) {
    QFile f(QStringLiteral("datos.dat"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(datos), datos.size());
}

QByteArray entrada(const QByteArray &nombre, quint16 puntos, char nivel) {
    QByteArray e(16, '\0');
    e[0] = static_cast<char>(nombre.size());
    for (qsizetype k = 0; k < nombre.size() && k < 10; ++k)
        e[1 + k] = nombre[k];
    e[12] = static_cast<char>(puntos & 0xFF);
    e[13] = static_cast<char>(puntos >> 8);
    e[14] = 1;
    e[15] = nivel;
    return e;
}

// The fields of entry i (1-based) that carry meaning, as "name|score|tag": the name's bytes up to
// its length, the score read little-endian, the tag with a "#n" when its length is not 1.
QByteArray campos(const QByteArray &datos, int i) {
    const qsizetype base = qsizetype{16} * (i - 1);
    if (datos.size() < base + 16)
        return "<missing>";
    const auto byte = [&](int k) { return static_cast<unsigned char>(datos[base + k]); };
    const int largo = byte(0);
    QByteArray res = datos.mid(base + 1, qMin(largo, 10));
    if (largo > 10)
        res += "#" + QByteArray::number(largo);
    res += '|' + QByteArray::number(byte(12) | byte(13) << 8) + '|';
    res += datos.mid(base + 15, 1);
    if (byte(14) != 1)
        res += "#" + QByteArray::number(byte(14));
    return res;
}

QByteArray camposMarcador() { return QByteArrayLiteral("------|0|p"); }

QString texto(QWidget *ventana, const char *control) {
    auto *l = ventana->findChild<QLabel *>(QString::fromLatin1(control));
    return l ? l->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(control));
}

// What the summary showed and what the game had when it did.
struct Resumen {
    QString puntuacion, bonus, total;
    QString score, label5;
    quint32 puntos = 0, bonusJuego = 0;
};

Accion anotarResumenYPulsarOK(Resumen &r) {
    return [&r](QWidget *w) {
        r = {texto(w, "Label6"),    texto(w, "Label8"),      texto(w, "Label9"),    Form1->score->text(),
             Form1->Label5->text(), Form1->juego().puntos(), Form1->juego().bonus()};
        pulsar(QStringLiteral("OK"))(w);
    };
}

QString ptos(quint32 n) { return QString::number(n) + QStringLiteral(" Ptos."); }

} // namespace

class PruebaResumenPartida : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY(prueba::ningunModalAbierto()); }

    void ventanasConSusControles();
    void recordNuevo();
    void sinRecord_data();
    void sinRecord();
    void cerrarElResumenNoSigueLaSecuencia();
    void cerrarElAvisoEntraConElNombreActual();
    void laSiguientePartidaSinRecordNoReescribe();
    void segundaPartidaOfreceElUltimoNombre();
    void finPorInactividadConLaTablaAbierta();
    void nivelDeLaPartidaTerminadaNoDeLasBanderas();
    void ficheroQueFallaTerminaLaSecuencia();
    void recordQueNoSeGuardaSePuedeReintentar_data();
    void recordQueNoSeGuardaSePuedeReintentar();
    void tablaIlegibleSePuedeLeerDeNuevo_data();
    void tablaIlegibleSePuedeLeerDeNuevo();
    void recordEscritoSinAsegurarSeMuestra_data();
    void recordEscritoSinAsegurarSeMuestra();
    void esperaPorLaTablaNoCongelaLaVentana();
    void nombreConElCursorDelJugadorTrasEsperar();
    void nombrePegadoSinControles();
    void etiquetaDeLasCartasRepartidas();
    void puestoDiezYOtraPartidaDelMismoNivel_data();
    void puestoDiezYOtraPartidaDelMismoNivel();
    void conLaAyudaAbiertaCadaDialogoEsDelTablero_data();
    void conLaAyudaAbiertaCadaDialogoEsDelTablero();
    void ningunDialogoSeHaceAntesDeMostrarse();
};

void PruebaResumenPartida::ventanasConSusControles() {
    prueba::Entorno env;
    QCOMPARE(fingame->windowTitle(), QStringLiteral("Juego Finalizado"));
    QCOMPARE(fingame->size(), QSize(344, 233));
    QCOMPARE(Nuevo_record->windowTitle(), QStringLiteral("Nuevo Record"));
    QCOMPARE(Nuevo_record->size(), QSize(326, 168));
    QCOMPARE(player->windowTitle(), QStringLiteral("Nombre del Campeón"));
    QCOMPARE(player->size(), QSize(266, 105));
    // No close box on the name dialog: only OK leaves it.
    QVERIFY(!(player->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(fingame->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(Nuevo_record->windowFlags() & Qt::WindowCloseButtonHint);

    const QList<Sitio> sitios = {
        {fingame, QStringLiteral("Panel1"), {13, 7, 321, 189}, {}},
        {fingame, QStringLiteral("Bevel1"), {8, 8, 305, 175}, {}},
        {fingame, QStringLiteral("Label1"), {36, 24, 265, 49}, QStringLiteral("JUEGO FINALIZADO")},
        {fingame, QStringLiteral("Label2"), {47, 53, -1, 0}, QStringLiteral("¡¡¡ FELICIDADES !!!")},
        {fingame, QStringLiteral("Label4"), {79, 91, -1, 0}, QStringLiteral("Puntuación: ")},
        {fingame, QStringLiteral("Label6"), {183, 91, -1, 0}, {}},
        {fingame, QStringLiteral("Label5"), {79, 115, -1, 0}, QStringLiteral("Bonus:")},
        {fingame, QStringLiteral("Label8"), {143, 115, -1, 0}, {}},
        {fingame, QStringLiteral("Label7"), {60, 147, -1, 0}, QStringLiteral("TOTAL:")},
        {fingame, QStringLiteral("Label9"), {154, 147, -1, 0}, {}},
        {fingame, QStringLiteral("OKBtn"), {136, 204, 75, 25}, QStringLiteral("OK")},
        {Nuevo_record, QStringLiteral("Panel1"), {7, 7, 312, 124}, {}},
        {Nuevo_record, QStringLiteral("Label1"), {25, 10, -1, 0}, QStringLiteral("¡¡¡ NUEVO RECORD !!!")},
        {Nuevo_record, QStringLiteral("Label4"), {87, 60, -1, 0}, QStringLiteral("PUESTO:")},
        {Nuevo_record, QStringLiteral("Label2"), {172, 53, -1, 0}, {}},
        {Nuevo_record, QStringLiteral("Label3"), {75, 94, -1, 0}, {}},
        {Nuevo_record, QStringLiteral("OKBtn"), {127, 137, 75, 26}, QStringLiteral("OK")},
        {player, QStringLiteral("Panel1"), {8, 15, 249, 50}, {}},
        {player, QStringLiteral("Label1"), {11, 11, -1, 0}, QStringLiteral("Nombre: ")},
        {player, QStringLiteral("Edit1"), {98, 10, 135, 24}, QStringLiteral("Jugador")},
        {player, QStringLiteral("OKBtn"), {94, 74, 76, 25}, QStringLiteral("OK")},
    };
    for (const Sitio &s : sitios) {
        const QString fallo = comprobarSitio(s);
        QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    }
    QCOMPARE(fingame->Label9->palette().color(QPalette::WindowText), QColor(Qt::red));
}

void PruebaResumenPartida::recordNuevo() {
    prueba::Entorno env;
    env.arrancar(1);
    QVERIFY(!QFileInfo::exists(QStringLiteral("datos.dat")));

    Resumen resumen;
    QByteArray datosAlActivar;
    QString fila1AlActivar;
    int tablaMostrada = -1;
    QString puesto, puntuacion, nombreOfrecido, fila1Nombre, fila1Puntos;
    bool fila1ConIcono = false;
    // One window of the sequence on screen at a time.
    bool resumenOculto = false, avisoOculto = false;
    QStringList vistos;
    {
        Guion g{{QStringLiteral("fingame"),
                 [&](QWidget *w) {
                     // The summary created the file before the records window was ever shown.
                     datosAlActivar = leerDatos();
                     tablaMostrada = Ganadores->vecesMostrado();
                     fila1AlActivar = Ganadores->Label[1]->text();
                     anotarResumenYPulsarOK(resumen)(w);
                 }},
                {QStringLiteral("Nuevo_record"),
                 [&](QWidget *w) {
                     resumenOculto = !fingame->isVisible();
                     puesto = texto(w, "Label2");
                     puntuacion = texto(w, "Label3");
                     pulsar(QStringLiteral("OK"))(w);
                 }},
                {QStringLiteral("player"),
                 [&](QWidget *w) {
                     avisoOculto = !Nuevo_record->isVisible();
                     auto *e = w->findChild<QLineEdit *>(QStringLiteral("Edit1"));
                     nombreOfrecido = e->text();
                     e->selectAll();
                     // Twelve characters offered: "Ω" has no place in the code page and is refused;
                     // the box takes ten of the others.
                     teclear(e, QStringLiteral("Zoë€ΩXXXXXXX"));
                     pulsar(QStringLiteral("OK"))(w);
                 }},
                {QStringLiteral("Ganadores"),
                 [&](QWidget *w) {
                     fila1Nombre = texto(w, "Label1");
                     fila1Puntos = texto(w, "Label11");
                     fila1ConIcono = !Ganadores->Image[1]->pixmap().isNull();
                     pulsar(QStringLiteral("OK"))(w);
                 }},
                {QStringLiteral("nueva_partida"), pulsar(QStringLiteral("&Si"))}};
        ganarPartida();
        vistos = g.vistos();
    }

    QCOMPARE(vistos, (QStringList{"fingame", "Nuevo_record", "player", "Ganadores", "nueva_partida"}));

    QCOMPARE(datosAlActivar.size(), 160);
    for (int i = 1; i <= 10; ++i)
        QCOMPARE(campos(datosAlActivar, i), camposMarcador());
    QCOMPARE(tablaMostrada, 0);
    QCOMPARE(fila1AlActivar, QStringLiteral("------------"));

    const quint32 total = (resumen.puntos + resumen.bonusJuego) % 65536;
    QVERIFY(total > 0);
    QCOMPARE(resumen.puntuacion, resumen.score + QStringLiteral(" Ptos."));
    QCOMPARE(resumen.bonus, resumen.label5 + QStringLiteral(" Ptos."));
    QCOMPARE(resumen.score, QString::number(resumen.puntos));
    QCOMPARE(resumen.total, ptos(total));

    QVERIFY(resumenOculto);
    QVERIFY(avisoOculto);
    QCOMPARE(puesto, QStringLiteral("1º"));
    QCOMPARE(puntuacion, QStringLiteral("PUNTUACIÓN: ") + ptos(total));
    QCOMPARE(nombreOfrecido, QStringLiteral("Jugador"));

    const QByteArray nombre("Zo\xEB\x80XXXXXX");
    QCOMPARE(QByteArray::fromStdString(Form1->jugador), nombre);
    const QByteArray datos = leerDatos();
    QCOMPARE(datos.size(), 160);
    QCOMPARE(campos(datos, 1), nombre + '|' + QByteArray::number(total) + "|f");
    for (int i = 2; i <= 10; ++i)
        QCOMPARE(campos(datos, i), camposMarcador());

    QCOMPARE(fila1Nombre, QStringLiteral("1.- Zoë€XXXXXX"));
    QCOMPARE(fila1Puntos, ptos(total));
    QVERIFY(fila1ConIcono);

    // "&Si" dealt a new game.
    QCOMPARE(Form1->juego().resueltas(), 0);
    QCOMPARE(Form1->juego().puntos(), 0u);
    QCOMPARE(Form1->juego().num_cartas(), 20);
}

void PruebaResumenPartida::sinRecord_data() {
    QTest::addColumn<bool>("decimaIgual");
    QTest::newRow("every entry higher") << false;
    QTest::newRow("tenth equal to the total") << true;
}

void PruebaResumenPartida::sinRecord() {
    QFETCH(bool, decimaIgual);
    prueba::Entorno env;
    env.arrancar(1);

    QByteArray tabla;
    bool resumenOculto = false;
    QStringList vistos;
    {
        Guion g{{QStringLiteral("fingame"),
                 [&](QWidget *w) {
                     // Written once the total is known, before OK reads the file.
                     const auto total =
                         static_cast<quint16>(Form1->juego().puntos() + Form1->juego().bonus());
                     tabla.clear();
                     for (int i = 1; i <= 10; ++i)
                         tabla += entrada("Alto" + QByteArray::number(i),
                                          decimaIgual && i == 10 ? total : 65535, "dmf"[i % 3]);
                     escribirDatos(tabla);
                     pulsar(QStringLiteral("OK"))(w);
                 }},
                {QStringLiteral("nueva_partida"), [&](QWidget *w) {
                     resumenOculto = !fingame->isVisible();
                     pulsar(QStringLiteral("&No"))(w);
                 }}};
        ganarPartida();
        vistos = g.vistos();
    }
    QCOMPARE(vistos, (QStringList{"fingame", "nueva_partida"}));
    QVERIFY(resumenOculto);
    QCOMPARE(leerDatos(), tabla);
    // "&No" leaves the finished board as it was.
    QCOMPARE(Form1->juego().resueltas(), Form1->juego().num_cartas());
}

void PruebaResumenPartida::cerrarElResumenNoSigueLaSecuencia() {
    prueba::Entorno env;
    env.arrancar(1);
    // A total past 65535 wraps: the last match brings the sum over the top.
    Form1->juego().ponerPuntos(65000, 1000);

    Resumen resumen;
    QStringList vistos;
    {
        Guion g{{QStringLiteral("fingame"), [&](QWidget *w) {
                     resumen = {texto(w, "Label6"),    texto(w, "Label8"),    texto(w, "Label9"),
                                Form1->score->text(),  Form1->Label5->text(), Form1->juego().puntos(),
                                Form1->juego().bonus()};
                     cerrarVentana()(w);
                 }}};
        ganarPartida();
        vistos = g.vistos();
    }
    QCOMPARE(vistos, QStringList{"fingame"});
    QVERIFY(resumen.puntos + resumen.bonusJuego > 65535);
    QCOMPARE(resumen.total, ptos((resumen.puntos + resumen.bonusJuego) % 65536));
    QCOMPARE(resumen.puntuacion, ptos(resumen.puntos));
    QCOMPARE(resumen.bonus, ptos(resumen.bonusJuego));
    QVERIFY(!fingame->isVisible());
    // The file the summary created is not read or rewritten.
    const QByteArray datos = leerDatos();
    QCOMPARE(datos.size(), 160);
    QCOMPARE(campos(datos, 1), camposMarcador());
}

void PruebaResumenPartida::cerrarElAvisoEntraConElNombreActual() {
    prueba::Entorno env;
    env.arrancar(2);
    QVERIFY(Form1->jugador.empty());

    Resumen resumen;
    QStringList vistos;
    {
        Guion g{{QStringLiteral("fingame"), anotarResumenYPulsarOK(resumen)},
                {QStringLiteral("Nuevo_record"), cerrarVentana()},
                {QStringLiteral("Ganadores"), pulsar(QStringLiteral("OK"))},
                {QStringLiteral("nueva_partida"), pulsar(QStringLiteral("&No"))}};
        ganarPartida();
        vistos = g.vistos();
    }
    QCOMPARE(vistos, (QStringList{"fingame", "Nuevo_record", "Ganadores", "nueva_partida"}));
    const quint32 total = (resumen.puntos + resumen.bonusJuego) % 65536;
    QCOMPARE(campos(leerDatos(), 1), "|" + QByteArray::number(total) + "|m");
    QCOMPARE(campos(leerDatos(), 2), camposMarcador());
}

void PruebaResumenPartida::laSiguientePartidaSinRecordNoReescribe() {
    prueba::Entorno env;
    env.arrancar(1);
    QStringList vistos;
    {
        Guion g{{QStringLiteral("fingame"), pulsar(QStringLiteral("OK"))},
                {QStringLiteral("Nuevo_record"), cerrarVentana()},
                {QStringLiteral("Ganadores"), pulsar(QStringLiteral("OK"))},
                {QStringLiteral("nueva_partida"), pulsar(QStringLiteral("&Si"))}};
        ganarPartida();
        vistos = g.vistos();
    }
    QCOMPARE(vistos.size(), 4);

    // The first game entered; the second finds a table it cannot enter.
    QByteArray tabla;
    for (int i = 1; i <= 10; ++i)
        tabla += entrada("Alto", 65535, 'd');
    {
        Guion g{{QStringLiteral("fingame"),
                 [&](QWidget *w) {
                     escribirDatos(tabla);
                     pulsar(QStringLiteral("OK"))(w);
                 }},
                {QStringLiteral("nueva_partida"), pulsar(QStringLiteral("&No"))}};
        ganarPartida();
        vistos = g.vistos();
    }
    QCOMPARE(vistos, (QStringList{"fingame", "nueva_partida"}));
    QCOMPARE(leerDatos(), tabla);
}

void PruebaResumenPartida::segundaPartidaOfreceElUltimoNombre() {
    prueba::Entorno env;
    env.arrancar(1);

    const auto nombrar = [](const QString &nuevo, QString &ofrecido) {
        return [&ofrecido, nuevo](QWidget *w) {
            auto *e = w->findChild<QLineEdit *>(QStringLiteral("Edit1"));
            ofrecido = e->text();
            e->selectAll();
            teclear(e, nuevo);
            pulsar(QStringLiteral("OK"))(w);
        };
    };
    QString ofrecido1, ofrecido2, puesto2;
    Resumen r1, r2;
    QStringList vistos;
    {
        // The first game's "&Si" deals the second, whose end runs inside the same call.
        Guion g{{QStringLiteral("fingame"), anotarResumenYPulsarOK(r1)},
                {QStringLiteral("Nuevo_record"), pulsar(QStringLiteral("OK"))},
                {QStringLiteral("player"), nombrar(QStringLiteral("Ana"), ofrecido1)},
                {QStringLiteral("Ganadores"), pulsar(QStringLiteral("OK"))},
                {QStringLiteral("nueva_partida"), pulsar(QStringLiteral("&Si"))}};
        ganarPartida();
        vistos = g.vistos();
    }
    {
        Guion g{{QStringLiteral("fingame"), anotarResumenYPulsarOK(r2)},
                {QStringLiteral("Nuevo_record"),
                 [&](QWidget *w) {
                     puesto2 = texto(w, "Label2");
                     pulsar(QStringLiteral("OK"))(w);
                 }},
                {QStringLiteral("player"), nombrar(QStringLiteral("Bea"), ofrecido2)},
                {QStringLiteral("Ganadores"), pulsar(QStringLiteral("OK"))},
                {QStringLiteral("nueva_partida"), pulsar(QStringLiteral("&No"))}};
        ganarPartida();
        vistos += g.vistos();
    }
    QCOMPARE(vistos.size(), 10);
    QCOMPARE(ofrecido1, QStringLiteral("Jugador"));
    QCOMPARE(ofrecido2, QStringLiteral("Ana"));

    const quint32 t1 = (r1.puntos + r1.bonusJuego) % 65536;
    const quint32 t2 = (r2.puntos + r2.bonusJuego) % 65536;
    // Two perfect games score the same: the second ranks below the first.
    QCOMPARE(t2, t1);
    QCOMPARE(puesto2, QStringLiteral("2º"));
    const QByteArray datos = leerDatos();
    QCOMPARE(campos(datos, 1), "Ana|" + QByteArray::number(t1) + "|f");
    QCOMPARE(campos(datos, 2), "Bea|" + QByteArray::number(t2) + "|f");
    QCOMPARE(campos(datos, 3), camposMarcador());
    QCOMPARE(campos(datos, 10), camposMarcador());
}

void PruebaResumenPartida::finPorInactividadConLaTablaAbierta() {
    prueba::Entorno env;
    env.arrancar(1);
    prepararAbandono();
    const quint32 total = Form1->juego().puntos() + Form1->juego().bonus();
    QVERIFY(total > 0);

    QStringList vistos;
    bool tablaAbiertaAlFinal = false;
    QString fila1Tabla;
    {
        Guion g{{QStringLiteral("Ganadores"),
                 [&](QWidget *w) {
                     // The game ends under the open records window; its summary opens above it.
                     esperarVuelta();
                     tablaAbiertaAlFinal = w->isVisible();
                     fila1Tabla = texto(w, "Label1");
                     pulsar(QStringLiteral("OK"))(w);
                 }},
                {QStringLiteral("fingame"), pulsar(QStringLiteral("OK"))},
                {QStringLiteral("Nuevo_record"), pulsar(QStringLiteral("OK"))},
                {QStringLiteral("player"), pulsar(QStringLiteral("OK"))},
                // The table is open already, so the sequence cannot show it again.
                {QStringLiteral("error: Cannot make a visible window modal."), cerrarCaja()}};
        Form1->Records1Click();
        vistos = g.vistos();
    }
    QCOMPARE(vistos, (QStringList{"Ganadores", "fingame", "Nuevo_record", "player",
                                  "error: Cannot make a visible window modal."}));
    QCOMPARE(Form1->juego().resueltas(), 20);
    QVERIFY(tablaAbiertaAlFinal);
    // The open window keeps the rows it loaded; the result is in the file.
    QCOMPARE(fila1Tabla, QStringLiteral("1.- ------"));
    const QByteArray datos = leerDatos();
    QCOMPARE(campos(datos, 1), "Jugador|" + QByteArray::number(total) + "|f");
    QCOMPARE(campos(datos, 2), camposMarcador());
    QVERIFY(!fingame->isVisible() && !Ganadores->isVisible());
}

void PruebaResumenPartida::nivelDeLaPartidaTerminadaNoDeLasBanderas() {
    prueba::Entorno env;
    env.arrancar(1);
    prepararAbandono();

    QStringList vistos;
    bool dificilAlFinal = false;
    {
        Guion g{{QStringLiteral("OKBottomDlg"),
                 [&](QWidget *w) {
                     if (auto *radio = w->findChild<QRadioButton *>(QStringLiteral("RadioButton3")))
                         radio->click();
                     dificilAlFinal = Form1->juego().dificil() && !Form1->juego().facil();
                     esperarVuelta();
                     pulsar(QStringLiteral("OK"))(w);
                 }},
                {QStringLiteral("fingame"), pulsar(QStringLiteral("OK"))},
                {QStringLiteral("Nuevo_record"), pulsar(QStringLiteral("OK"))},
                {QStringLiteral("player"), pulsar(QStringLiteral("OK"))},
                {QStringLiteral("Ganadores"), pulsar(QStringLiteral("OK"))},
                {QStringLiteral("nueva_partida"), pulsar(QStringLiteral("&No"))}};
        Form1->Niveldedificultad1Click();
        vistos = g.vistos();
    }
    QCOMPARE(vistos,
             (QStringList{"OKBottomDlg", "fingame", "Nuevo_record", "player", "Ganadores", "nueva_partida"}));
    QVERIFY(dificilAlFinal);
    QVERIFY(campos(leerDatos(), 1).endsWith("|f"));
}

void PruebaResumenPartida::ficheroQueFallaTerminaLaSecuencia() {
    prueba::Entorno env;
    env.arrancar(1);

    QStringList vistos;
    {
        Guion g{{QStringLiteral("fingame"),
                 [&](QWidget *w) {
                     // After the summary made its file, a folder takes the file's place.
                     QFile::remove(QStringLiteral("datos.dat"));
                     QDir().mkdir(QStringLiteral("datos.dat"));
                     pulsar(QStringLiteral("OK"))(w);
                 }},
                {QStringLiteral("error: File access denied."), cerrarCaja()},
                {QStringLiteral("reintento"), pulsar(QStringLiteral("&No"))},
                {QStringLiteral("nueva_partida"), pulsar(QStringLiteral("&No"))}};
        ganarPartida();
        vistos = g.vistos();
    }
    // The result cannot be placed; the player may give it up and go on.
    QCOMPARE(vistos, (QStringList{"fingame", "error: File access denied.", "reintento", "nueva_partida"}));
    QVERIFY(!fingame->isVisible());
    QCOMPARE(Ganadores->vecesMostrado(), 0);
    QCOMPARE(Nuevo_record->vecesMostrado(), 0);
}

void PruebaResumenPartida::recordQueNoSeGuardaSePuedeReintentar_data() {
    QTest::addColumn<QString>("respuesta");
    QTest::addColumn<bool>("guardado");
    QTest::newRow("Intro") << "Intro" << true;
    QTest::newRow("Si con el ratón") << "clic:OKBtn" << true;
    QTest::newRow("Esc") << "Esc" << false;
    QTest::newRow("No con el ratón") << "clic:CancelBtn" << false;
}

// Another program holds the table's lock past the wait when the name is given: the player is
// told, and asked whether to try again. A second try, once the lock is gone, saves the result
// and shows the table; giving up goes on to the new-game question with the table untouched.
void PruebaResumenPartida::recordQueNoSeGuardaSePuedeReintentar() {
    QFETCH(QString, respuesta);
    QFETCH(bool, guardado);
    prueba::Entorno env;
    env.arrancar(1);

    // The seconds the save waits for the other holder pass on the test's clock.
    auto esperado = std::make_shared<int>(0);
    fingame->sistema.esperar = [esperado](int ms) { *esperado += ms; };
    const QString ocupada =
        QStringLiteral("error: La tabla de records está ocupada por otra partida; inténtelo de nuevo.");
    int cerrojo = -1;
    QByteArray tablaAntes;
    QString titulo;
    QStringList vistos;
    {
        Guion g{{QStringLiteral("fingame"),
                 [&](QWidget *w) {
                     tablaAntes = leerDatos();
                     cerrojo = ::open("datos.dat", O_RDWR | O_CLOEXEC);
                     QVERIFY(cerrojo != -1 && ::flock(cerrojo, LOCK_EX | LOCK_NB) == 0);
                     pulsar(QStringLiteral("OK"))(w);
                 }},
                {QStringLiteral("Nuevo_record"), pulsar(QStringLiteral("OK"))},
                {QStringLiteral("player"), pulsar(QStringLiteral("OK"))},
                {ocupada,
                 [&](QWidget *) {
                     // Nothing was written while another held the table.
                     QCOMPARE(leerDatos(), tablaAntes);
                     ::close(cerrojo);
                     prueba::cerrarCajaError();
                 }},
                {QStringLiteral("reintento"),
                 [&](QWidget *w) {
                     titulo = w->windowTitle();
                     QVERIFY(QTest::qWaitFor([w] { return w->isActiveWindow(); }, 2000));
                     if (respuesta.startsWith(QLatin1String("clic:")))
                         QTest::mouseClick(w->findChild<QAbstractButton *>(respuesta.mid(5)), Qt::LeftButton);
                     else
                         QTest::keyClick(w->focusWidget() ? w->focusWidget() : w,
                                         respuesta == QLatin1String("Intro") ? Qt::Key_Return
                                                                             : Qt::Key_Escape);
                 }},
                {QStringLiteral("Ganadores"), pulsar(QStringLiteral("OK"))},
                {QStringLiteral("nueva_partida"), pulsar(QStringLiteral("&No"))}};
        ganarPartida();
        vistos = g.vistos();
    }
    QStringList esperados{"fingame", "Nuevo_record", "player", ocupada, "reintento"};
    if (guardado)
        esperados << QStringLiteral("Ganadores");
    esperados << QStringLiteral("nueva_partida");
    QCOMPARE(vistos, esperados);
    QCOMPARE(titulo, QStringLiteral("Guardar Record"));
    QVERIFY2(*esperado >= 2500 && *esperado <= 3500, qPrintable(QString::number(*esperado)));
    if (guardado) {
        const quint32 total = (Form1->juego().puntos() + Form1->juego().bonus()) % 65536;
        QCOMPARE(campos(leerDatos(), 1), QByteArray("Jugador|") + QByteArray::number(total) + "|f");
        for (int i = 2; i <= 10; ++i)
            QCOMPARE(campos(leerDatos(), i), camposMarcador());
    } else {
        QCOMPARE(leerDatos(), tablaAntes);
    }
}

void PruebaResumenPartida::tablaIlegibleSePuedeLeerDeNuevo_data() {
    QTest::addColumn<bool>("trasElNombre"); // the read fails after the name was given
    QTest::addColumn<bool>("otraVez");      // the player tries again, once the table can be read
    QTest::addColumn<bool>("borrada");      // removed since the summary made it
    QTest::newRow("protegida, Si") << false << true << false;
    QTest::newRow("protegida, No") << false << false << false;
    QTest::newRow("cortada tras el nombre, Si") << true << true << false;
    QTest::newRow("borrada, Si") << false << true << true;
}

// A table the game cannot read at the summary's OK (a folder and file made read-only, a file cut
// short) does not lose the result: the error is reported and the player asked whether to try
// again. "&Si" reads the table again, without asking the name a second time, and makes it again
// as the summary does when it is gone; "&No" goes on to the new-game question.
void PruebaResumenPartida::tablaIlegibleSePuedeLeerDeNuevo() {
    QFETCH(bool, trasElNombre);
    QFETCH(bool, otraVez);
    QFETCH(bool, borrada);
    prueba::Entorno env;
    env.arrancar(1);
    const auto protegida = protegerTabla();
    QByteArray cortada;
    for (int i = 1; i <= 4; ++i)
        cortada += entrada("Otro", 10, 'f');
    cortada += "xyz";
    const QString error = trasElNombre ? QStringLiteral("error: Read beyond end of file.")
                          : borrada    ? QStringLiteral("error: File not found.")
                                       : QStringLiteral("error: File access denied.");

    QByteArray tablaAntes;
    const Accion ok = pulsar(QStringLiteral("OK"));
    const Accion terminar = [&](QWidget *w) {
        if (trasElNombre)
            escribirDatos(cortada);
        *protegida = !trasElNombre && !borrada;
        tablaAntes = leerDatos();
        if (borrada)
            QFile::remove(QStringLiteral("datos.dat"));
        ok(w);
    };
    // The player mends the table before answering.
    const Accion mendar = [&](QWidget *) {
        *protegida = false;
        if (trasElNombre)
            escribirDatos(tablaAntes.left(64));
        prueba::cerrarCajaError();
    };
    const Accion responder = pulsar(otraVez ? QStringLiteral("&Si") : QStringLiteral("&No"));
    const Accion no = pulsar(QStringLiteral("&No"));
    std::unique_ptr<Guion> g;
    if (trasElNombre)
        g.reset(new Guion{{QStringLiteral("fingame"), terminar},
                          {QStringLiteral("Nuevo_record"), ok},
                          {QStringLiteral("player"), ok},
                          {error, mendar},
                          {QStringLiteral("reintento"), responder},
                          {QStringLiteral("Ganadores"), ok},
                          {QStringLiteral("nueva_partida"), no}});
    else
        g.reset(new Guion{{QStringLiteral("fingame"), terminar},
                          {error, mendar},
                          {QStringLiteral("reintento"), responder},
                          {QStringLiteral("Nuevo_record"), ok},
                          {QStringLiteral("player"), ok},
                          {QStringLiteral("Ganadores"), ok},
                          {QStringLiteral("nueva_partida"), no}});
    ganarPartida();
    const QStringList vistos = g->vistos();
    g.reset();

    QStringList esperados;
    if (trasElNombre)
        esperados = QStringList{"fingame", "Nuevo_record", "player", error, "reintento"};
    else
        esperados = QStringList{"fingame", error, "reintento"};
    if (otraVez && !trasElNombre)
        esperados << QStringLiteral("Nuevo_record") << QStringLiteral("player");
    if (otraVez)
        esperados << QStringLiteral("Ganadores");
    esperados << QStringLiteral("nueva_partida");
    QCOMPARE(vistos, esperados);
    QCOMPARE(Nuevo_record->vecesMostrado(), otraVez || trasElNombre ? 1 : 0);
    const QByteArray datos = leerDatos();
    if (!otraVez) {
        QCOMPARE(datos, tablaAntes);
        return;
    }
    const quint32 total = (Form1->juego().puntos() + Form1->juego().bonus()) % 65536;
    QCOMPARE(campos(datos, 1), QByteArray("Jugador|") + QByteArray::number(total) + "|f");
    if (trasElNombre) {
        for (int i = 2; i <= 5; ++i)
            QCOMPARE(campos(datos, i), QByteArray("Otro|10|f"));
    }
}

void PruebaResumenPartida::recordEscritoSinAsegurarSeMuestra_data() {
    QTest::addColumn<bool>("otraVez");
    QTest::newRow("Si") << true;
    QTest::newRow("No") << false;
}

// The new table took its place, and only the flush of its folder failed: the player is told the
// record is in the table, and the table is shown whether or not the save is tried again. A second
// try does not place the record twice.
void PruebaResumenPartida::recordEscritoSinAsegurarSeMuestra() {
    QFETCH(bool, otraVez);
    prueba::Entorno env;
    env.arrancar(1);
    auto fallos = std::make_shared<int>(1);
    const auto real = fingame->sistema.fsync;
    fingame->sistema.fsync = [fallos, real](int fd) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && *fallos > 0) {
            --*fallos;
            errno = EIO;
            return -1;
        }
        return real(fd);
    };
    const QString error = QStringLiteral(
        "error: Su record está en la tabla, pero no se ha podido asegurar en el disco: I/O error 5.");
    QString fila1, fila2;
    QStringList vistos;
    {
        Guion g{
            {QStringLiteral("fingame"), pulsar(QStringLiteral("OK"))},
            {QStringLiteral("Nuevo_record"), pulsar(QStringLiteral("OK"))},
            {QStringLiteral("player"), pulsar(QStringLiteral("OK"))},
            {error, cerrarCaja()},
            {QStringLiteral("reintento"), pulsar(otraVez ? QStringLiteral("&Si") : QStringLiteral("&No"))},
            {QStringLiteral("Ganadores"),
             [&](QWidget *w) {
                 fila1 = texto(w, "Label1");
                 fila2 = texto(w, "Label2");
                 pulsar(QStringLiteral("OK"))(w);
             }},
            {QStringLiteral("nueva_partida"), pulsar(QStringLiteral("&No"))}};
        ganarPartida();
        vistos = g.vistos();
    }
    QCOMPARE(vistos, (QStringList{"fingame", "Nuevo_record", "player", error, "reintento", "Ganadores",
                                  "nueva_partida"}));
    QCOMPARE(*fallos, 0);
    const quint32 total = (Form1->juego().puntos() + Form1->juego().bonus()) % 65536;
    const QByteArray datos = leerDatos();
    QCOMPARE(campos(datos, 1), QByteArray("Jugador|") + QByteArray::number(total) + "|f");
    for (int i = 2; i <= 10; ++i)
        QCOMPARE(campos(datos, i), camposMarcador());
    QCOMPARE(fila1, QStringLiteral("1.- Jugador"));
    QCOMPARE(fila2, QStringLiteral("2.- ------"));
}

// Another game holds the table when the name is given. While the save waits for it, the event
// loop goes on (the window repaints, its timer ticks) under the wait cursor; once that game lets
// go the record is saved, and the cursor is the player's again.
void PruebaResumenPartida::esperaPorLaTablaNoCongelaLaVentana() {
    prueba::Entorno env;
    env.arrancar(1);
    struct Estado {
        int cerrojo = -1;
        bool programado = false;
        bool atendido = false; // the event loop ran while the save waited
        bool cursorDeEspera = false;
        int pintadoEsperando = 0; // paints of the main window while the wait cursor was on
    };
    auto e = std::make_shared<Estado>();
    const auto real = fingame->sistema.flock;
    // At the save's first try for the lock, which the other game holds: a zero timer runs only
    // when the wait lets the event loop run; it asks for a repaint and lets the lock go.
    fingame->sistema.flock = [e, real](int fd, int op) {
        if (!e->programado && e->cerrojo != -1) {
            e->programado = true;
            QTimer::singleShot(0, [e] {
                e->atendido = true;
                const QCursor *c = QGuiApplication::overrideCursor();
                e->cursorDeEspera = c && c->shape() == Qt::WaitCursor;
                Form1->update();
                ::close(e->cerrojo);
            });
        }
        return real(fd, op);
    };
    struct Pintura : QObject {
        std::shared_ptr<Estado> e;
        bool eventFilter(QObject *, QEvent *ev) override {
            if (ev->type() == QEvent::Paint && QGuiApplication::overrideCursor())
                ++e->pintadoEsperando;
            return false;
        }
    } pintura;
    pintura.e = e;
    Form1->installEventFilter(&pintura);

    QStringList vistos;
    bool cursorTrasGuardar = true;
    {
        Guion g{{QStringLiteral("fingame"),
                 [&](QWidget *w) {
                     e->cerrojo = ::open("datos.dat", O_RDWR | O_CLOEXEC);
                     QVERIFY(e->cerrojo != -1 && ::flock(e->cerrojo, LOCK_EX | LOCK_NB) == 0);
                     pulsar(QStringLiteral("OK"))(w);
                 }},
                {QStringLiteral("Nuevo_record"), pulsar(QStringLiteral("OK"))},
                {QStringLiteral("player"), pulsar(QStringLiteral("OK"))},
                {QStringLiteral("Ganadores"),
                 [&](QWidget *w) {
                     cursorTrasGuardar = QGuiApplication::overrideCursor() != nullptr;
                     pulsar(QStringLiteral("OK"))(w);
                 }},
                {QStringLiteral("nueva_partida"), pulsar(QStringLiteral("&No"))}};
        ganarPartida();
        vistos = g.vistos();
    }
    Form1->removeEventFilter(&pintura);
    if (!e->atendido)
        ::close(e->cerrojo);
    QCOMPARE(vistos, (QStringList{"fingame", "Nuevo_record", "player", "Ganadores", "nueva_partida"}));
    QVERIFY(e->atendido);
    QVERIFY(e->cursorDeEspera);
    QVERIFY(e->pintadoEsperando > 0);
    QVERIFY(!cursorTrasGuardar);
    QVERIFY(!QGuiApplication::overrideCursor());
    const quint32 total = (Form1->juego().puntos() + Form1->juego().bonus()) % 65536;
    QCOMPARE(campos(leerDatos(), 1), QByteArray("Jugador|") + QByteArray::number(total) + "|f");
}

// Another program holds the table for a moment as the summary's OK reads it (a lease: the first
// opens are refused for now). The read waits under the wait cursor; the notice and the name dialog
// that follow have the player's own cursor, not the wait's.
void PruebaResumenPartida::nombreConElCursorDelJugadorTrasEsperar() {
    prueba::Entorno env;
    env.arrancar(1);
    auto armado = std::make_shared<bool>(false); // from the summary's OK on
    auto rechazadas = std::make_shared<int>(0);
    auto cursorAlEsperar = std::make_shared<bool>(false);
    const auto abrir = fingame->sistema.open;
    fingame->sistema.open = [armado, rechazadas, cursorAlEsperar, abrir](const char *ruta, int flags,
                                                                         unsigned modo) {
        if (*armado && (flags & O_CREAT) == 0 && *rechazadas < 2) {
            if (++*rechazadas == 2)
                *cursorAlEsperar = QGuiApplication::overrideCursor() != nullptr;
            errno = EWOULDBLOCK;
            return -1;
        }
        return abrir(ruta, flags, modo);
    };
    // Answers each window once, the summary too: it stays up while its OK waits for the table.
    // The answer runs from a timer of its own, so this watch goes on inside the windows it opens.
    QStringList vistos;
    QMap<QString, bool> conCursor;
    QTimer vigia;
    vigia.setInterval(5);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || vistos.contains(w->objectName()))
            return;
        vistos << w->objectName();
        conCursor[w->objectName()] = QGuiApplication::overrideCursor() != nullptr;
        const QString boton =
            w->objectName() == QLatin1String("nueva_partida") ? QStringLiteral("&No") : QStringLiteral("OK");
        if (w->objectName() == QLatin1String("fingame"))
            *armado = true;
        QTimer::singleShot(0, w, [w, boton] { pulsar(boton)(w); });
    });
    vigia.start();
    ganarPartida();
    vigia.stop();
    QCOMPARE(vistos, (QStringList{"fingame", "Nuevo_record", "player", "Ganadores", "nueva_partida"}));
    QCOMPARE(*rechazadas, 2);
    QVERIFY(*cursorAlEsperar);
    QVERIFY(!conCursor.value(QStringLiteral("Nuevo_record"), true));
    QVERIFY(!conCursor.value(QStringLiteral("player"), true));
    QVERIFY(!QGuiApplication::overrideCursor());
}

// A name pasted with a tab, a line feed and a control byte, over a table whose first entry, from an
// old file, holds control bytes: the new name is stored without them, and both rows read on one
// line, the old entry's bytes going back to the file untouched.
void PruebaResumenPartida::nombrePegadoSinControles() {
    prueba::Entorno env;
    env.arrancar(1);
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\nc\x01"
                                                         "d"));

    const QByteArray antigua = entrada(QByteArray("Old\tN\nme\0\x7F", 10), 65535, 'd');
    QString enLaCaja, fila1, fila2;
    QStringList vistos;
    {
        Guion g{{QStringLiteral("fingame"),
                 [&](QWidget *w) {
                     QByteArray tabla = antigua;
                     for (int i = 2; i <= 10; ++i)
                         tabla += entrada("------", 0, 'p');
                     escribirDatos(tabla);
                     pulsar(QStringLiteral("OK"))(w);
                 }},
                {QStringLiteral("Nuevo_record"), pulsar(QStringLiteral("OK"))},
                {QStringLiteral("player"),
                 [&](QWidget *w) {
                     auto *e = w->findChild<QLineEdit *>(QStringLiteral("Edit1"));
                     e->selectAll();
                     QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
                     enLaCaja = e->text();
                     pulsar(QStringLiteral("OK"))(w);
                 }},
                {QStringLiteral("Ganadores"),
                 [&](QWidget *w) {
                     fila1 = texto(w, "Label1");
                     fila2 = texto(w, "Label2");
                     pulsar(QStringLiteral("OK"))(w);
                 }},
                {QStringLiteral("nueva_partida"), pulsar(QStringLiteral("&No"))}};
        ganarPartida();
        vistos = g.vistos();
    }
    QCOMPARE(vistos, (QStringList{"fingame", "Nuevo_record", "player", "Ganadores", "nueva_partida"}));
    QCOMPARE(enLaCaja, QStringLiteral("abcd"));
    QCOMPARE(QByteArray::fromStdString(Form1->jugador), QByteArray("abcd"));
    const QByteArray datos = leerDatos();
    QCOMPARE(datos.left(16), antigua);
    QCOMPARE(campos(datos, 2).left(5), QByteArray("abcd|"));
    QCOMPARE(fila1, QStringLiteral("1.- Old\uFFFDN\uFFFDme\uFFFD\uFFFD"));
    QCOMPARE(fila2, QStringLiteral("2.- abcd"));
}

// The tag stored for a finished deal comes from its card count; a count no level deals is refused.
void PruebaResumenPartida::etiquetaDeLasCartasRepartidas() {
    const std::pair<int, char> casos[] = {{20, 'f'}, {30, 'm'}, {42, 'd'}};
    for (const auto &[cartas, etiqueta] : casos)
        QCOMPARE(brivanta::etiquetaNivel(cartas), etiqueta);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, brivanta::etiquetaNivel(24));
}

void PruebaResumenPartida::puestoDiezYOtraPartidaDelMismoNivel_data() {
    QTest::addColumn<int>("nivel");
    QTest::addColumn<int>("cartas");
    QTest::addColumn<QByteArray>("etiqueta");
    QTest::newRow("Fácil") << 1 << 20 << QByteArray("f");
    QTest::newRow("Intermedio") << 2 << 30 << QByteArray("m");
    QTest::newRow("Difícil") << 3 << 42 << QByteArray("d");
}

// A result that only beats the tenth entry: the notice shows both digits, the old tenth drops
// off, and "&Si" then deals a game of the level just played.
void PruebaResumenPartida::puestoDiezYOtraPartidaDelMismoNivel() {
    QFETCH(int, nivel);
    QFETCH(int, cartas);
    QFETCH(QByteArray, etiqueta);
    prueba::Entorno env;
    env.arrancar(nivel);
    QCOMPARE(Form1->juego().num_cartas(), cartas);
    QByteArray tabla;
    for (int i = 1; i <= 9; ++i)
        tabla += entrada("Alto" + QByteArray::number(i), 65535, 'd');
    tabla += entrada("Bajo", 1, 'f');
    escribirDatos(tabla);

    Resumen resumen;
    QString puesto;
    QStringList vistos;
    {
        Guion g{{QStringLiteral("fingame"), anotarResumenYPulsarOK(resumen)},
                {QStringLiteral("Nuevo_record"),
                 [&](QWidget *w) {
                     puesto = texto(w, "Label2");
                     pulsar(QStringLiteral("OK"))(w);
                 }},
                {QStringLiteral("player"), pulsar(QStringLiteral("OK"))},
                {QStringLiteral("Ganadores"), pulsar(QStringLiteral("OK"))},
                {QStringLiteral("nueva_partida"), pulsar(QStringLiteral("&Si"))}};
        ganarPartida();
        vistos = g.vistos();
    }
    QCOMPARE(vistos, (QStringList{"fingame", "Nuevo_record", "player", "Ganadores", "nueva_partida"}));
    QCOMPARE(puesto, QStringLiteral("10º"));
    const quint32 total = (resumen.puntos + resumen.bonusJuego) % 65536;
    const QByteArray datos = leerDatos();
    const qsizetype nueve = 9 * qsizetype{16};
    QCOMPARE(datos.left(nueve), tabla.left(nueve));
    QCOMPARE(campos(datos, 10), "Jugador|" + QByteArray::number(total) + '|' + etiqueta);

    // The new deal: the same level, the same card buttons, nothing of the old game.
    const auto &j = Form1->juego();
    QCOMPARE(j.num_cartas(), cartas);
    QCOMPARE(j.resueltas(), 0);
    QCOMPARE(j.puntos(), 0u);
    QCOMPARE(j.bonus(), 0u);
    QVERIFY(j.facil() == (nivel == 1) && j.intermedio() == (nivel == 2) && j.dificil() == (nivel == 3));
    for (int k = 1; k <= brivanta::kMaxCartas; ++k) {
        QCOMPARE(Form1->SpeedButton[static_cast<std::size_t>(k)]->isVisible(), k <= cartas);
        if (k <= cartas)
            QCOMPARE(j.dibujo(k).tipo, brivanta::Dibujo::Tipo::Reverso);
    }
}

void PruebaResumenPartida::conLaAyudaAbiertaCadaDialogoEsDelTablero_data() {
    QTest::addColumn<bool>("porInactividad"); // the game ends by the idle turn-back of a pair
    QTest::addColumn<QString>("tabla");       // "vacia": a record; "llena": none; "protegida": unreadable
    QTest::addColumn<QStringList>("duenos");  // every window that came up, and whose it was
    const QString resumen = QStringLiteral("fingame de Form1");
    const QString pregunta = QStringLiteral("nueva_partida de Form1");
    const QStringList record{resumen, "Nuevo_record de Form1", "player de Form1", "Ganadores de Form1"};
    QTest::newRow("récord") << false << "vacia" << (record + QStringList{pregunta});
    QTest::newRow("récord, fin por inactividad") << true << "vacia" << (record + QStringList{pregunta});
    QTest::newRow("récord, la tabla reseteada desde su ventana")
        << false << "vacia"
        << (record + QStringList{"reseteador de Ganadores", "Ganadores de Form1", pregunta});
    QTest::newRow("sin récord") << false << "llena" << QStringList{resumen, pregunta};
    QTest::newRow("sin récord, fin por inactividad") << true << "llena" << QStringList{resumen, pregunta};
    QTest::newRow("tabla ilegible") << false << "protegida"
                                    << QStringList{resumen, "error: File access denied. de Form1",
                                                   "reintento de Form1", pregunta};
}

// The help open and active, as it is while the player reads it: every window of the end of a game
// belongs to the board (or to the window beneath it), never to the help, and the board has the
// keyboard when they are gone.
void PruebaResumenPartida::conLaAyudaAbiertaCadaDialogoEsDelTablero() {
    QFETCH(bool, porInactividad);
    QFETCH(QString, tabla);
    QFETCH(QStringList, duenos);
    prueba::Entorno env;
    env.arrancar(1);
    const auto protegida = protegerTabla();
    if (porInactividad)
        prepararAbandono();
    Form1->Ayuda2->trigger();
    auto *visor = Form1->findChild<brivanta::VisorAyuda *>();
    QVERIFY(visor);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(visor));

    // Answers by window: what each does on the way to the next.
    const std::map<QString, Accion> respuestas{
        {QStringLiteral("fingame"),
         [&](QWidget *w) {
             if (tabla == QLatin1String("llena")) {
                 QByteArray altas;
                 for (int i = 1; i <= 10; ++i)
                     altas += entrada("Alto", 65535, 'f');
                 escribirDatos(altas);
             }
             *protegida = tabla == QLatin1String("protegida");
             pulsar(QStringLiteral("OK"))(w);
         }},
        {QStringLiteral("Nuevo_record"), pulsar(QStringLiteral("OK"))},
        {QStringLiteral("player"), pulsar(QStringLiteral("OK"))},
        {QStringLiteral("reseteador"), pulsar(QStringLiteral("&Si"))},
        {QStringLiteral("reintento"), pulsar(QStringLiteral("&No"))},
        {QStringLiteral("nueva_partida"), pulsar(QStringLiteral("&No"))},
        {QStringLiteral("error: File access denied."), cerrarCaja()}};
    std::deque<std::pair<QString, Accion>> pasos;
    bool resetear = duenos.contains(QStringLiteral("reseteador de Ganadores"));
    for (const QString &d : std::as_const(duenos)) {
        const QString nombre = d.left(d.lastIndexOf(QStringLiteral(" de ")));
        Accion a;
        if (nombre == QLatin1String("Ganadores")) {
            a = pulsar(resetear ? QStringLiteral("Resetear") : QStringLiteral("OK"));
            resetear = false;
        } else {
            a = respuestas.at(nombre);
        }
        pasos.emplace_back(nombre, a);
    }
    QStringList vistos;
    {
        Guion g(std::move(pasos));
        if (porInactividad)
            esperarVuelta();
        else
            ganarPartida();
        vistos = g.duenos();
    }
    QCOMPARE(vistos, duenos);
    QCOMPARE(Form1->juego().resueltas(), Form1->juego().num_cartas());
    // The help stays open beside the board, and the board has the keyboard.
    QVERIFY(visor->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form1));
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->window(), static_cast<QWidget *>(Form1));
}

QTEST_MAIN(PruebaResumenPartida)
#include "test_resumen_partida.moc"

// The dialogs made so far, in the window table's order; asks without making any.
QStringList dialogosHechos() {
    QStringList hechos;
    const std::pair<const char *, bool> dialogos[] = {{"AboutBox", AboutBox.hecha()},
                                                      {"OKBottomDlg", OKBottomDlg.hecha()},
                                                      {"player", player.hecha()},
                                                      {"fingame", fingame.hecha()},
                                                      {"salida", salida.hecha()},
                                                      {"Ganadores", Ganadores.hecha()},
                                                      {"nueva_partida", nueva_partida.hecha()},
                                                      {"Nuevo_record", Nuevo_record.hecha()},
                                                      {"reseteador", reseteador.hecha()},
                                                      {"reintento", reintento.hecha()}};
    for (const auto &[nombre, hecho] : dialogos)
        if (hecho)
            hechos << QString::fromLatin1(nombre);
    return hechos;
}

// Start-up makes the main window alone; every dialog is made when it is first shown and not
// before: the difficulty dialog at the first activation, the end-of-game windows as the sequence
// reaches them (the summary making a missing table makes no reset dialog), the others from their
// commands. The question after a failed save is never made in a game that saves.
void PruebaResumenPartida::ningunDialogoSeHaceAntesDeMostrarse() {
    prueba::Entorno env;
    QCOMPARE(dialogosHechos(), QStringList());
    for (const QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!qobject_cast<const QDialog *>(w), qPrintable(w->objectName()));
    env.arrancar(1);
    QCOMPARE(dialogosHechos(), QStringList{"OKBottomDlg"});
    QVERIFY(!QFile::exists(QStringLiteral("datos.dat")));

    // At each window: that window and the dialogs made before it.
    QMap<QString, QStringList> alMostrarse;
    const auto anotarY = [&](const Accion &accion) {
        return [&alMostrarse, accion](QWidget *w) {
            alMostrarse[w->objectName()] = dialogosHechos();
            accion(w);
        };
    };
    {
        Guion g{{QStringLiteral("fingame"), anotarY(pulsar(QStringLiteral("OK")))},
                {QStringLiteral("Nuevo_record"), anotarY(pulsar(QStringLiteral("OK")))},
                {QStringLiteral("player"), anotarY(pulsar(QStringLiteral("OK")))},
                {QStringLiteral("Ganadores"), anotarY(pulsar(QStringLiteral("OK")))},
                {QStringLiteral("nueva_partida"), anotarY(pulsar(QStringLiteral("&No")))}};
        ganarPartida();
        QCOMPARE(g.vistos(),
                 (QStringList{"fingame", "Nuevo_record", "player", "Ganadores", "nueva_partida"}));
    }
    QCOMPARE(alMostrarse[QStringLiteral("fingame")], (QStringList{"OKBottomDlg", "fingame"}));
    QCOMPARE(alMostrarse[QStringLiteral("Nuevo_record")],
             (QStringList{"OKBottomDlg", "fingame", "Nuevo_record"}));
    QCOMPARE(alMostrarse[QStringLiteral("player")],
             (QStringList{"OKBottomDlg", "player", "fingame", "Nuevo_record"}));
    QCOMPARE(alMostrarse[QStringLiteral("Ganadores")],
             (QStringList{"OKBottomDlg", "player", "fingame", "Ganadores", "Nuevo_record"}));
    QCOMPARE(alMostrarse[QStringLiteral("nueva_partida")],
             (QStringList{"OKBottomDlg", "player", "fingame", "Ganadores", "nueva_partida", "Nuevo_record"}));

    {
        Guion g{{QStringLiteral("AboutBox"), anotarY(pulsar(QStringLiteral("OK")))}};
        Form1->Acercade1Click();
    }
    {
        Guion g{{QStringLiteral("salida"), anotarY(pulsar(QStringLiteral("NO")))}};
        Form1->Salir1Click();
    }
    {
        Guion g{{QStringLiteral("Ganadores"),
                 [](QWidget *w) { w->findChild<QAbstractButton *>(QStringLiteral("BitBtn1"))->click(); }},
                {QStringLiteral("reseteador"), anotarY(pulsar(QStringLiteral("&No")))},
                {QStringLiteral("Ganadores"), pulsar(QStringLiteral("OK"))}};
        Form1->Records1Click();
    }
    QVERIFY(alMostrarse[QStringLiteral("AboutBox")].contains(QStringLiteral("AboutBox")));
    QVERIFY(!alMostrarse[QStringLiteral("AboutBox")].contains(QStringLiteral("salida")));
    QVERIFY(alMostrarse[QStringLiteral("salida")].contains(QStringLiteral("salida")));
    QVERIFY(!alMostrarse[QStringLiteral("salida")].contains(QStringLiteral("reseteador")));
    QVERIFY(alMostrarse[QStringLiteral("reseteador")].contains(QStringLiteral("reseteador")));
    QCOMPARE(dialogosHechos(), (QStringList{"AboutBox", "OKBottomDlg", "player", "fingame", "salida",
                                            "Ganadores", "nueva_partida", "Nuevo_record", "reseteador"}));
}
