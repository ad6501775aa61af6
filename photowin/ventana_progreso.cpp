// SPDX-License-Identifier: GPL-3.0-or-later
#include "ventana_progreso.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <atomic>
#include <exception>
#include <optional>

namespace brivanta {

// Runs the reading of the photos on its own thread behind a modal window with a bar and a cancel
// button. ejecutar starts the thread and enters exec(), which ends when the work finishes or
// cancelar raises the shared flag; it then returns the cards, rethrows the work's exception or
// throws CartasCanceladas. Progress crosses to the window as the queued signal avanzado. In the
// shared Estado the flag alone is atomic: the other two fields are read after waiting for the
// thread.
struct VentanaProgreso::Estado {
    std::atomic<bool> cancelado{false};
    // Written by the work's thread before it ends, read here after.
    std::optional<CartasPreparadas> hechas;
    std::exception_ptr error;
};

QString textoAvance(int vistas, int total) {
    if (total <= 0)
        return QStringLiteral("Leyendo fotos…");
    return QStringLiteral("Leyendo fotos: %1 de %2").arg(vistas).arg(total);
}

VentanaProgreso::VentanaProgreso(Trabajo trabajo, QWidget *padre)
    : DialogoFotos(QStringLiteral("Cartas con mis fotos"), padre), trabajo_(std::move(trabajo)),
      estado_(std::make_shared<Estado>()) {
    setObjectName(QStringLiteral("progresoFotos"));
    texto_ = new QLabel(textoAvance(0, 0), this);
    texto_->setObjectName(QStringLiteral("avance"));
    texto_->setTextFormat(Qt::PlainText);
    barra_ = new QProgressBar(this);
    barra_->setObjectName(QStringLiteral("barra"));
    // An empty range shows a busy bar until the first progress arrives.
    barra_->setRange(0, 0);
    barra_->setTextVisible(false);
    barra_->setAccessibleName(QStringLiteral("Fotos leídas"));
    auto *botones = new QDialogButtonBox(this);
    QPushButton *cancelar = botones->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("cancelar"));
    cancelar->setDefault(true);
    botonCancelar(cancelar);
    connect(cancelar, &QPushButton::clicked, this, &VentanaProgreso::cancelar);

    auto *todo = new QVBoxLayout(this);
    todo->addWidget(texto_);
    todo->addWidget(barra_);
    todo->addWidget(botones);
    barra_->setMinimumWidth(fontMetrics().averageCharWidth() * 45);
    todo->setSizeConstraint(QLayout::SetFixedSize);
    connect(this, &VentanaProgreso::avanzado, this, &VentanaProgreso::mostrarAvance, Qt::QueuedConnection);
}

VentanaProgreso::~VentanaProgreso() {
    // The flag first, then the wait: the thread uses this window, so it must end before the window
    // goes.
    estado_->cancelado = true;
    if (hilo_)
        hilo_->wait();
}

void VentanaProgreso::mostrarAvance(int vistas, int total) {
    // Progress queued before the cancel can still arrive after it.
    if (estado_->cancelado)
        return;
    texto_->setText(textoAvance(vistas, total));
    // At least 1, since a range of 0 to 0 would turn the bar busy again.
    barra_->setRange(0, std::max(total, 1));
    barra_->setValue(std::min(vistas, std::max(total, 1)));
}

void VentanaProgreso::cancelar() {
    // Set before done(), so ejecutar finds it when exec() returns.
    estado_->cancelado = true;
    done(QDialog::Rejected);
}

CartasPreparadas VentanaProgreso::ejecutar() {
    if (hilo_)
        throw std::logic_error("VentanaProgreso::ejecutar: one run per window");
    hilo_ = QThread::create([this, estado = estado_, trabajo = trabajo_] {
        try {
            // A false from this callback asks the work to stop.
            estado->hechas = trabajo([this, &estado](int vistas, int total) {
                if (estado->cancelado)
                    return false;
                emit avanzado(vistas, total);
                return !estado->cancelado.load();
            });
        } catch (...) {
            // An exception must not leave the thread's function; ejecutar rethrows it.
            estado->error = std::current_exception();
        }
    });
    hilo_->setParent(this);
    // Delivered through the window's event loop, so work that ends before exec() starts still
    // closes it.
    connect(hilo_, &QThread::finished, this, [this] {
        if (!estado_->cancelado)
            done(QDialog::Accepted);
    });
    hilo_->start();
    exec();
    // A cancel wins even over finished work; the destructor does the waiting.
    if (estado_->cancelado)
        throw CartasCanceladas(QStringLiteral("se ha cancelado; no se ha cambiado nada"), 0,
                               Cambios::Ninguno);
    // finished is emitted just before the thread ends, so its results are read after this.
    hilo_->wait();
    if (estado_->error)
        std::rethrow_exception(estado_->error);
    return std::move(*estado_->hechas);
}

} // namespace brivanta
