// SPDX-License-Identifier: GPL-3.0-or-later
// A SistemaFicheros that keeps every file in memory, so the fuzzer runs without touching the
// disk. Every file is a regular one in one folder; there are no links and no other processes,
// so the lock is always free.
#pragma once

#include "sistema.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace brivanta::fuzz {

class DiscoEnMemoria {
public:
    explicit DiscoEnMemoria(std::string ruta);

    // Starts over with only the records file, holding these bytes; `ajena`: another user's.
    void poner(const std::uint8_t *datos, std::size_t n, bool ajena = false);
    const std::vector<std::uint8_t> &contenido() const { return ficheros_.at(ruta_)->datos; }

    SistemaFicheros sistema();

    std::size_t abiertos() const { return abiertos_.size(); }
    std::size_t ficheros() const { return ficheros_.size(); }
    // Calls on descriptors not open, and reads or writes against the descriptor's access mode.
    int usosIndebidos() const { return indebidos_; }

private:
    struct Fichero {
        unsigned long inodo = 0;
        std::vector<std::uint8_t> datos;
    };
    struct Abierto {
        std::shared_ptr<Fichero> fichero; // stays the same file when another takes its name
        std::size_t pos = 0;
        int acceso = 0; // O_RDONLY, O_WRONLY or O_RDWR
    };

    int abrir(const char *ruta, int flags);
    long leer(int fd, void *buf, unsigned long n);
    long escribir(int fd, const void *buf, unsigned long n, long pos);
    int cerrar(int fd);
    int renombrar(const char *de, const char *a);
    int enlazar(const char *de, const char *a);
    long situar(int fd, long pos, int desde);
    int borrar(const char *ruta);
    int estado(const char *ruta, struct stat *st) const;
    int estadoAbierto(int fd, struct stat *st);
    int recortar(int fd, long n);
    int listar(const char *carpeta, std::vector<std::string> &nombres) const;
    Abierto *valido(int fd);
    void describir(const Fichero &f, struct stat *st) const;

    std::string ruta_;
    int siguiente_ = 3;
    unsigned long siguienteInodo_ = 1;
    unsigned long primerInodo_ = 0;
    std::map<int, Abierto> abiertos_;
    std::map<std::string, std::shared_ptr<Fichero>> ficheros_;
    int indebidos_ = 0;
    bool ajena_ = false;
};

} // namespace brivanta::fuzz
