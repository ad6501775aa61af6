// SPDX-License-Identifier: GPL-3.0-or-later
// The window set: every window created once, main window first, each reached through its global.
#pragma once

#include "juego.h"

namespace brivanta {

void crearVentanas(Reloj reloj = horaDelSistema);
void destruirVentanas();

} // namespace brivanta
