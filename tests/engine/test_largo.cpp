// SPDX-License-Identifier: GPL-3.0-or-later
// A long random game driven the way the main window drives it: clicks on any slot, ticks, new
// deals and level changes, and an end-of-game summary that deals anew or not, with the timer
// still firing while it is open. What is on screen must agree with the table after every event.
// Set BRIVANTA_SEMILLA_LARGO to repeat a run with a given seed.
#include "apoyo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>
#include <string>

namespace brivanta::prueba {
namespace {

// Keeps only what the checks need; a full call log would grow with every event of a long run.
class VistaLarga : public VistaJuego {
public:
    // Last picture per slot. Slots are numbered from 1, so index 0 is unused here and in caras.
    std::array<Dibujo, kMaxCartas + 1> ultimo{};
    std::array<std::uint32_t, kMaxCartas + 1> caras{}; // face-up showings per slot in this deal
    // -1 is a position the bar never takes, so comprobar fails if the engine has not reported the
    // bar at all.
    int ultimaBarra = -1;
    std::uint32_t puntos = 0;
    std::uint32_t bonus = 0;
    // Tells a reported score of 0 from a score that was never reported.
    bool puntuada = false;
    int fueraDelTablero = 0;
    // Must be set before a game can end: calling an empty std::function throws
    // std::bad_function_call.
    std::function<void()> alFinal;

    void mostrar(int slot, Dibujo d) override {
        // The range is checked while slot is still signed; a negative number converted to size_t
        // would index far outside the arrays. Strays are counted and comprobar reports them.
        if (slot < 1 || slot > kMaxCartas) {
            ++fueraDelTablero;
            return;
        }
        const auto k = static_cast<std::size_t>(slot);
        ultimo[k] = d;
        // Backs, matches and forfeits are not counted, so this total can be compared with the
        // card's vueltas.
        if (d.tipo == Dibujo::Tipo::Cara)
            ++caras[k];
    }
    void barra(int posicion) override { ultimaBarra = posicion; }
    void puntuacion(std::uint32_t p, std::uint32_t b) override {
        puntos = p;
        bonus = b;
        puntuada = true;
    }
    // Runs inside the engine's own click or tick call, so whatever alFinal does, a new deal
    // included, happens before that call returns.
    void finDeJuego() override { alFinal(); }
};

// Works out from the flags how many cards a deal must have, so the engine's own count can be
// checked against it. Anything but exactly one flag gives 0, meaning no cards are dealt.
int cartasPara(const Juego &j) {
    if (j.facil() && !j.intermedio() && !j.dificil())
        return 20;
    if (!j.facil() && j.intermedio() && !j.dificil())
        return 30;
    if (!j.facil() && !j.intermedio() && j.dificil())
        return 42;
    return 0;
}

bool esCara(Dibujo d) { return d.tipo == Dibujo::Tipo::Cara; }
// The two ways a card leaves play: matched or forfeited.
bool fuera(Dibujo d) { return d.tipo == Dibujo::Tipo::Acierto || d.tipo == Dibujo::Tipo::Fallo; }

// The names are indexed by the numeric value of Dibujo::Tipo, so their order must follow that enum
// and a new kind needs a name here.
std::string texto(Dibujo d) {
    static const char *const kNombres[] = {"empty", "back", "face", "match", "forfeit"};
    std::string s = kNombres[static_cast<int>(d.tipo)];
    if (d.tipo == Dibujo::Tipo::Cara)
        s += " " + std::to_string(d.figura);
    return s;
}

// Plays one random game against the engine. paso picks an event, clic, tic or repartir carries it
// out, and comprobar compares table and view. The end of a game comes back through vista_ into
// alFinal, in the middle of an event. The first broken rule stays in error_ and stops the play.
// The object must stay where it is, because the view's callback holds this.
class Partida {
public:
    explicit Partida(std::uint32_t semilla, int nivelInicial)
        : azar_(semilla), reloj_(sucesivos(static_cast<std::int64_t>(semilla % kMsDia), 1)),
          juego_(vista_, reloj_.reloj()) {
        // Connected before the engine is first used. The level must be set before repartir, which
        // reads the flags to know how many cards to expect.
        vista_.alFinal = [this] { alFinal(); };
        juego_.inibotones();
        juego_.imagenesListas();
        ponerNivel(nivelInicial);
        repartir();
    }

