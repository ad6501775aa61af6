// SPDX-License-Identifier: GPL-3.0-or-later
// The records file: its existence test, the read of its entries, and the three ways the table is
// written (placeholders, a given table, a change of the table as it is). Every step is checked as
// it returns, and a failure throws ErrorES with the code and text the player sees. Writes go
// through escritura_segura.h, which loses nothing next to other games and full disks.
#pragma once

#include "errores.h"
#include "registro.h"
#include "sistema.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brivanta {

using TablaRecords = std::array<TRegistro, kNumRegistros>;

class FicheroRecords {
public:
    explicit FicheroRecords(std::string ruta = "datos.dat", SistemaFicheros sf = SistemaFicheros::posix());

    // True when the path exists as a regular file.
    bool existe() const;

    // Reads entries in order, end test before limit test. The callback gets the position and the
    // entry and returns the next position (i + 1, or i + 2 where it inserts).
    void leer(const std::function<int(int, const TRegistro &)> &entrada);

    // Writes ten placeholder entries; calls fila(i) for each row once they are written.
    // SiFalta: only where there is no table once the lock is held, as when the caller has just
    // found none; another game may have made one, and saved a record in it, since.
    enum class Cuando { Siempre, SiFalta };
    void inicializar(const std::function<void(int)> &fila = {}, Cuando cuando = Cuando::Siempre);

    // Writes exactly these ten entries.
    void reescribir(const TablaRecords &tabla);

    // Hands the table's entries, read as leer does, to the callback; each call reads from the
    // first entry again.
    using LectorEntradas = std::function<void(const std::function<int(int, const TRegistro &)> &)>;
    // Under the lock: `cambio` reads the table as it is now (ten placeholders where there is none)
    // and makes the table to write, or nothing to leave the file as it is. It may run more than
    // once, each time on the table as it is then. Returns the table written.
    std::optional<TablaRecords>
    actualizar(const std::function<std::optional<TablaRecords>(const LectorEntradas &)> &cambio);

    const std::string &ruta() const { return ruta_; }

private:
    std::string ruta_;
    SistemaFicheros sf_;
};

} // namespace brivanta
