// SPDX-License-Identifier: GPL-3.0-or-later
// The files of a card set: what the game reads from "Graphics", what the art tool draws and what
// the photo command writes.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace brivanta::baraja {

// The folder the game reads its set from, in the folder it runs in.
inline constexpr std::string_view kCarpetaGraficos{"Graphics"};

// Faces "01.bmp" to "45.bmp".
inline constexpr int kCaras = 45;
// A card's side in pixels on a plain screen.
inline constexpr int kLado = 32;
// Every picture also at two and three times its pixels ("07@2x.bmp"), for high-density screens.
inline constexpr std::array<int, 3> kDensidades{1, 2, 3};
// The card back, the matched and the forfeited mark.
inline constexpr std::array<std::string_view, 3> kMarcas{"incognita.bmp", "si.bmp", "no.bmp"};
// The level icons of the records window: easy, medium, hard.
inline constexpr std::array<std::string_view, 3> kIconosNivel{"f.ico", "m.ico", "d.ico"};
// What the faces show and where the set comes from (caras.h).
inline constexpr std::string_view kFicheroCaras{"caras.txt"};

// "07.bmp" for k = 7.
std::string nombreCara(int k);
// The file drawn for `densidad`: "07@2x.bmp" beside "07.bmp"; the name itself for 1.
std::string conDensidad(std::string_view nombre, int densidad);

} // namespace brivanta::baraja