    // Plays one random event and checks the table; returns the first broken rule, or "".
    std::string paso() {
        // Out of 1000: 700 clicks, 270 single ticks, 22 idle spells, 3 new deals, 3 level changes
        // with a deal and 2 without.
        const int r = hasta(1000);
        if (r < 700) {
            clic(elegirSlot());
        } else if (r < 970) {
            anotar(Tipo::Tic);
            tic();
        } else if (r < 992) {
            // Long idle spells reach the 99th tick and the wrap of the 8-bit count; every tick is
            // an event of its own and is checked as such.
            const int t = 1 + hasta(300);
            // Counts the first tick as the event; the loop adds the others, so a full spell of t
            // ticks counts as t events. With t up to 300, one spell can pass 256.
            anotar(Tipo::Inactivo, t);
            for (int i = 0; i < t && error_.empty(); ++i) {
                if (i > 0)
                    ++eventos_;
                tic();
                // The last tick is left to the check at the end of paso, so no tick is checked
                // twice.
                if (error_.empty() && i + 1 < t)
                    comprobar();
            }
        } else if (r < 995) {
            anotar(Tipo::Reparto);
            repartir();
        } else if (r < 998) {
            // The level changes first because banderas reads the new flags for the log.
            cambiarNivel();
            anotar(Tipo::NivelYReparto, banderas());
            repartir();
        } else {
            // nEsperado_ is left alone here, so comprobar insists that the deal in progress keeps
            // its cards although the flags have changed.
            cambiarNivel();
            anotar(Tipo::SoloNivel, banderas());
        }
        // A summary opened by the event may already have set error_; checking again would add
        // nothing.
        if (error_.empty())
            comprobar();
        return error_;
    }

    long long eventos() const { return eventos_; }
    int finales() const { return finales_; }
    int repartos() const { return repartos_; }
    int aciertos() const { return aciertosVistos_; }
    int fallos() const { return fallosVistos_; }
    int vueltasInactivas() const { return vueltasInactivas_; }
    int ticsEnResumen() const { return ticsEnResumen_; }
    // siguiente_ counts all entries ever written and the ring holds the last 40. After 100 entries
    // this walks from 60 to 99, oldest first, and entry 60 sits at index 20.
    std::string ultimos() const {
        std::ostringstream os;
        const std::size_t n = std::min(siguiente_, registro_.size());
        for (std::size_t i = siguiente_ - n; i < siguiente_; ++i) {
            const Apunte &a = registro_[i % registro_.size()];
            os << "  " << a.numero << ": ";
            const int v = a.valor;
            // Decodes the bits set by banderas, so 5 prints as "f-d". It means something only for
            // the kinds that log a level.
            const std::string nivel =
                std::string(v & 1 ? "f" : "-") + (v & 2 ? "m" : "-") + (v & 4 ? "d" : "-");
            switch (a.tipo) {
            case Tipo::Clic:
                os << "click " << v;
                break;
            case Tipo::Tic:
                os << "tick";
                break;
            case Tipo::Inactivo:
                os << "idle " << v << " ticks";
                break;
            case Tipo::Reparto:
                os << "new deal";
                break;
            case Tipo::NivelYReparto:
                os << "level " << nivel << " and new deal";
                break;
            case Tipo::SoloNivel:
                os << "level " << nivel << " without a deal";
                break;
            case Tipo::Resumen:
                os << "  summary";
                break;
            case Tipo::TicsEnResumen:
                os << "  " << v << " ticks in the summary";
                break;
            case Tipo::RespuestaReparto:
                os << "  answered with a new deal";
                break;
            case Tipo::RespuestaNivel:
                os << "  answered with level " << nivel << " and a new deal";
                break;
            case Tipo::RespuestaNada:
                os << "  answered without a deal";
                break;
            }
            os << "\n";
        }
        return os.str();
    }

private:
    // Gives 0 to m - 1; m must be positive. The standard fixes the output of mt19937, so a plain
    // remainder repeats the same draws with any library, which its distributions don't promise.
    // Adding, removing or moving a call changes the game every seed plays.
    int hasta(int m) { return static_cast<int>(azar_() % static_cast<std::uint32_t>(m)); }

