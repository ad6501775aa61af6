// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and writing the whole table so that nothing is lost next to another game, a full disk or
// a shared folder. Where the file system keeps locks, one game writes at a time, under an advisory
// lock taken on the table itself, and the new table is made from the file as it is under that
// lock. It then goes to a new file renamed over the old one when that keeps everything the old
// file was (one name, the player's own, the same ACLs and extended attributes on the new file as
// on the old, a folder that takes new files), and otherwise, or when anything about the new file
// fails, over the old entries in place. A table that does not exist yet is built whole beside its
// name and only then given it, so no reader ever finds it empty. A save that returns has flushed
// the table, and the folder after any change of names, wherever the system lets it.
#pragma once

#include "registro.h"
#include "sistema.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace brivanta {

constexpr int kTamTabla = kNumRegistros * kTamRegistro;
using BytesTabla = std::array<std::uint8_t, kTamTabla>;

// How long another holder of the table is waited for, in all, per read or save: 150 waits of
// 20 ms, three seconds.
constexpr int kEsperaCerrojoMs = 20;
constexpr int kEsperasCerrojo = 150;
// Past that wait, when another game keeps the lock; nothing is written.
extern const char *const kTextoTablaOcupada;
// Past that wait, when something else keeps the file from us (a lease of a file server), or keeps
// replacing it; nothing is written.
extern const char *const kTextoTablaEnUso;
// Part of our temporaries' names, "<table>.brivanta-tmp.<pid>-<n>": no player names a file so,
// and only such files are ever swept.
extern const char *const kEtiquetaTemporal;

// The time one operation may still spend waiting for other holders of the table.
class Espera {
public:
    explicit Espera(const SistemaFicheros &sf) : sf_(sf) {}
    // Waits one step; false, without waiting, once the time is up.
    bool otraVez();

private:
    const SistemaFicheros &sf_;
    int hechas_ = 0;
};

// Opens the existing table at `ruta` for reading and writing, never creating it: a regular file
// only, checked on the open descriptor; never as a controlling terminal; an open refused for a
// lease is waited for within `espera`. -1 with errno ENOENT when there is no table; any other
// failure throws ErrorES.
int abrirTabla(const SistemaFicheros &sf, const std::string &ruta, Espera &espera);

// Given the locked table (its descriptor, at offset 0), or nothing when there is no table yet,
// the bytes to write, or nothing to leave the file as it is. May be called more than once, each
// time on the table as it is then.
using NuevaTabla = std::function<std::optional<BytesTabla>(std::optional<int> fd)>;

// Opens the table at `ruta` (behind any links), takes the lock and writes what `nueva` makes of
// it, or makes the table when there is none. True when something was written. Every failure
// throws ErrorES and leaves the table as it was, but for a failure part way through an in-place
// write or after the new table took its place (then ErrorES::tablaTocada()).
bool escribirTabla(const SistemaFicheros &sf, const std::string &ruta, const NuevaTabla &nueva);

} // namespace brivanta
