// SPDX-License-Identifier: GPL-3.0-or-later
// Clicks and ticks from each table state (no card up, one up, an unmatched pair up), and the idle
// turn-back of an unmatched pair.
#include "apoyo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace brivanta::prueba {
namespace {

// Cards by their part in a row: A is the card turned first, PA its partner, B a card of another
// picture, C a card of a third picture, R a card already matched.
enum class Rol { Ninguno, A, PA, B, C, R };
// What is face up when the event arrives. R and its partner are already matched in all three
// cases, so the solved count starts at 2.
enum class Inicio { Ninguna, Una, Par };

// One click or one tick. A card is named by its part because its slot is known only after SetUp
// has dealt. When tic is true, rol and slot are ignored.
struct Evento {
    Rol rol = Rol::Ninguno; // click on the card with this part...
    int slot = 0;           // ...or, with Rol::Ninguno, on this slot number
    bool tic = false;
};
Evento clicEn(Rol r) { return {r, 0, false}; }
Evento clicSlot(int k) { return {Rol::Ninguno, k, false}; }
Evento tic() { return {Rol::Ninguno, 0, true}; }

// How often each card has been turned face up. Turning back is not counted: A up, back and up
// again gives 2, as in Par_ClicPrimera.
struct Vueltas {
    unsigned a, pa, b, c;
};

// One row: the starting table, one event and the whole state expected afterwards. A part listed in
// neither arriba nor acertadas must be face down and unmatched, so leaving it out is a check too.
struct Fila {
    const char *nombre;
    Inicio inicio;
    Evento evento;
    Rol primera;
    Rol segunda;
    std::vector<Rol> arriba;    // face up afterwards
    std::vector<Rol> acertadas; // matched afterwards, besides R and its partner
    Vueltas vueltas;
    // Counts cards, not pairs: 2 from R and its partner, 4 once A and PA match as well.
    int resueltas;
    // Setup ends with two idle ticks, so a further tick gives 3, while a click gives 0, even one
    // on a slot that is not in play.
    int inactividad;
    // Each tick moves the bar by 25 while a single card waits for its partner. With A up, the two
    // setup ticks bring it to 50 and a third to 75. In the Par rows B is clicked before any tick,
    // so the bar stays at 0.
    int barra;
    // True only while one unmatched card is up. A second card stops the bar where it stands, which
    // is why Una_ClicOtra expects 50 and not running.
    bool corriendo;
    // Una_ClicPareja expects 3: the face of PA, then the match picture on both cards. Par_ClicOtra
    // also expects 3: two backs, then the face of C. Par_Clic0 expects just the two backs.
    std::size_t mostrados; // mostrar calls made by the event
    friend void PrintTo(const Fila &f, std::ostream *os) { *os << f.nombre; }
};

// A 20-card game dealt over an earlier 42-card one, so slots above 20 hold dealt cards that are out
// of play. R and its partner are matched; then, by row, nothing more, A up, or A and B up; then two
// idle ticks.
class TablaDeJugadas : public ::testing::TestWithParam<Fila> {
protected:
    // The parts are picked while the table is still untouched, and the matching and clicking come
    // after. The final two ticks give the idle count, and the bar if it is running, a value other
    // than 0, so a row can tell a reset from no change.
    void SetUp() override {
        mesa.empezar(42);
        mesa.repartir(20);
        r = 1;
        a = mesa.libreDistintaDe({r});
        pa = mesa.pareja(a);
        b = mesa.libreDistintaDe({r, a});
        c = mesa.libreDistintaDe({r, a, b});
        // The rows that click slot 35 prove something only if that slot still holds a card from
        // the 42-card deal; an empty slot could be ignored for another reason.
        ASSERT_TRUE(mesa.juego.carta(35).repartida);
        // Slot 0 stands for no card, so a C of 0 would turn the rows that click it into clicks on
        // nothing.
        ASSERT_NE(c, 0);
        mesa.emparejar(r);
        if (GetParam().inicio != Inicio::Ninguna)
            mesa.clic(a);
        if (GetParam().inicio == Inicio::Par)
            mesa.clic(b);
        mesa.tics(2);
        // Drops the calls made during setup so that mostrados counts the event alone. The last
        // picture of each slot has to survive this: Una_Tic expects no calls and still finds the
        // face of A in ultimo.
        mesa.vista.olvidar();
    }
    // Turns a part into its slot in this deal, both for the click and for the expected first and
    // second card. Ninguno gives 0, the value primera and segunda return when there is no such
    // card.
    int slot(Rol rol) const {
        switch (rol) {
        case Rol::A:
            return a;
        case Rol::PA:
            return pa;
        case Rol::B:
            return b;
        case Rol::C:
            return c;
        case Rol::R:
            return r;
        case Rol::Ninguno:
            break;
        }
        return 0;
    }
    // GoogleTest builds a new fixture for each row, so no table state passes from one row to the
    // next.
    Mesa mesa;
    int r = 0, a = 0, pa = 0, b = 0, c = 0;
};

TEST_P(TablaDeJugadas, ElEventoDejaLaTablaEsperada) {
    const Fila &f = GetParam();
    // A row with Rol::Ninguno clicks its raw slot number, which is how values such as -1, 43 and
    // 1000 reach the engine unchanged.
    if (f.evento.tic)
        mesa.tics(1);
    else
        mesa.clic(f.evento.rol == Rol::Ninguno ? f.evento.slot : slot(f.evento.rol));

    const Juego &j = mesa.juego;
    EXPECT_EQ(j.primera(), slot(f.primera));
    EXPECT_EQ(j.segunda(), slot(f.segunda));
    EXPECT_EQ(j.resueltas(), f.resueltas);
    EXPECT_EQ(static_cast<int>(j.inactividad()), f.inactividad);
    EXPECT_EQ(j.posicionBarra(), f.barra);
    EXPECT_EQ(j.corriendo(), f.corriendo);
    EXPECT_EQ(mesa.vista.mostrados.size(), f.mostrados);
    // No row gets past 4 of 20 cards, so the end of the game must not be announced.
    EXPECT_EQ(mesa.vista.fines, 0);
    // A click on a number outside the board must not lead to a picture being drawn there either.
    EXPECT_EQ(mesa.vista.fueraDelTablero, 0);
    EXPECT_EQ(j.carta(a).vueltas, f.vueltas.a);
    EXPECT_EQ(j.carta(pa).vueltas, f.vueltas.pa);
    EXPECT_EQ(j.carta(b).vueltas, f.vueltas.b);
    EXPECT_EQ(j.carta(c).vueltas, f.vueltas.c);

    auto tiene = [](const std::vector<Rol> &v, Rol rol) {
        return std::find(v.begin(), v.end(), rol) != v.end();
    };
    // R is left out of this loop because its picture is the same in every row; it is checked once
    // below.
    for (Rol rol : {Rol::A, Rol::PA, Rol::B, Rol::C}) {
        const int k = slot(rol);
        SCOPED_TRACE(::testing::Message() << "slot " << k << " part " << static_cast<int>(rol));
        const TCarta &carta = j.carta(k);
        // The last picture the view received for this slot, possibly from setup if the event did
        // not redraw it. Comparing it with the card flags shows that table and screen agree.
        const Dibujo visto = mesa.vista.ultimo[static_cast<std::size_t>(k)];
        if (tiene(f.acertadas, rol)) {
            EXPECT_TRUE(carta.resuelta);
            EXPECT_EQ(visto, acierto());
        } else if (tiene(f.arriba, rol)) {
            EXPECT_FALSE(carta.resuelta);
            EXPECT_TRUE(carta.descubierta);
            EXPECT_EQ(visto, mesa.cara(k));
        } else {
            EXPECT_FALSE(carta.resuelta);
            EXPECT_FALSE(carta.descubierta);
            EXPECT_EQ(visto, reverso());
        }
    }
    // Whatever the event, a matched pair stays matched, also when R itself is clicked.
    EXPECT_EQ(mesa.vista.ultimo[static_cast<std::size_t>(r)], acierto());
    EXPECT_EQ(mesa.vista.ultimo[static_cast<std::size_t>(mesa.pareja(r))], acierto());
    // The out-of-play card above the level is never turned.
    EXPECT_FALSE(j.carta(35).descubierta);
    EXPECT_EQ(j.carta(35).vueltas, 0u);
}

using R = Rol;
using I = Inicio;
// clang-format off
const Fila kFilas[] = {
    // name                         start      event            1st     2nd    face up    matched    turns A,PA,B,C  solved idle bar running calls
    {"Ninguna_ClicBocaAbajo",       I::Ninguna, clicEn(R::C),   R::C,   R::Ninguno, {R::C},     {},           {0, 0, 0, 1}, 2, 0, 0,  true,  1},
    {"Ninguna_ClicResuelta",        I::Ninguna, clicEn(R::R),   R::Ninguno, R::Ninguno, {},     {},           {0, 0, 0, 0}, 2, 0, 0,  false, 0},
    {"Ninguna_Clic0",               I::Ninguna, clicSlot(0),    R::Ninguno, R::Ninguno, {},     {},           {0, 0, 0, 0}, 2, 0, 0,  false, 0},
    {"Ninguna_ClicMenos1",          I::Ninguna, clicSlot(-1),   R::Ninguno, R::Ninguno, {},     {},           {0, 0, 0, 0}, 2, 0, 0,  false, 0},
    {"Ninguna_Clic21",              I::Ninguna, clicSlot(21),   R::Ninguno, R::Ninguno, {},     {},           {0, 0, 0, 0}, 2, 0, 0,  false, 0},
    {"Ninguna_Clic35FueraDelNivel", I::Ninguna, clicSlot(35),   R::Ninguno, R::Ninguno, {},     {},           {0, 0, 0, 0}, 2, 0, 0,  false, 0},
    {"Ninguna_Clic43",              I::Ninguna, clicSlot(43),   R::Ninguno, R::Ninguno, {},     {},           {0, 0, 0, 0}, 2, 0, 0,  false, 0},
    {"Ninguna_Clic1000",            I::Ninguna, clicSlot(1000), R::Ninguno, R::Ninguno, {},     {},           {0, 0, 0, 0}, 2, 0, 0,  false, 0},
    {"Ninguna_Tic",                 I::Ninguna, tic(),          R::Ninguno, R::Ninguno, {},     {},           {0, 0, 0, 0}, 2, 3, 0,  false, 0},

    {"Una_ClicLaMisma",             I::Una,     clicEn(R::A),   R::A,   R::Ninguno, {R::A},     {},           {1, 0, 0, 0}, 2, 0, 50, true,  0},
    {"Una_ClicPareja",              I::Una,     clicEn(R::PA),  R::Ninguno, R::Ninguno, {},     {R::A, R::PA}, {1, 1, 0, 0}, 4, 0, 0,  false, 3},
    {"Una_ClicOtra",                I::Una,     clicEn(R::B),   R::A,   R::B,       {R::A, R::B}, {},         {1, 0, 1, 0}, 2, 0, 50, false, 1},
    {"Una_ClicResuelta",            I::Una,     clicEn(R::R),   R::A,   R::Ninguno, {R::A},     {},           {1, 0, 0, 0}, 2, 0, 50, true,  0},
    {"Una_Clic0",                   I::Una,     clicSlot(0),    R::A,   R::Ninguno, {R::A},     {},           {1, 0, 0, 0}, 2, 0, 50, true,  0},
    {"Una_Clic35FueraDelNivel",     I::Una,     clicSlot(35),   R::A,   R::Ninguno, {R::A},     {},           {1, 0, 0, 0}, 2, 0, 50, true,  0},
    {"Una_Clic43",                  I::Una,     clicSlot(43),   R::A,   R::Ninguno, {R::A},     {},           {1, 0, 0, 0}, 2, 0, 50, true,  0},
    {"Una_Tic",                     I::Una,     tic(),          R::A,   R::Ninguno, {R::A},     {},           {1, 0, 0, 0}, 2, 3, 75, true,  0},

    // Clicking a card of the pair turns the pair back and then that card up again.
    {"Par_ClicPrimera",             I::Par,     clicEn(R::A),   R::A,   R::Ninguno, {R::A},     {},           {2, 0, 1, 0}, 2, 0, 0,  true,  3},
    {"Par_ClicSegunda",             I::Par,     clicEn(R::B),   R::B,   R::Ninguno, {R::B},     {},           {1, 0, 2, 0}, 2, 0, 0,  true,  3},
    {"Par_ClicOtra",                I::Par,     clicEn(R::C),   R::C,   R::Ninguno, {R::C},     {},           {1, 0, 1, 1}, 2, 0, 0,  true,  3},
    // A is face down again before its partner turns: no match.
    {"Par_ClicParejaDePrimera",     I::Par,     clicEn(R::PA),  R::PA,  R::Ninguno, {R::PA},    {},           {1, 1, 1, 0}, 2, 0, 0,  true,  3},
    {"Par_ClicResuelta",            I::Par,     clicEn(R::R),   R::Ninguno, R::Ninguno, {},     {},           {1, 0, 1, 0}, 2, 0, 0,  false, 2},
    {"Par_Clic0",                   I::Par,     clicSlot(0),    R::Ninguno, R::Ninguno, {},     {},           {1, 0, 1, 0}, 2, 0, 0,  false, 2},
    {"Par_ClicMenos1",              I::Par,     clicSlot(-1),   R::Ninguno, R::Ninguno, {},     {},           {1, 0, 1, 0}, 2, 0, 0,  false, 2},
    {"Par_Clic21",                  I::Par,     clicSlot(21),   R::Ninguno, R::Ninguno, {},     {},           {1, 0, 1, 0}, 2, 0, 0,  false, 2},
    {"Par_Clic35FueraDelNivel",     I::Par,     clicSlot(35),   R::Ninguno, R::Ninguno, {},     {},           {1, 0, 1, 0}, 2, 0, 0,  false, 2},
    {"Par_Clic43",                  I::Par,     clicSlot(43),   R::Ninguno, R::Ninguno, {},     {},           {1, 0, 1, 0}, 2, 0, 0,  false, 2},
    {"Par_Clic1000",                I::Par,     clicSlot(1000), R::Ninguno, R::Ninguno, {},     {},           {1, 0, 1, 0}, 2, 0, 0,  false, 2},
    {"Par_Tic",                     I::Par,     tic(),          R::A,   R::B,       {R::A, R::B}, {},         {1, 0, 1, 0}, 2, 3, 0,  false, 0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Jugadas, TablaDeJugadas, ::testing::ValuesIn(kFilas),
                         [](const auto &info) { return std::string(info.param.nombre); });

// ---------------------------------------------------------------------------------------------
// Idle turn-back.

class Inactividad : public ::testing::Test {
protected:
    // Slot 1 and a card with another picture, so that clicking both always leaves an unmatched
    // pair.
    void SetUp() override {
        mesa.empezar(20);
        a = 1;
        b = mesa.libreDistintaDe({a});
    }
    // Asks the engine for the pending turn and the cards for their own flags, since a turn-back
    // has to clear both.
    bool parArriba() const {
        return mesa.juego.primera() == a && mesa.juego.segunda() == b && mesa.juego.carta(a).descubierta &&
               mesa.juego.carta(b).descubierta;
    }
    // Expects a and b up with no tick since the last click, because the 98 and the 1 are counted
    // from zero. It checks both sides of the limit: still up after 98 ticks, face down after the
    // 99th.
    void esperaVuelta() {
        mesa.tics(98);
        EXPECT_TRUE(parArriba()) << "turned back before the 99th tick";
        // From here the view's log holds only what the 99th tick does, so the lists below can be
        // compared whole.
        mesa.vista.olvidar();
        mesa.tics(1);
        EXPECT_EQ(mesa.juego.primera(), 0);
        EXPECT_EQ(mesa.juego.segunda(), 0);
        EXPECT_FALSE(mesa.juego.carta(a).descubierta);
        EXPECT_FALSE(mesa.juego.carta(b).descubierta);
        // The comparison is exact: two calls, first card before second, and nothing else redrawn.
        EXPECT_EQ(mesa.vista.mostrados, (std::vector<VistaFalsa::Mostrado>{{a, reverso()}, {b, reverso()}}));
        // The bar must be set to 0 exactly once during the tick.
        EXPECT_EQ(mesa.vista.barras, std::vector<int>{0});
    }
    Mesa mesa;
    int a = 0, b = 0;
};

// The turn-back leaves vueltas at 1, since only turning face up counts, and it neither solves a
// card nor ends the game.
TEST_F(Inactividad, ParejaFallidaSeVuelveEnElTic99NoEnEl98) {
    mesa.clics({a, b});
    esperaVuelta();
    EXPECT_EQ(mesa.juego.carta(a).vueltas, 1u);
    EXPECT_EQ(mesa.juego.resueltas(), 0);
    EXPECT_EQ(mesa.vista.fines, 0);
}

// If the click on b kept the 60 ticks before it, the pair would go back on the 39th tick of
// esperaVuelta and fail its check after 98.
TEST_F(Inactividad, LosClicsReinicianLaCuenta) {
    mesa.clic(a);
    mesa.tics(60);
    mesa.clic(a); // same card again: only the idle count changes
    EXPECT_EQ(mesa.juego.inactividad(), 0);
    mesa.tics(60);
    mesa.clic(b); // 120 ticks since a, none since this click
    EXPECT_TRUE(parArriba());
    esperaVuelta();
}

// The count stands at 98 when slot 0 is clicked. It is read before b is clicked, because that
// click restarts it too and would hide the effect of this one.
TEST_F(Inactividad, ClicFueraDeJuegoConUnaCartaArribaReiniciaLaCuenta) {
    mesa.clic(a);
    mesa.tics(98);
    mesa.clic(0);
    EXPECT_EQ(mesa.juego.inactividad(), 0);
    EXPECT_EQ(mesa.juego.primera(), a);
    mesa.clic(b);
    esperaVuelta();
}

// In 1000 ticks the 8-bit count passes 99 four times, at ticks 99, 355, 611 and 867. None of them
// may turn the card back, because the limit applies only when a second card is up.
TEST_F(Inactividad, UnaSolaCartaArribaNuncaSeVuelve) {
    mesa.clic(a);
    mesa.tics(1000);
    EXPECT_EQ(mesa.juego.primera(), a);
    EXPECT_TRUE(mesa.juego.carta(a).descubierta);
    EXPECT_EQ(mesa.vista.ultimo[static_cast<std::size_t>(a)], mesa.cara(a));
    // Four ticks of 25 fill the bar; after that it stays at 100 and no longer runs.
    EXPECT_EQ(mesa.juego.posicionBarra(), 100);
    EXPECT_FALSE(mesa.juego.corriendo());
}

// With no card up there is nothing to turn back, so the count runs on: 255, then 0, then 99 again.
// Reaching the limit does not clear it by itself.
TEST_F(Inactividad, LaCuentaEsDeOchoBitsYDaLaVuelta) {
    mesa.tics(255);
    EXPECT_EQ(mesa.juego.inactividad(), 255);
    mesa.tics(1);
    EXPECT_EQ(mesa.juego.inactividad(), 0);
    mesa.tics(99);
    EXPECT_EQ(mesa.juego.inactividad(), 99);
}

} // namespace
} // namespace brivanta::prueba
