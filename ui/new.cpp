/*
 * Asks whether to play another game. Both buttons end the question with a result, Confirmar or
 * Cancelar, but only "&Si" carries an action: OKBtnClick, which has Form1 deal. Form1 is looked up
 * at the click, so it must exist by then, not when the dialog is built.
 */
#include "new.h"

#include "unit1.h"

#include <QLabel>
#include <QPushButton>

using namespace brivanta;

// Starts null: a dialog must be stored here before anything goes through it.
Tnueva_partida *nueva_partida = nullptr;

Tnueva_partida::Tnueva_partida() : Dialogo(QStringLiteral("Nueva Partida"), QSize(303, 102), true) {
    setObjectName(QStringLiteral("nueva_partida"));
    QFont f{QStringLiteral("Liberation Sans")};
    // In pixels, not points, so the text keeps its proportion to the fixed geometry at any screen
    // DPI.
    f.setPixelSize(11);
    setFont(f);

    // Created first: first in the tab order, so the focus is on "&Si" at the first showing.
    OKBtn = new QPushButton(QStringLiteral("&Si"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(47, 68, 75, 25);
    OKBtn->setDefault(true);

    CancelBtn = new QPushButton(QStringLiteral("&No"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(180, 68, 75, 25);

    Panel1 = new QLabel(QStringLiteral("¿Desea jugar una nueva partida?"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setTextFormat(Qt::PlainText);
    QFont pregunta{QStringLiteral("Liberation Sans")};
    pregunta.setPixelSize(15);
    Panel1->setFont(pregunta);
    Panel1->setGeometry(13, 7, 280, 52);

    boton(OKBtn, Confirmar, [this] { OKBtnClick(); });
    boton(CancelBtn, Cancelar);
    botonCancelar(CancelBtn);
}

void Tnueva_partida::OKBtnClick() {
    Form1->nuevo();
}
