// SPDX-License-Identifier: GPL-3.0-or-later
// The ranking of a finished game: where a total enters the ten-best table read from the file,
// and the table that results.
#pragma once

#include "fichero.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brivanta {

// The insertion as the file is read, entry by entry: a new total goes above the first entry that
// scores strictly less (an equal score keeps its place and the new one goes below it); that entry
// and those after it move down one place, and the tenth falls off.
class Colocacion {
public:
    explicit Colocacion(std::uint16_t total);
    // A callback for FicheroRecords::leer: takes entry i and returns the next position. Where the
    // total enters, `nuevo(i)` composes the new entry (the notice and the name dialog run inside).
    int tomar(int i, const TRegistro &e, const std::function<TRegistro(int puesto)> &nuevo);
    int puesto() const { return puesto_; } // 0 while the total has not entered
    // Positions 1 to 10; placeholders where the file gave no entry, so every byte is defined.
    TablaRecords tabla() const;

private:
    std::uint16_t total_;
    std::array<TRegistro, kNumRegistros + 2> pos_; // 1..11; the eleventh catches the displaced tenth
    int puesto_ = 0;
};

// The end-of-game insertion over a file's entries, without the dialogs: the caller supplies the
// name when asked (the notice and the name dialog run inside that call).
struct ResultadoInsercion {
    bool insertado = false;
    int puesto = 0;
    TRegistro nuevo{};    // the entry composed with the name given
    TablaRecords tabla{}; // the file's table with the new entry in its place
};
ResultadoInsercion insertar(FicheroRecords &fichero, std::uint16_t total, char nivel,
                            const std::function<std::string(int puesto)> &pedirNombre);

// Saves an insertion into the table as it is when the file is written, placed by the same rule:
// another game may have saved its own result since this one was read. Returns the table
// written, or nothing when the result no longer enters.
std::optional<TablaRecords> guardar(FicheroRecords &fichero, const ResultadoInsercion &r);

// A finished game's result, kept until it is saved or given up. Each try saves as guardar does,
// into the table as it is then. After a try that failed once the new table may have reached the
// file, a table already holding this very entry counts as saved, and is written again as it
// stands so that it reaches the disk, rather than taking the result twice.
class GuardadoPendiente {
public:
    GuardadoPendiente(FicheroRecords &fichero, const ResultadoInsercion &r);
    // Throws ErrorES as guardar does; may be called again after that.
    std::optional<TablaRecords> intentar();

private:
    FicheroRecords &fichero_;
    ResultadoInsercion r_;
    bool quizaEscrito_ = false;
};

} // namespace brivanta
