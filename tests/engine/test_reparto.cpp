// SPDX-License-Identifier: GPL-3.0-or-later
// Dealing: exact layout for a scripted clock, board invariants, level flags, pictures not loaded.
#include "apoyo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace brivanta::prueba {
namespace {

// Independent re-statement of the dealing rules, used as the expected layout.
struct Reparto {
    std::vector<int> figuras; // slot 1..n
    int lecturas = 0;         // clock reads
};

// `propias`: faces past max(propias, n / 2) are drawn again, as used ones are.
Reparto repartoDeReferencia(int n, const Guion &guion, int propias = kNumFiguras) {
    Reparto r;
    std::uint32_t s = 0;
    auto resembrar = [&] { s = static_cast<std::uint32_t>(guion(r.lecturas++)); };
    auto tirar = [&](std::uint32_t m) {
        s = s * 134775813u + 1u;
        return static_cast<int>((static_cast<std::uint64_t>(s) * m) >> 32);
    };
    std::vector<int> en(static_cast<std::size_t>(n) + 1, 0);
    std::array<bool, 46> tomada{};
    int puestas = 0;
    for (int p = 1; p <= n; ++p) {
        if (en[static_cast<std::size_t>(p)] != 0)
            continue;
        resembrar();
        int c = 0;
        do
            c = tirar(45) + 1;
        while (tomada[static_cast<std::size_t>(c)] || c > std::max(propias, n / 2));
        tomada[static_cast<std::size_t>(c)] = true;
        en[static_cast<std::size_t>(p)] = c;
        ++puestas;
        while (puestas < n) {
            resembrar();
            const int j = tirar(static_cast<std::uint32_t>(n)) + 1;
            if (en[static_cast<std::size_t>(j)] == 0) {
                en[static_cast<std::size_t>(j)] = c;
                ++puestas;
                break;
            }
        }
    }
    r.figuras.assign(en.begin() + 1, en.end());
    return r;
}

std::vector<int> figurasDe(const Juego &juego, int n) {
    std::vector<int> f;
    for (int k = 1; k <= n; ++k)
        f.push_back(juego.carta(k).figura);
    return f;
}

// Each millisecond is read three times before the clock moves on.
Guion tartamudo(std::int64_t desde) {
    return [=](int i) { return (desde + i / 3) % kMsDia; };
}

struct Guiado {
    const char *nombre;
    Guion guion;
};

const std::vector<Guiado> &guiones() {
    static const std::vector<Guiado> g = {
        {"Sucesivo", sucesivos(45296789)},   {"Paso37", sucesivos(3723004, 37)},
        {"Medianoche", sucesivos(86399990)}, {"Detenido", detenido(0, 10)},
        {"Tartamudo", tartamudo(61234567)},
    };
    return g;
}

class RepartoGuiado : public ::testing::TestWithParam<std::tuple<int, std::size_t>> {
protected:
    int n() const { return std::get<0>(GetParam()); }
    const Guion &guion() const { return guiones()[std::get<1>(GetParam())].guion; }
};

TEST_P(RepartoGuiado, DisposicionYLecturasDelRelojComoLaReferencia) {
    Mesa mesa(guion());
    mesa.empezar(n());
    const Reparto esperado = repartoDeReferencia(n(), guion());
    EXPECT_EQ(figurasDe(mesa.juego, n()), esperado.figuras);
    EXPECT_EQ(mesa.reloj.lecturas(), esperado.lecturas);
}

TEST_P(RepartoGuiado, InvariantesDelTableroTrasElReparto) {
    Mesa mesa(guion());
    mesa.empezar(n());
    const Juego &j = mesa.juego;
    EXPECT_EQ(j.num_cartas(), n());
    EXPECT_EQ(j.primera(), 0);
    EXPECT_EQ(j.segunda(), 0);
    EXPECT_EQ(j.resueltas(), 0);
    EXPECT_EQ(j.posicionBarra(), 0);
    EXPECT_EQ(mesa.vista.ultimaBarra, 0);
    EXPECT_EQ(j.puntos(), 0u);
    EXPECT_EQ(j.bonus(), 0u);
    ASSERT_EQ(mesa.vista.puntuaciones.size(), 1u);
    EXPECT_EQ(mesa.vista.puntuaciones[0], std::make_pair(0u, 0u));
    EXPECT_EQ(mesa.vista.fines, 0);

    std::array<int, kNumFiguras + 1> veces{};
    for (int k = 1; k <= n(); ++k) {
        SCOPED_TRACE(::testing::Message() << "slot " << k);
        const TCarta &c = j.carta(k);
        ASSERT_GE(c.figura, 1);
        ASSERT_LE(c.figura, kNumFiguras);
        EXPECT_EQ(c.imagen, c.figura);
        EXPECT_TRUE(c.repartida);
        EXPECT_FALSE(c.descubierta);
        EXPECT_FALSE(c.resuelta);
        EXPECT_EQ(c.vueltas, 0u);
        ++veces[c.figura];
    }
    int distintas = 0;
    for (int f = 1; f <= kNumFiguras; ++f) {
        SCOPED_TRACE(::testing::Message() << "picture " << f);
        EXPECT_TRUE(veces[static_cast<std::size_t>(f)] == 0 || veces[static_cast<std::size_t>(f)] == 2);
        EXPECT_EQ(j.usada(f), veces[static_cast<std::size_t>(f)] > 0);
        distintas += veces[static_cast<std::size_t>(f)] > 0 ? 1 : 0;
    }
    EXPECT_EQ(distintas, n() / 2);
    for (int k = 1; k <= kMaxCartas; ++k) {
        EXPECT_EQ(mesa.vista.ultimo[static_cast<std::size_t>(k)], reverso()) << "slot " << k;
        EXPECT_EQ(j.dibujo(k), reverso()) << "slot " << k;
    }
    // Slots beyond the level were never dealt: they keep what the buttons were bound to.
    for (int k = n() + 1; k <= kMaxCartas; ++k) {
        EXPECT_EQ(j.carta(k).figura, k);
        EXPECT_FALSE(j.carta(k).repartida);
    }
}

INSTANTIATE_TEST_SUITE_P(Reparto, RepartoGuiado,
                         ::testing::Combine(::testing::Values(20, 30, 42),
                                            ::testing::Range<std::size_t>(0, guiones().size())),
                         [](const auto &info) {
                             return std::string(guiones()[std::get<1>(info.param)].nombre) + "_" +
                                    std::to_string(std::get<0>(info.param));
                         });

// Layouts worked out by hand beforehand (a one-off script of the dealing rules), not by the engine.
struct RepartoFijo {
    const char *nombre;
    int n;
    Guion guion;
    std::vector<int> figuras;
    int lecturas;
    int propias = kNumFiguras; // the set's own faces
    friend void PrintTo(const RepartoFijo &f, std::ostream *os) { *os << f.nombre; }
};

class RepartoConocido : public ::testing::TestWithParam<RepartoFijo> {};

TEST_P(RepartoConocido, MotorYReferenciaDanLaDisposicionConocida) {
    const RepartoFijo &f = GetParam();
    Mesa mesa(f.guion);
    mesa.juego.ponerPropias(f.propias);
    mesa.empezar(f.n);
    EXPECT_EQ(figurasDe(mesa.juego, f.n), f.figuras);
    EXPECT_EQ(mesa.reloj.lecturas(), f.lecturas);
    const Reparto r = repartoDeReferencia(f.n, f.guion, f.propias);
    EXPECT_EQ(r.figuras, f.figuras);
    EXPECT_EQ(r.lecturas, f.lecturas);
}

INSTANTIATE_TEST_SUITE_P(
    Reparto, RepartoConocido,
    ::testing::Values(
        RepartoFijo{"Sucesivo20",
                    20,
                    sucesivos(45296789),
                    {22, 25, 28, 31, 34, 37, 39, 42, 45, 45, 22, 25, 28, 23, 31, 34, 37, 39, 23, 42},
                    46},
        RepartoFijo{"Paso37_20",
                    20,
                    sucesivos(3723004, 37),
                    {29, 44, 44, 13, 28, 42, 33, 3, 13, 32, 3, 42, 38, 32, 7, 28, 29, 33, 7, 38},
                    40},
        RepartoFijo{"Medianoche20",
                    20,
                    sucesivos(86399990),
                    {20, 23, 26, 29, 32, 1, 1, 16, 16, 20, 23, 26, 30, 29, 32, 30, 36, 36, 41, 41},
                    42},
        RepartoFijo{"DesdeCero20",
                    20,
                    sucesivos(0),
                    {1, 1, 5, 5, 9, 9, 13, 13, 19, 19, 23, 23, 27, 27, 32, 32, 36, 36, 41, 41},
                    32},
        // The first partner candidate is slot 1 itself; it comes back on every read while the clock
        // stands still: nine reads more than above, same layout.
        RepartoFijo{"DetenidoDesdeCero20",
                    20,
                    detenido(0, 10),
                    {1, 1, 5, 5, 9, 9, 13, 13, 19, 19, 23, 23, 27, 27, 32, 32, 36, 36, 41, 41},
                    41},
        RepartoFijo{"Sucesivo30",
                    30,
                    sucesivos(45296789),
                    {22, 25, 28, 31, 34, 37, 39, 42, 45, 45, 16, 16, 18, 18, 23,
                     22, 23, 25, 27, 28, 27, 31, 33, 34, 33, 37, 39, 38, 42, 38},
                    49},
        // Twelve photos: the clock is read as often, and the pairs lie in the same slots, as with the
        // whole set above; a face past 12 is drawn again from the same seed, as a used one is.
        RepartoFijo{"Sucesivo20_12Propias",
                    20,
                    sucesivos(45296789),
                    {2, 8, 3, 12, 4, 5, 11, 7, 6, 6, 2, 8, 3, 10, 12, 4, 5, 11, 10, 7},
                    46,
                    12},
        RepartoFijo{"Sucesivo30_12Propias",
                    30,
                    sucesivos(45296789),
                    {13, 2, 14, 12, 4,  5, 11, 7,  6, 6,  9, 9,  15, 15, 8,
                     13, 8, 2,  3,  14, 3, 12, 10, 4, 10, 5, 11, 1,  7,  1},
                    49,
                    12},
        RepartoFijo{"Paso37_20_12Propias",
                    20,
                    sucesivos(3723004, 37),
                    {8, 12, 12, 4, 2, 9, 7, 3, 4, 1, 3, 9, 5, 1, 10, 2, 8, 7, 10, 5},
                    40,
                    12},
        // The whole set, said outright, is the deal without it.
        RepartoFijo{"Sucesivo20_45Propias",
                    20,
                    sucesivos(45296789),
                    {22, 25, 28, 31, 34, 37, 39, 42, 45, 45, 22, 25, 28, 23, 31, 34, 37, 39, 23, 42},
                    46,
                    45}),
    [](const auto &info) { return std::string(info.param.nombre); });

// A set of k faces of its own (photos) and the game's drawings after them: a deal of p pairs takes
// its faces from 1..max(k, p), so a small set gives every one of its faces and the first drawings.
struct Propias {
    const char *nombre;
    int n;
    int propias;
    friend void PrintTo(const Propias &p, std::ostream *os) { *os << p.nombre; }
};

class RepartoDeBarajaPropia : public ::testing::TestWithParam<std::tuple<Propias, std::size_t>> {};

TEST_P(RepartoDeBarajaPropia, SoloCarasPropiasMientrasCabenLasParejas) {
    const auto &[p, g] = GetParam();
    const Guion &guion = guiones()[g].guion;
    Mesa mesa(guion);
    mesa.juego.ponerPropias(p.propias);
    mesa.empezar(p.n);

    const Reparto esperado = repartoDeReferencia(p.n, guion, p.propias);
    EXPECT_EQ(figurasDe(mesa.juego, p.n), esperado.figuras);
    EXPECT_EQ(mesa.reloj.lecturas(), esperado.lecturas);

    const int parejas = p.n / 2;
    const int tope = std::max(p.propias, parejas);
    std::array<int, kNumFiguras + 1> veces{};
    for (int k = 1; k <= p.n; ++k) {
        const int f = mesa.figura(k);
        ASSERT_GE(f, 1) << "slot " << k;
        ASSERT_LE(f, tope) << "slot " << k;
        ++veces[static_cast<std::size_t>(f)];
    }
    for (int f = 1; f <= kNumFiguras; ++f) {
        SCOPED_TRACE(::testing::Message() << "face " << f);
        EXPECT_TRUE(veces[static_cast<std::size_t>(f)] == 0 || veces[static_cast<std::size_t>(f)] == 2);
        // Fewer faces of its own than pairs: all of them are dealt, and the first drawings after.
        if (p.propias <= parejas) {
            EXPECT_EQ(veces[static_cast<std::size_t>(f)], f <= parejas ? 2 : 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reparto, RepartoDeBarajaPropia,
    ::testing::Combine(::testing::Values(Propias{"Facil12", 20, 12}, Propias{"Intermedio12", 30, 12},
                                         Propias{"Dificil12", 42, 12}, Propias{"Facil10", 20, 10},
                                         Propias{"Facil11", 20, 11}, Propias{"Dificil1", 42, 1},
                                         Propias{"Dificil21", 42, 21}, Propias{"Dificil22", 42, 22}),
                       ::testing::Range<std::size_t>(0, guiones().size())),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).nombre) + "_" + guiones()[std::get<1>(info.param)].nombre;
    });

TEST(Reparto, LasCarasPropiasQuedanEntreUnaYLaBarajaEntera) {
    struct Caso {
        int dado;
        int queda;
    };
    Mesa mesa;
    EXPECT_EQ(mesa.juego.propias(), kNumFiguras);
    for (const Caso c : {Caso{12, 12}, Caso{1, 1}, Caso{0, 1}, Caso{-3, 1}, Caso{45, 45}, Caso{46, 45}}) {
        mesa.juego.ponerPropias(c.dado);
        EXPECT_EQ(mesa.juego.propias(), c.queda) << "given " << c.dado;
    }
    // Kept for every deal after it, also after the buttons are bound again.
    mesa.juego.ponerPropias(3);
    for (int vez = 0; vez < 2; ++vez) {
        mesa.empezar(20);
        for (int k = 1; k <= 20; ++k)
            ASSERT_LE(mesa.figura(k), 10) << "deal " << vez << ", slot " << k;
    }
}

// A time of day that stops: the deal goes on as if it moved one millisecond per reading once it
// has stood still for a second by the monotonic clock, or for kLecturasParado readings (the
// monotonic clock standing still or crawling too, as under a clock faker), and is untouched while
// it moves.
struct RelojQueSePara {
    const char *nombre;
    Guion hora;
    std::chrono::nanoseconds pasoMonotono; // monotonic time per reading of the time of day
    Guion comoSiFuera;                     // the clock the deal must come out as
};

// The time of day moves on one millisecond every `lecturas` readings.
Guion aRastras(std::int64_t desde, std::int64_t lecturas) {
    return [=](int i) { return (desde + i / lecturas) % kMsDia; };
}

TEST(Reparto, UnRelojParadoNoDetieneElReparto) {
    constexpr std::int64_t t = 45296789;
    constexpr int cuenta = static_cast<int>(Juego::kLecturasParado);
    const Guion parado = [](int) { return t; };
    const std::vector<RelojQueSePara> casos = {
        {"parado, 1 ms por lectura", parado, std::chrono::milliseconds(1), detenido(t, 1000)},
        {"parado, 1 s por lectura", parado, std::chrono::seconds(1), detenido(t, 1)},
        {"se mueve, 10 s por lectura", sucesivos(t), std::chrono::seconds(10), sucesivos(t)},
        {"a saltos, 0.4 s por lectura", tartamudo(t), std::chrono::milliseconds(400), tartamudo(t)},
        {"parados los dos", parado, std::chrono::nanoseconds(0), detenido(t, cuenta)},
        // A thousandth of real speed: a millisecond lasts millions of readings, and the monotonic
        // clock takes a nanosecond per reading.
        {"los dos a rastras", aRastras(t, 5'000'000), std::chrono::nanoseconds(1), detenido(t, cuenta)},
        // Moving, however slowly, within the count: used as it is.
        {"a rastras, justo dentro de la cuenta", aRastras(t, cuenta - 1), std::chrono::nanoseconds(1),
         aRastras(t, cuenta - 1)},
    };
    for (const auto &caso : casos) {
        for (int n : {20, 30, 42}) {
            SCOPED_TRACE(::testing::Message() << caso.nombre << ", " << n << " cartas");
            VistaFalsa vista;
            RelojGuion reloj(caso.hora);
            const auto paso = caso.pasoMonotono;
            Juego juego(vista, reloj.reloj(), [reloj, paso] {
                return std::chrono::steady_clock::time_point{} + paso * reloj.lecturas();
            });
            juego.inibotones();
            juego.imagenesListas();
            juego.nivel(n == cartasDeNivel(Nivel::Facil), n == cartasDeNivel(Nivel::Intermedio),
                        n == cartasDeNivel(Nivel::Dificil));
            EXPECT_NO_THROW(juego.nuevo()); // the scripted clock throws when a deal does not finish
            const Reparto esperado = repartoDeReferencia(n, caso.comoSiFuera);
            EXPECT_EQ(figurasDe(juego, n), esperado.figuras);
            EXPECT_EQ(reloj.lecturas(), esperado.lecturas);
        }
    }
}

TEST(Reparto, BotonesEnlazadosAntesDelPrimerRepartoMuestranSuNumero) {
    Mesa mesa;
    mesa.juego.inibotones();
    mesa.juego.imagenesListas();
    for (int k = 1; k <= kMaxCartas; ++k) {
        EXPECT_EQ(mesa.juego.carta(k).figura, k);
        EXPECT_FALSE(mesa.juego.carta(k).descubierta);
    }
    for (int f = 1; f <= kNumFiguras; ++f)
        EXPECT_FALSE(mesa.juego.usada(f));
    EXPECT_EQ(mesa.juego.num_cartas(), 0);
    mesa.clics({1, 2, 42});
    EXPECT_EQ(mesa.juego.primera(), 0);
    EXPECT_EQ(mesa.vista.llamadas(), 0u);
}

TEST(Reparto, NadaSeReparteNiGiraHastaCargarLasImagenes) {
    Mesa mesa;
    mesa.juego.inibotones();
    mesa.nivelPara(20);
    mesa.juego.nuevo();
    for (int k = -1; k <= kMaxCartas + 1; ++k)
        mesa.clic(k);
    mesa.tics(5);
    EXPECT_EQ(mesa.juego.num_cartas(), 0);
    EXPECT_EQ(mesa.juego.primera(), 0);
    EXPECT_EQ(mesa.vista.llamadas(), 0u);
    EXPECT_EQ(mesa.reloj.lecturas(), 0);
    for (int k = 1; k <= kMaxCartas; ++k) {
        EXPECT_EQ(mesa.juego.carta(k).figura, k);
        EXPECT_FALSE(mesa.juego.carta(k).descubierta);
        EXPECT_FALSE(mesa.juego.carta(k).repartida);
    }

    mesa.juego.imagenesListas();
    mesa.juego.nuevo();
    EXPECT_EQ(mesa.juego.num_cartas(), 20);
    mesa.clic(1);
    EXPECT_EQ(mesa.juego.primera(), 1);
}

// Level flags: exactly one set deals that many cards; anything else clears the board and deals none.
struct Banderas {
    const char *nombre;
    bool facil, intermedio, dificil;
    int cartas;
    friend void PrintTo(const Banderas &f, std::ostream *os) { *os << f.nombre; }
};

class RepartoPorBanderas : public ::testing::TestWithParam<Banderas> {};

TEST_P(RepartoPorBanderas, RepartePorUnaSolaBandera) {
    const Banderas &b = GetParam();
    Mesa mesa;
    mesa.empezar(20);
    // A game under way: one pair matched, one card up, some score.
    mesa.emparejar(1);
    const int arriba = mesa.libreDistintaDe({1});
    mesa.clic(arriba);
    ASSERT_EQ(mesa.juego.resueltas(), 2);
    ASSERT_GT(mesa.juego.puntos(), 0u);
    const std::vector<int> antes = figurasDe(mesa.juego, kMaxCartas);
    mesa.vista.olvidar();

    mesa.juego.nivel(b.facil, b.intermedio, b.dificil);
    mesa.juego.nuevo();

    const Juego &j = mesa.juego;
    EXPECT_EQ(j.num_cartas(), b.cartas);
    EXPECT_EQ(j.primera(), 0);
    EXPECT_EQ(j.segunda(), 0);
    EXPECT_EQ(j.resueltas(), 0);
    EXPECT_EQ(j.posicionBarra(), 0);
    for (int k = 1; k <= kMaxCartas; ++k) {
        EXPECT_FALSE(j.carta(k).resuelta) << "slot " << k;
        EXPECT_EQ(mesa.vista.ultimo[static_cast<std::size_t>(k)], reverso()) << "slot " << k;
    }
    int usadas = 0;
    for (int f = 1; f <= kNumFiguras; ++f)
        usadas += j.usada(f) ? 1 : 0;
    EXPECT_EQ(usadas, b.cartas / 2);
    if (b.cartas == 0) {
        EXPECT_TRUE(mesa.vista.puntuaciones.empty());
        EXPECT_EQ(figurasDe(j, kMaxCartas), antes);
        mesa.clics({1, arriba, 20});
        EXPECT_EQ(j.primera(), 0);
        EXPECT_EQ(mesa.vista.mostrados.size(), static_cast<std::size_t>(kMaxCartas)); // the 42 backs only
    } else {
        EXPECT_EQ(mesa.vista.puntuaciones, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0u, 0u}}));
        EXPECT_EQ(j.puntos(), 0u);
        EXPECT_EQ(j.bonus(), 0u);
        mesa.clic(b.cartas);
        EXPECT_EQ(j.primera(), b.cartas);
    }
}

