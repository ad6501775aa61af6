// SPDX-License-Identifier: GPL-3.0-or-later
// Costs of the engine alone: clicks, ticks, scoring and dealing, behind a view that only counts.
#include "juego.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace brivanta;

class VistaNula : public VistaJuego {
public:
    void mostrar(int slot, Dibujo dibujo) override {
        benchmark::DoNotOptimize(slot);
        benchmark::DoNotOptimize(dibujo);
        ++llamadas;
    }
    void barra(int posicion) override {
        benchmark::DoNotOptimize(posicion);
        ++llamadas;
    }
    void puntuacion(std::uint32_t puntos, std::uint32_t bonus) override {
        benchmark::DoNotOptimize(puntos);
        benchmark::DoNotOptimize(bonus);
        ++llamadas;
    }
    void finDeJuego() override { ++llamadas; }
    std::int64_t llamadas = 0;
};

// A clock one millisecond later at every reading: the deal's own cost, never its wait.
struct RelojGuion {
    std::shared_ptr<std::int64_t> lecturas = std::make_shared<std::int64_t>(0);
    std::int64_t desde = 12LL * 3600 * 1000;
    Reloj reloj() const {
        return [l = lecturas, d = desde] { return horaDe(d + (*l)++); };
    }
};

// The real clock, with its readings counted.
struct RelojContado {
    std::shared_ptr<std::int64_t> lecturas = std::make_shared<std::int64_t>(0);
    Reloj reloj() const {
        return [l = lecturas] {
            ++*l;
            return horaDelSistema();
        };
    }
};

void ponerNivel(Juego &j, int cartas) {
    j.nivel(cartas == cartasDeNivel(Nivel::Facil), cartas == cartasDeNivel(Nivel::Intermedio),
            cartas == cartasDeNivel(Nivel::Dificil));
}

Juego partida(VistaNula &vista, int cartas, Reloj reloj) {
    Juego j(vista, std::move(reloj));
    j.inibotones();
    j.imagenesListas();
    ponerNivel(j, cartas);
    j.nuevo();
    return j;
}

// A benchmark of a broken deal would time the wrong path: stop it with the reason instead.
bool repartoCompleto(benchmark::State &state, const Juego &j, int cartas) {
    bool bien = j.num_cartas() == cartas;
    for (int k = 1; bien && k <= cartas; ++k)
        bien = j.carta(k).repartida && j.carta(k).imagen >= 1 && j.carta(k).imagen <= kNumFiguras;
    if (!bien)
        state.SkipWithError("the deal did not fill the board");
    return bien;
}

int pareja(const Juego &j, int k) {
    for (int m = 1; m <= j.num_cartas(); ++m)
        if (m != k && j.carta(m).figura == j.carta(k).figura)
            return m;
    return 0;
}

int otraQueNoEsPareja(const Juego &j, int k) {
    for (int m = 1; m <= j.num_cartas(); ++m)
        if (m != k && j.carta(m).figura != j.carta(k).figura)
            return m;
    return 0;
}

// One step is a few ns: each is timed over a batch of fresh copies of a prepared game, and the
// copying and preparing are left out of the time.
constexpr int kLote = 64;

template <typename Preparar, typename Medir>
void enLotes(benchmark::State &state, const Juego &modelo, const VistaNula &vista, Preparar preparar,
             Medir medir) {
    std::vector<Juego> copias;
    copias.reserve(kLote);
    double ns = 0;
    std::int64_t llamadas = 0;
    for (auto _ : state) {
        copias.clear();
        for (int i = 0; i < kLote; ++i) {
            copias.push_back(modelo);
            preparar(copias.back());
        }
        const std::int64_t antes = vista.llamadas;
        const auto t0 = std::chrono::steady_clock::now();
        for (auto &j : copias)
            medir(j);
        const auto t1 = std::chrono::steady_clock::now();
        llamadas += vista.llamadas - antes;
        const double s = std::chrono::duration<double>(t1 - t0).count();
        ns += s * 1e9;
        state.SetIterationTime(s);
    }
    const double ops = static_cast<double>(state.iterations()) * kLote;
    state.counters["ns_por_paso"] = ns / ops;
    state.counters["vista_por_paso"] = static_cast<double>(llamadas) / ops;
}

void BM_Clic_VolteaLaPrimera(benchmark::State &state) {
    VistaNula vista;
    const Juego modelo = partida(vista, 20, RelojGuion{}.reloj());
    if (!repartoCompleto(state, modelo, 20))
        return;
    enLotes(
        state, modelo, vista, [](Juego &) {}, [](Juego &j) { j.SpeedButtonClick(1); });
}
BENCHMARK(BM_Clic_VolteaLaPrimera)->UseManualTime();

