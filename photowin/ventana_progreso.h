// SPDX-License-Identifier: GPL-3.0-or-later
// "Leyendo fotos: 12 de 45" while the photos are read on a thread of their own: the window stays
// live throughout, and "Cancelar" closes it at once; the work stops at its next report, having
// written nothing.
#pragma once

#include "cartas_propias.h"
#include "dialogo_fotos.h"

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QThread;

namespace brivanta {

// "Leyendo fotos: 12 de 45"; before the first report, without figures.
QString textoAvance(int vistas, int total);

class VentanaProgreso : public DialogoFotos {
    Q_OBJECT
public:
    // The work, run off the GUI thread; `avance` reports and carries the cancel (false: stop).
    using Trabajo = std::function<CartasPreparadas(const AvanceCartas &avance)>;

    explicit VentanaProgreso(Trabajo trabajo, QWidget *padre = nullptr);
    // Cancels the work and waits for it.
    ~VentanaProgreso() override;
    VentanaProgreso(const VentanaProgreso &) = delete;
    VentanaProgreso &operator=(const VentanaProgreso &) = delete;

    // Shows the window modally while the work runs; returns its set, or throws what it threw
    // (CartasCanceladas after "Cancelar" or the close box).
    CartasPreparadas ejecutar();

signals:
    // From the work's thread; shown through the queue.
    void avanzado(int vistas, int total);

private:
    void mostrarAvance(int vistas, int total);
    void cancelar();

    struct Estado;
    Trabajo trabajo_;
    std::shared_ptr<Estado> estado_;
    QThread *hilo_ = nullptr;
    QLabel *texto_;
    QProgressBar *barra_;
};

} // namespace brivanta
