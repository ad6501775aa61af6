/*
 * Asks the player to confirm wiping the records table and, on acceptance, has it rewritten as
 * placeholders. The yes button is the default and leads to the write; the visible rows change only
 * from the callback, which runs once the table is written, so a write that throws leaves the
 * labels showing the old scores.
 */
#include "resetea.h"

#include "controles.h"
#include "fichero.h"
#include "records.h"

#include <QLabel>
#include <QPushButton>

using namespace brivanta;

Treseteador *reseteador = nullptr;

Treseteador::Treseteador() : Dialogo(QStringLiteral("Resetear Tabla de Records"), QSize(454, 91), true) {
    setObjectName(QStringLiteral("reseteador"));
    setFont(fuente("Liberation Sans", 11));

    // A panel with its caption centred: a framed label does both.
    Panel1 = new QLabel(QStringLiteral("¿Está seguro que desea borrar  la TABLA DE RECORS actual?"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setTextFormat(Qt::PlainText);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFont(fuente("Liberation Sans", 15));
    Panel1->setGeometry(9, 7, 436, 46);

    OKBtn = botonEn(this, QStringLiteral("OKBtn"), QStringLiteral("&Si"), QRect(133, 61, 75, 25));
    OKBtn->setDefault(true);
    boton(OKBtn, Confirmar, [this] { OKBtnClick(); });

    nobtn = botonEn(this, QStringLiteral("nobtn"), QStringLiteral("&No"), QRect(245, 61, 75, 25));
    boton(nobtn, Cancelar);
    botonCancelar(nobtn);
}

void Treseteador::OKBtnClick() {
    inicializar_fichero();
}

void Treseteador::inicializar_fichero() {
    // No Cuando is passed, so Siempre applies and an existing table is overwritten too.
    FicheroRecords().inicializar([](int i) {
        // Rows count from 1 to 10 and index filas directly: slot 0 is not touched, and filas needs
        // at least eleven slots.
        const TFila &fila = filas[static_cast<std::size_t>(i)];
        // Seven hyphens: one more than the placeholder name the file holds.
        if (fila.nombre) {
            fila.nombre->setText((QString::number(i).left(2) + QStringLiteral(".- -------")).left(12));
            fila.nombre->adjustSize();
        }
        if (fila.puntos) {
            fila.puntos->setText(QStringLiteral("0 Ptos."));
            fila.puntos->adjustSize();
        }
    });
}
