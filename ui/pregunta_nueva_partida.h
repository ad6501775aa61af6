// SPDX-License-Identifier: GPL-3.0-or-later
// The new-game question: "&Si" deals a new game of the current level, "&No" leaves the game.
#pragma once

#include "dialogo.h"
#include "ventana_unica.h"

class QLabel;
class QPushButton;

class Tnueva_partida : public brivanta::Dialogo {
    Q_OBJECT
public:
    Tnueva_partida();

    void OKBtnClick();

    QLabel *Panel1 = nullptr; // a raised panel that shows the question
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

extern brivanta::VentanaUnica<Tnueva_partida> nueva_partida;
