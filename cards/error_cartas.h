// SPDX-License-Identifier: GPL-3.0-or-later
// How a step on the player's card sets fails: one Spanish line, and what it had changed. Needs Qt
// Core, unlike the rest of this folder: only the library and the photo work, which link Qt, use it.
#pragma once

#include <QString>

#include <stdexcept>

namespace brivanta {

// What a failed step had already changed of the player's.
enum class Cambios {
    Desconocido, // not said by who threw it: the text says it
    Ninguno,
    Algunos,
};

// A failure, in one Spanish line; it says whether anything of the player's was changed.
class ErrorCartas : public std::runtime_error {
public:
    explicit ErrorCartas(const QString &texto, int error = 0, Cambios cambios = Cambios::Desconocido)
        : std::runtime_error(texto.toStdString()), error_(error), cambios_(cambios) {}
    QString texto() const { return QString::fromStdString(what()); }
    // The system's error number where a step on the data folder failed (ENOSPC: a full disk), else 0.
    int error() const { return error_; }
    Cambios cambios() const { return cambios_; }

private:
    int error_;
    Cambios cambios_;
};

} // namespace brivanta
