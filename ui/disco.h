// SPDX-License-Identifier: GPL-3.0-or-later
// The disk every window reads and writes "datos.dat" through: the system's, with its waits for
// another game's lock made as the game waits for anything (wait cursor, event loop running, the
// player's input held), never a sleep that freezes the windows.
#pragma once

#include "espera.h"
#include "sistema.h"

namespace brivanta {

// The disk's waits go to `espera`, which must outlive the disk.
inline SistemaFicheros discoAtendido(EsperaAtendida &espera) {
    SistemaFicheros sf = SistemaFicheros::posix();
    sf.esperar = espera.comoEspera();
    return sf;
}

} // namespace brivanta
