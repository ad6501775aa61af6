// SPDX-License-Identifier: GPL-3.0-or-later
// The window set: the main window made at start-up, each dialog when first shown, every one once,
// reached through its global and kept to the end.
#pragma once

#include "juego.h"

namespace brivanta {

void crearVentanas(Reloj reloj = horaDelSistema);
void destruirVentanas();

} // namespace brivanta
