// SPDX-License-Identifier: GPL-3.0-or-later
// A card turned back after its fourth turn goes out with its partner (no score); the game ends
// when every card of the level is out, from a click or from an idle tick.
#include "apoyo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace brivanta::prueba {
namespace {

using Mostrados = std::vector<VistaFalsa::Mostrado>;

// Drives a 20-card game through clicks and ticks to check how cards are forfeited and how the game
// ends. Most cases leave two different pictures face up and then send one more event, which first
// turns that pair back and only then acts on its own slot. The forfeit cases compare card state,
// score and the pictures recorded by the view. The ending cases install a callback that runs
// inside that same event and may deal anew, so the rest of the event meets a different table. The
// fixtures build their starting position through ordinary play, without setting card state
// directly.
class Abandono : public ::testing::Test {
protected:
    void SetUp() override {
        mesa.empezar(20);
        a = 1;
        pa = mesa.pareja(a);
    }
    // Turns `carta` up `veces` times, each time beside a fresh card of another picture, and leaves the
    // last of those pairs up. Returns the last companion.
    int voltear(int carta, int veces) {
        int otra = 0;
        for (int i = 0; i < veces; ++i) {
            // A fresh companion has no turns yet and another picture, so it neither matches carta
            // nor reaches its own fourth turn. It is picked while the previous pair is still up;
            // the click on carta then turns that pair back and carta up again. So voltear(a, 3)
            // gives a three turns and three different companions one turn each.
            otra = mesa.fresca(carta);
            EXPECT_NE(otra, 0);
            mesa.clics({carta, otra});
        }
        return otra;
    }
    Mesa mesa;
    // Slot 1 and the slot with the same picture; SetUp looks the partner up after the deal because
    // its place depends on the shuffle.
    int a = 0, pa = 0;
};

TEST_F(Abandono, CuartaVueltaPierdeConSuParejaSinVerYNoPuntua) {
    const int x = mesa.libreDistintaDe({a});
    // One scored match comes first, so that the later comparison of points and bonus starts from a
    // score above zero and would notice a reset as well as an increase.
    mesa.emparejar(x);
    const auto puntos = mesa.juego.puntos();
    const auto bonus = mesa.juego.bonus();
    ASSERT_GT(puntos, 0u);

    voltear(a, 3);
    mesa.clic(0); // third turn back: still in play
    EXPECT_FALSE(mesa.juego.carta(a).resuelta);
    EXPECT_EQ(mesa.juego.resueltas(), 2);
    EXPECT_EQ(mesa.vista.ultimo[static_cast<std::size_t>(a)], reverso());

    // The three turns above still count after the card went back, so one more turn brings the
    // total to four. The partner has never been clicked, which shows that it is lost without
    // having been seen.
    const int ultima = voltear(a, 1);
    ASSERT_EQ(mesa.juego.carta(a).vueltas, 4u);
    ASSERT_EQ(mesa.juego.carta(pa).vueltas, 0u);
    // Emptying the logs here leaves only what the next click causes, so the exact list and the
    // empty score log below describe the turn-back alone.
    mesa.vista.olvidar();
    mesa.clic(0);

    // Order matters in this comparison: the first card goes back and is marked lost together with
    // its partner before the second card is turned back.
    EXPECT_EQ(mesa.vista.mostrados,
              (Mostrados{{a, reverso()}, {a, fallo()}, {pa, fallo()}, {ultima, reverso()}}));
    EXPECT_TRUE(mesa.vista.puntuaciones.empty());
    EXPECT_EQ(mesa.juego.puntos(), puntos);
    EXPECT_EQ(mesa.juego.bonus(), bonus);
    EXPECT_EQ(mesa.juego.resueltas(), 4);
    EXPECT_TRUE(mesa.juego.carta(a).resuelta);
    EXPECT_TRUE(mesa.juego.carta(pa).resuelta);
    EXPECT_EQ(mesa.juego.carta(pa).vueltas, 0u);
    EXPECT_FALSE(mesa.juego.carta(ultima).resuelta);
    EXPECT_EQ(mesa.juego.primera(), 0);
    EXPECT_EQ(mesa.vista.fines, 0);

    // Both are out of play now.
    mesa.vista.olvidar();
    // A card out of play must ignore clicks: neither slot becomes the first card and nothing is
    // redrawn.
    mesa.clics({a, pa});
    EXPECT_EQ(mesa.juego.primera(), 0);
    EXPECT_TRUE(mesa.vista.mostrados.empty());
}

TEST_F(Abandono, LaVueltaPuedePerderAmbasCartasYSusParejas) {
    const int b = mesa.libreDistintaDe({a});
    const int pb = mesa.pareja(b);
    // voltear would bring a new companion each round, so the same two cards are clicked directly.
    // From the second round on, the click on a turns the old pair back before turning a up, which
    // leaves both cards up with four turns after the last round.
    for (int i = 0; i < 4; ++i)
        mesa.clics({a, b});
    ASSERT_EQ(mesa.juego.carta(a).vueltas, 4u);
    ASSERT_EQ(mesa.juego.carta(b).vueltas, 4u);
    mesa.vista.olvidar();
    // Slot 43 lies outside the board, yet the click still turns back the pair that is up.
    mesa.clic(43);

    EXPECT_EQ(mesa.vista.mostrados,
              (Mostrados{
                  {a, reverso()}, {a, fallo()}, {pa, fallo()}, {b, reverso()}, {b, fallo()}, {pb, fallo()}}));
    EXPECT_EQ(mesa.vista.barras, std::vector<int>{0});
    EXPECT_EQ(mesa.juego.resueltas(), 4);
    for (int k : {a, pa, b, pb})
        EXPECT_TRUE(mesa.juego.carta(k).resuelta) << "slot " << k;
    EXPECT_EQ(mesa.juego.puntos(), 0u);
    EXPECT_EQ(mesa.juego.bonus(), 0u);
}

TEST_F(Abandono, LaVueltaPorInactividadTambienPierde) {
    voltear(a, 3);
    const int b = mesa.fresca(a);
    mesa.clics({a, b});
    ASSERT_EQ(mesa.juego.carta(a).vueltas, 4u);
    // The pair survives 98 ticks after the last click and is turned back on the 99th, so the two
    // calls pin the limit from both sides.
    mesa.tics(98);
    EXPECT_FALSE(mesa.juego.carta(a).resuelta);
    mesa.tics(1);
    EXPECT_TRUE(mesa.juego.carta(a).resuelta);
    EXPECT_TRUE(mesa.juego.carta(pa).resuelta);
    EXPECT_FALSE(mesa.juego.carta(b).resuelta);
    EXPECT_EQ(mesa.vista.ultimo[static_cast<std::size_t>(a)], fallo());
    EXPECT_EQ(mesa.vista.ultimo[static_cast<std::size_t>(pa)], fallo());
    EXPECT_EQ(mesa.vista.ultimo[static_cast<std::size_t>(b)], reverso());
    EXPECT_EQ(mesa.juego.resueltas(), 2);
}

// A (4 turns) and B (1 turn) are up; one more click.
enum class Objetivo { A, PA, B };
// One click target with its expected outcome; PrintTo makes failure messages show the row's name.
struct FilaObjetivo {
    const char *nombre;
    Objetivo objetivo;
    bool quedaArriba; // the clicked card is turned up afterwards
    friend void PrintTo(const FilaObjetivo &f, std::ostream *os) { *os << f.nombre; }
};

class AbandonoAlClicar : public Abandono, public ::testing::WithParamInterface<FilaObjetivo> {};

// The click first turns the pair back, which forfeits a and its partner, and then handles the
// clicked slot. Slots a and pa are out by then and stay down, while b is still in play and comes
// up again as the first card.
TEST_P(AbandonoAlClicar, CartaPerdidaNoSeVuelveAGirar) {
    voltear(a, 3);
    const int b = mesa.fresca(a);
    mesa.clics({a, b});
    ASSERT_EQ(mesa.juego.carta(b).vueltas, 1u);
    const int k = GetParam().objetivo == Objetivo::A ? a : GetParam().objetivo == Objetivo::PA ? pa : b;
    mesa.clic(k);

    EXPECT_TRUE(mesa.juego.carta(a).resuelta);
    EXPECT_TRUE(mesa.juego.carta(pa).resuelta);
    EXPECT_EQ(mesa.juego.resueltas(), 2);
    if (GetParam().quedaArriba) {
        EXPECT_EQ(mesa.juego.primera(), k);
        // One turn beside a, plus the one made by this click after b had gone back.
        EXPECT_EQ(mesa.juego.carta(k).vueltas, 2u);
        EXPECT_EQ(mesa.vista.ultimo[static_cast<std::size_t>(k)], mesa.cara(k));
    } else {
        EXPECT_EQ(mesa.juego.primera(), 0);
        EXPECT_EQ(mesa.vista.ultimo[static_cast<std::size_t>(k)], fallo());
        EXPECT_FALSE(mesa.juego.corriendo());
    }
    EXPECT_EQ(mesa.juego.carta(a).vueltas, 4u);
    EXPECT_EQ(mesa.juego.carta(pa).vueltas, 0u);
}

INSTANTIATE_TEST_SUITE_P(Abandono, AbandonoAlClicar,
                         ::testing::Values(FilaObjetivo{"ClicLaAbandonada", Objetivo::A, false},
                                           FilaObjetivo{"ClicSuPareja", Objetivo::PA, false},
                                           FilaObjetivo{"ClicLaOtra", Objetivo::B, true}),
                         [](const auto &info) { return std::string(info.param.nombre); });

// ---------------------------------------------------------------------------------------------
// End of game.

enum class Disparo { ClicX, Clic0, Clic35, Tics };
enum class Otra { Ninguna, Facil, Dificil }; // what the summary deals before returning
enum class Arriba { Nadie, X, Slot35 };

// One way of ending the game, what the callback deals, and which card should be up once the event
// has finished.
struct FilaFinal {
    const char *nombre;
    Disparo disparo;
    Otra otra;
    Arriba arriba; // face up as first card afterwards
    friend void PrintTo(const FilaFinal &f, std::ostream *os) { *os << f.nombre; }
};

// Two pairs X and Y left, X and Y up together after their fourth turns: the next turn-back forfeits
// all four and ends the game.
class FinDeJuego : public ::testing::TestWithParam<FilaFinal> {
protected:
    void SetUp() override {
        mesa.empezar(20);
        // Each match takes two cards, so stopping at four leaves 16 of the 20 out and exactly two
        // pictures in play.
        mesa.resolverHastaQuedar(4);
        ASSERT_EQ(mesa.juego.resueltas(), 16);
        x = mesa.libreDistintaDe({});
        y = mesa.libreDistintaDe({x});
        // After four rounds both cards are up with four turns each. Only the next event turns them
        // back, so the ending falls inside the event under test.
        for (int i = 0; i < 4; ++i)
            mesa.clics({x, y});
        ASSERT_EQ(mesa.juego.segunda(), y);
        // The snapshot is taken before dealing, since a new deal resets the very values it has to
        // show.
        mesa.vista.alFinal = [this] {
            enFin.push_back({mesa.juego.resueltas(), mesa.juego.primera(), mesa.juego.segunda(),
                             mesa.juego.posicionBarra()});
            if (GetParam().otra != Otra::Ninguna)
                mesa.repartir(GetParam().otra == Otra::Facil ? 20 : 42);
        };
        mesa.vista.olvidar();
    }
    // State of the game as seen from inside the end-of-game callback.
    struct Foto {
        int resueltas, primera, segunda, barra;
    };
    Mesa mesa;
    int x = 0, y = 0;
    std::vector<Foto> enFin;
};

// After the callback returns, the event carries on with whatever table is there. A click on x
// turns up slot x of a new deal, but does nothing if the finished board was left in place.
TEST_P(FinDeJuego, TerminaUnaVezYElEventoSigueSobreElTablero) {
    const FilaFinal &f = GetParam();
    switch (f.disparo) {
    case Disparo::ClicX:
        mesa.clic(x);
        break;
    case Disparo::Clic0:
        mesa.clic(0);
        break;
    case Disparo::Clic35:
        mesa.clic(35);
        break;
    case Disparo::Tics:
        // The end must come on the 99th idle tick and not earlier.
        mesa.tics(98);
        EXPECT_EQ(mesa.vista.fines, 0);
        mesa.tics(1);
        break;
    }
    ASSERT_EQ(mesa.vista.fines, 1);
    ASSERT_EQ(enFin.size(), 1u);
    // By the time the callback runs, all 20 cards are out, no card is selected and the bar is back
    // at 0.
    EXPECT_EQ(enFin[0].resueltas, 20);
    EXPECT_EQ(enFin[0].primera, 0);
    EXPECT_EQ(enFin[0].segunda, 0);
    EXPECT_EQ(enFin[0].barra, 0);

    const Juego &j = mesa.juego;
    // Slot 35 exists only on the 42-card board, so that click turns a card up after a hard deal
    // and is ignored on a 20-card one.
    const int arriba = f.arriba == Arriba::X ? x : f.arriba == Arriba::Slot35 ? 35 : 0;
    EXPECT_EQ(j.primera(), arriba);
    EXPECT_EQ(j.segunda(), 0);
    if (f.otra == Otra::Ninguna) {
        EXPECT_EQ(j.num_cartas(), 20);
        EXPECT_EQ(j.resueltas(), 20);
        for (int k : {x, mesa.pareja(x), y, mesa.pareja(y)})
            EXPECT_EQ(mesa.vista.ultimo[static_cast<std::size_t>(k)], fallo()) << "slot " << k;
        for (int k = 1; k <= 20; ++k)
            EXPECT_TRUE(j.carta(k).resuelta) << "slot " << k;
        return;
    }
    EXPECT_EQ(j.num_cartas(), f.otra == Otra::Facil ? 20 : 42);
    EXPECT_EQ(j.resueltas(), 0);
    EXPECT_EQ(j.puntos(), 0u);
    // The new deal must carry nothing over: every card is face down with no turns, except the one
    // the rest of the click turned up, which has exactly one.
    for (int k = 1; k <= j.num_cartas(); ++k) {
        SCOPED_TRACE(::testing::Message() << "slot " << k);
        EXPECT_FALSE(j.carta(k).resuelta);
        EXPECT_EQ(j.carta(k).descubierta, k == arriba);
        EXPECT_EQ(j.carta(k).vueltas, k == arriba ? 1u : 0u);
        EXPECT_EQ(mesa.vista.ultimo[static_cast<std::size_t>(k)], k == arriba ? mesa.cara(k) : reverso());
    }
    // With no card up after the deal, the game must not be running; the card turned up by the
    // click sets it going.
    EXPECT_EQ(j.corriendo(), arriba != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Final, FinDeJuego,
    ::testing::Values(FilaFinal{"ClicEnElPar_SinReparto", Disparo::ClicX, Otra::Ninguna, Arriba::Nadie},
                      FilaFinal{"ClicEnElPar_NuevoReparto", Disparo::ClicX, Otra::Facil, Arriba::X},
                      FilaFinal{"ClicEnElPar_RepartoDificil", Disparo::ClicX, Otra::Dificil, Arriba::X},
                      FilaFinal{"Clic0_NuevoReparto", Disparo::Clic0, Otra::Facil, Arriba::Nadie},
                      FilaFinal{"Clic35_SinReparto", Disparo::Clic35, Otra::Ninguna, Arriba::Nadie},
                      FilaFinal{"Clic35_NuevoReparto", Disparo::Clic35, Otra::Facil, Arriba::Nadie},
                      FilaFinal{"Clic35_RepartoDificil", Disparo::Clic35, Otra::Dificil, Arriba::Slot35},
                      FilaFinal{"Tics_SinReparto", Disparo::Tics, Otra::Ninguna, Arriba::Nadie},
                      FilaFinal{"Tics_NuevoReparto", Disparo::Tics, Otra::Facil, Arriba::Nadie}),
    [](const auto &info) { return std::string(info.param.nombre); });

struct FilaUltimaPareja {
    const char *nombre;
    bool nuevoReparto;
    friend void PrintTo(const FilaUltimaPareja &f, std::ostream *os) { *os << f.nombre; }
};

class FinPorAcierto : public ::testing::TestWithParam<FilaUltimaPareja> {};

// Here the last two cards go out by a match instead of a forfeit, so the callback runs inside the
// click that completes the pair.
TEST_P(FinPorAcierto, AcertarLaUltimaParejaTerminaLaPartida) {
    Mesa mesa;
    mesa.empezar(20);
    mesa.resolverHastaQuedar(2);
    const int x = mesa.libreDistintaDe({});
    std::vector<std::pair<std::uint32_t, std::uint32_t>> enFin;
    mesa.vista.alFinal = [&] {
        // Points and bonus are read before the possible deal, which sets them back to zero.
        enFin.emplace_back(mesa.juego.puntos(), mesa.juego.bonus());
        if (GetParam().nuevoReparto)
            mesa.repartir(20);
    };
    mesa.clic(x);
    EXPECT_EQ(mesa.vista.fines, 0);
    mesa.clic(mesa.pareja(x));
    EXPECT_EQ(mesa.vista.fines, 1);
    // Ten first-try matches with the bar never moved: 10 x 500 points, 10 x 150 bonus.
    EXPECT_EQ(enFin, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{5000u, 1500u}}));
    EXPECT_EQ(mesa.juego.primera(), 0);
    // A deal made in the callback must survive the end of the click: the matched pair may not be
    // counted on the new table, so the count stays 0.
    EXPECT_EQ(mesa.juego.resueltas(), GetParam().nuevoReparto ? 0 : 20);
}

INSTANTIATE_TEST_SUITE_P(Final, FinPorAcierto,
                         ::testing::Values(FilaUltimaPareja{"SinReparto", false},
                                           FilaUltimaPareja{"NuevoReparto", true}),
                         [](const auto &info) { return std::string(info.param.nombre); });

} // namespace
} // namespace brivanta::prueba
