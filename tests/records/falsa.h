// SPDX-License-Identifier: GPL-3.0-or-later
// A SistemaFicheros over the real disk that fails the steps a test chooses, counts every step,
// and plays what root could not be shown with permission bits: a write-protected file, a folder
// that takes no new files, another user.
#pragma once

#include "sistema.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace prueba {

enum class Paso {
    Leer,
    AbrirTabla,
    CrearTabla,
    Cerrojo,
    Atributos,
    CerrarTabla,
    AbrirTemporal,
    AtributosTemporal,
    CambiarDueno,
    CambiarModo,
    EscribirTemporal,
    FsyncTemporal,
    CerrarTemporal,
    Renombrar,
    Enlazar,
    RenombrarSinPisar,
    EscribirEnSitio,
    Recortar,
    FsyncEnSitio,
    AbrirCarpeta,
    FsyncCarpeta,
};
const char *nombrePaso(Paso p);

struct Fallo {
    Paso paso;
    int vez = 1;     // which call of that step fails (1 = the first; 0 = none)
    int err = 0;     // errno it fails with
    long corto = -1; // >= 0: the call moves only this many bytes instead of failing
};

struct Falsa {
    std::vector<Fallo> fallos;
    int protegido = 0;                  // errno for any open of an existing file that asks for write access
    int sinCrear = 0;                   // errno for any open that would make a new file
    std::optional<unsigned> euid;       // the player, where not root
    std::function<void(int)> alEsperar; // runs at each wait for the lock, with its number
    std::function<void(Paso)> antes;    // runs before every step, failing or not
    int esperas = 0;
    int esperadoMs = 0; // the time those waits asked for
    std::map<Paso, int> llamadas;
    std::vector<Paso> orden;       // every step, in order
    std::map<int, char> clase;     // descriptor -> 'T' table, 'N' new file, 'C' folder
    std::vector<int> flagsCreando; // flags of every open that may create

    const Fallo *toca(Paso p);
};

brivanta::SistemaFicheros conFallo(const std::shared_ptr<Falsa> &f);

} // namespace prueba
