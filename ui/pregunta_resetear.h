// SPDX-License-Identifier: GPL-3.0-or-later
// The reset confirmation of the records table, and the initialiser of "datos.dat" that the
// records window and the end of a game also use.
#pragma once

#include "dialogo.h"
#include "espera.h"
#include "sistema.h"
#include "ventana_unica.h"

class QLabel;
class QPushButton;

class Treseteador : public brivanta::Dialogo {
    Q_OBJECT
public:
    Treseteador();

    // Writes ten placeholder entries through `disco`, then refreshes each row of the records window
    // (nothing while the rows are unbound). soloSiFalta: the caller found no table, and one that
    // another game has made since is kept. Needs no dialog: the records window and the summary
    // make the table through their own disks without making this one.
    static void inicializar_fichero(const brivanta::SistemaFicheros &disco, bool soloSiFalta = false);
    void OKBtnClick();

    // The disk the reset writes "datos.dat" through; its waits for another holder of the table
    // keep the windows alive.
    brivanta::SistemaFicheros sistema;

    QLabel *Panel1 = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *nobtn = nullptr;

private:
    brivanta::EsperaAtendida espera_;
};

extern brivanta::VentanaUnica<Treseteador> reseteador;
