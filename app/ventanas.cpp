// SPDX-License-Identifier: GPL-3.0-or-later
#include "ventanas.h"

#include "acerca_de.h"
#include "aviso_record.h"
#include "dialogo_nivel.h"
#include "dialogo_nombre.h"
#include "pregunta_nueva_partida.h"
#include "pregunta_reintentar.h"
#include "pregunta_resetear.h"
#include "pregunta_salir.h"
#include "resumen_partida.h"
#include "tabla_records.h"
#include "ventana_principal.h"

#include <QApplication>

namespace brivanta {

void crearVentanas(Reloj reloj) {
    // The dialogs are made when first shown (through their references), not here: start-up pays
    // for the main window alone.
    Form1 = new TForm1(std::move(reloj));
    Form1->FormCreate();
    // The dialogs and the error box take the main window's icon from here; they have none of their
    // own. Taken from the window, so its pictures are decoded once.
    QApplication::setWindowIcon(Form1->windowIcon());
}

void destruirVentanas() {
    // Last made, first gone: the reverse of the order in which the set is made when every dialog is
    // shown in turn.
    reintento.destruir();
    reseteador.destruir();
    Nuevo_record.destruir();
    nueva_partida.destruir();
    Ganadores.destruir();
    salida.destruir();
    fingame.destruir();
    player.destruir();
    OKBottomDlg.destruir();
    AboutBox.destruir();
    delete Form1;
    Form1 = nullptr;
}

} // namespace brivanta
