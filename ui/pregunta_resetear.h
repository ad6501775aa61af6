// SPDX-License-Identifier: GPL-3.0-or-later
// The reset confirmation of the records table, and the initialiser of "datos.dat" that the
// records window and the end of a game also use.
#pragma once

#include "dialogo.h"

class QLabel;
class QPushButton;

class Treseteador : public brivanta::Dialogo {
    Q_OBJECT
public:
    Treseteador();

    // Writes ten placeholder entries, refreshing each row of the records window as its entry
    // is written (nothing while the rows are unbound).
    void inicializar_fichero();
    void OKBtnClick();

    QLabel *Panel1 = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *nobtn = nullptr;
};

extern Treseteador *reseteador;
