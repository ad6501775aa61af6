// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of a row of the records window, kept apart from the widgets so they can be tested
// and fuzzed on their own. Lengths are in characters; every cut keeps the leading part.
#pragma once

#include "registro.h"

#include <string>

namespace brivanta {

// Rank and name: "3.- Ana". Rank cut to 2 digits, with ".- " at most 5, the whole at most 15.
std::u32string textoNombreFila(int r, const TRegistro &e);
// Score: "65535 Ptos.". Number cut to 5 digits, the whole at most 11.
std::u32string textoPuntosFila(const TRegistro &e);
// The row of a freshly reset table: "3.- -------", seven hyphens, one more than the placeholder
// name the file holds. Rank cut to 2 digits, the whole at most 12.
std::u32string textoNombreMarcador(int i);

} // namespace brivanta
