// SPDX-License-Identifier: GPL-3.0-or-later
#include "avisos.h"

#include <utility>

namespace brivanta {

void AvisosDeArranque::recibir(QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto) {
    Destino destino;
    {
        const std::lock_guard<std::mutex> bloqueo(cerrojo_);
        if (!destino_) {
            avisos_.append({tipo, contexto.category, texto});
            return;
        }
        destino = destino_;
    }
    // Outside the lock: whatever the destination says of its own must not wait for it.
    destino(tipo, contexto, texto);
}

QList<AvisosDeArranque::Aviso> AvisosDeArranque::copia() const {
    const std::lock_guard<std::mutex> bloqueo(cerrojo_);
    return avisos_;
}

void AvisosDeArranque::entregar(Destino destino) {
    const std::lock_guard<std::mutex> bloqueo(cerrojo_);
    // Under the lock, so a message that comes now is passed on after these, not among them.
    for (const Aviso &a : std::as_const(avisos_))
        destino(a.tipo, QMessageLogContext(nullptr, 0, nullptr, a.categoria), a.texto);
    avisos_.clear();
    destino_ = std::move(destino);
}

} // namespace brivanta
