// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of a records-window row: rank and name, score, and the reset row.
#include "filas.h"
#include "registro.h"

#include <gtest/gtest.h>

#include <string>

using brivanta::TRegistro;

namespace {

// An entry with the given raw name bytes and length byte, so damaged entries can be built too.
TRegistro conNombre(std::uint8_t longitud, const std::string &bytes, std::uint16_t puntos = 0) {
    TRegistro r;
    // The length is stored unchecked, so it may disagree with the bytes: 0 hides a name that is
    // present, and 255 claims more than the ten bytes a name holds.
    r.nombreLen = longitud;
    // The copy stops at the shorter of the two sizes, so a long string cannot write past the name
    // array. It goes by size, not by a terminator, so a zero byte is copied like any other.
    for (std::size_t k = 0; k < bytes.size() && k < r.nombre.size(); ++k)
        r.nombre[k] = static_cast<std::uint8_t>(bytes[k]);
    r.alineacion = 'Y'; // the byte after the name must never show
    r.puntos = puntos;
    r.nivelLen = 1;
    r.nivel = 'f';
    return r;
}

// One row to format and its expected text. The case name also becomes the test name, so it must be
// unique in the suite and hold only letters, digits or underscores.
struct CasoNombre {
    const char *nombre;
    int fila;
    TRegistro registro;
    std::u32string esperado;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type.
void PrintTo(const CasoNombre &c, std::ostream *os) { *os << c.nombre; }

class FilasNombre : public ::testing::TestWithParam<CasoNombre> {};

TEST_P(FilasNombre, PuestoYNombreCortados) {
    const auto &c = GetParam();
    EXPECT_EQ(brivanta::textoNombreFila(c.fila, c.registro), c.esperado);
}

// A full row is 15 characters: two of rank, three of separator, ten of name. Rank 123 therefore
// keeps only "12", while -5 fits whole. The literal after \x01 is split because a following "d"
// would be read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Casos, FilasNombre,
    ::testing::Values(
        CasoNombre{"Fila3Ana", 3, TRegistro::nuevo("Ana", 700, 'm'), U"3.- Ana"},
        CasoNombre{"Fila10NombreDeDiezLlenaQuince", 10, TRegistro::nuevo("Maximilian", 1, 'd'),
                   U"10.- Maximilian"},
        CasoNombre{"Fila9NombreDeDiezSinCorte", 9, TRegistro::nuevo("Maximilian", 1, 'd'), U"9.- Maximilian"},
        CasoNombre{"NombreVacio", 4, conNombre(0, "Oculto"), U"4.- "},
        CasoNombre{"Marcador", 1, TRegistro::marcador(), U"1.- ------"},
        CasoNombre{"Cp1252NoEsLatin1", 2, conNombre(4, "\x80\xD1\x9C\x85"), U"2.- \u20AC\u00D1\u0153\u2026"},
        CasoNombre{"ByteSinCaracterSeVeComoReemplazo", 5, conNombre(3, "a\x81z"), U"5.- a\uFFFDz"},
        // Control bytes from an old file: one character each, none that breaks the line.
        CasoNombre{"ControlesEnUnaSolaLinea", 1,
                   conNombre(7, "a\tb\nc\x01"
                                "d"),
                   U"1.- a\uFFFDb\uFFFDc\uFFFDd"},
        CasoNombre{"DiezControlesLlenanQuince", 10,
                   conNombre(10, std::string("\0\r\n\x1B\x7F\t\x1F\v\f\b", 10)),
                   U"10.- " + std::u32string(10, U'\uFFFD')},
        CasoNombre{"LongitudDanadaNoPasaDeDiezBytes", 6, conNombre(255, "XXXXXXXXXX"), U"6.- XXXXXXXXXX"},
        CasoNombre{"LongitudMenorOcultaElResto", 7, conNombre(2, "AbCdEfGhIj"), U"7.- Ab"},
        CasoNombre{"PuestoDeTresCifrasCortadoADos", 123, TRegistro::nuevo("Maximilian", 1, 'd'),
                   U"12.- Maximilian"},
        CasoNombre{"PuestoNegativo", -5, TRegistro::nuevo("Ana", 1, 'f'), U"-5.- Ana"}),
    [](const auto &info) { return std::string(info.param.nombre); });

// Shared by two suites: the value is a score in FilasPuntos and a rank in FilasMarcador, where it
// may be negative.
struct CasoNumero {
    const char *nombre;
    int valor;
    std::u32string esperado;
};
void PrintTo(const CasoNumero &c, std::ostream *os) { *os << c.nombre; }

// Each suite needs its own fixture, since an instantiation runs every TEST_P of its fixture.
class FilasPuntos : public ::testing::TestWithParam<CasoNumero> {};

TEST_P(FilasPuntos, NumeroYSufijo) {
    const auto &c = GetParam();
    // The cast wraps outside 0 to 65535: a case of 65536 would test a score of 0.
    const TRegistro e = conNombre(3, "Ana", static_cast<std::uint16_t>(c.valor));
    EXPECT_EQ(brivanta::textoPuntosFila(e), c.esperado);
}

// The largest score takes five digits, and with the six-character suffix gives 11.
INSTANTIATE_TEST_SUITE_P(Casos, FilasPuntos,
                         ::testing::Values(CasoNumero{"Cero", 0, U"0 Ptos."},
                                           CasoNumero{"Centenas", 258, U"258 Ptos."},
                                           CasoNumero{"MaximoLlenaOnce", 65535, U"65535 Ptos."}),
                         [](const auto &info) { return std::string(info.param.nombre); });

class FilasMarcador : public ::testing::TestWithParam<CasoNumero> {};

TEST_P(FilasMarcador, PuestoYSieteGuiones) {
    const auto &c = GetParam();
    EXPECT_EQ(brivanta::textoNombreMarcador(c.valor), c.esperado);
}

// Seven dashes here, against the six that a placeholder entry shows through textoNombreFila. With
// rank 10 that makes 5 + 7 = 12 characters, and 345 is cut to "34".
INSTANTIATE_TEST_SUITE_P(Casos, FilasMarcador,
                         ::testing::Values(CasoNumero{"Fila1", 1, U"1.- -------"},
                                           CasoNumero{"Fila10LlenaDoce", 10, U"10.- -------"},
                                           CasoNumero{"TresCifrasCortadoADos", 345, U"34.- -------"},
                                           CasoNumero{"Negativo", -7, U"-7.- -------"}),
                         [](const auto &info) { return std::string(info.param.nombre); });

} // namespace
