// SPDX-License-Identifier: GPL-3.0-or-later
// The name dialog: asks the player's name for a result that entered the table. Only OK leaves it.
#pragma once

#include "dialogo.h"
#include "ventana_unica.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class Tplayer : public brivanta::Dialogo {
    Q_OBJECT
public:
    Tplayer();

    void FormActivate() override;
    void OKBtnClick();

    QFrame *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *OKBtn = nullptr;
};

extern brivanta::VentanaUnica<Tplayer> player;