    // The last events as kinds and numbers in a ring; turned into text only on failure.
    // Kinds from Resumen on happen inside another event and are not counted as events.
    enum class Tipo : std::uint8_t {
        Clic,
        Tic,
        Inactivo,
        Reparto,
        NivelYReparto,
        SoloNivel,
        Resumen,
        TicsEnResumen,
        RespuestaReparto,
        RespuestaNivel,
        RespuestaNada
    };
    struct Apunte {
        // Entries made inside a summary repeat the number of the event that opened it.
        long long numero;
        Tipo tipo;
        int valor;
    };
    // Called before the event is carried out, so the event that breaks a rule is already in the
    // log. The comparison relies on the enum order: a kind placed before Resumen counts as an
    // event.
    void anotar(Tipo t, int valor = 0) {
        if (t < Tipo::Resumen)
            ++eventos_;
        registro_[siguiente_++ % registro_.size()] = {eventos_, t, valor};
    }

    // Keeps the first failure only, since later ones may just follow from it. Returning void lets
    // comprobar report and leave in one statement.
    void fallar(const std::string &que) {
        if (error_.empty())
            error_ = que;
    }

    // Packs the level flags into one number for the log: 1 easy, 2 intermediate, 4 hard.
    int banderas() const {
        return (juego_.facil() ? 1 : 0) | (juego_.intermedio() ? 2 : 0) | (juego_.dificil() ? 4 : 0);
    }

    void ponerNivel(int n) {
        juego_.nivel(n == cartasDeNivel(Nivel::Facil), n == cartasDeNivel(Nivel::Intermedio),
                     n == cartasDeNivel(Nivel::Dificil));
    }

    // In 18 of 20 cases a proper level, 20, 30 and 42 being equally likely; otherwise no flag or
    // several. The next deal after one of those must have no cards.
    void cambiarNivel() {
        const int r = hasta(20);
        if (r < 18)
            ponerNivel(std::array{20, 30, 42}[static_cast<std::size_t>(r % 3)]);
        else if (r == 18)
            juego_.nivel(false, false, false);
        else
            juego_.nivel(true, hasta(2) == 0, true); // more than one flag: no level
    }

    int elegirSlot() {
        const int n = juego_.num_cartas();
        const int r = hasta(100);
        // With no cards dealt this branch is skipped, as hasta(0) would divide by zero.
        if (r < 55 && n > 0)
            return 1 + hasta(n);
        if (r < 70) {
            // The partner of the first card, so that deals get finished by matches too.
            const int p = juego_.primera();
            // Only useful with exactly one card waiting; in any other state the click falls back
            // to a random slot in play.
            if (p != 0 && juego_.segunda() == 0)
                for (int k = 1; k <= n; ++k)
                    if (k != p && juego_.carta(k).imagen == juego_.carta(p).imagen)
                        return k;
            // With n = 0 this clicks slot 1, which is then not in play.
            return 1 + hasta(std::max(n, 1));
        }
        // For 20 cards this gives 21 to 42. At 42 no hidden slots exist and the range passes to
        // the next branch.
        if (r < 80 && n < kMaxCartas)
            return n + 1 + hasta(kMaxCartas - n); // hidden slots above the level
        if (r < 88)
            return 1 + hasta(kMaxCartas);
        // Numbers off the board, from the nearest neighbours 0 and 43 to the limits of int, where
        // careless arithmetic on the slot would overflow.
        constexpr std::array<int, 10> kFuera = {0, -5, 43, 200, -1, 44, 1000, INT_MIN, INT_MAX, -42};
        return kFuera[static_cast<std::size_t>(hasta(static_cast<int>(kFuera.size())))];
    }

    void clic(int k) {
        anotar(Tipo::Clic, k);
        juego_.SpeedButtonClick(k);
        // Checked after any summary the click opened has closed, so the count must be 0 even if
        // ticks ran inside that summary.
        if (juego_.inactividad() != 0)
            fallar("a click did not restart the idle count");
    }

    void tic() {
        // A pair that was up before the tick and is gone after it has reached the idle limit.
        const bool habiaPar = juego_.segunda() != 0;
        // Tells alFinal that a summary opened now comes from the timer and must not get ticks of
        // its own.
        enTic_ = true;
        juego_.Timer1Timer();
        enTic_ = false;
        if (habiaPar && juego_.segunda() == 0)
            ++vueltasInactivas_;
    }

    void repartir() {
        // The expectation and the counters are reset before nuevo, so that whatever it shows
        // already counts for the new deal.
        nEsperado_ = cartasPara(juego_);
        finesDelReparto_ = 0;
        vista_.caras.fill(0);
        juego_.nuevo();
        // An empty deal returns early and leaves nUltimo_ and the score marks as they were. The
        // score of the last real deal may stay, and comprobar goes on judging it by that deal's
        // size.
        if (nEsperado_ == 0) {
            if (juego_.num_cartas() != 0)
                fallar("no level flag set, yet " + std::to_string(juego_.num_cartas()) + " cards dealt");
            return;
        }
        ++repartos_;
        nUltimo_ = nEsperado_;
        puntosAntes_ = 0;
        bonusAntes_ = 0;
        if (juego_.puntos() != 0 || juego_.bonus() != 0)
            fallar("a new deal kept the score");
    }

