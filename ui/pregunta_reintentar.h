// SPDX-License-Identifier: GPL-3.0-or-later
// The question after a record that could not be saved: "&Si" tries again, "&No" gives the
// result up. The caller does the saving; this dialog only asks.
#pragma once

#include "dialogo.h"
#include "ventana_unica.h"

class QLabel;
class QPushButton;

class Treintento : public brivanta::Dialogo {
    Q_OBJECT
public:
    Treintento();

    QLabel *Panel1 = nullptr; // a raised panel that shows the question
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

extern brivanta::VentanaUnica<Treintento> reintento;
