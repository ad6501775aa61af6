// SPDX-License-Identifier: GPL-3.0-or-later
// The reset confirmation of the records table, and the initialiser of "datos.dat" that the
// records window and the end of a game also use.
#pragma once

#include "dialogo.h"
#include "ventana_unica.h"

class QLabel;
class QPushButton;

class Treseteador : public brivanta::Dialogo {
    Q_OBJECT
public:
    Treseteador();

    // Writes ten placeholder entries, then refreshes each row of the records window (nothing
    // while the rows are unbound). soloSiFalta: the caller found no table, and one that another
    // game has made since is kept. Needs no dialog: the records window and the summary make the
    // table without making this one.
    static void inicializar_fichero(bool soloSiFalta = false);
    void OKBtnClick();

    QLabel *Panel1 = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *nobtn = nullptr;
};

extern brivanta::VentanaUnica<Treseteador> reseteador;
