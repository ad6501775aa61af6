// SPDX-License-Identifier: GPL-3.0-or-later
// The end-of-game summary and the sequence its OK runs: the result is offered to the records
// file, a new record asks for the name and shows the table, and the new-game question comes last.
#pragma once

#include "dialogo.h"
#include "espera.h"
#include "sistema.h"
#include "ventana_unica.h"

#include <cstdint>

namespace brivanta {
class FicheroRecords;
struct ResultadoInsercion;
} // namespace brivanta

class QFrame;
class QLabel;
class QPushButton;

class Tfingame : public brivanta::Dialogo {
    Q_OBJECT
public:
    Tfingame();

    void FormActivate() override;
    void OKBtnClick();
    // True once the result is in the table; false when the player gave it up.
    bool guardarConReintento(brivanta::FicheroRecords &fichero, const brivanta::ResultadoInsercion &r);

    // The disk the sequence reads and writes "datos.dat" through. Its waits for another holder of
    // the table run the event loop (see EsperaAtendida).
    brivanta::SistemaFicheros sistema;

    // State of the sequence: the game's total, the rank it entered at (read by the notice), and
    // whether it entered during this showing.
    std::uint16_t total = 0;
    std::uint16_t puesto = 0;
    bool insertado = false;

    QFrame *Panel1 = nullptr;
    QFrame *Bevel1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label9 = nullptr;
    QPushButton *OKBtn = nullptr;

private:
    void dejarDeEsperar() { espera_.terminar(); }
    brivanta::EsperaAtendida espera_;
};

extern brivanta::VentanaUnica<Tfingame> fingame;

namespace brivanta {
// Before the system's error, when a save wrote the whole table and only its flush to disk failed.
extern const char *const kTextoRecordSinAsegurar;
// The records file's tag for the level whose deal has this many cards ("f", "m" or "d").
char etiquetaNivel(int numCartas);
} // namespace brivanta
