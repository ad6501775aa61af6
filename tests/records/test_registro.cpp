// SPDX-License-Identifier: GPL-3.0-or-later
// One entry to and from its 16 bytes, level tags, and code page 1252.
#include "apoyo.h"

#include "cp1252.h"
#include "fichero.h"
#include "registro.h"

#include <gtest/gtest.h>

using brivanta::Bytes16;
using brivanta::TRegistro;
using prueba::Bytes;

namespace {

// Pins down the 16-byte form of a score entry and the conversion between code page 1252 and UTF-32
// text. A parameterised suite compares blocks written out by hand with what codificar gives and
// decodificar reads, so the same mistake made in both directions can't cancel out. Two further
// tests start from raw blocks, one with impossible lengths, and ask for them back byte for byte.
// The code page tests measure both directions against a local table and two small predicates.
TRegistro camposAMano() {
    TRegistro r;
    r.nombreLen = 2;
    // Only 'O' and 'k' count as name. The eight bytes after them are not zero, so a codec that
    // cleared the filler would fail.
    r.nombre = {'O', 'k', 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    r.alineacion = 0x5A;
    r.puntos = 0x1234;
    r.nivelLen = 1;
    r.nivel = 'p';
    return r;
}

struct CasoBytes {
    const char *nombre;
    TRegistro registro;
    Bytes16 esperado;
};
// Test names show the case name, not a dump of its bytes.
void PrintTo(const CasoBytes &c, std::ostream *os) { *os << c.nombre; }

class RegistroBytes : public ::testing::TestWithParam<CasoBytes> {};

TEST_P(RegistroBytes, CodificaExactamente) {
    const auto &c = GetParam();
    EXPECT_EQ(c.registro.codificar(), c.esperado);
    EXPECT_EQ(TRegistro::decodificar(c.esperado), c.registro);
}

// Points are stored low byte first: 258 is 0x0102 and becomes 0x02, 0x01. The literals are split
// after \xD1 because a hex escape takes in the hex digits that follow, so the 'a' of "and" would
// join it.
INSTANTIATE_TEST_SUITE_P(
    Casos, RegistroBytes,
    ::testing::Values(
        CasoBytes{"PuntosLittleEndian258",
                  TRegistro::nuevo("Ana", 258, 'f'),
                  {3, 'A', 'n', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0x02, 0x01, 1, 'f'}},
        CasoBytes{"PuntosMaximosYNombreCp1252",
                  TRegistro::nuevo("\xD1"
                                   "and\xFA",
                                   65535, 'd'),
                  {5, 0xD1, 'a', 'n', 'd', 0xFA, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 1, 'd'}},
        CasoBytes{"NombreLargoCortadoADiez",
                  TRegistro::nuevo("Maximiliano1", 1, 'm'),
                  {10, 'M', 'a', 'x', 'i', 'm', 'i', 'l', 'i', 'a', 'n', 0, 0x01, 0x00, 1, 'm'}},
        CasoBytes{"MarcadorSeisGuiones",
                  TRegistro::marcador(),
                  {6, '-', '-', '-', '-', '-', '-', 0, 0, 0, 0, 0, 0, 0, 1, 'p'}},
        CasoBytes{"RellenoConservado",
                  camposAMano(),
                  {2, 'O', 'k', 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x5A, 0x34, 0x12, 1, 'p'}}),
    [](const auto &info) { return std::string(info.param.nombre); });

TEST(RegistroIdaYVuelta, CualquierBytePasaIntacto) {
    // Every byte value appears exactly once across these blocks, at varied offsets.
    for (int bloque = 0; bloque < 16; ++bloque) {
        Bytes16 b{};
        // 7 is odd, so k * 7 leaves a different remainder modulo 16 at each of the 16 offsets, and
        // the block number steps through the values sharing it. Block 1 at offset 3 holds 16 + 21
        // = 37.
        for (std::size_t k = 0; k < b.size(); ++k)
            b[k] = static_cast<std::uint8_t>((bloque * 16 + static_cast<int>(k) * 7) & 0xFF);
        SCOPED_TRACE(bloque);
        const TRegistro r = TRegistro::decodificar(b);
        EXPECT_EQ(r.codificar(), b);
        EXPECT_EQ(TRegistro::decodificar(r.codificar()), r);
        EXPECT_EQ(r.puntos, b[12] | (b[13] << 8));
        EXPECT_EQ(r.alineacion, b[11]);
    }
}

TEST(RegistroDanado, LongitudesImposiblesNoSalenDeSusBytes) {
    // Both length bytes claim 255, where the name has ten bytes and the level one. Were the length
    // believed, the Y and Z bytes would end up in the name.
    const Bytes16 b{255, 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'Y', 'Z', 'Z', 255, 'd'};
    const TRegistro r = TRegistro::decodificar(b);
    EXPECT_EQ(r.nombreCp1252(), std::string(10, 'X'));
    EXPECT_FALSE(r.nivelEs('d'));
    EXPECT_EQ(r.codificar(), b); // kept as found, damage included

    TRegistro sinEtiqueta = TRegistro::nuevo("Ana", 5, 'd');
    sinEtiqueta.nivelLen = 0;
    EXPECT_FALSE(sinEtiqueta.nivelEs('d'));
    EXPECT_TRUE(TRegistro::nuevo("Ana", 5, 'd').nivelEs('d'));
    EXPECT_EQ(TRegistro::nuevo("Ana", 5, 'd').nombreCp1252(), "Ana");
}

// Code page 1252 at 0x80..0x9F as published; U+FFFD where the code page defines nothing.
constexpr char32_t kTabla1252[32] = {
    U'€', U'\uFFFD', U'‚',      U'ƒ', U'„',      U'…',      U'†', U'‡',      U'ˆ', U'‰', U'Š',
    U'‹', U'Œ',      U'\uFFFD', U'Ž', U'\uFFFD', U'\uFFFD', U'‘', U'’',      U'“', U'”', U'•',
    U'–', U'—',      U'˜',      U'™', U'š',      U'›',      U'œ', U'\uFFFD', U'ž', U'Ÿ',
};

bool indefinido(int b) { return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D; }
// Bytes 0x80 to 0x9F stay out, since in this code page they aren't controls: 0x80 is the euro
// sign.
bool control(int b) { return b < 0x20 || b == 0x7F; }

TEST(Cp1252, TextoABytes) {
    // A code point with no place in the code page gives one '?'. The string that begins with
    // U+0000 passes its length, 5, because otherwise it would end at once.
    const std::pair<std::u32string, std::string> casos[] = {
        {U"Ñandú", "\xD1"
                   "and\xFA"},
        {U"€", "\x80"},
        {U"Š", "\x8A"},
        {U"Ÿœ", "\x9F\x9C"},
        {U"ł", "?"},
        {U"中", "?"},
        {U"😀", "?"},
        {U"\u0081\u0090", "??"}, // C1 controls are not Latin-1 pass-through here
        {U"a\tb\nc\u0001d\u007F", "a?b?c?d?"},
        {std::u32string(U"\0\r\u001B\u001F\u0085", 5), "?????"},
        {U"\u00A0ÿ", "\xA0\xFF"},
        {U"Ana-1 ~", "Ana-1 ~"},
        {U"a€b", "a\x80"
                 "b"},
    };
    for (const auto &[texto, bytes] : casos)
        EXPECT_EQ(brivanta::aCp1252(texto), bytes) << bytes;
}

TEST(Cp1252, BytesATextoEnLaZonaAlta) {
    for (int b = 0x80; b <= 0x9F; ++b)
        EXPECT_EQ(brivanta::desdeCp1252(std::string(1, static_cast<char>(b))),
                  std::u32string(1, kTabla1252[b - 0x80]))
            << std::hex << b;
    EXPECT_EQ(brivanta::desdeCp1252("\xD1"
                                    "and\xFA"),
              U"Ñandú");
}

// A name from an old file may hold control bytes: they show as U+FFFD, as an undefined byte does,
// so the name stays on its line; going back they are '?'. No control ever comes out as a byte.
TEST(Cp1252, ControlesNiSeVenNiSeGuardan) {
    for (int b = 0; b < 256; ++b) {
        const std::string uno(1, static_cast<char>(b));
        const std::u32string visto = brivanta::desdeCp1252(uno);
        ASSERT_EQ(visto.size(), 1u);
        EXPECT_EQ(visto[0] == U'\uFFFD', control(b) || indefinido(b)) << std::hex << b;
        EXPECT_FALSE(brivanta::esControl(visto[0])) << std::hex << b;
    }
    // These are code points, not bytes: U+0085 is a control and becomes '?', although byte 0x85 is
    // the ellipsis.
    for (char32_t c = 0; c < 0x100; ++c) {
        const std::string bytes = brivanta::aCp1252(std::u32string(1, c));
        ASSERT_EQ(bytes.size(), 1u);
        // Goes through unsigned char, since a signed char would turn 0xFF into -1, which control()
        // would accept.
        const int b = static_cast<unsigned char>(bytes[0]);
        EXPECT_FALSE(control(b)) << std::hex << static_cast<int>(c);
        EXPECT_EQ(bytes == "?", c == U'?' || brivanta::esControl(c)) << std::hex << static_cast<int>(c);
    }
}

TEST(Cp1252, TodoByteDefinidoVaYVuelve) {
    std::string todos;
    for (int b = 0; b < 256; ++b) {
        // These bytes can't make the trip: they decode to U+FFFD, which has no byte to go back to.
        if (indefinido(b) || control(b))
            continue;
        const std::string uno(1, static_cast<char>(b));
        EXPECT_EQ(brivanta::aCp1252(brivanta::desdeCp1252(uno)), uno) << std::hex << b;
        todos += uno;
    }
    // The 218 bytes left (256 less 5 undefined and 33 controls) go again as one string, to catch a
    // conversion that depends on neighbours.
    EXPECT_EQ(brivanta::aCp1252(brivanta::desdeCp1252(todos)), todos);
}

} // namespace
