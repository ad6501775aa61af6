// SPDX-License-Identifier: GPL-3.0-or-later
// Long random runs of clicks, ticks, new deals and level changes; the table must stay consistent
// after every single event. Set BRIVANTA_SEMILLA to repeat a run with a given seed.
#include "apoyo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>

namespace brivanta::prueba {
namespace {

// Plays seeded random events against one table and, after each, compares the engine's state with
// the pictures, bar and score last sent to the view. This function derives the picture a card
// should show from its flags alone, and comprobar uses it for every slot along with the counting
// rules. The random test supplies the events and keeps track of the last real deal, including
// deals made inside the end-of-game callback. All choices come from a single generator, so the
// seed and the order of draws determine the whole run.
Dibujo esperadoPara(const TCarta &c) {
    if (c.resuelta)
        return c.descubierta ? acierto() : fallo();
    if (c.descubierta)
        return {Dibujo::Tipo::Cara, c.imagen};
    return reverso();
}

// Checks every invariant of the table; ultimoN is the size of the last deal actually made.
void comprobar(const Mesa &mesa, int ultimoN) {
    const Juego &j = mesa.juego;
    const int n = j.num_cartas();
    ASSERT_TRUE(n == 0 || n == 20 || n == 30 || n == 42) << n;
    ASSERT_TRUE(j.primera() >= 0 && j.primera() <= n) << j.primera();
    ASSERT_TRUE(j.segunda() >= 0 && j.segunda() <= n) << j.segunda();
    EXPECT_TRUE(j.segunda() == 0 || j.primera() != 0);
    // A matching pair goes out at once, so two cards can only stay up together if their pictures
    // differ, and only until the inactivity limit is reached.
    if (j.segunda() != 0) {
        EXPECT_NE(j.carta(j.primera()).figura, j.carta(j.segunda()).figura);
        EXPECT_LT(j.inactividad(), Juego::kTicksInactividad) << "pair left up";
    }
    EXPECT_EQ(j.resueltas() % 2, 0);
    EXPECT_GE(j.resueltas(), 0);
    EXPECT_LE(j.resueltas(), n);

    int arriba = 0;
    int resueltas = 0;
    int acertadas = 0;
    std::array<int, kNumFiguras + 1> veces{};
    for (int k = 1; k <= n; ++k) {
        const TCarta &c = j.carta(k);
        EXPECT_TRUE(c.repartida) << "slot " << k;
        EXPECT_EQ(c.imagen, c.figura) << "slot " << k;
        // The range is asserted because the picture number indexes veces on the next line; entry 0
        // stays unused.
        ASSERT_TRUE(c.figura >= 1 && c.figura <= kNumFiguras) << "slot " << k;
        ++veces[c.figura];
        EXPECT_LE(c.vueltas, 4u) << "slot " << k;
        if (c.descubierta && !c.resuelta) {
            ++arriba;
            EXPECT_TRUE(k == j.primera() || k == j.segunda())
                << "slot " << k << " up but neither first nor second";
        }
        resueltas += c.resuelta ? 1 : 0;
        // Matched cards stay uncovered when they go out and forfeited ones do not, so this counts
        // only the cards that scored.
        acertadas += c.resuelta && c.descubierta ? 1 : 0;
        EXPECT_EQ(mesa.vista.ultimo[static_cast<std::size_t>(k)], esperadoPara(c)) << "slot " << k;
    }
    EXPECT_LE(arriba, 2);
    // Together with the check inside the loop this works both ways: a card in play is up exactly
    // when it is the first or second card.
    for (int k : {j.primera(), j.segunda()})
        if (k != 0) {
            EXPECT_TRUE(j.carta(k).descubierta && !j.carta(k).resuelta) << "slot " << k;
        }
    EXPECT_EQ(resueltas, j.resueltas());
    EXPECT_EQ(acertadas % 2, 0);
    for (int f = 1; f <= kNumFiguras; ++f) {
        const int v = veces[static_cast<std::size_t>(f)];
        EXPECT_TRUE(v == 0 || v == 2) << "picture " << f << " on " << v << " slots";
        // With no cards on the table veces holds only zeros, so the engine's record of used
        // pictures is compared only when there are cards.
        if (n > 0) {
            EXPECT_EQ(j.usada(f), v > 0) << "picture " << f;
        }
    }
    for (int k = 1; k <= kMaxCartas; ++k)
        EXPECT_EQ(j.dibujo(k), mesa.vista.ultimo[static_cast<std::size_t>(k)]) << "slot " << k;
    EXPECT_EQ(mesa.vista.fueraDelTablero, 0);

    const auto ultimoU = static_cast<std::uint32_t>(ultimoN);
    // A match gives at most 500 points and 150 bonus, or 250 and 75 per card: 5000 and 1500 for 20
    // cards. The last real deal sets the bound because num_cartas() can be 0.
    EXPECT_LE(j.puntos(), 250u * ultimoU);
    EXPECT_LE(j.bonus(), 75u * ultimoU);
    EXPECT_EQ(j.puntos() % 50u, 0u);
    EXPECT_EQ(j.bonus() % 50u, 0u);
    if (n > 0) {
        // Forfeited pairs earn nothing, so only matched ones count. With three matches the points
        // must lie between 150 and 1500 and the bonus must not exceed 450.
        const auto parejas = static_cast<std::uint32_t>(acertadas / 2);
        EXPECT_LE(j.puntos(), 500u * parejas);
        EXPECT_GE(j.puntos(), 50u * parejas);
        EXPECT_LE(j.bonus(), 150u * parejas);
    }
    // An empty optional never equals a value, so this also requires that the view has received a
    // score at least once.
    EXPECT_EQ(mesa.vista.ultimaPuntuacion, std::make_pair(j.puntos(), j.bonus()));

    const int b = j.posicionBarra();
    EXPECT_TRUE(b == 0 || b == 25 || b == 50 || b == 75 || b == 100) << b;
    EXPECT_EQ(mesa.vista.ultimaBarra, b);
}

std::uint32_t semillaPara(std::uint32_t porDefecto) {
    // When set, the variable replaces the seed of every case, although the test names keep their
    // listed seeds. Text that does not start with a number gives seed 0.
    const char *s = std::getenv("BRIVANTA_SEMILLA");
    return s != nullptr ? static_cast<std::uint32_t>(std::strtoul(s, nullptr, 10)) : porDefecto;
}

class Aleatorio : public ::testing::TestWithParam<std::tuple<int, std::uint32_t>> {};

TEST_P(Aleatorio, LaTablaSigueCoherenteTrasCadaEvento) {
    const int nInicial = std::get<0>(GetParam());
    const std::uint32_t semilla = semillaPara(std::get<1>(GetParam()));
    SCOPED_TRACE(::testing::Message() << "seed " << semilla << " (BRIVANTA_SEMILLA=" << semilla
                                      << " repeats it), first level " << nInicial);
    std::mt19937 azar(semilla);
    // Gives 0 to m - 1, so m must be positive. An added or reordered draw changes everything that
    // follows for a given seed.
    auto hasta = [&](int m) { return static_cast<int>(azar() % static_cast<std::uint32_t>(m)); };

    Mesa mesa(sucesivos(static_cast<std::int64_t>(azar() % static_cast<std::uint32_t>(kMsDia))));
    int ultimoN = nInicial;
    int repartos = 0;
    auto nuevo = [&] {
        mesa.juego.nuevo();
        // A request that leaves no cards on the table is not counted and keeps the previous size
        // in ultimoN.
        if (mesa.juego.num_cartas() > 0) {
            ultimoN = mesa.juego.num_cartas();
            ++repartos;
        }
    };
    auto cambiarNivel = [&] {
        switch (hasta(8)) {
        case 0:
        case 1:
            mesa.nivelPara(20);
            break;
        case 2:
        case 3:
            mesa.nivelPara(30);
            break;
        case 4:
        case 5:
            mesa.nivelPara(42);
            break;
        case 6:
            // No level chosen at all; the default case below sets two or three at once.
            mesa.juego.nivel(false, false, false);
            break;
        default:
            mesa.juego.nivel(hasta(2) == 0, true, true);
            break;
        }
    };
    int fines = 0;
    // Half of the endings deal again, a fifth change the level first, and the rest leave the
    // finished board to receive further events.
    mesa.vista.alFinal = [&] {
        ++fines;
        const int r = hasta(10);
        if (r < 5) {
            nuevo();
        } else if (r < 7) {
            cambiarNivel();
            nuevo();
        }
    };
    mesa.empezar(nInicial);
    ASSERT_EQ(mesa.juego.num_cartas(), nInicial);
    comprobar(mesa, ultimoN);

    constexpr std::array<int, 7> kFuera = {0, -1, 43, 1000, INT_MIN, INT_MAX, -42};
    constexpr int kEventos = 8000;
    for (int paso = 0; paso < kEventos && !HasFailure(); ++paso) {
        std::ostringstream evento;
        const int r = hasta(1000);
        bool clic = false;
        if (r < 500) {
            const int donde = hasta(100);
            // Of these clicks, 70% hit the current board, 15% any slot from 1 to 42 and 15% a
            // number outside it. The max keeps hasta from dividing by zero when there are no
            // cards.
            const int k = donde < 70   ? 1 + hasta(std::max(mesa.juego.num_cartas(), 1))
                          : donde < 85 ? 1 + hasta(kMaxCartas)
                                       : kFuera[static_cast<std::size_t>(hasta(7))];
            evento << "click " << k;
            mesa.clic(k);
            clic = true;
        } else if (r < 700) {
            // Play well now and then, so that games get finished.
            const int p = mesa.juego.primera();
            const int k = p != 0 && mesa.juego.segunda() == 0 ? mesa.pareja(p) : 1 + hasta(kMaxCartas);
            evento << "click " << k << " (partner of the first card if any)";
            mesa.clic(k);
            clic = true;
        } else if (r < 900) {
            evento << "tick";
            mesa.tics(1);
        } else if (r < 985) {
            // Up to 130 ticks in one go, enough to pass the inactivity limit within a single
            // event.
            const int t = 1 + hasta(130);
            evento << t << " ticks";
            mesa.tics(t);
        } else if (r < 995) {
            evento << "new deal";
            nuevo();
        } else {
            cambiarNivel();
            evento << "level " << mesa.juego.facil() << mesa.juego.intermedio() << mesa.juego.dificil()
                   << " and new deal";
            nuevo();
        }
        SCOPED_TRACE(::testing::Message() << "event " << paso << ": " << evento.str());
        if (clic) {
            // Every click restarts the idle count, even one outside the board or on a card already
            // out.
            EXPECT_EQ(mesa.juego.inactividad(), 0);
        }
        comprobar(mesa, ultimoN);
    }
    // The run reached the paths it is meant to exercise.
    EXPECT_GT(fines, 0);
    EXPECT_GT(repartos, 1);
    EXPECT_EQ(fines, mesa.vista.fines);
    const auto &m = mesa.vista.mostrados;
    // The log is never cleared in this test, so the count covers the whole run.
    auto vistos = [&](Dibujo d) {
        return std::count_if(m.begin(), m.end(), [&](const auto &x) { return x.dibujo == d; });
    };
    EXPECT_GT(vistos(fallo()), 0);
    EXPECT_GT(vistos(acierto()), 0);
}

INSTANTIATE_TEST_SUITE_P(Aleatorio, Aleatorio,
                         ::testing::Combine(::testing::Values(20, 30, 42), ::testing::Values(1u, 2u, 3u)),
                         [](const auto &info) {
                             return "Nivel" + std::to_string(std::get<0>(info.param)) + "_Semilla" +
                                    std::to_string(std::get<1>(info.param));
                         });

} // namespace
} // namespace brivanta::prueba
