// SPDX-License-Identifier: GPL-3.0-or-later
#include "pregunta_nueva_partida.h"

#include "controles.h"

#include "ventana_principal.h"

#include <QLabel>
#include <QPushButton>

using namespace brivanta;

brivanta::VentanaUnica<Tnueva_partida> nueva_partida;

Tnueva_partida::Tnueva_partida() : Dialogo(QStringLiteral("Nueva Partida"), QSize(303, 102), true) {
    setObjectName(QStringLiteral("nueva_partida"));
    setFont(fuente(11));

    // Created first: first in the tab order, so the focus is on "&Si" at the first showing.
    OKBtn = botonEn(this, QStringLiteral("OKBtn"), QStringLiteral("&Si"), {47, 68, 75, 25});
    OKBtn->setDefault(true);
    CancelBtn = botonEn(this, QStringLiteral("CancelBtn"), QStringLiteral("&No"), {180, 68, 75, 25});
    Panel1 = panelPregunta(this, QStringLiteral("¿Desea jugar una nueva partida?"), {13, 7, 280, 52});

    boton(OKBtn, Confirmar, [this] { OKBtnClick(); });
    boton(CancelBtn, Cancelar);
    botonCancelar(CancelBtn);
}

void Tnueva_partida::OKBtnClick() { Form1->nuevo(); }
