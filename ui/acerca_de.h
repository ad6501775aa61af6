// SPDX-License-Identifier: GPL-3.0-or-later
// The about box: the game's name, version, picture, authors and contact; OK closes it.
#pragma once

#include "dialogo.h"
#include "ventana_unica.h"

class QFrame;
class QLabel;
class QPushButton;

class TAboutBox : public brivanta::Dialogo {
    Q_OBJECT
public:
    TAboutBox();

    QFrame *Panel1 = nullptr;
    QLabel *ProductName = nullptr;
    QLabel *Version = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Autor = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *OKButton = nullptr;
};

extern brivanta::VentanaUnica<TAboutBox> AboutBox;