    // The summary is modal: the board takes no clicks, but the 200 ms timer goes on firing, except
    // when the summary was opened from a tick (a timer is not fired again inside its own slot).
    void alFinal() {
        ++finales_;
        const int n = juego_.num_cartas();
        if (n == 0 || juego_.resueltas() != n)
            fallar("summary shown with " + std::to_string(juego_.resueltas()) + " of " + std::to_string(n) +
                   " cards out");
        // Raised before comprobar runs below, which expects exactly one summary as soon as all the
        // cards are out.
        if (finesDelReparto_++ != 0)
            fallar("summary shown twice for one deal");
        for (int k = 1; k <= n; ++k) {
            const Dibujo d = vista_.ultimo[static_cast<std::size_t>(k)];
            if (!fuera(d))
                fallar("summary shown while slot " + std::to_string(k) + " still shows " + texto(d));
            // Tallied so the run can show it reached both ways out of play.
            aciertosVistos_ += d.tipo == Dibujo::Tipo::Acierto ? 1 : 0;
            fallosVistos_ += d.tipo == Dibujo::Tipo::Fallo ? 1 : 0;
        }
        anotar(Tipo::Resumen);
        // What the player sees behind the summary is a finished board with no turn pending.
        comprobar();

        // enTic_ is tested first, so inside a tick no random number is drawn here.
        if (!enTic_ && hasta(3) == 0) {
            const int t = 1 + hasta(150);
            anotar(Tipo::TicsEnResumen, t);
            ticsEnResumen_ += t;
            // These ticks are checked one by one but not counted as events. Each must leave the
            // finished board in order and not open a second summary.
            for (int i = 0; i < t && error_.empty(); ++i) {
                juego_.Timer1Timer();
                comprobar();
            }
        }
        // 8 in 20 deal again, 5 change the level first and 7 leave the finished board in place. In
        // the last case later clicks and ticks fall on a table with nothing left to turn.
        const int r = hasta(20);
        if (r < 8) {
            anotar(Tipo::RespuestaReparto);
            // The deal starts while the engine is still inside the click or tick that ended the
            // game, so the rest of that call must not disturb the new table.
            repartir();
        } else if (r < 13) {
            cambiarNivel();
            anotar(Tipo::RespuestaNivel, banderas());
            repartir();
        } else {
            anotar(Tipo::RespuestaNada);
        }
    }

