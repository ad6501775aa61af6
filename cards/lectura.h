// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a picture or a set's file is read from the player's disk: only a regular file, and
// never more than a bound, checked before anything is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace brivanta::baraja {

// Largest picture file of a set read; the game's own are a few kilobytes. A bigger file, like
// anything that is not a regular file, cannot be opened.
inline constexpr std::int64_t kTamMaximoImagen = std::int64_t{16} * 1024 * 1024;

struct Leido {
    enum class Fallo {
        Ninguno,
        NoSeAbre,  // open or read failed: `error` holds errno (ENOENT, EACCES, ...)
        NoRegular, // a folder, FIFO, device or socket
        Grande,    // more bytes than the bound
    };
    Fallo fallo = Fallo::Ninguno;
    int error = 0;
    std::int64_t tamano = 0; // the file's size when it was opened
    std::vector<char> bytes; // the file, or its first bytes when only those were asked for
    explicit operator bool() const { return fallo == Fallo::Ninguno; }
};

// The whole file at `ruta` (a path in the system's encoding), when it holds at most `maximo`
// bytes; with `principio` above 0, only its first `principio` bytes, though the bound on the
// whole file still holds. Never blocks on a FIFO, never follows a read past the bound while the
// file grows.
Leido leerFichero(const std::string &ruta, std::int64_t maximo, std::size_t principio = 0);

} // namespace brivanta::baraja
