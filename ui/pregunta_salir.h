// SPDX-License-Identifier: GPL-3.0-or-later
// The exit question: "SI" ends the program, "NO" goes back to the game.
#pragma once

#include "dialogo.h"
#include "ventana_unica.h"

class QLabel;
class QPushButton;

class Tsalida : public brivanta::Dialogo {
    Q_OBJECT
public:
    Tsalida();

    void OKBtnClick();

    QLabel *Panel1 = nullptr; // a raised panel that shows the question
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

extern brivanta::VentanaUnica<Tsalida> salida;
