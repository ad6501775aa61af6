// SPDX-License-Identifier: GPL-3.0-or-later
// Names in "datos.dat" are stored in code page 1252, which differs from Latin-1 at 0x80..0x9F.
#pragma once

#include <string>

namespace brivanta {

// C0 controls, DEL and C1 controls: a name never holds them, in the file or on screen.
constexpr bool esControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// True when the code page holds the character as printable text, so a name may carry it.
bool enCp1252(char32_t c);

// Code page 1252 both ways. Characters it cannot hold, and controls, become '?'; bytes that stand
// for no printable character (controls and the five the code page leaves undefined) become U+FFFD.
std::string aCp1252(const std::u32string &texto);
std::u32string desdeCp1252(const std::string &bytes);

} // namespace brivanta
