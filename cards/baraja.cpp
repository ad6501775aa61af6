// SPDX-License-Identifier: GPL-3.0-or-later
#include "baraja.h"

namespace brivanta::baraja {

// One zero goes in front below ten, so 9 gives "09.bmp" and 10 gives "10.bmp".
std::string nombreCara(int k) {
    std::string nombre(k < 10 ? "0" : "");
    nombre += std::to_string(k);
    nombre += ".bmp";
    return nombre;
}

std::string conDensidad(std::string_view nombre, int densidad) {
    std::string denso(nombre);
    if (densidad == 1)
        return denso;
    // The last dot marks the extension; a name without one gets the suffix at its end.
    const std::size_t punto = denso.rfind('.');
    std::string sufijo("@");
    sufijo += std::to_string(densidad);
    sufijo += 'x';
    denso.insert(punto == std::string::npos ? denso.size() : punto, sufijo);
    return denso;
}

} // namespace brivanta::baraja
