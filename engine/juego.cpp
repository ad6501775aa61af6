// SPDX-License-Identifier: GPL-3.0-or-later
#include "juego.h"

#include <algorithm>
#include <chrono>

namespace brivanta {

Hora horaDelSistema() {
    using namespace std::chrono;
    const auto ahora = system_clock::now().time_since_epoch();
    return horaDe(duration_cast<milliseconds>(ahora).count());
}

Juego::Juego(VistaJuego &vista, Reloj reloj, Monotono monotono)
    : vista_(vista), reloj_(std::move(reloj)), monotono_(std::move(monotono)) {}

// The deal waits for the time of day to move on. One that has stood still for a long while or for
// many readings (a stopped or faked clock) is not going to: from then on each reading counts one
// millisecond more, so the deal finishes. A clock that moves is used as it is.
Hora Juego::leerReloj() {
    const Hora h = reloj_();
    const auto ahora = monotono_();
    const std::int64_t ms = ((std::int64_t{h.hora} * 60 + h.minuto) * 60 + h.segundo) * 1000 + h.milisegundo;
    if (ms != ultimaHora_) {
        ultimaHora_ = ms;
        horaVistaDesde_ = ahora;
        lecturasIguales_ = 0;
        adelanto_ = 0;
        return h;
    }
    if (++lecturasIguales_ < kLecturasParado && ahora - horaVistaDesde_ < kRelojParado)
        return h;
    return horaDe(ms + ++adelanto_);
}

void Juego::mostrar(int k, Dibujo d) {
    // Noted after the window has shown it: until then dibujo(k) is what the button shows.
    vista_.mostrar(k, d);
    dibujos_[static_cast<std::size_t>(k)] = d;
}

void Juego::ponerBarra(int posicion) {
    barra_ = posicion;
    vista_.barra(posicion);
}

void Juego::inibotones() {
    for (int k = 1; k <= kMaxCartas; ++k) {
        casilla(k).figura = static_cast<std::uint8_t>(k);
        casilla(k).descubierta = false;
    }
    usadas_.fill(false);
}

void Juego::nuevo() {
    // Without its pictures the board cannot show a deal, so there is none.
    if (!imagenesListas_)
        return;
    primera_ = 0;
    segunda_ = 0;
    resueltas_ = 0;
    num_cartas_ = 0;
    ponerBarra(0);
    for (int k = 1; k <= kMaxCartas; ++k) {
        mostrar(k, {Dibujo::Tipo::Reverso, 0});
        casilla(k).resuelta = false;
    }
    usadas_.fill(false);
    // Only a single flag deals; any other combination leaves the board without a game.
    const int banderas = int{facil_} + int{intermedio_} + int{dificil_};
    if (banderas != 1)
        return;
    num_cartas_ = cartasDeNivel(facil_ ? Nivel::Facil : intermedio_ ? Nivel::Intermedio : Nivel::Dificil);
    nuevonivel(num_cartas_);
}

int Juego::confirmarNivel() {
    if (facil_) {
        nivel(Nivel::Facil);
        return cartasDeNivel(Nivel::Facil);
    }
    if (intermedio_) {
        nivel(Nivel::Intermedio);
        return cartasDeNivel(Nivel::Intermedio);
    }
    if (dificil_) {
        nivel(Nivel::Dificil);
        return cartasDeNivel(Nivel::Dificil);
    }
    return 0;
}

void Juego::nuevonivel(int n) {
    puntos_ = 0;
    bonus_ = 0;
    vista_.puntuacion(puntos_, bonus_);
    for (int k = 1; k <= n; ++k) {
        auto &c = casilla(k);
        c.repartida = false;
        c.descubierta = false;
        c.vueltas = 0;
    }
    const auto un = static_cast<std::uint32_t>(n);
    // A face past the set's own is refused as a used one is, by drawing again from the same seed,
    // unless the level needs more pairs than the set has: then the first drawings fill it up.
    const int tope = std::max(propias_, n / 2);
    int repartidas = 0;
    for (int p = 1; p <= n; ++p) {
        auto &cp = casilla(p);
        if (cp.repartida)
            continue;
        generador_.sembrar(leerReloj());
        int c = 0;
        do {
            c = static_cast<int>(generador_.debajo(kNumFiguras)) + 1;
        } while (c > tope || repartida(c));
        cp.imagen = c;
        repartida(c) = true;
        cp.repartida = true;
        cp.figura = static_cast<std::uint8_t>(c);
        ++repartidas;
        // The partner is drawn after a fresh reseed each try, so a taken slot comes back
        // until the clock moves on.
        bool colocada = false;
        while (!colocada && repartidas < n) {
            generador_.sembrar(leerReloj());
            const int j = static_cast<int>(generador_.debajo(un)) + 1;
            auto &cj = casilla(j);
            if (!cj.repartida) {
                cj.imagen = c;
                cj.repartida = true;
                cj.figura = static_cast<std::uint8_t>(c);
                ++repartidas;
                colocada = true;
            }
        }
    }
}

void Juego::SpeedButtonClick(int k) {
    if (parejaFallidaArriba())
        bingofalse();
    // The turn-back may have run a whole end-of-game sequence and a new deal; judge k against
    // whatever board is in place now, and never outside it.
    if (enJuego(k) && casilla(k).repartida) {
        auto &c = casilla(k);
        if (!c.resuelta && !c.descubierta) {
            corriendo_ = true;
            mostrar(k, {Dibujo::Tipo::Cara, c.imagen});
            c.descubierta = true;
            ++c.vueltas;
            if (primera_ != 0) {
                corriendo_ = false;
                segunda_ = k;
                auto &p = casilla(primera_);
                if (c.figura == p.figura) {
                    c.resuelta = true;
                    p.resuelta = true;
                    bingotrue();
                }
            } else {
                primera_ = k;
            }
        }
    }
    inactividad_ = 0;
}

bool Juego::parejaFallidaArriba() const {
    return primera_ != 0 && segunda_ != 0 && casilla(primera_).figura != casilla(segunda_).figura;
}

void Juego::volverBoca(int k) {
    mostrar(k, {Dibujo::Tipo::Reverso, 0});
    auto &c = casilla(k);
    c.descubierta = false;
    if (c.vueltas > 3)
        buscar(k);
}

void Juego::bingofalse() {
    ponerBarra(0);
    volverBoca(primera_);
    if (segunda_ != 0) {
        volverBoca(segunda_);
        segunda_ = 0;
    }
    primera_ = 0;
    if (resueltas_ == num_cartas_)
        vista_.finDeJuego();
}

void Juego::buscar(int c) {
    corriendo_ = false;
    const auto figura = casilla(c).figura;
    int pareja = 0;
    for (int k = 1; k <= num_cartas_; ++k) {
        if (k != c && casilla(k).figura == figura) {
            pareja = k;
            break;
        }
    }
    mostrar(c, {Dibujo::Tipo::Fallo, 0});
    casilla(c).resuelta = true;
    if (pareja != 0) {
        mostrar(pareja, {Dibujo::Tipo::Fallo, 0});
        casilla(pareja).resuelta = true;
    }
    resueltas_ += 2;
}

void Juego::bingotrue() {
    resueltas_ += 2;
    mostrar(primera_, {Dibujo::Tipo::Acierto, 0});
    mostrar(segunda_, {Dibujo::Tipo::Acierto, 0});
    puntuar();
    ponerBarra(0);
    segunda_ = 0;
    primera_ = 0;
    if (resueltas_ == num_cartas_)
        vista_.finDeJuego();
}

void Juego::puntuar() {
    const auto s = casilla(primera_).vueltas + casilla(segunda_).vueltas;
    if (s >= 5 && s <= 8) {
        puntos_ += 50;
        vista_.puntuacion(puntos_, bonus_);
    }
    if (s == 3 || s == 4) {
        puntos_ += 200;
        vista_.puntuacion(puntos_, bonus_);
    }
    if (s == 2) {
        puntos_ += 500;
        vista_.puntuacion(puntos_, bonus_);
    }
    if (barra_ <= 25)
        bonus_ += 150;
    else if (barra_ <= 50)
        bonus_ += 100;
    else if (barra_ <= 75)
        bonus_ += 50;
    vista_.puntuacion(puntos_, bonus_);
}

void Juego::Timer1Timer() {
    ++inactividad_; // 8-bit: 255 goes on to 0
    if (inactividad_ == kTicksInactividad && parejaFallidaArriba())
        bingofalse();
    if (!corriendo_)
        return;
    // A step from the maximum starts the bar over from its beginning, the step included, so the
    // bar reads 25 and runs on to 100 again (only after a new deal while the bar was running).
    int posicion = barra_ + kBarraPaso;
    if (posicion > kBarraMax)
        posicion -= kBarraMax;
    ponerBarra(posicion);
    if (posicion == kBarraMax)
        corriendo_ = false;
}

} // namespace brivanta
