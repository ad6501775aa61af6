// SPDX-License-Identifier: GPL-3.0-or-later
#include "clasificacion.h"

namespace brivanta {

ResultadoInsercion insertar(FicheroRecords &fichero, std::uint16_t total, char nivel,
                            const std::function<std::string(int puesto)> &pedirNombre) {
    // Positions 1..11; the eleventh catches the displaced tenth. Placeholders fill what a short
    // file leaves, so every byte later written is defined.
    std::array<TRegistro, kNumRegistros + 2> pos;
    pos.fill(TRegistro::marcador());

    ResultadoInsercion res;
    fichero.leer([&](int i, const TRegistro &e) {
        const auto k = static_cast<std::size_t>(i);
        pos[k] = e;
        // Strictly lower: an equal score keeps its place and the new one goes below it.
        if (res.insertado || !(e.puntos < total))
            return i + 1;
        res.insertado = true;
        res.puesto = i;
        const std::string nombre = pedirNombre(i);
        pos[k + 1] = pos[k];
        pos[k] = TRegistro::nuevo(nombre, total, nivel);
        return i + 2;
    });

    for (std::size_t k = 0; k < res.tabla.size(); ++k)
        res.tabla[k] = pos[k + 1];
    return res;
}

} // namespace brivanta