    // Stops at the first broken rule. The order matters: the card count and both turn slots are
    // known to be in range before they are used as limits or indexes. Called after each event and
    // also from within a summary, so each rule must hold at both moments.
    void comprobar() {
        const Juego &j = juego_;
        const int n = j.num_cartas();
        if (n != nEsperado_)
            return fallar(std::to_string(n) + " cards in play, the last deal asked for " +
                          std::to_string(nEsperado_));
        const int p = j.primera();
        const int s = j.segunda();
        if (p < 0 || p > n || s < 0 || s > n)
            return fallar("first " + std::to_string(p) + " / second " + std::to_string(s) + " outside 1.." +
                          std::to_string(n));
        if (s != 0 && p == 0)
            return fallar("a second card without a first");
        if (s != 0 && s == p)
            return fallar("first and second are the same slot");
        if (vista_.fueraDelTablero != 0)
            return fallar("a picture was shown on a slot outside 1..42");

        int arriba = 0;
        int afuera = 0;
        // Both arrays are indexed by picture number, from 1: how many slots carry the picture, and
        // the first of them.
        std::array<int, kNumFiguras + 1> veces{};
        std::array<int, kNumFiguras + 1> primerSlot{};
        for (int k = 1; k <= kMaxCartas; ++k) {
            const auto sk = static_cast<std::size_t>(k);
            const Dibujo visto = vista_.ultimo[sk];
            // Built only on failure: this loop runs for every slot after every event.
            auto donde = [k] { return "slot " + std::to_string(k) + ": "; };
            // Also covers slots above the level, hence its place before the branch that skips
            // them.
            if (j.dibujo(k) != visto)
                return fallar(donde() + "the engine's record differs from what was shown");
            // After a 42-card deal followed by one of 20, slots 21 to 42 must show backs again.
            // They are left out of the counts below.
            if (k > n) {
                if (visto.tipo != Dibujo::Tipo::Reverso)
                    return fallar(donde() + "beyond the level, yet shows " + texto(visto));
                continue;
            }
            const TCarta &c = j.carta(k);
            // Must come before the picture number is used as an index into veces and primerSlot.
            if (c.imagen < 1 || c.imagen > kNumFiguras)
                return fallar(donde() + "picture " + std::to_string(c.imagen));
            if (c.vueltas > 4)
                return fallar(donde() + std::to_string(c.vueltas) + " turns");
            // Each turn must have been shown once as a face, and each face shown must have been
            // counted as a turn.
            if (c.vueltas != vista_.caras[sk])
                return fallar(donde() + std::to_string(c.vueltas) + " turns counted, " +
                              std::to_string(vista_.caras[sk]) + " shown");
            // The picture the card's flags call for: out of play and face up is a match, out and
            // face down a forfeit, in play and face up its own face, otherwise the back.
            Dibujo debido = reverso();
            if (c.resuelta)
                debido = c.descubierta ? acierto() : fallo();
            else if (c.descubierta)
                debido = {Dibujo::Tipo::Cara, c.imagen};
            if (visto != debido)
                return fallar(donde() + "shows " + texto(visto) + ", its state calls for " + texto(debido));
            if (esCara(visto)) {
                ++arriba;
                // Half of a two-way rule: a face-up card must be first or second. The loop over p
                // and s below checks the reverse.
                if (k != p && k != s)
                    return fallar(donde() + "face up but neither first nor second");
            }
            afuera += fuera(visto) ? 1 : 0;
            const auto f = static_cast<std::size_t>(c.imagen);
            // Slots are visited in rising order, so when the second card of a picture comes up,
            // the first has already passed its own checks.
            if (veces[f]++ == 0) {
                primerSlot[f] = k;
            } else {
                // A pair leaves play together and the same way.
                const Dibujo otra = vista_.ultimo[static_cast<std::size_t>(primerSlot[f])];
                // Compared only when one of the two is out; in play, one may be face up while the
                // other shows its back.
                if ((fuera(visto) || fuera(otra)) && visto.tipo != otra.tipo)
                    return fallar(donde() + "shows " + texto(visto) + " but its partner, slot " +
                                  std::to_string(primerSlot[f]) + ", shows " + texto(otra));
            }
        }
        if (arriba > 2)
            return fallar(std::to_string(arriba) + " cards face up");
        for (int k : {p, s})
            if (k != 0 && !esCara(vista_.ultimo[static_cast<std::size_t>(k)]))
                return fallar("slot " + std::to_string(k) + " is first or second but not face up");
        // A picture that was not dealt counts 0. One or three would mean a card that can never be
        // paired.
        for (int f = 1; f <= kNumFiguras; ++f)
            if (veces[static_cast<std::size_t>(f)] != 0 && veces[static_cast<std::size_t>(f)] != 2)
                return fallar("picture " + std::to_string(f) + " on " +
                              std::to_string(veces[static_cast<std::size_t>(f)]) + " slots");

        const int res = j.resueltas();
        // Cards go out in pairs, so the count is even, and it must equal the number of matches and
        // forfeits on screen.
        if (res % 2 != 0 || res < 0 || res > n || res != afuera)
            return fallar(std::to_string(res) + " cards out by count, " + std::to_string(afuera) +
                          " shown out of " + std::to_string(n));
        // Without n > 0 an empty table would count as finished, since 0 of 0 cards are out.
        const bool terminado = n > 0 && res == n;
        if (finesDelReparto_ != (terminado ? 1 : 0))
            return fallar("summary shown " + std::to_string(finesDelReparto_) + " times in a deal that is " +
                          (terminado ? "over" : "not over"));

        const auto nu = static_cast<std::uint32_t>(nUltimo_);
        // The limits grow with the deal: 20 cards allow at most 5000 points and 1500 bonus, 42
        // cards 10500 and 3150.
        if (j.puntos() > 250u * nu || j.bonus() > 75u * nu)
            return fallar(std::to_string(j.puntos()) + " points, " + std::to_string(j.bonus()) +
                          " bonus from " + std::to_string(nUltimo_) + " cards");
        // The marks move up with every check and go back to 0 only when a deal has cards.
        if (j.puntos() < puntosAntes_ || j.bonus() < bonusAntes_)
            return fallar("the score went down within a deal");
        puntosAntes_ = j.puntos();
        bonusAntes_ = j.bonus();
        if (!vista_.puntuada || vista_.puntos != j.puntos() || vista_.bonus != j.bonus())
            return fallar("the score shown is not the engine's");

        const int b = j.posicionBarra();
        // Leaves 0, 25, 50, 75 and 100 as the possible positions.
        if (b % 25 != 0 || b < 0 || b > 100)
            return fallar("bar at " + std::to_string(b));
        if (vista_.ultimaBarra != b)
            return fallar("bar shown at " + std::to_string(vista_.ultimaBarra) + ", engine has " +
                          std::to_string(b));
        // The tick that reaches the limit must turn the pair back itself, so no check may find
        // both together.
        if (s != 0 && j.inactividad() >= Juego::kTicksInactividad)
            return fallar("an unmatched pair outlived the idle limit");
    }

