// SPDX-License-Identifier: GPL-3.0-or-later
// A SistemaFicheros that keeps every file in memory, so the fuzzer runs without touching the
// disk. The records file's descriptor is a real memfd of the right size, because the file code
// asks fstat (not part of SistemaFicheros) whether it is a regular file and how long it is.
// Every file is a regular one in one folder; there are no links and no other processes.
#pragma once

#include "fichero.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace brivanta::fuzz {

class DiscoEnMemoria {
public:
    explicit DiscoEnMemoria(std::string ruta);
    ~DiscoEnMemoria();
    DiscoEnMemoria(const DiscoEnMemoria &) = delete;
    DiscoEnMemoria &operator=(const DiscoEnMemoria &) = delete;

    // Starts over with only the records file, holding these bytes.
    void poner(const std::uint8_t *datos, std::size_t n);
    const std::vector<std::uint8_t> &contenido() const { return ficheros_.at(ruta_); }

    SistemaFicheros sistema();

    std::size_t abiertos() const { return abiertos_.size(); }
    std::size_t ficheros() const { return ficheros_.size(); }
    // Closes, mode or owner changes of descriptors not open, and reads or writes against the
    // descriptor's access mode.
    int usosIndebidos() const { return indebidos_; }

private:
    struct Abierto {
        std::string ruta;
        std::size_t pos = 0;
        int acceso = 0; // O_RDONLY, O_WRONLY or O_RDWR
        bool real = false;
    };

    int abrir(const char *ruta, int flags);
    long leer(int fd, void *buf, unsigned long n);
    long escribir(int fd, const void *buf, unsigned long n);
    int cerrar(int fd);
    int renombrar(const char *de, const char *a);
    int borrar(const char *ruta);
    int estado(const char *ruta, struct stat *st) const;
    int listar(const char *carpeta, std::vector<std::string> &nombres) const;
    int descriptor(int fd);
    Abierto *buscar(int fd);

    std::string ruta_;
    int memfd_ = -1;
    int siguienteFalso_ = 1 << 20; // far above any real descriptor
    std::map<int, Abierto> abiertos_;
    std::map<std::string, std::vector<std::uint8_t>> ficheros_;
    int indebidos_ = 0;
};

} // namespace brivanta::fuzz
