// SPDX-License-Identifier: GPL-3.0-or-later
// The records file: initialise, read, rewrite. Every step is checked as it returns and a
// failure throws ErrorES with the code and text the player sees. Writes go to a new file
// beside the old one that replaces it only when complete, so a failure never shortens or
// empties the table. The new file takes the old one's place behind any link, with its mode
// (and, for root, its owner); where the folder takes no new file, the table is written in place.
#pragma once

#include "registro.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace brivanta {

class ErrorES : public std::runtime_error {
public:
    ErrorES(int codigo, const std::string &texto) : std::runtime_error(texto), codigo_(codigo) {}
    int codigo() const { return codigo_; }

private:
    int codigo_;
};

// Text of an input/output error: 2 "File not found", 3 "Invalid filename", 4 "Too many open
// files", 5 "File access denied", 100 "Read beyond end of file", 101 "Disk full", else "I/O error N".
std::string textoErrorES(int codigo);
// Code for a system errno (ENOENT -> 2, ENOSPC -> 101, ...).
int codigoDeErrno(int err);
[[noreturn]] void lanzarErrorES(int codigo);

// System calls the file code goes through; tests swap them to make any step fail.
struct SistemaFicheros {
    std::function<int(const char *, int, unsigned)> open;
    std::function<long(int, void *, unsigned long)> read;
    std::function<long(int, const void *, unsigned long)> write;
    std::function<int(int)> fsync;
    std::function<int(int)> close;
    std::function<int(const char *, const char *)> rename;
    std::function<int(const char *)> unlink;
    std::function<int(const char *, struct stat *)> lstat;
    std::function<long(const char *, char *, unsigned long)> readlink;
    std::function<int(int, unsigned)> fchmod;
    std::function<int(int, unsigned, unsigned)> fchown;
    // Every name in a folder but "." and "..": opendir, readdir, closedir in one.
    std::function<int(const char *, std::vector<std::string> &)> listar;
    std::function<int(int, int)> kill;
    static SistemaFicheros posix();
};

class FicheroRecords {
public:
    explicit FicheroRecords(std::string ruta = "datos.dat", SistemaFicheros sf = SistemaFicheros::posix());

    // True when the path exists as a regular file.
    bool existe() const;

    // Writes ten placeholder entries; calls fila(i) right after entry i is in place.
    void inicializar(const std::function<void(int)> &fila = {});

    // Reads entries in order, end test before limit test. The callback gets the position and the
    // entry and returns the next position (i + 1, or i + 2 where it inserts).
    void leer(const std::function<int(int, const TRegistro &)> &entrada);

    // Replaces the file with exactly these ten entries.
    void reescribir(const std::array<TRegistro, kNumRegistros> &tabla);

    const std::string &ruta() const { return ruta_; }

private:
    void escribirTodo(const std::array<Bytes16, kNumRegistros> &datos, const std::function<void(int)> &fila);
    bool reemplazar(const std::string &destino, const struct stat *anterior,
                    const std::array<Bytes16, kNumRegistros> &datos, const std::function<void(int)> &fila);
    void escribirEnSitio(const std::string &destino, const std::array<Bytes16, kNumRegistros> &datos,
                         const std::function<void(int)> &fila);

    std::string ruta_;
    SistemaFicheros sf_;
};

} // namespace brivanta
