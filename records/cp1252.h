// Names in "datos.dat" are stored in code page 1252, which differs from Latin-1 at 0x80..0x9F.
#pragma once

#include <string>

namespace brivanta {

// Code page 1252 both ways; characters it cannot hold become '?'.
std::string aCp1252(const std::u32string &texto);
std::u32string desdeCp1252(const std::string &bytes);

} // namespace brivanta
