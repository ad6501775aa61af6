// SPDX-License-Identifier: GPL-3.0-or-later
// Score for a match by the turns of both cards and by the speed bar, and how the bar runs.
#include "apoyo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace brivanta::prueba {
namespace {

using Puntuaciones = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

struct FilaVueltas {
    unsigned primera, segunda; // turns of each card of the pair, the matching turn included
    std::uint32_t puntos;
    friend void PrintTo(const FilaVueltas &f, std::ostream *os) {
        *os << "turns " << f.primera << "+" << f.segunda << " -> " << f.puntos;
    }
};
struct FilaBarra {
    int tics; // between the first card and its partner
    int barra;
    std::uint32_t bonus;
    friend void PrintTo(const FilaBarra &f, std::ostream *os) {
        *os << f.tics << " ticks, bar " << f.barra << " -> " << f.bonus;
    }
};

class Puntuacion : public ::testing::TestWithParam<std::tuple<FilaVueltas, FilaBarra>> {};

TEST_P(Puntuacion, ElAciertoPuntuaPorVueltasYPorBarra) {
    const FilaVueltas &v = std::get<0>(GetParam());
    const FilaBarra &b = std::get<1>(GetParam());
    Mesa mesa;
    mesa.empezar(20);
    const int a = 1;
    const int pa = mesa.pareja(a);
    // Earlier turns, each beside a card never turned before.
    for (unsigned i = 1; i < v.primera; ++i)
        mesa.clics({a, mesa.fresca(a)});
    for (unsigned i = 1; i < v.segunda; ++i)
        mesa.clics({pa, mesa.fresca(a)});
    mesa.clic(a);
    mesa.tics(b.tics);
    ASSERT_EQ(mesa.juego.posicionBarra(), b.barra);
    mesa.vista.olvidar();
    mesa.clic(pa);

    ASSERT_EQ(mesa.juego.carta(a).vueltas, v.primera);
    ASSERT_EQ(mesa.juego.carta(pa).vueltas, v.segunda);
    EXPECT_EQ(mesa.juego.resueltas(), 2);
    EXPECT_EQ(mesa.juego.puntos(), v.puntos);
    EXPECT_EQ(mesa.juego.bonus(), b.bonus);
    ASSERT_FALSE(mesa.vista.puntuaciones.empty());
    EXPECT_EQ(mesa.vista.puntuaciones.back(), std::make_pair(v.puntos, b.bonus));
    EXPECT_EQ(mesa.vista.barras, std::vector<int>{0});
    EXPECT_EQ(mesa.vista.ultimo[static_cast<std::size_t>(a)], acierto());
    EXPECT_EQ(mesa.vista.ultimo[static_cast<std::size_t>(pa)], acierto());
}

INSTANTIATE_TEST_SUITE_P(Puntos, Puntuacion,
                         ::testing::Combine(::testing::Values(FilaVueltas{1, 1, 500}, // s = 2
                                                              FilaVueltas{2, 1, 200}, // s = 3
                                                              FilaVueltas{1, 3, 200}, // s = 4
                                                              FilaVueltas{3, 2, 50},  // s = 5
                                                              FilaVueltas{3, 3, 50},  // s = 6
                                                              FilaVueltas{4, 3, 50},  // s = 7
                                                              FilaVueltas{4, 4, 50}), // s = 8
                                            ::testing::Values(FilaBarra{0, 0, 150}, FilaBarra{1, 25, 150},
                                                              FilaBarra{2, 50, 100}, FilaBarra{3, 75, 50},
                                                              FilaBarra{4, 100, 0}, FilaBarra{7, 100, 0})),
                         [](const auto &info) {
                             const FilaVueltas &v = std::get<0>(info.param);
                             return "Vueltas" + std::to_string(v.primera + v.segunda) + "_Tics" +
                                    std::to_string(std::get<1>(info.param).tics);
                         });

TEST(Puntos, LosPuntosSeSumanYUnRepartoNuevoLosBorra) {
    Mesa mesa;
    mesa.empezar(20);
    mesa.emparejar(1); // 500 + 150
    const int x = mesa.fresca(1);
    mesa.clic(x);
    mesa.tics(2);
    mesa.clic(mesa.pareja(x)); // 500 + 100
    EXPECT_EQ(mesa.juego.puntos(), 1000u);
    EXPECT_EQ(mesa.juego.bonus(), 250u);
    EXPECT_EQ(mesa.vista.ultimaPuntuacion, std::make_pair(1000u, 250u));
    mesa.vista.olvidar();
    mesa.repartir(30);
    EXPECT_EQ(mesa.juego.puntos(), 0u);
    EXPECT_EQ(mesa.juego.bonus(), 0u);
    EXPECT_EQ(mesa.vista.puntuaciones, (Puntuaciones{{0u, 0u}}));
}

// ---------------------------------------------------------------------------------------------
// The speed bar.

struct FilaCarrera {
    int tics;
    std::vector<int> barras; // barra calls made by the ticks
    bool corriendo;
    friend void PrintTo(const FilaCarrera &f, std::ostream *os) { *os << f.tics << " ticks"; }
};

class Barra : public ::testing::TestWithParam<FilaCarrera> {};

TEST_P(Barra, AvanzaDe25DesdeLaPrimeraCartaYSeParaArriba) {
    Mesa mesa;
    mesa.empezar(20);
    mesa.clic(1);
    EXPECT_TRUE(mesa.juego.corriendo());
    mesa.vista.olvidar();
    mesa.tics(GetParam().tics);
    EXPECT_EQ(mesa.vista.barras, GetParam().barras);
    EXPECT_EQ(mesa.juego.posicionBarra(), GetParam().barras.empty() ? 0 : GetParam().barras.back());
    EXPECT_EQ(mesa.juego.corriendo(), GetParam().corriendo);
}

INSTANTIATE_TEST_SUITE_P(Barra, Barra,
                         ::testing::Values(FilaCarrera{0, {}, true}, FilaCarrera{1, {25}, true},
                                           FilaCarrera{3, {25, 50, 75}, true},
                                           FilaCarrera{4, {25, 50, 75, 100}, false},
                                           FilaCarrera{9, {25, 50, 75, 100}, false}),
                         [](const auto &info) { return "Tics" + std::to_string(info.param.tics); });

TEST(Barra, QuietaSinCartaArriba) {
    Mesa mesa;
    mesa.empezar(20);
    mesa.tics(10);
    EXPECT_EQ(mesa.vista.barras, std::vector<int>{0}); // only the reset of the deal
    EXPECT_FALSE(mesa.juego.corriendo());
}

TEST(Barra, LaSegundaCartaLaPara) {
    Mesa mesa;
    mesa.empezar(20);
    mesa.clic(1);
    mesa.tics(1);
    mesa.clic(mesa.fresca(1));
    mesa.tics(5);
    EXPECT_EQ(mesa.juego.posicionBarra(), 25);
    EXPECT_FALSE(mesa.juego.corriendo());
}

// Chosen behaviour: a new deal puts the bar at 0 but leaves it running; it runs to the top and stops.
// The first card of the new deal starts it again from the top, and a step past the top starts over
// from the bottom with the step included, so it reads 25.
TEST(Barra, RepartoNuevoConLaBarraEnMarchaLlegaAlFinalYVuelveA25) {
    Mesa mesa;
    mesa.empezar(20);
    mesa.clic(1);
    mesa.tics(1);
    mesa.repartir(20);
    EXPECT_EQ(mesa.juego.posicionBarra(), 0);
    EXPECT_TRUE(mesa.juego.corriendo());
    mesa.vista.olvidar();
    mesa.tics(6);
    EXPECT_EQ(mesa.vista.barras, (std::vector<int>{25, 50, 75, 100}));
    EXPECT_FALSE(mesa.juego.corriendo());

    const int a = 1;
    mesa.clic(a);
    mesa.vista.olvidar();
    mesa.tics(1);
    EXPECT_EQ(mesa.vista.barras, std::vector<int>{25});
    EXPECT_TRUE(mesa.juego.corriendo());
    mesa.tics(5);
    EXPECT_EQ(mesa.vista.barras, (std::vector<int>{25, 50, 75, 100}));

    // Matched right after the wrap: the bar read 25, the full speed bonus.
    Mesa otra;
    otra.empezar(20);
    otra.clic(1);
    otra.tics(1);
    otra.repartir(20);
    otra.tics(4);
    otra.clic(1);
    otra.tics(1);
    ASSERT_EQ(otra.juego.posicionBarra(), 25);
    otra.clic(otra.pareja(1));
    EXPECT_EQ(otra.juego.bonus(), 150u);
}

TEST(Barra, PrimeraCartaDeUnRepartoNuevoConLaBarraEnMarchaSigue) {
    Mesa mesa;
    mesa.empezar(20);
    mesa.clic(1);
    mesa.repartir(20);
    mesa.tics(2);
    mesa.clic(1);
    mesa.vista.olvidar();
    mesa.tics(4);
    EXPECT_EQ(mesa.vista.barras, (std::vector<int>{75, 100}));
    EXPECT_FALSE(mesa.juego.corriendo());
}

// A new deal in the middle of a turn: an unmatched pair face up with the bar stopped half-way, or
// one card up with the bar still running. Nothing of the old game is left, the old pair is never
// turned back or forfeited later, and the bar runs on only if it was running.
struct FilaNuevo {
    const char *nombre;
    bool pareja;             // an unmatched pair up; else a single card
    std::vector<int> barras; // steps of the ticks after the deal, before any card of it
    friend void PrintTo(const FilaNuevo &f, std::ostream *os) { *os << f.nombre; }
};

class NuevoAMedioTurno : public ::testing::TestWithParam<FilaNuevo> {};

TEST_P(NuevoAMedioTurno, LoBorraTodoYLaBarraSigueLasReglas) {
    const FilaNuevo &f = GetParam();
    Mesa mesa;
    mesa.empezar(20);
    mesa.emparejar(1); // points, bonus and two cards out of play
    // Card a goes up a fourth time, so turning the old pair back would forfeit it.
    const int a = mesa.fresca(1);
    for (int i = 0; i < 3; ++i)
        mesa.clics({a, mesa.fresca(a)});
    mesa.clic(a);
    mesa.tics(2);
    if (f.pareja)
        mesa.clic(mesa.fresca(a));
    ASSERT_EQ(mesa.juego.carta(a).vueltas, 4u);
    ASSERT_EQ(mesa.juego.posicionBarra(), 50);
    ASSERT_EQ(mesa.juego.corriendo(), !f.pareja);
    ASSERT_GT(mesa.juego.puntos(), 0u);
    const std::uint8_t inactividad = mesa.juego.inactividad();

    mesa.vista.olvidar();
    mesa.repartir(20);
    for (int k = 1; k <= kMaxCartas; ++k)
        EXPECT_EQ(mesa.vista.ultimo[static_cast<std::size_t>(k)], reverso()) << "slot " << k;
    for (int k = 1; k <= 20; ++k) {
        const TCarta &c = mesa.juego.carta(k);
        EXPECT_EQ(c.vueltas, 0u) << "slot " << k;
        EXPECT_FALSE(c.descubierta || c.resuelta) << "slot " << k;
    }
    EXPECT_EQ(mesa.juego.primera(), 0);
    EXPECT_EQ(mesa.juego.segunda(), 0);
    EXPECT_EQ(mesa.juego.resueltas(), 0);
    EXPECT_EQ(mesa.juego.puntos(), 0u);
    EXPECT_EQ(mesa.juego.bonus(), 0u);
    EXPECT_EQ(mesa.vista.ultimaPuntuacion, std::make_pair(0u, 0u));
    EXPECT_EQ(mesa.juego.posicionBarra(), 0);
    EXPECT_EQ(mesa.vista.ultimaBarra, 0);
    // The deal leaves the bar's running state and the idle count alone.
    EXPECT_EQ(mesa.juego.corriendo(), !f.pareja);
    EXPECT_EQ(mesa.juego.inactividad(), inactividad);

    mesa.vista.olvidar();
    mesa.tics(6);
    EXPECT_EQ(mesa.vista.barras, f.barras);
    EXPECT_FALSE(mesa.juego.corriendo());

    // The first card of the new deal turns alone: nothing of the old turn comes back.
    mesa.vista.olvidar();
    mesa.clic(1);
    EXPECT_EQ(mesa.vista.mostrados, (std::vector<VistaFalsa::Mostrado>{{1, mesa.cara(1)}}));
    EXPECT_EQ(mesa.juego.primera(), 1);
    EXPECT_EQ(mesa.juego.carta(1).vueltas, 1u);
    mesa.tics(1);
    EXPECT_EQ(mesa.vista.barras, std::vector<int>{25});
}

INSTANTIATE_TEST_SUITE_P(Barra, NuevoAMedioTurno,
                         ::testing::Values(FilaNuevo{"ParejaArribaBarraParada", true, {}},
                                           FilaNuevo{
                                               "UnaCartaArribaBarraCorriendo", false, {25, 50, 75, 100}}),
                         [](const auto &info) { return std::string(info.param.nombre); });

} // namespace
} // namespace brivanta::prueba