INSTANTIATE_TEST_SUITE_P(Reparto, RepartoPorBanderas,
                         ::testing::Values(Banderas{"Facil", true, false, false, 20},
                                           Banderas{"Intermedio", false, true, false, 30},
                                           Banderas{"Dificil", false, false, true, 42},
                                           Banderas{"Ninguna", false, false, false, 0},
                                           Banderas{"FacilIntermedio", true, true, false, 0},
                                           Banderas{"FacilDificil", true, false, true, 0},
                                           Banderas{"IntermedioDificil", false, true, true, 0},
                                           Banderas{"Todas", true, true, true, 0}),
                         [](const auto &info) { return std::string(info.param.nombre); });

// Confirming the level: the first flag set in the order Fácil, Intermedio, Difícil wins, the others
// are cleared, and the board shows that level's cards; with no flag nothing changes.
struct Confirmacion {
    const char *nombre;
    bool facil, intermedio, dificil;
    int cartas;
    bool quedaFacil, quedaIntermedio, quedaDificil;
    friend void PrintTo(const Confirmacion &c, std::ostream *os) { *os << c.nombre; }
};

class ConfirmarNivel : public ::testing::TestWithParam<Confirmacion> {};

TEST_P(ConfirmarNivel, GanaLaPrimeraBanderaYBorraLasDemas) {
    const Confirmacion &c = GetParam();
    Mesa mesa;
    mesa.juego.nivel(c.facil, c.intermedio, c.dificil);

    EXPECT_EQ(mesa.juego.confirmarNivel(), c.cartas);
    EXPECT_EQ(mesa.juego.facil(), c.quedaFacil);
    EXPECT_EQ(mesa.juego.intermedio(), c.quedaIntermedio);
    EXPECT_EQ(mesa.juego.dificil(), c.quedaDificil);
    // The confirmed level is one nuevo deals in full.
    mesa.juego.inibotones();
    mesa.juego.imagenesListas();
    mesa.juego.nuevo();
    EXPECT_EQ(mesa.juego.num_cartas(), c.cartas);
}

