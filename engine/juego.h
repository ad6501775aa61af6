// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the game: card table, dealing, turns, forfeits, score and the speed-bonus bar.
// Plain C++: the main window drives it with slot numbers and ticks and is told what to show
// through VistaJuego.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>

namespace brivanta {

constexpr int kMaxCartas = 42;
constexpr int kNumFiguras = 45;

// The three levels and the cards each deals.
enum class Nivel : std::uint8_t { Facil, Intermedio, Dificil };
constexpr int cartasDeNivel(Nivel n) {
    switch (n) {
    case Nivel::Facil:
        return 20;
    case Nivel::Intermedio:
        return 30;
    case Nivel::Dificil:
        return 42;
    }
    return 0;
}

// What a card button shows.
struct Dibujo {
    enum class Tipo : std::uint8_t { Vacio, Reverso, Cara, Acierto, Fallo };
    Tipo tipo = Tipo::Vacio;
    int figura = 0; // 1..45 when tipo is Cara
    friend bool operator==(const Dibujo &, const Dibujo &) = default;
};

// Time of day in UTC, read to seed the deal.
struct Hora {
    int hora = 0;
    int minuto = 0;
    int segundo = 0;
    int milisegundo = 0;
};
using Reloj = std::function<Hora()>;
// Time that only moves forward, to tell a time of day that stands still from one that moves in
// coarse steps.
using Monotono = std::function<std::chrono::steady_clock::time_point()>;

constexpr std::int64_t kMsDia = 24LL * 60 * 60 * 1000;

// A millisecond count written as a time of day (whole days dropped).
constexpr Hora horaDe(std::int64_t ms) {
    ms %= kMsDia;
    Hora h;
    h.hora = static_cast<int>(ms / 3600000);
    h.minuto = static_cast<int>(ms / 60000 % 60);
    h.segundo = static_cast<int>(ms / 1000 % 60);
    h.milisegundo = static_cast<int>(ms % 1000);
    return h;
}

// The real clock: time of day in UTC to the millisecond.
Hora horaDelSistema();

// Deterministic generator used only for dealing.
class Generador {
public:
    void sembrar(Hora h) {
        semilla_ =
            static_cast<std::uint32_t>(((h.hora * 60 + h.minuto) * 60 + h.segundo) * 1000 + h.milisegundo);
    }
    // A value from 0 to m - 1.
    std::uint32_t debajo(std::uint32_t m) {
        semilla_ = semilla_ * 134775813u + 1u;
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(semilla_) * m) >> 32);
    }
    std::uint32_t semilla() const { return semilla_; }
    void ponerSemilla(std::uint32_t s) { semilla_ = s; }

private:
    std::uint32_t semilla_ = 0;
};

struct TCarta {
    bool repartida = false;
    bool descubierta = false;
    bool resuelta = false;
    int imagen = 0; // face picture dealt to the slot, 0 = none
    std::uint32_t vueltas = 0;
    std::uint8_t figura = 0;
};

// What the engine needs of the window.
class VistaJuego {
public:
    virtual ~VistaJuego() = default;
    // Juego::dibujo(slot) still reads what the button showed before this call.
    virtual void mostrar(int slot, Dibujo dibujo) = 0;
    virtual void barra(int posicion) = 0;
    virtual void puntuacion(std::uint32_t puntos, std::uint32_t bonus) = 0;
    // Shows the end-of-game summary and waits; may deal a new game before it returns.
    virtual void finDeJuego() = 0;
};

class Juego {
public:
    static constexpr int kBarraMax = 100;
    static constexpr int kBarraPaso = 25;
    static constexpr std::uint8_t kTicksInactividad = 99;

    // A time of day that has not moved for this long, or for this many readings in a row, is
    // taken to have stopped. The count holds where the monotonic clock stands still or crawls
    // too (a faked clock): a real clock's millisecond lasts a few thousand readings; this many
    // take a few milliseconds even where each reading goes through a clock faker.
    static constexpr std::chrono::seconds kRelojParado{1};
    static constexpr std::int64_t kLecturasParado = 50'000;

    Juego(VistaJuego &vista, Reloj reloj, Monotono monotono = std::chrono::steady_clock::now);

