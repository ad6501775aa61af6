// SPDX-License-Identifier: GPL-3.0-or-later
// Test fixture for the windows: a fresh working folder holding the game's pictures, the ten
// windows created with a scripted clock, and helpers to answer modal dialogs.
#pragma once

#include "juego.h"

#include <QDir>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;

namespace prueba {

// Time of day that moves on one millisecond per reading, from a fixed start.
brivanta::Reloj relojGuionado(int inicioMs = 12 * 3600 * 1000);

class Entorno {
public:
    // Creates a temporary working folder with a copy of Graphics (minus `sinFichero`, if given),
    // enters it and creates the window set. `graficos`: the set copied, the game's own by default.
    explicit Entorno(const QString &sinFichero = {}, const QString &graficos = {});
    ~Entorno();
    Entorno(const Entorno &) = delete;
    Entorno &operator=(const Entorno &) = delete;

    QString ruta(const QString &nombre) const { return dir_.filePath(nombre); }

    // Shows the main window and lets its first activation run; `nivel` answers the difficulty
    // dialog (1 Fácil, 2 Intermedio, 3 Difícil) with a radio click and OK.
    void arrancar(int nivel = 1);

private:
    QTemporaryDir dir_;
    QString anterior_;
};

// Runs `respuesta` on the next modal dialog (or error box) that comes up. Call before the
// code that shows it.
void alAparecerModal(std::function<void(QWidget *)> respuesta);
// Waits until a modal window is up and returns it (nullptr after the timeout).
QWidget *esperarModal(int ms = 3000);
// The text of the error box on top, pressing its OK; empty when no error box is up.
QString cerrarCajaError();
// No dialog or error box may be left open at the end of a test.
bool ningunModalAbierto();

QAbstractButton *botonConTexto(QWidget *ventana, const QString &texto);

// The window of that object name ("Form1", "AboutBox", ...), asked for through its reference as
// the game does, so a dialog not shown yet is made; null for a name of none.
QWidget *ventanaLlamada(const QString &nombre);

// Where a control should stand, and what it should read (width -1: a label that fits its text;
// empty text: not checked).
struct Sitio {
    QWidget *ventana;
    QString control;
    QRect zona;
    QString rotulo;
};
// The text a label, button, group box or edit box shows.
QString textoDe(const QWidget *c);
// Empty when the control is in its place with its text; else what is wrong with it.
QString comprobarSitio(const Sitio &s);

} // namespace prueba
