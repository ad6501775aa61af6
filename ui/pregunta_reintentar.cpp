// SPDX-License-Identifier: GPL-3.0-or-later
#include "pregunta_reintentar.h"

#include "controles.h"

#include <QLabel>
#include <QPushButton>

using namespace brivanta;

brivanta::VentanaUnica<Treintento> reintento;

Treintento::Treintento() : Dialogo(QStringLiteral("Guardar Record"), QSize(363, 102), true) {
    setObjectName(QStringLiteral("reintento"));
    setFont(fuente(11));

    // Created first: first in the tab order, so Return at the first showing tries again.
    OKBtn = botonEn(this, QStringLiteral("OKBtn"), QStringLiteral("&Si"), {77, 68, 75, 25});
    OKBtn->setDefault(true);
    CancelBtn = botonEn(this, QStringLiteral("CancelBtn"), QStringLiteral("&No"), {210, 68, 75, 25});
    Panel1 =
        panelPregunta(this, QStringLiteral("¿Desea intentar guardar su record de nuevo?"), {13, 7, 337, 52});

    boton(OKBtn, Confirmar);
    boton(CancelBtn, Cancelar);
    botonCancelar(CancelBtn);
}
