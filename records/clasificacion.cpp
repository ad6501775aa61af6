// SPDX-License-Identifier: GPL-3.0-or-later
#include "clasificacion.h"

#include <algorithm>

namespace brivanta {

Colocacion::Colocacion(std::uint16_t total) : total_(total) { pos_.fill(TRegistro::marcador()); }

// Once the total is in, later entries are only stored, as the returned position already shifts
// them. With total 50 over 80, 50, 30, the 30 at position 3 moves to 4, the new entry takes 3, and
// 5 is returned for the next one.
int Colocacion::tomar(int i, const TRegistro &e, const std::function<TRegistro(int)> &nuevo) {
    const auto k = static_cast<std::size_t>(i);
    pos_[k] = e;
    if (puesto_ != 0 || !(e.puntos < total_))
        return i + 1;
    puesto_ = i;
    const TRegistro n = nuevo(i);
    // An entry displaced from position 10 lands in the spare slot 11, so this write stays inside
    // the array.
    pos_[k + 1] = pos_[k];
    pos_[k] = n;
    return i + 2;
}

TablaRecords Colocacion::tabla() const {
    TablaRecords t;
    // Leaves out slot 0, so index 0 of the result is position 1, and the spare slot 11.
    std::copy(pos_.begin() + 1, pos_.begin() + 1 + kNumRegistros, t.begin());
    return t;
}

ResultadoInsercion insertar(FicheroRecords &fichero, std::uint16_t total, char nivel,
                            const std::function<std::string(int puesto)> &pedirNombre) {
    ResultadoInsercion res;
    Colocacion c(total);
    fichero.leer([&](int i, const TRegistro &e) {
        return c.tomar(i, e, [&](int puesto) {
            res.nuevo = TRegistro::nuevo(pedirNombre(puesto), total, nivel);
            return res.nuevo;
        });
    });
    res.insertado = c.puesto() != 0;
    res.puesto = c.puesto();
    res.tabla = c.tabla();
    return res;
}

namespace {

std::optional<TablaRecords> guardarEn(FicheroRecords &fichero, const ResultadoInsercion &r,
                                      bool quizaEscrito) {
    if (!r.insertado)
        return std::nullopt;
    return fichero.actualizar([&](const FicheroRecords::LectorEntradas &leer) -> std::optional<TablaRecords> {
        if (quizaEscrito) {
            // Nothing scores below 0, so this takes the table as it stands.
            Colocacion tal(0);
            bool esta = false;
            leer([&](int i, const TRegistro &e) {
                esta = esta || e.codificar() == r.nuevo.codificar();
                return tal.tomar(i, e, {});
            });
            if (esta)
                return tal.tabla();
        }
        // Placed afresh from the score alone: r.puesto came from an earlier read and may no longer
        // fit the table.
        Colocacion c(r.nuevo.puntos);
        leer([&](int i, const TRegistro &e) { return c.tomar(i, e, [&](int) { return r.nuevo; }); });
        if (c.puesto() == 0)
            return std::nullopt;
        return c.tabla();
    });
}

} // namespace

std::optional<TablaRecords> guardar(FicheroRecords &fichero, const ResultadoInsercion &r) {
    return guardarEn(fichero, r, false);
}

GuardadoPendiente::GuardadoPendiente(FicheroRecords &fichero, const ResultadoInsercion &r)
    : fichero_(fichero), r_(r) {}

std::optional<TablaRecords> GuardadoPendiente::intentar() {
    try {
        return guardarEn(fichero_, r_, quizaEscrito_);
    } catch (const ErrorES &e) {
        // Once set it stays set: a later try that fails before writing anything does not undo what
        // an earlier one left in the file, so the entry must still be looked for.
        quizaEscrito_ = quizaEscrito_ || e.tablaTocada();
        throw;
    }
}

} // namespace brivanta
