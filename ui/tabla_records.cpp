// SPDX-License-Identifier: GPL-3.0-or-later
#include "tabla_records.h"

#include "controles.h"
#include "disco.h"
#include "fichero.h"
#include "filas.h"
#include "imagenes.h"
#include "pregunta_resetear.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>

#include <algorithm>

using namespace brivanta;

brivanta::VentanaUnica<TGanadores> Ganadores;
std::array<TFila, 11> filas;

namespace {

// Pictures the window carries; a missing one leaves its control empty.
QPixmap propia(const char *recurso) {
    const QString ruta = QString::fromLatin1(recurso);
    return conDensa(QPixmap::fromImage(imagenPropia(ruta)), ruta);
}

// A level icon file; only the plain one can fail.
QPixmap icono(const QString &ruta) { return conDensa(cargarIcono(ruta), ruta); }

// Where the rows' name and score labels stand as designed.
constexpr int kXNombre10 = 72;
constexpr int kXPuntos = 200;
constexpr QSize kCliente(462, 422);

// The levels as the legend writes them: what a screen reader says for their icons.
const QString kFacil = QStringLiteral("Fácil");
const QString kIntermedio = QStringLiteral("Intermedio");
const QString kDificil = QStringLiteral("Difícil");

} // namespace

TGanadores::TGanadores() : Dialogo(QStringLiteral("Tabla de Records"), kCliente, true) {
    setObjectName(QStringLiteral("Ganadores"));
    sistema = discoAtendido(espera_);
    setFont(fuente("Liberation Sans", 11));
    const QFont letraFila = fuente("Liberation Sans", 16);

    // Created in tab order: OK takes the focus at the first showing. What depends on the width of
    // the names is placed by ensanchar().
    OKBtn = botonOK(this, QStringLiteral("OKBtn"), {});
    boton(OKBtn, Confirmar);

    BitBtn1 = new QPushButton(QStringLiteral("Resetear"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    QIcon icono;
    if (const QPixmap p = propia(":/arte/resetear.bmp"); !p.isNull())
        icono.addPixmap(p, QIcon::Normal);
    if (const QPixmap p = propia(":/arte/resetear_off.bmp"); !p.isNull())
        icono.addPixmap(p, QIcon::Disabled);
    BitBtn1->setIcon(icono);
    BitBtn1->setIconSize(QSize(16, 16));
    // No result: the window stays open behind the confirmation and after it.
    boton(BitBtn1, Ninguno, [this] { BitBtn1Click(); });

    Panel2 = panel(this, QStringLiteral("Panel2"), {});
    Bevel1 = bisel(Panel2, QStringLiteral("Bevel1"), {});
    Label31 = etiqueta(Panel2, QStringLiteral("Label31"), QStringLiteral("TABLA DE RECORDS"), 0, 16,
                       fuente("Comic Neue", 25));

    const QString diseno = QStringLiteral("------------");
    const QLabel *modelo = nullptr;
    for (int r = 1; r <= 10; ++r) {
        const int dy = 32 * (r - 1);
        Image[r] = imagen(Panel2, QStringLiteral("Image%1").arg(r), QRect(32, 64 + dy, 33, 33));
        const int x = r == 10 ? kXNombre10 : kXNombre10 + 1;
        const QString nombre = QStringLiteral("Label%1").arg(r);
        const QString nombrePuntos = QStringLiteral("Label%1").arg(r + 10);
        if (!modelo) {
            Label[r] = etiqueta(Panel2, nombre, diseno, x, 72 + dy, letraFila);
            modelo = Label[r];
        } else {
            Label[r] = etiquetaComo(modelo, Panel2, nombre, x, 72 + dy);
        }
        Label[r + 10] = etiquetaComo(modelo, Panel2, nombrePuntos, kXPuntos, 72 + dy);
    }

    Panel1 = panel(this, QStringLiteral("Panel1"), {});
    // Font before title, so the title is measured once, in the face it is drawn with.
    GroupBox1 = new QGroupBox(Panel1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setFont(fuente("Liberation Sans", 16, true));
    GroupBox1->setTitle(QStringLiteral("NIVEL:"));
    GroupBox1->setGeometry(8, 6, 129, 177);
    const QFont letraLeyenda = fuente("Liberation Sans", 15, true);
    Image14 = imagen(GroupBox1, QStringLiteral("Image14"), QRect(15, 32, 32, 33));
    Image14->setPixmap(propia(":/arte/facil.bmp"));
    Image14->setAccessibleName(kFacil);
    Label21 = etiqueta(GroupBox1, QStringLiteral("Label21"), kFacil, 48, 40, letraLeyenda);
    Image12 = imagen(GroupBox1, QStringLiteral("Image12"), QRect(15, 80, 32, 33));
    Image12->setPixmap(propia(":/arte/intermedio.bmp"));
    Image12->setAccessibleName(kIntermedio);
    Label22 = etiqueta(GroupBox1, QStringLiteral("Label22"), kIntermedio, 48, 88, letraLeyenda);
    Image13 = imagen(GroupBox1, QStringLiteral("Image13"), QRect(15, 128, 32, 33));
    Image13->setPixmap(propia(":/arte/dificil.bmp"));
    Image13->setAccessibleName(kDificil);
    Label23 = etiqueta(GroupBox1, QStringLiteral("Label23"), kDificil, 48, 136, letraLeyenda);
    ensanchar(0);
}

void TGanadores::FormActivate() {
    for (std::size_t r = 1; r <= 10; ++r)
        filas[r] = TFila{Label[r], Label[r + 10], Image[r]};
    // Laid out for the rows shown, also when the load stops part way.
    try {
        carga();
    } catch (...) {
        colocar();
        throw;
    }
    colocar();
}

void TGanadores::colocar() {
    // The score column moves right only as far as the widest name shown needs, measured in the
    // row's own font, to keep a space's width before its score; the rest follows it.
    const int hueco = QFontMetrics(Label[1]->font()).horizontalAdvance(u' ');
    int mas = 0;
    for (int r = 1; r <= 10; ++r)
        mas = std::max(mas, Label[r]->x() + Label[r]->width() + hueco - kXPuntos);
    if (kCliente.width() + mas != width())
        ensanchar(mas);
}

void TGanadores::ensanchar(int mas) {
    const int ancho = kCliente.width() + mas;
    // A window on screen keeps its centre where it is.
    if (isVisible())
        move(x() - (ancho - width()) / 2, y());
    // Below the title bar the window draws on Wayland, whatever its width.
    fijarCliente(this, QSize(ancho, kCliente.height()));
    OKBtn->setGeometry(349 + mas, 385, 75, 25);
    BitBtn1->setGeometry(346 + mas, 16, 81, 25);
    Panel2->setGeometry(7, 7, 299 + mas, 410);
    Bevel1->setGeometry(8, 7, 281 + mas, 394);
    // The heading stays centred over the wider table.
    Label31->move(24 + mas / 2, 16);
    for (int r = 1; r <= 10; ++r)
        Label[r + 10]->move(kXPuntos + mas, Label[r + 10]->y());
    Panel1->setGeometry(312 + mas, 52, 144, 189);
}

void TGanadores::carga() {
    // Every icon first: a missing one stops the load before the file is touched.
    const QPixmap m = icono(QStringLiteral("Graphics\\m.ico"));
    const QPixmap d = icono(QStringLiteral("Graphics\\d.ico"));
    const QPixmap f = icono(QStringLiteral("Graphics\\f.ico"));

    // The wait cursor goes with the load, also when it fails.
    const auto cursor = qScopeGuard([this] { espera_.terminar(); });
    FicheroRecords fichero("datos.dat", sistema);
    if (!fichero.existe())
        Treseteador::inicializar_fichero(sistema, true);

    fichero.leer([&](int r, const TRegistro &e) {
        const TFila &fila = filas[static_cast<std::size_t>(r)];
        if (fila.nombre)
            ponerTexto(fila.nombre, QString::fromStdU32String(textoNombreFila(r, e)));
        if (fila.puntos)
            ponerTexto(fila.puntos, QString::fromStdU32String(textoPuntosFila(e)));
        // Other tags, the placeholder's among them, leave the row's icon as it was, and its name
        // with it: a screen reader says the level the row shows.
        const QPixmap *icono = e.nivelEs('d') ? &d : e.nivelEs('m') ? &m : e.nivelEs('f') ? &f : nullptr;
        if (icono && fila.imagen) {
            fila.imagen->setPixmap(*icono);
            fila.imagen->setAccessibleName(icono == &d ? kDificil : icono == &m ? kIntermedio : kFacil);
            fila.imagen->setVisible(true);
        }
        return r + 1;
    });
}

void TGanadores::BitBtn1Click() {
    // The rows are refreshed by the reset itself; no reload when the confirmation closes, only the
    // layout for what they show now.
    reseteador->mostrarModal();
    colocar();
}
