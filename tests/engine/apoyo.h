// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers for the engine: a scripted clock, a recording view and a small table fixture.
#pragma once

#include "juego.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace brivanta {
// Readable failure messages.
inline void PrintTo(const Dibujo &d, std::ostream *os) {
    static constexpr const char *kNombres[] = {"Vacio", "Reverso", "Cara", "Acierto", "Fallo"};
    *os << kNombres[static_cast<int>(d.tipo)];
    if (d.tipo == Dibujo::Tipo::Cara)
        *os << "(" << d.figura << ")";
}
} // namespace brivanta

namespace brivanta::prueba {

// Read number i (counted from 0) of the clock gives this millisecond of the day.
using Guion = std::function<std::int64_t(int)>;

// desde, desde + paso, desde + 2 * paso, ...
inline Guion sucesivos(std::int64_t desde, std::int64_t paso = 1) {
    return [=](int i) { return (desde + paso * i) % kMsDia; };
}

// The clock stands at `ms` for the first `lecturas` reads, then moves on one millisecond per read.
inline Guion detenido(std::int64_t ms, int lecturas) {
    return [=](int i) { return i < lecturas ? ms : (ms + i - lecturas + 1) % kMsDia; };
}

// A clock that follows a script and counts how often it was read. A deal that keeps reading it
// far beyond any real need is not going to finish: the read throws, and the test fails instead
// of hanging.
class RelojGuion {
public:
    static constexpr int kMaxLecturas = 20'000'000;

    explicit RelojGuion(Guion guion) : estado_(std::make_shared<Estado>(Estado{std::move(guion), 0})) {}
    Reloj reloj() const {
        return [e = estado_] {
            if (e->lecturas >= kMaxLecturas)
                throw std::runtime_error("clock read twenty million times: the deal does not finish");
            return horaDe(e->guion(e->lecturas++));
        };
    }
    int lecturas() const { return estado_->lecturas; }

private:
    struct Estado {
        Guion guion;
        int lecturas;
    };
    std::shared_ptr<Estado> estado_;
};

// Records what the engine asks the window to do.
class VistaFalsa : public VistaJuego {
public:
    struct Mostrado {
        int slot;
        Dibujo dibujo;
        friend bool operator==(const Mostrado &, const Mostrado &) = default;
        friend void PrintTo(const Mostrado &m, std::ostream *os) {
            *os << "slot " << m.slot << ": ";
            brivanta::PrintTo(m.dibujo, os);
        }
    };

    std::array<Dibujo, kMaxCartas + 1> ultimo{}; // last picture per slot, slot 0 unused
    std::vector<Mostrado> mostrados;             // every mostrar call, in order
    std::vector<int> barras;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> puntuaciones;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> ultimaPuntuacion;
    std::optional<int> ultimaBarra;
    int fines = 0;
    int fueraDelTablero = 0;       // mostrar calls for a slot outside 1..42
    std::function<void()> alFinal; // run inside finDeJuego, e.g. to deal anew

    void mostrar(int slot, Dibujo dibujo) override {
        if (slot >= 1 && slot <= kMaxCartas)
            ultimo[static_cast<std::size_t>(slot)] = dibujo;
        else
            ++fueraDelTablero;
        mostrados.push_back({slot, dibujo});
    }
    void barra(int posicion) override {
        barras.push_back(posicion);
        ultimaBarra = posicion;
    }
    void puntuacion(std::uint32_t puntos, std::uint32_t bonus) override {
        puntuaciones.emplace_back(puntos, bonus);
        ultimaPuntuacion = std::make_pair(puntos, bonus);
    }
    void finDeJuego() override {
        ++fines;
        if (alFinal)
            alFinal();
    }

    // Forgets the call logs; keeps the last picture per slot and the end-of-game count.
    void olvidar() {
        mostrados.clear();
        barras.clear();
        puntuaciones.clear();
    }
    std::size_t llamadas() const {
        return mostrados.size() + barras.size() + puntuaciones.size() + static_cast<std::size_t>(fines);
    }
};

inline Dibujo reverso() { return {Dibujo::Tipo::Reverso, 0}; }
inline Dibujo acierto() { return {Dibujo::Tipo::Acierto, 0}; }
inline Dibujo fallo() { return {Dibujo::Tipo::Fallo, 0}; }

// A game on a recording view with a scripted clock.
class Mesa {
public:
    explicit Mesa(Guion guion = sucesivos(45296789)) : reloj(std::move(guion)), juego(vista, reloj.reloj()) {}

    VistaFalsa vista;
    RelojGuion reloj;
    Juego juego;

    void nivelPara(int n) {
        juego.nivel(n == cartasDeNivel(Nivel::Facil), n == cartasDeNivel(Nivel::Intermedio),
                    n == cartasDeNivel(Nivel::Dificil));
    }
    void repartir(int n) {
        nivelPara(n);
        juego.nuevo();
    }
    // Binds the buttons, reports the pictures loaded and deals n cards.
    void empezar(int n) {
        juego.inibotones();
        juego.imagenesListas();
        repartir(n);
    }
    void clic(int k) { juego.SpeedButtonClick(k); }
    void clics(std::initializer_list<int> ks) {
        for (int k : ks)
            clic(k);
    }
    void tics(int veces) {
        for (int i = 0; i < veces; ++i)
            juego.Timer1Timer();
    }

    int figura(int k) const { return juego.carta(k).figura; }
    Dibujo cara(int k) const { return {Dibujo::Tipo::Cara, juego.carta(k).imagen}; }

    // The other slot of the board holding k's picture, 0 if none.
    int pareja(int k) const {
        for (int j = 1; j <= juego.num_cartas(); ++j)
            if (j != k && figura(j) == figura(k))
                return j;
        return 0;
    }
    // First face-down card still in play whose picture differs from those of the given slots.
    int libreDistintaDe(std::initializer_list<int> fuera) const {
        for (int j = 1; j <= juego.num_cartas(); ++j) {
            const TCarta &c = juego.carta(j);
            if (c.resuelta || c.descubierta)
                continue;
            bool vale = true;
            for (int f : fuera)
                if (f == j || figura(f) == figura(j))
                    vale = false;
            if (vale)
                return j;
        }
        return 0;
    }
    // First card still in play and never turned whose picture differs from carta's.
    int fresca(int carta) const {
        for (int k = 1; k <= juego.num_cartas(); ++k) {
            const TCarta &c = juego.carta(k);
            if (k != carta && figura(k) != figura(carta) && !c.resuelta && !c.descubierta && c.vueltas == 0)
                return k;
        }
        return 0;
    }
    // Matches k with its partner (no card may be up).
    void emparejar(int k) { clics({k, pareja(k)}); }
    // Matches pairs until only `quedan` cards are still in play.
    void resolverHastaQuedar(int quedan) {
        for (int k = 1; k <= juego.num_cartas() && juego.num_cartas() - juego.resueltas() > quedan; ++k)
            if (!juego.carta(k).resuelta)
                emparejar(k);
    }
};

} // namespace brivanta::prueba
