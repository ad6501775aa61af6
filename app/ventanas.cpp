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

namespace {
// Creates a window and sets its global before its own creation step runs, since that step may
// reach the window through it.
template <typename T, typename... A> void crear(T *&global, A &&...args) {
    global = new T(std::forward<A>(args)...);
    if constexpr (requires(T & t) { t.FormCreate(); })
        global->FormCreate();
}
template <typename T> void destruir(T *&global) {
    delete global;
    global = nullptr;
}
} // namespace

void crearVentanas(Reloj reloj) {
    crear(Form1, std::move(reloj));
    // The dialogs and the error box take the main window's icon from here; they have none of their
    // own. Taken from the window, so its pictures are decoded once.
    QApplication::setWindowIcon(Form1->windowIcon());
    crear(AboutBox);
    crear(OKBottomDlg);
    crear(player);
    crear(fingame);
    crear(salida);
    crear(Ganadores);
    crear(nueva_partida);
    crear(Nuevo_record);
    crear(reseteador);
    crear(reintento);
}

void destruirVentanas() {
    destruir(reintento);
    destruir(reseteador);
    destruir(Nuevo_record);
    destruir(nueva_partida);
    destruir(Ganadores);
    destruir(salida);
    destruir(fingame);
    destruir(player);
    destruir(OKBottomDlg);
    destruir(AboutBox);
    destruir(Form1);
}

} // namespace brivanta
