// SPDX-License-Identifier: GPL-3.0-or-later
// The board: 7 columns by 6 rows of card buttons, numbered so that the cards of every level
// fill a block at the top left (1-20: 5 x 4, 1-30: 6 x 5, 1-42: 7 x 6).
#pragma once

#include <array>

namespace brivanta {

constexpr int kColumnas = 7;
constexpr int kFilas = 6;
constexpr int kOrigen = 5;
constexpr int kPaso = 42;
constexpr int kAltoBoton = 41;

constexpr std::array<std::array<int, kColumnas>, kFilas> kRejilla{{
    {1, 2, 3, 4, 20, 30, 42},
    {5, 6, 7, 8, 19, 29, 41},
    {9, 10, 11, 12, 18, 28, 40},
    {13, 14, 15, 16, 17, 27, 39},
    {21, 22, 23, 24, 25, 26, 38},
    {31, 32, 33, 34, 35, 36, 37},
}};

struct Celda {
    int fila = 0;    // 1..6
    int columna = 0; // 1..7
};

constexpr Celda celdaDeBoton(int k) {
    for (int r = 0; r < kFilas; ++r)
        for (int c = 0; c < kColumnas; ++c)
            if (kRejilla[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == k)
                return {r + 1, c + 1};
    return {};
}

// Columns 3 and 4 are one pixel narrower.
constexpr int anchoDeColumna(int columna) { return columna == 3 || columna == 4 ? 40 : 41; }

} // namespace brivanta
