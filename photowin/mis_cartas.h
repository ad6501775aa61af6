// SPDX-License-Identifier: GPL-3.0-or-later
// "Mis cartas": the game's own set and every set of the player's, each a row with a strip of its
// first faces; use one, make a new one from photos, rename one, or take one to the trash.
#pragma once

#include "cartas_con_fotos.h"

#include <QDialog>

class QComboBox;
class QListWidget;
class QPushButton;

namespace brivanta {

class MisCartas : public QDialog {
    Q_OBJECT
public:
    explicit MisCartas(AjustesCartas ajustes, QWidget *padre = nullptr);

    // Whether the player asked for a game with the set chosen.
    bool jugar() const { return jugar_; }
    QListWidget *lista() const { return lista_; }
    QComboBox *tamano() const { return tamano_; }

    void usar();
    void nuevas();
    void cambiarNombre();
    void quitar();
    // "Tamaño del tablero": kept for every later game.
    void elegirTamano(int indice);

private:
    AjustesCartas a_;
    QListWidget *lista_;
    QPushButton *usar_;
    QPushButton *renombrar_;
    QPushButton *quitar_;
    QComboBox *tamano_;
    bool jugar_ = false;

    void recargar(const QString &elegida);
    QString elegida() const;
    void ofrecerPartida(const QString &nombre);
    void actualizarBotones();
    void mostrarTamano();
};

// Opens the window; FinCartas::Jugar when the player asked for a game.
FinCartas misCartas(const AjustesCartas &a);

} // namespace brivanta
