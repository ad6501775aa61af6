// SPDX-License-Identifier: GPL-3.0-or-later
#include "resumen_partida.h"

#include "aviso_record.h"
#include "clasificacion.h"
#include "controles.h"
#include "disco.h"
#include "error.h"
#include "fichero.h"
#include "pregunta_nueva_partida.h"
#include "pregunta_reintentar.h"
#include "pregunta_resetear.h"
#include "registro.h"
#include "tabla_records.h"
#include "ventana_principal.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

using namespace brivanta;

brivanta::VentanaUnica<Tfingame> fingame;

const char *const brivanta::kTextoRecordSinAsegurar =
    "Su record está en la tabla, pero no se ha podido asegurar en el disco: ";

char brivanta::etiquetaNivel(int numCartas) {
    const std::pair<Nivel, char> etiquetas[] = {
        {Nivel::Facil, 'f'}, {Nivel::Intermedio, 'm'}, {Nivel::Dificil, 'd'}};
    for (const auto &[nivel, etiqueta] : etiquetas)
        if (cartasDeNivel(nivel) == numCartas)
            return etiqueta;
    // Only three deals exist; anything else is a caller bug, not a level to store.
    throw std::invalid_argument("no level has " + std::to_string(numCartas) + " cards");
}

Tfingame::Tfingame() : Dialogo(QStringLiteral("Juego Finalizado"), QSize(344, 233), true) {
    setObjectName(QStringLiteral("fingame"));
    setFont(fuente(11));

    Panel1 = panel(this, QStringLiteral("Panel1"), {13, 7, 321, 189});
    Bevel1 = bisel(Panel1, QStringLiteral("Bevel1"), {8, 8, 305, 175});

    // The title keeps its designed box; every other label fits its text.
    Label1 = etiqueta(Panel1, QStringLiteral("Label1"), QStringLiteral("JUEGO FINALIZADO"), 36, 24, 25);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->resize(265, 49);
    Label2 = etiqueta(Panel1, QStringLiteral("Label2"), QStringLiteral("¡¡¡ FELICIDADES !!!"), 47, 53, 25);
    Label4 = etiqueta(Panel1, QStringLiteral("Label4"), QStringLiteral("Puntuación: "), 79, 91, 19);
    Label6 = etiqueta(Panel1, QStringLiteral("Label6"), QString(), 183, 91, 19);
    Label5 = etiqueta(Panel1, QStringLiteral("Label5"), QStringLiteral("Bonus:"), 79, 115, 19);
    Label8 = etiqueta(Panel1, QStringLiteral("Label8"), QString(), 143, 115, 19);
    Label7 = etiqueta(Panel1, QStringLiteral("Label7"), QStringLiteral("TOTAL:"), 60, 147, 25);
    Label9 = etiqueta(Panel1, QStringLiteral("Label9"), QString(), 154, 147, 25);
    enRojo(Label9);

    OKBtn = botonOK(this, QStringLiteral("OKBtn"), {136, 204, 75, 25});
    boton(OKBtn, Confirmar, [this] { OKBtnClick(); });

    sistema = discoAtendido(espera_);
}

void Tfingame::FormActivate() {
    insertado = false;
    ponerTexto(Label8, Form1->Label5->text() + QStringLiteral(" Ptos."));
    ponerTexto(Label6, Form1->score->text() + QStringLiteral(" Ptos."));
    total = static_cast<std::uint16_t>(Form1->juego().bonus() + Form1->juego().puntos());
    ponerTexto(Label9, QString::number(total) + QStringLiteral(" Ptos."));
    const auto cursor = qScopeGuard([this] { dejarDeEsperar(); });
    // Made on the system's disk, as the records window makes it, waiting as any wait here does.
    if (!FicheroRecords().existe())
        Treseteador::inicializar_fichero(discoAtendido(espera_), true);
}

void Tfingame::OKBtnClick() {
    cerrar();
    // The level of the deal that just ended, not the flags: an open difficulty dialog may have
    // changed those underneath a game that ended by a turn-back.
    const char nivel = etiquetaNivel(Form1->juego().num_cartas());

    FicheroRecords fichero("datos.dat", sistema);
    // The wait cursor goes with the wait, also when an error ends the sequence.
    const auto cursor = qScopeGuard([this] { dejarDeEsperar(); });
    // A table that cannot be read keeps the result as well: the player may read it again once it
    // can be, or give the result up and go on to the next game.
    std::optional<ResultadoInsercion> r;
    for (bool otraVez = false; !r; otraVez = true) {
        try {
            // A table gone since the summary was shown is made again, as the summary makes it.
            if (otraVez && !fichero.existe())
                Treseteador::inicializar_fichero(discoAtendido(espera_), true);
            r = insertar(fichero, total, nivel, [this](int i) {
                dejarDeEsperar();
                puesto = static_cast<std::uint16_t>(i);
                hide();
                // A read tried again keeps the name given at the first.
                if (!insertado) {
                    insertado = true;
                    Nuevo_record->mostrarModal();
                }
                return Form1->jugador;
            });
        } catch (const ErrorES &e) {
            dejarDeEsperar();
            hide();
            reportarExcepcion(e);
            if (reintento->mostrarModal() != Confirmar) {
                nueva_partida->mostrarModal();
                return;
            }
        }
        dejarDeEsperar();
    }
    insertado = r->insertado;
    hide();
    // Into the table as it is now: another game in this folder may have saved since the read.
    if (insertado && guardarConReintento(fichero, *r))
        Ganadores->mostrarModal();
    nueva_partida->mostrarModal();
}

// A result the player gave a name to is kept until it is saved or given up: each failure is
// reported, then the player is asked whether to try again on the table as it is then. A failure
// that came only once the whole table was written (its flush to disk) says the record is in the
// table, and the table is shown even when the player tries no more.
bool Tfingame::guardarConReintento(FicheroRecords &fichero, const ResultadoInsercion &r) {
    GuardadoPendiente pendiente(fichero, r);
    bool enLaTabla = false;
    for (;;) {
        try {
            pendiente.intentar();
            dejarDeEsperar();
            return true;
        } catch (const ErrorES &e) {
            dejarDeEsperar();
            if (e.tablaEscrita()) {
                enLaTabla = true;
                reportarError(QString::fromUtf8(kTextoRecordSinAsegurar) + QString::fromStdString(e.what()));
            } else {
                reportarExcepcion(e);
            }
        }
        if (reintento->mostrarModal() != Confirmar)
            return enLaTabla;
    }
}
