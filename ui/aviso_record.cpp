// SPDX-License-Identifier: GPL-3.0-or-later
#include "aviso_record.h"

#include "controles.h"
#include "dialogo_nombre.h"
#include "resumen_partida.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

using namespace brivanta;

// Lays out the notice with fixed texts in the constructor, then fills in the rank and score from
// fingame in FormActivate, so fingame must hold the result before activation. Confirming leads
// through OKBtnClick to player's modal dialog.
brivanta::VentanaUnica<TNuevo_record> Nuevo_record;

TNuevo_record::TNuevo_record() : Dialogo(QStringLiteral("Nuevo Record"), QSize(326, 168), true) {
    setObjectName(QStringLiteral("Nuevo_record"));
    setFont(fuente("Liberation Sans", 11));

    Panel1 = panel(this, QStringLiteral("Panel1"), {7, 7, 312, 124});

    Label1 = etiqueta(Panel1, QStringLiteral("Label1"), QStringLiteral("¡¡¡ NUEVO RECORD !!!"), 25, 10,
                      fuente("Comic Neue", 27));
    enRojo(Label1);
    Label4 = etiqueta(Panel1, QStringLiteral("Label4"), QStringLiteral("PUESTO:"), 87, 60,
                      fuente("Liberation Sans", 16));
    // Initial text only: FormActivate replaces this and the "PUNTOS" of Label3.
    Label2 = etiqueta(Panel1, QStringLiteral("Label2"), QStringLiteral("10"), 172, 53,
                      fuente("Liberation Sans", 32));
    Label3 = etiqueta(Panel1, QStringLiteral("Label3"), QStringLiteral("PUNTOS"), 75, 94,
                      fuente("Liberation Sans", 16));

    OKBtn = botonOK(this, QStringLiteral("OKBtn"), {127, 137, 75, 26});
    boton(OKBtn, Confirmar, [this] { OKBtnClick(); });
}

void TNuevo_record::FormActivate() {
    // Keeps at most eight characters of the number, so the ordinal sign always fits: 3 gives "3º".
    ponerTexto(Label2, (QString::number(fingame->puesto).left(8) + QStringLiteral("º")).left(9));
    // The prefix takes 12 characters and the number at most 8, so a nine-digit total loses its
    // last digit.
    const QString puntos =
        (QStringLiteral("PUNTUACIÓN: ") + QString::number(fingame->total).left(8)).left(20);
    ponerTexto(Label3, (puntos + QStringLiteral(" Ptos.")).left(26));
}

void TNuevo_record::OKBtnClick() {
    // Gone from the screen before the name is asked; the close box skips the name altogether.
    hide();
    cerrar();
    player->mostrarModal();
}
