// SPDX-License-Identifier: GPL-3.0-or-later
#include "cp1252.h"

#include <array>

namespace brivanta {

namespace {

// Code page 1252 at 0x80..0x9F; zero marks the five bytes it leaves undefined.
constexpr std::array<char32_t, 32> kAltos = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

std::string aCp1252(const std::u32string &texto) {
    std::string out;
    out.reserve(texto.size());
    for (const char32_t c : texto) {
        if (esControl(c)) {
            out.push_back('?');
            continue;
        }
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        char b = '?';
        for (std::size_t k = 0; k < kAltos.size(); ++k)
            if (kAltos[k] == c)
                b = static_cast<char>(0x80 + k);
        out.push_back(b);
    }
    return out;
}

std::u32string desdeCp1252(const std::string &bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        const char32_t c = b < 0x80 || b >= 0xA0 ? b : kAltos[b - 0x80u];
        // Zero marks an undefined byte; a control from an old file would break the line it shows on.
        out.push_back(c == 0 || esControl(c) ? U'\uFFFD' : c);
    }
    return out;
}

} // namespace brivanta
