// SPDX-License-Identifier: GPL-3.0-or-later
// The questions, notices and errors of the photo work: one sentence that says what happened and
// what is next, and the exact line the command would print below it.
#pragma once

#include "dialogo_fotos.h"

#include <QString>

class QScrollArea;

namespace brivanta {

class Mensaje : public DialogoFotos {
    Q_OBJECT
public:
    enum class Tipo { Pregunta, Aviso, Error };
    Mensaje(Tipo tipo, const QString &titulo, const QString &texto, const QString &detalle, QWidget *padre);

    // The confirming button is the default (Return); the other, or the only one, answers Esc.
    QPushButton *botonSi(const QString &rotulo);
    QPushButton *botonNo(const QString &rotulo);

private:
    void ajustarALaPantalla(QScrollArea *desplazar, QWidget *textos, int lado);
};

// True when the player chose `si`.
bool preguntar(QWidget *padre, const QString &titulo, const QString &texto, const QString &si,
               const QString &no);
void avisar(QWidget *padre, const QString &titulo, const QString &texto, const QString &detalle = {});
void mostrarError(QWidget *padre, const QString &titulo, const QString &texto, const QString &detalle = {});

// A line of the command ("no se puede leer ...") as a sentence of a window.
QString frase(const QString &linea);

} // namespace brivanta
