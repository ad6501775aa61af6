// SPDX-License-Identifier: GPL-3.0-or-later
// The one way the game waits for something another program holds (the records table's lock): the
// wait cursor shows, the event loop runs, so every window repaints and the main window's timer
// ticks as inside any dialog, and the player's clicks and keys are held until the wait ends, so
// nothing else is started meanwhile.
#pragma once

#include <functional>

namespace brivanta {

class EsperaAtendida {
public:
    EsperaAtendida() = default;
    ~EsperaAtendida() { terminar(); }
    EsperaAtendida(const EsperaAtendida &) = delete;
    EsperaAtendida &operator=(const EsperaAtendida &) = delete;

    // Lets the time pass; the wait cursor stays on from the first wait until terminar().
    void esperar(int milisegundos);
    // The cursor is the player's again; nothing when no wait put the wait cursor on.
    void terminar();
    bool esperando() const { return cursor_; }

    // esperar() as a disk's wait, for as long as this object lives.
    std::function<void(int)> comoEspera() {
        return [this](int ms) { esperar(ms); };
    }

private:
    bool cursor_ = false;
};

} // namespace brivanta
