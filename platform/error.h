// SPDX-License-Identifier: GPL-3.0-or-later
// Errors raised while an event is handled, and the one place that reports them.
#pragma once

#include <QString>

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

class QWidget;

namespace brivanta {

// An error of the windowing layer (pictures, modal showing), with the text the player sees.
class ErrorPlataforma : public std::runtime_error {
public:
    explicit ErrorPlataforma(const QString &texto) : std::runtime_error(texto.toStdString()) {}
};

inline const QString kTituloAplicacion = QStringLiteral("Brivanta Memory");

// The text as the error box shows it: a full stop is added when the last character sorts after '.'.
QString textoConPunto(const QString &texto);

// Shows the error box (stop icon, one OK, the application's title) over the window on top and
// waits for it; the event loop then goes on.
void reportarError(const QString &texto);
void reportarExcepcion(const std::exception &e);

// Runs an event handler; an error stops the handler and is reported, never escaping into Qt.
template <typename F> void protegido(F &&manejador) {
    try {
        std::forward<F>(manejador)();
    } catch (const std::exception &e) {
        reportarExcepcion(e);
    } catch (...) {
        reportarError(QStringLiteral("Unknown error"));
    }
}

// A handler wrapped for connect().
template <typename F> auto manejador(F f) {
    return [f = std::move(f)]() mutable { protegido(f); };
}

} // namespace brivanta