INSTANTIATE_TEST_SUITE_P(
    Nivel, ConfirmarNivel,
    ::testing::Values(Confirmacion{"Facil", true, false, false, 20, true, false, false},
                      Confirmacion{"Intermedio", false, true, false, 30, false, true, false},
                      Confirmacion{"Dificil", false, false, true, 42, false, false, true},
                      Confirmacion{"Ninguna", false, false, false, 0, false, false, false},
                      Confirmacion{"FacilIntermedio", true, true, false, 20, true, false, false},
                      Confirmacion{"FacilDificil", true, false, true, 20, true, false, false},
                      Confirmacion{"IntermedioDificil", false, true, true, 30, false, true, false},
                      Confirmacion{"Todas", true, true, true, 20, true, false, false}),
    [](const auto &info) { return std::string(info.param.nombre); });

TEST(Nivel, CartasDeCadaNivel) {
    EXPECT_EQ(cartasDeNivel(Nivel::Facil), 20);
    EXPECT_EQ(cartasDeNivel(Nivel::Intermedio), 30);
    EXPECT_EQ(cartasDeNivel(Nivel::Dificil), 42);
}

TEST(Reparto, HuecosFueraDeUnNivelMenorGuardanSuEstadoSinEstarResueltos) {
    Mesa mesa;
    mesa.empezar(42);
    // Above slot 20: a matched pair, a card turned twice and still up, a card turned once.
    int a = 0;
    for (int k = 21; k <= 42 && a == 0; ++k)
        if (mesa.pareja(k) > 20)
            a = k;
    ASSERT_NE(a, 0);
    mesa.emparejar(a);
    int b = 0;
    int c = 0;
    for (int k = 21; k <= 42; ++k) {
        if (mesa.juego.carta(k).resuelta)
            continue;
        if (b == 0)
            b = k;
        else if (c == 0 && mesa.figura(k) != mesa.figura(b))
            c = k;
    }
    ASSERT_NE(b, 0);
    ASSERT_NE(c, 0);
    mesa.clics({b, c, b});
    ASSERT_EQ(mesa.juego.primera(), b);
    ASSERT_EQ(mesa.juego.carta(b).vueltas, 2u);

    std::vector<TCarta> antes;
    for (int k = 21; k <= 42; ++k)
        antes.push_back(mesa.juego.carta(k));

    mesa.repartir(20);

    for (int k = 21; k <= 42; ++k) {
        SCOPED_TRACE(::testing::Message() << "slot " << k);
        const TCarta &was = antes[static_cast<std::size_t>(k - 21)];
        const TCarta &is = mesa.juego.carta(k);
        EXPECT_EQ(is.figura, was.figura);
        EXPECT_EQ(is.imagen, was.imagen);
        EXPECT_EQ(is.repartida, was.repartida);
        EXPECT_EQ(is.descubierta, was.descubierta);
        EXPECT_EQ(is.vueltas, was.vueltas);
        EXPECT_FALSE(is.resuelta);
        EXPECT_EQ(mesa.vista.ultimo[static_cast<std::size_t>(k)], reverso());
    }
    EXPECT_TRUE(mesa.juego.carta(a).repartida);
    EXPECT_TRUE(mesa.juego.carta(b).descubierta);
    // Only the pictures on slots 1..20 count as used.
    std::array<bool, kNumFiguras + 1> enTablero{};
    for (int k = 1; k <= 20; ++k)
        enTablero[mesa.juego.carta(k).figura] = true;
    for (int f = 1; f <= kNumFiguras; ++f)
        EXPECT_EQ(mesa.juego.usada(f), enTablero[static_cast<std::size_t>(f)]) << "picture " << f;
    // The old cards above 20 are out of play.
    mesa.clics({c, 42});
    EXPECT_EQ(mesa.juego.primera(), 0);
    EXPECT_EQ(mesa.juego.carta(c).vueltas, 1u);
}

} // namespace
} // namespace brivanta::prueba
