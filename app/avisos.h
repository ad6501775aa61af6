// SPDX-License-Identifier: GPL-3.0-or-later
// What Qt says while it looks for a platform at start-up, held back until it is known whether one
// started: shown below the game's own line if none did, passed on as usual if one did.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <mutex>

namespace brivanta {

class AvisosDeArranque {
public:
    struct Aviso {
        QtMsgType tipo;
        const char *categoria; // Qt's categories are static strings
        QString texto;
    };
    using Destino = std::function<void(QtMsgType, const QMessageLogContext &, const QString &)>;

    // A message from Qt's handler. Qt reports from threads of its own too (a platform's event
    // reader), so everything here takes the lock. Once the messages are handed on, a late one
    // goes straight to where they went.
    void recibir(QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto);

    // The messages held so far, in the order they came.
    QList<Aviso> copia() const;

    // Hands every message held to `destino`, in order, and from then on holds none: a message
    // that comes meanwhile waits and follows them.
    void entregar(Destino destino);

private:
    mutable std::mutex cerrojo_;
    QList<Aviso> avisos_;
    Destino destino_;
};

} // namespace brivanta
