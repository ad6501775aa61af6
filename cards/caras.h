// SPDX-License-Identifier: GPL-3.0-or-later
// "caras.txt", the small file a card set carries about its faces: where the set comes from, how
// many of its faces are its own (a set made from 12 photos has 12; the rest are the game's
// drawings) and what each face shows, for a screen reader. UTF-8, one fact a line:
//
//   origen fotos
//   propias 12
//   01 Abuela en la playa
//
// The installed set says "origen juego": that, not where a folder stands, tells the game's own
// pictures from a set of the player's.
#pragma once

#include "baraja.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace brivanta::baraja {

inline constexpr std::size_t kTamMaximoCaras = 16 * 1024;
// A face's name is cut at this many bytes (at a character's boundary).
inline constexpr std::size_t kLargoMaximoNombre = 120;

struct Caras {
    enum class Origen { Desconocido, Juego, Fotos };
    Origen origen = Origen::Desconocido;
    // Faces 1..propias are the set's own; a deal draws those first.
    int propias = kCaras;
    // Face k's name at [k]; empty when the file names none. [0] is unused.
    std::array<std::string, kCaras + 1> nombres;
};

// The file's text for `caras`; names are cleaned as nombreLimpio does.
std::string textoCaras(const Caras &caras);
// What a file's text says; lines it does not know, and values out of range, are ignored.
Caras leerTextoCaras(std::string_view texto);
// The file in `carpeta` (a path in the system's encoding), read bounded; a set without it, or
// with one that cannot be read, is a set of unknown origin whose 45 faces are its own.
Caras cargarCaras(const std::string &carpeta);

// A name fit for one line: valid UTF-8 (a bad byte becomes U+FFFD), control characters as
// spaces, spaces trimmed, at most kLargoMaximoNombre bytes.
std::string nombreLimpio(std::string_view nombre);

} // namespace brivanta::baraja
