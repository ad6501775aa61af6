// SPDX-License-Identifier: GPL-3.0-or-later
#include "pregunta_resetear.h"

#include "controles.h"
#include "disco.h"
#include "fichero.h"
#include "filas.h"
#include "tabla_records.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

using namespace brivanta;

brivanta::VentanaUnica<Treseteador> reseteador;

Treseteador::Treseteador() : Dialogo(QStringLiteral("Resetear Tabla de Records"), QSize(454, 91), true) {
    setObjectName(QStringLiteral("reseteador"));
    setFont(fuente("Liberation Sans", 11));

    Panel1 = panelPregunta(this, QStringLiteral("¿Está seguro que desea borrar  la TABLA DE RECORS actual?"),
                           {9, 7, 436, 46});

    // The panel created before it is a label and takes no focus, so "&Si" still comes first in the
    // tab order.
    OKBtn = botonEn(this, QStringLiteral("OKBtn"), QStringLiteral("&Si"), QRect(133, 61, 75, 25));
    OKBtn->setDefault(true);
    boton(OKBtn, Confirmar, [this] { OKBtnClick(); });

    nobtn = botonEn(this, QStringLiteral("nobtn"), QStringLiteral("&No"), QRect(245, 61, 75, 25));
    boton(nobtn, Cancelar);
    botonCancelar(nobtn);
    // Ties the disk's waits to this dialog's own espera_, the one OKBtnClick ends.
    sistema = discoAtendido(espera_);
}

void Treseteador::OKBtnClick() {
    // Set up before the write, so the wait ends on return and also when the write throws.
    const auto cursor = qScopeGuard([this] { espera_.terminar(); });
    inicializar_fichero(sistema);
}

void Treseteador::inicializar_fichero(const SistemaFicheros &disco, bool soloSiFalta) {
    const auto cuando = soloSiFalta ? FicheroRecords::Cuando::SiFalta : FicheroRecords::Cuando::Siempre;
    FicheroRecords("datos.dat", disco)
        .inicializar(
            [](int i) {
                // Rows count from 1, as the records window binds them: i = 3 refreshes filas[3],
                // which holds Label[3] and Label[13]. The array has 11 slots, so i must stay
                // within 0 to 10.
                const TFila &fila = filas[static_cast<std::size_t>(i)];
                // Only the two texts change; fila.imagen is left alone, so a row keeps the level
                // icon it had.
                if (fila.nombre)
                    ponerTexto(fila.nombre, QString::fromStdU32String(textoNombreMarcador(i)));
                if (fila.puntos)
                    ponerTexto(fila.puntos,
                               QString::fromStdU32String(textoPuntosFila(TRegistro::marcador())));
            },
            cuando);
}
