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

// The byte for a character the code page holds as printable text, or '?'.
char byteDe(char32_t c) {
    if (esControl(c))
        return '?';
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t k = 0; k < kAltos.size(); ++k)
        if (kAltos[k] == c && c != 0)
            return static_cast<char>(0x80 + k);
    return '?';
}

} // namespace

bool enCp1252(char32_t c) { return c == U'?' || byteDe(c) != '?'; }

std::string aCp1252(const std::u32string &texto) {
    std::string out;
    out.reserve(texto.size());
    for (const char32_t c : texto)
        out.push_back(byteDe(c));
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
