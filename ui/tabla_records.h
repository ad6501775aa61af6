// SPDX-License-Identifier: GPL-3.0-or-later
// The records window: the ten entries of "datos.dat" with rank and name, score and level icon,
// and the button that resets the table.
#pragma once

#include "dialogo.h"
#include "espera.h"
#include "sistema.h"
#include "ventana_unica.h"

#include <QPointer>

#include <array>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

// One row of the table: the controls that show an entry.
struct TFila {
    QPointer<QLabel> nombre;
    QPointer<QLabel> puntos;
    QPointer<QLabel> imagen;
};

// Rows 1..10 ([0] unused). Bound when the records window is activated; until then, and once
// that window is gone (guarded pointers), they are null and a row refresh does nothing. The
// reset writes the rows through here, also when it runs from the end of a game with the window
// never shown.
extern std::array<TFila, 11> filas;

class TGanadores : public brivanta::Dialogo {
    Q_OBJECT
public:
    TGanadores();

    void FormActivate() override;
    // Loads the icons and the table from the file into the rows.
    void carga();
    void BitBtn1Click();
    // The designed layout, or a wider one where a name shown would reach its score.
    void colocar();

    // The disk the window reads "datos.dat" through; its waits for another holder of the table
    // keep the windows alive.
    brivanta::SistemaFicheros sistema;

    QPushButton *OKBtn = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QFrame *Panel2 = nullptr;
    QLabel *Label31 = nullptr;
    QFrame *Bevel1 = nullptr;
    std::array<QLabel *, 11> Image{}; // Image1..Image10, [0] unused
    std::array<QLabel *, 21> Label{}; // Label1..Label20, [0] unused
    QFrame *Panel1 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QLabel *Image14 = nullptr;
    QLabel *Image12 = nullptr;
    QLabel *Image13 = nullptr;
    QLabel *Label21 = nullptr;
    QLabel *Label22 = nullptr;
    QLabel *Label23 = nullptr;

private:
    // Everything right of the names `mas` pixels further right, the window that much wider.
    void ensanchar(int mas);
    brivanta::EsperaAtendida espera_;
};

extern brivanta::VentanaUnica<TGanadores> Ganadores;