// Both clicks of a matching pair, the scoring included.
void BM_Clic_Pareja(benchmark::State &state) {
    VistaNula vista;
    const Juego modelo = partida(vista, 20, RelojGuion{}.reloj());
    const int b = pareja(modelo, 1);
    if (!repartoCompleto(state, modelo, 20))
        return;
    enLotes(
        state, modelo, vista, [](Juego &) {},
        [b](Juego &j) {
            j.SpeedButtonClick(1);
            j.SpeedButtonClick(b);
        });
}
BENCHMARK(BM_Clic_Pareja)->UseManualTime();

// The second click of a pair alone: match, score, bar reset.
void BM_Clic_AciertoPuntua(benchmark::State &state) {
    VistaNula vista;
    const Juego modelo = partida(vista, 20, RelojGuion{}.reloj());
    const int b = pareja(modelo, 1);
    if (!repartoCompleto(state, modelo, 20))
        return;
    enLotes(
        state, modelo, vista, [](Juego &j) { j.SpeedButtonClick(1); },
        [b](Juego &j) { j.SpeedButtonClick(b); });
}
BENCHMARK(BM_Clic_AciertoPuntua)->UseManualTime();

// A click after an unmatched pair: both turn back, then the clicked card turns up.
void BM_Clic_TrasFallo(benchmark::State &state) {
    VistaNula vista;
    const Juego modelo = partida(vista, 20, RelojGuion{}.reloj());
    if (!repartoCompleto(state, modelo, 20))
        return;
    const int b = otraQueNoEsPareja(modelo, 1);
    int c = 2;
    while (c == b || c == pareja(modelo, 1))
        ++c;
    enLotes(
        state, modelo, vista,
        [b](Juego &j) {
            j.SpeedButtonClick(1);
            j.SpeedButtonClick(b);
        },
        [c](Juego &j) { j.SpeedButtonClick(c); });
}
BENCHMARK(BM_Clic_TrasFallo)->UseManualTime();

// The tick that runs forever: nothing up, bar still. It must not reach the view at all.
void BM_Tick_Ocioso(benchmark::State &state) {
    VistaNula vista;
    Juego j = partida(vista, 20, RelojGuion{}.reloj());
    if (!repartoCompleto(state, j, 20))
        return;
    const std::int64_t antes = vista.llamadas;
    for (auto _ : state) {
        j.Timer1Timer();
        benchmark::ClobberMemory();
    }
    const auto llamadas = vista.llamadas - antes;
    state.counters["vista_por_paso"] =
        static_cast<double>(llamadas) / static_cast<double>(state.iterations());
    if (llamadas != 0)
        state.SkipWithError("an idle tick reached the view: every tick would repaint");
}
BENCHMARK(BM_Tick_Ocioso);

// A tick while the bonus bar runs after a first card.
void BM_Tick_Barra(benchmark::State &state) {
    VistaNula vista;
    const Juego modelo = partida(vista, 20, RelojGuion{}.reloj());
    if (!repartoCompleto(state, modelo, 20))
        return;
    enLotes(
        state, modelo, vista, [](Juego &j) { j.SpeedButtonClick(1); }, [](Juego &j) { j.Timer1Timer(); });
}
BENCHMARK(BM_Tick_Barra)->UseManualTime();

void BM_Nuevo_RelojGuion(benchmark::State &state) {
    const int cartas = static_cast<int>(state.range(0));
    VistaNula vista;
    RelojGuion reloj;
    Juego j = partida(vista, cartas, reloj.reloj());
    if (!repartoCompleto(state, j, cartas))
        return;
    const std::int64_t antes = *reloj.lecturas;
    for (auto _ : state) {
        j.nuevo();
        benchmark::DoNotOptimize(j.carta(1).imagen);
    }
    state.counters["lecturas_por_reparto"] =
        static_cast<double>(*reloj.lecturas - antes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Nuevo_RelojGuion)->Arg(20)->Arg(30)->Arg(42)->Unit(benchmark::kMicrosecond);

// The real clock: the deal waits for the millisecond to move on whenever a partner slot is taken.
void BM_Nuevo_RelojReal(benchmark::State &state) {
    const int cartas = static_cast<int>(state.range(0));
    VistaNula vista;
    RelojContado reloj;
    Juego j = partida(vista, cartas, reloj.reloj());
    if (!repartoCompleto(state, j, cartas))
        return;
    const std::int64_t antes = *reloj.lecturas;
    for (auto _ : state) {
        j.nuevo();
        benchmark::DoNotOptimize(j.carta(1).imagen);
    }
    state.counters["lecturas_por_reparto"] =
        static_cast<double>(*reloj.lecturas - antes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Nuevo_RelojReal)
    ->Arg(20)
    ->Arg(30)
    ->Arg(42)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
