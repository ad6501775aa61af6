// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogo_nivel.h"

#include "controles.h"
#include "error.h"
#include "imagenes.h"
#include "ventana_principal.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace brivanta;

brivanta::VentanaUnica<TOKBottomDlg> OKBottomDlg;

namespace {

// A level icon carried by the program; an icon that was not built leaves its place empty.
QLabel *icono(QWidget *padre, const char *nombre, const QString &recurso, const QString &nivel, int x,
              int y) {
    QLabel *l = imagen(padre, QString::fromLatin1(nombre), {x, y, 32, 33});
    // A picture says nothing to a screen reader unless named.
    l->setAccessibleName(nivel);
    if (const QPixmap p = conDensa(QPixmap::fromImage(imagenPropia(recurso)), recurso); !p.isNull())
        l->setPixmap(p);
    return l;
}

QRadioButton *radio(QWidget *padre, const char *nombre, const QString &texto, int x, int y, int ancho) {
    auto *r = new QRadioButton(texto, padre);
    r->setObjectName(QString::fromLatin1(nombre));
    r->setFont(fuente(16));
    r->setGeometry(x, y, ancho, 25);
    return r;
}

} // namespace

TOKBottomDlg::TOKBottomDlg() : Dialogo(QStringLiteral("Nivel de Dificultad"), QSize(228, 209), false) {
    setObjectName(QStringLiteral("OKBottomDlg"));
    setFont(fuente(11));

    // Created first, so it is first in the tab order and holds the focus: Return confirms.
    OKBtn = botonOK(this, QStringLiteral("OKBtn"), {77, 172, 84, 25});

    Panel1 = panel(this, QStringLiteral("Panel1"), {8, 8, 209, 153});

    Image14 = icono(Panel1, "Image14", QStringLiteral(":/arte/facil.bmp"), QStringLiteral("Fácil"), 31, 16);
    Image12 = icono(Panel1, "Image12", QStringLiteral(":/arte/intermedio.bmp"), QStringLiteral("Intermedio"),
                    31, 56);
    Image13 =
        icono(Panel1, "Image13", QStringLiteral(":/arte/dificil.bmp"), QStringLiteral("Difícil"), 31, 96);

    // Siblings in one panel: they form one group, and none is selected until the first showing.
    RadioButton1 = radio(Panel1, "RadioButton1", QStringLiteral("Fácil"), 75, 19, 65);
    RadioButton2 = radio(Panel1, "RadioButton2", QStringLiteral("Intermedio"), 75, 62, 97);
    RadioButton3 = radio(Panel1, "RadioButton3", QStringLiteral("Difícil"), 75, 105, 65);

    // `clicked`, not `toggled`: only the player's choice changes the level, never FormActivate.
    connect(RadioButton1, &QRadioButton::clicked, this, manejador([this] { RadioButton1Click(); }));
    connect(RadioButton2, &QRadioButton::clicked, this, manejador([this] { RadioButton2Click(); }));
    connect(RadioButton3, &QRadioButton::clicked, this, manejador([this] { RadioButton3Click(); }));
    boton(OKBtn, Confirmar, [this] { OKBtnClick(); });
}

void TOKBottomDlg::FormCreate() {
    anchoExterior_ = Panel1->width() + 25;
    altoExterior_ = Panel1->height() + OKBtn->height() + 60;
    // Qt sets the client area only: the outer 234 x 238 less a typical frame and title bar
    // gives about 228 x 209.
    setFixedSize(anchoExterior_ - kMarcoAncho, altoExterior_ - kMarcoAlto);
}

void TOKBottomDlg::FormActivate() {
    const Juego &j = Form1->juego();
    if (j.facil()) {
        RadioButton1->setChecked(true);
        RadioButton2->setChecked(false);
        RadioButton3->setChecked(false);
    }
    if (j.intermedio()) {
        RadioButton1->setChecked(false);
        RadioButton2->setChecked(true);
        RadioButton3->setChecked(false);
    }
    if (j.dificil()) {
        RadioButton1->setChecked(false);
        RadioButton2->setChecked(false);
        RadioButton3->setChecked(true);
    }
}

void TOKBottomDlg::elegir(Nivel nivel, const QRadioButton *radio) {
    Form1->juego().nivel(nivel);
    Form1->mostrarNivel(radio->text());
}

void TOKBottomDlg::RadioButton1Click() { elegir(Nivel::Facil, RadioButton1); }

void TOKBottomDlg::RadioButton2Click() { elegir(Nivel::Intermedio, RadioButton2); }

void TOKBottomDlg::RadioButton3Click() { elegir(Nivel::Dificil, RadioButton3); }

void TOKBottomDlg::OKBtnClick() {
    // The OK button has already set the result: the dialog goes once this returns.
    Form1->mostrarCartas(Form1->juego().confirmarNivel());
    Form1->nuevo();
}
