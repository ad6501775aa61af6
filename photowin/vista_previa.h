// SPDX-License-Identifier: GPL-3.0-or-later
// The set made from the photos, before it changes anything: each face at twice its size on the
// board with its photo's name, the photos left out and why, and how many faces stay the game's.
// "Usar estas cartas" (the default) or "Cancelar".
#pragma once

#include "cartas_propias.h"
#include "dialogo_fotos.h"

#include <QImage>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace brivanta {

// Side of a face in the preview, in the window's pixels: twice the board's.
constexpr int kLadoVista = 2 * 32;

// "abuela" for "abuela.jpg": what a screen reader says of a face (its description says "Carta 07").
QString nombreAccesible(int cara, const QString &foto);
// How many faces stay the game's, as the preview says it.
QString textoDelJuego(const CartasPreparadas &p);
// The face's picture for a screen of `escala` device pixels a window pixel: the set's own size for
// it, never one scaled up.
QImage imagenVista(const CartasPreparadas &p, int cara, qreal escala);

class VistaPrevia : public DialogoFotos {
    Q_OBJECT
public:
    explicit VistaPrevia(const CartasPreparadas &p, QWidget *padre = nullptr);

    QPushButton *botonUsar() const { return usar_; }

private:
    QRect disponible() const;
    int marcos() const;
    QScrollArea *caras(const CartasPreparadas &p);
    void ponerOmitidas(QVBoxLayout *todo, const QList<Omitida> &omitidas);

    QPushButton *usar_;
};

} // namespace brivanta