    // Binds the 42 slots (figura k, face down). Pictures are loaded by the window afterwards;
    // until it reports them ready no game is dealt.
    void inibotones();
    void imagenesListas() { imagenesListas_ = true; }
    bool imagenesCargadas() const { return imagenesListas_; }

    void nuevo();
    void SpeedButtonClick(int k);
    void Timer1Timer();

    // Level flags; the difficulty dialog and start-up write them.
    bool facil() const { return facil_; }
    bool intermedio() const { return intermedio_; }
    bool dificil() const { return dificil_; }
    void nivel(bool f, bool i, bool d) {
        facil_ = f;
        intermedio_ = i;
        dificil_ = d;
    }
    void nivel(Nivel n) { nivel(n == Nivel::Facil, n == Nivel::Intermedio, n == Nivel::Dificil); }
    // Confirms the level: the first flag set, in the order Fácil, Intermedio, Difícil, wins and
    // the others are cleared. Returns how many card slots the board shows, or 0 when no flag is
    // set (the board is then left as it is).
    int confirmarNivel();

    // Faces 1..k are the set's own (a set made from k photos; the rest are the game's drawings):
    // a deal takes only those while the level's pairs fit in them. Kept within 1..45.
    void ponerPropias(int k) { propias_ = std::clamp(k, 1, kNumFiguras); }
    int propias() const { return propias_; }

    void ponerPuntos(std::uint32_t puntos, std::uint32_t bonus) {
        puntos_ = puntos;
        bonus_ = bonus;
    }

    const TCarta &carta(int k) const { return cartas_.at(static_cast<std::size_t>(k)); }
    bool usada(int figura) const { return usadas_.at(static_cast<std::size_t>(figura)); }
    int num_cartas() const { return num_cartas_; }
    int primera() const { return primera_; }
    int segunda() const { return segunda_; }
    int resueltas() const { return resueltas_; }
    std::uint8_t inactividad() const { return inactividad_; }
    std::uint32_t puntos() const { return puntos_; }
    std::uint32_t bonus() const { return bonus_; }
    bool corriendo() const { return corriendo_; }
    int posicionBarra() const { return barra_; }
    // What the engine last asked button k to show.
    Dibujo dibujo(int k) const { return dibujos_.at(static_cast<std::size_t>(k)); }

private:
    void nuevonivel(int n);
    Hora leerReloj();
    void bingofalse();
    void buscar(int c);
    void bingotrue();
    void puntuar();
    void ponerBarra(int posicion);
    void mostrar(int k, Dibujo d);
    void volverBoca(int k);
    bool enJuego(int k) const { return k >= 1 && k <= num_cartas_; }
    // Two cards up that do not match: the next click or the idle timeout turns them back.
    bool parejaFallidaArriba() const;
    // Slot k of the card table, 1..42; callers keep k in range.
    TCarta &casilla(int k) { return cartas_[static_cast<std::size_t>(k)]; }
    const TCarta &casilla(int k) const { return cartas_[static_cast<std::size_t>(k)]; }
    // Whether picture 1..45 is already in the deal.
    bool &repartida(int figura) { return usadas_[static_cast<std::size_t>(figura)]; }

    VistaJuego &vista_;
    Reloj reloj_;
    Monotono monotono_;
    std::int64_t ultimaHora_ = -1; // last time of day read, in ms
    std::chrono::steady_clock::time_point horaVistaDesde_{};
    std::int64_t lecturasIguales_ = 0; // readings since the time of day last moved
    std::int64_t adelanto_ = 0;        // ms counted on while the time of day stands still
    Generador generador_;
    bool imagenesListas_ = false;
    int propias_ = kNumFiguras;
    bool facil_ = false;
    bool intermedio_ = false;
    bool dificil_ = false;

    std::array<TCarta, kMaxCartas + 1> cartas_{}; // slot 0 unused
    std::array<bool, kNumFiguras + 1> usadas_{};  // picture 0 unused
    std::array<Dibujo, kMaxCartas + 1> dibujos_{};
    int num_cartas_ = 0;

    int primera_ = 0;
    int segunda_ = 0;
    std::uint8_t inactividad_ = 0;
    int resueltas_ = 0;

    std::uint32_t puntos_ = 0;
    std::uint32_t bonus_ = 0;
    bool corriendo_ = false;
    int barra_ = 0;
};

} // namespace brivanta
