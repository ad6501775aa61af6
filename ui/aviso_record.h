// SPDX-License-Identifier: GPL-3.0-or-later
// The new-record notice: tells the rank a result entered at, then asks for the name.
#pragma once

#include "dialogo.h"
#include "ventana_unica.h"

class QFrame;
class QLabel;
class QPushButton;

class TNuevo_record : public brivanta::Dialogo {
    Q_OBJECT
public:
    TNuevo_record();

    void FormActivate() override;
    void OKBtnClick();

    QFrame *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *OKBtn = nullptr;
};

extern brivanta::VentanaUnica<TNuevo_record> Nuevo_record;
