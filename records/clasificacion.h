// SPDX-License-Identifier: GPL-3.0-or-later
// The ranking of a finished game: where a total enters the ten-best table read from the file,
// and the table that results.
#pragma once

#include "fichero.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace brivanta {

// The end-of-game insertion over a file's entries, without the dialogs: the caller supplies the
// name when asked (the notice and the name dialog run inside that call).
struct ResultadoInsercion {
    bool insertado = false;
    int puesto = 0;
    std::array<TRegistro, kNumRegistros> tabla{};
};
ResultadoInsercion insertar(FicheroRecords &fichero, std::uint16_t total, char nivel,
                            const std::function<std::string(int puesto)> &pedirNombre);

} // namespace brivanta
