// SPDX-License-Identifier: GPL-3.0-or-later
#include "espera.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

namespace brivanta {

// Waits by running a nested event loop that a timer ends; the override cursor is pushed only by
// the first wait, so one terminar() pops it however many waits came between.
void EsperaAtendida::esperar(int milisegundos) {
    if (!cursor_) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        cursor_ = true;
    }
    QEventLoop bucle;
    QTimer::singleShot(milisegundos, &bucle, &QEventLoop::quit);
    bucle.exec(QEventLoop::ExcludeUserInputEvents);
}

void EsperaAtendida::terminar() {
    if (cursor_)
        QGuiApplication::restoreOverrideCursor();
    cursor_ = false;
}

} // namespace brivanta
