// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the whole table so that nothing is lost next to another game, a full disk or a shared
// folder. One game writes at a time, under an advisory lock taken on the table itself, and the
// new table is made from the file as it is under that lock. It then goes to a new file renamed
// over the old one when that keeps everything the old file was (one name, the player's own, no
// ACL or extended attribute, a folder that takes new files), and otherwise, or when anything
// about the new file fails, over the old entries in place.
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

// How long a lock held by another game is waited for: 150 waits of 20 ms, three seconds in all.
constexpr int kEsperaCerrojoMs = 20;
constexpr int kEsperasCerrojo = 150;
// The error past that wait; nothing is written.
extern const char *const kTextoTablaOcupada;

// Given the locked table (its descriptor, at offset 0, and whether it was created just now, empty),
// the bytes to write, or nothing to leave the file as it is.
using NuevaTabla = std::function<std::optional<BytesTabla>(int fd, bool creada)>;

// Opens the table at `ruta` (behind any links), creating it when missing, takes the lock and
// writes what `nueva` makes of it. True when something was written. Every failure throws ErrorES
// and leaves the table as it was, but for a failure part way through an in-place write.
bool escribirTabla(const SistemaFicheros &sf, const std::string &ruta, const NuevaTabla &nueva);

} // namespace brivanta
