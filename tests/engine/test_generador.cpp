// SPDX-License-Identifier: GPL-3.0-or-later
// The dealing generator: seed from the time of day, draws below m.
// Expected numbers were worked out beforehand, outside the engine, from
// seed' = seed * 134775813 + 1 (mod 2^32) and result = (seed' * m) >> 32.
#include "apoyo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace brivanta::prueba {
namespace {

// One expected draw: the bound, the value debajo must return and the state it must leave. For m =
// 45 and state 1655067934, state * m / 2^32 is about 17.34, so the result is 17.
struct Tirada {
    std::uint32_t m;
    std::uint32_t resultado;
    std::uint32_t semillaDespues;
};

struct Secuencia {
    std::uint32_t semilla;
    std::vector<Tirada> tiradas;
    // GoogleTest finds this by argument-dependent lookup and prints the seed, not the raw bytes,
    // when a case fails.
    friend void PrintTo(const Secuencia &s, std::ostream *os) { *os << "from seed " << s.semilla; }
};

class GeneradorSecuencia : public ::testing::TestWithParam<Secuencia> {};

TEST_P(GeneradorSecuencia, LasTiradasSiguenLaCongruencia) {
    const Secuencia &s = GetParam();
    Generador g;
    g.ponerSemilla(s.semilla);
    // The draws form a chain: each starts from the state the previous one left, so the rows of a
    // sequence can't be reordered.
    for (std::size_t i = 0; i < s.tiradas.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "draw " << i << " below " << s.tiradas[i].m);
        EXPECT_EQ(g.debajo(s.tiradas[i].m), s.tiradas[i].resultado);
        // The result keeps only the top of the product, so many states give the same draw;
        // comparing the state as well pins down the recurrence itself.
        EXPECT_EQ(g.semilla(), s.tiradas[i].semillaDespues);
    }
}

// The seed becomes part of the test name, and names must be unique, so two sequences can't share a
// seed.
INSTANTIATE_TEST_SUITE_P(
    Generador, GeneradorSecuencia,
    ::testing::Values(
        // Mixed bounds, including the full 32-bit range.
        Secuencia{12345u,
                  {{45u, 17u, 1655067934u},
                   {45u, 13u, 1242767767u},
                   {45u, 3u, 342459380u},
                   {20u, 11u, 2377737157u},
                   {42u, 26u, 2721613530u},
                   {1000u, 341u, 1467157059u},
                   {4294967295u, 1889648463u, 1889648464u}}},
        // The multiplication wraps at 2^32.
        Secuencia{0xFFFFFFFFu, {{45u, 43u, 4160191484u}, {45u, 9u, 866343917u}, {45u, 23u, 2231304098u}}},
        // From zero the first state is 1, far below 2^32 / 45.
        Secuencia{0u, {{45u, 0u, 1u}, {45u, 1u, 134775814u}}}),
    [](const auto &info) { return "Semilla" + std::to_string(info.param.semilla); });

struct Siembra {
    Hora hora;
    std::uint32_t semilla;
    friend void PrintTo(const Siembra &s, std::ostream *os) {
        *os << s.hora.hora << ":" << s.hora.minuto << ":" << s.hora.segundo << "." << s.hora.milisegundo;
    }
};

class GeneradorSiembra : public ::testing::TestWithParam<Siembra> {};

TEST_P(GeneradorSiembra, LaSemillaEsElMilisegundoDelDia) {
    Generador g;
    // Starts from a state no row expects. Otherwise the midnight row, which expects 0, could pass
    // without sembrar writing anything.
    g.ponerSemilla(0xDEADBEEFu);
    g.sembrar(GetParam().hora);
    EXPECT_EQ(g.semilla(), GetParam().semilla);
}

// Worked row: 1:02:03.004 is 3723 seconds and 4 ms, hence 3723004. The first and last rows are the
// two ends of the day, 0 and 86399999.
INSTANTIATE_TEST_SUITE_P(Generador, GeneradorSiembra,
                         ::testing::Values(Siembra{{0, 0, 0, 0}, 0u}, Siembra{{1, 2, 3, 4}, 3723004u},
                                           Siembra{{12, 34, 56, 789}, 45296789u},
                                           Siembra{{23, 59, 59, 999}, 86399999u}),
                         [](const auto &info) { return "Semilla" + std::to_string(info.param.semilla); });

// The real clock can't be predicted, so only the range of each field is checked.
TEST(Generador, ElRelojDelSistemaDaUnaHoraDelDia) {
    const Hora h = horaDelSistema();
    EXPECT_GE(h.hora, 0);
    EXPECT_LT(h.hora, 24);
    EXPECT_GE(h.minuto, 0);
    EXPECT_LT(h.minuto, 60);
    EXPECT_GE(h.segundo, 0);
    EXPECT_LT(h.segundo, 60);
    EXPECT_GE(h.milisegundo, 0);
    EXPECT_LT(h.milisegundo, 1000);
}

} // namespace
} // namespace brivanta::prueba
