// SPDX-License-Identifier: GPL-3.0-or-later
// The input/output errors of the records file: the code and text the player sees for each.
#pragma once

#include <stdexcept>
#include <string>

namespace brivanta {

// How much of a new table a failed write left in the file.
enum class Tocada {
    Nada,
    EnParte, // part of it, or maybe all of it
    Entera,  // all of it: only the flush to disk failed
};

class ErrorES : public std::runtime_error {
public:
    ErrorES(int codigo, const std::string &texto, Tocada tocada = Tocada::Nada)
        : std::runtime_error(texto), codigo_(codigo), tocada_(tocada) {}
    int codigo() const { return codigo_; }
    // The new table may already stand in the file (part of it written, or all of it but not known
    // to be on disk): a second try must not place the same result twice.
    bool tablaTocada() const { return tocada_ != Tocada::Nada; }
    // Readers see the whole new table; it is only not known to be on disk.
    bool tablaEscrita() const { return tocada_ == Tocada::Entera; }

private:
    int codigo_;
    Tocada tocada_;
};

constexpr int kAccesoDenegado = 5;
constexpr int kLeerMasAlla = 100;
constexpr int kDiscoLleno = 101;

// Text of an input/output error: 2 "File not found", 3 "Invalid filename", 4 "Too many open
// files", 5 "File access denied", 100 "Read beyond end of file", 101 "Disk full", else "I/O error N".
std::string textoErrorES(int codigo);
// Code for a system errno (ENOENT -> 2, ENOSPC -> 101, ...).
int codigoDeErrno(int err);
[[noreturn]] void lanzarErrorES(int codigo);
// The error for a system errno. One without a code of its own keeps its number, and its text
// says so even where the number matches a named code (EIO is 5, yet it is no "File access denied").
ErrorES errorDeErrno(int err, Tocada tocada = Tocada::Nada);
[[noreturn]] void lanzarErrno(int err);

} // namespace brivanta
