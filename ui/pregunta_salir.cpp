// SPDX-License-Identifier: GPL-3.0-or-later
#include "pregunta_salir.h"

#include "controles.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

using namespace brivanta;

brivanta::VentanaUnica<Tsalida> salida;

Tsalida::Tsalida() : Dialogo(QStringLiteral("Salir del Juego"), QSize(323, 81), true) {
    setObjectName(QStringLiteral("salida"));
    setFont(fuente(11));

    // Created first: first in the tab order, so Return at the first showing answers "SI".
    OKBtn = botonEn(this, QStringLiteral("OKBtn"), QStringLiteral("SI"), {64, 53, 76, 24});
    OKBtn->setDefault(true);
    CancelBtn = botonEn(this, QStringLiteral("CancelBtn"), QStringLiteral("NO"), {185, 53, 75, 24});
    Panel1 = panelPregunta(this, QStringLiteral("¿Está seguro que desea salir del juego?"), {7, 7, 312, 39});

    boton(OKBtn, Confirmar, [this] { OKBtnClick(); });
    boton(CancelBtn, Cancelar);
    botonCancelar(CancelBtn);
}

// Every waiting loop ends, this dialog's and the program's; nothing is saved.
void Tsalida::OKBtnClick() { QCoreApplication::exit(0); }