    std::mt19937 azar_;
    VistaLarga vista_;
    RelojGuion reloj_;
    // Declared after vista_ and reloj_ because members are built in declaration order and the
    // engine's constructor takes both.
    Juego juego_;

    std::string error_;
    std::array<Apunte, 40> registro_{};
    std::size_t siguiente_ = 0;
    bool enTic_ = false;
    long long eventos_ = 0;
    // Summaries seen since the last deal: 0 while playing, 1 once all cards are out.
    int finesDelReparto_ = 0;
    // Cards the last deal had to produce; 0 when the flags named no single level.
    int nEsperado_ = 0;
    // Size of the last deal that had cards, kept through empty deals for the score limits.
    int nUltimo_ = 0;
    std::uint32_t puntosAntes_ = 0;
    std::uint32_t bonusAntes_ = 0;

    int finales_ = 0;
    int repartos_ = 0;
    int aciertosVistos_ = 0;
    int fallosVistos_ = 0;
    int vueltasInactivas_ = 0;
    int ticsEnResumen_ = 0;
};

// Text that is not a number reads as 0, which is then used as the seed. A given seed applies to
// all three starting levels.
std::uint32_t semillaPara(std::uint32_t porDefecto) {
    const char *s = std::getenv("BRIVANTA_SEMILLA_LARGO");
    return s != nullptr ? static_cast<std::uint32_t>(std::strtoul(s, nullptr, 10)) : porDefecto;
}

class Largo : public ::testing::TestWithParam<int> {};

TEST_P(Largo, PantallaYTablaCoincidenTrasCadaEventoDeUnaPartidaLarga) {
    const int nivel = GetParam();
    // The default is fixed but differs by level, so ordinary runs repeat exactly and the three
    // games are not the same.
    const std::uint32_t semilla = semillaPara(0x5EED0000u + static_cast<std::uint32_t>(nivel));
    SCOPED_TRACE(::testing::Message() << "seed " << semilla << " (BRIVANTA_SEMILLA_LARGO=" << semilla
                                      << " repeats it), first level " << nivel);
    Partida partida(semilla, nivel);
    constexpr long long kEventos = 100000;
    std::string error;
    // An idle spell adds up to 300 events in one step, so the total can end slightly above the
    // target.
    while (partida.eventos() < kEventos && error.empty())
        error = partida.paso();
    ASSERT_EQ(error, "") << "last events:\n" << partida.ultimos();

    RecordProperty("events", std::to_string(partida.eventos()));
    std::cout << "[ Largo    ] " << partida.eventos() << " events, " << partida.repartos() << " deals, "
              << partida.finales() << " summaries, " << partida.vueltasInactivas() << " idle turn-backs, "
              << partida.ticsEnResumen() << " ticks inside summaries\n";
    // The run reached what it is meant to exercise.
    EXPECT_GT(partida.finales(), 20);
    // Matches and forfeits are tallied only when a summary opens, so they cover finished deals,
    // not those cut short.
    EXPECT_GT(partida.aciertos(), 0);
    EXPECT_GT(partida.fallos(), 0);
    EXPECT_GT(partida.vueltasInactivas(), 0);
    // A total of 0 in any of these would mean the rules for that situation were never put to the
    // test, even though no error was found.
    EXPECT_GT(partida.ticsEnResumen(), 0);
}

// The parameter is only the first level; a run soon moves on to others through cambiarNivel.
INSTANTIATE_TEST_SUITE_P(Largo, Largo, ::testing::Values(20, 30, 42),
                         [](const auto &info) { return "Nivel" + std::to_string(info.param); });

} // namespace
} // namespace brivanta::prueba
