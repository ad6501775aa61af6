// SPDX-License-Identifier: GPL-3.0-or-later
#include "fichero.h"

#include "escritura_segura.h"

#include <fcntl.h>
#include <unistd.h>

namespace brivanta {

namespace {

// Reads entries from the descriptor's current place, the file's size asked again before each:
// another program may cut the file short while a dialog shown from the callback is open.
void leerEntradas(const SistemaFicheros &sf, int fd,
                  const std::function<int(int, const TRegistro &)> &entrada) {
    const auto tam = [&] {
        struct stat st {};
        if (sf.fstat(fd, &st) == -1)
            lanzarErrno(errno);
        if (!S_ISREG(st.st_mode))
            lanzarErrorES(kAccesoDenegado);
        return st.st_size;
    };
    off_t pos = 0;
    int i = 1;
    // End of file is tested before the position limit, as the table has always been read.
    while (pos < tam() && i <= kNumRegistros) {
        Bytes16 b{};
        const long n = reintentar([&] { return sf.read(fd, b.data(), b.size()); });
        if (n == -1)
            lanzarErrno(errno);
        if (n < kTamRegistro)
            lanzarErrorES(kLeerMasAlla);
        pos += n;
        i = entrada(i, TRegistro::decodificar(b));
    }
}

BytesTabla bytesDe(const TablaRecords &tabla) {
    BytesTabla b{};
    for (std::size_t k = 0; k < tabla.size(); ++k) {
        const Bytes16 e = tabla[k].codificar();
        std::copy(e.begin(), e.end(), b.begin() + static_cast<std::ptrdiff_t>(k * e.size()));
    }
    return b;
}

TablaRecords diezMarcadores() {
    TablaRecords t;
    t.fill(TRegistro::marcador());
    return t;
}

} // namespace

FicheroRecords::FicheroRecords(std::string ruta, SistemaFicheros sf)
    : ruta_(std::move(ruta)), sf_(std::move(sf)) {}

bool FicheroRecords::existe() const {
    struct stat st {};
    return sf_.stat(ruta_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void FicheroRecords::leer(const std::function<int(int, const TRegistro &)> &entrada) {
    // Read and write access, no creation: a missing file and a protected one are told apart.
    Espera espera(sf_);
    const int fd = abrirTabla(sf_, ruta_, espera);
    if (fd == -1)
        lanzarErrno(ENOENT);
    try {
        leerEntradas(sf_, fd, entrada);
    } catch (...) {
        cerrarEnSilencio(sf_, fd);
        throw;
    }
    if (cerrar(sf_, fd) == -1)
        lanzarErrno(errno);
}

void FicheroRecords::inicializar(const std::function<void(int)> &fila, Cuando cuando) {
    const BytesTabla marcadores = bytesDe(diezMarcadores());
    const bool escrita = escribirTabla(sf_, ruta_, [&](std::optional<int> fd) -> std::optional<BytesTabla> {
        if (cuando == Cuando::SiFalta && fd)
            return std::nullopt;
        return marcadores;
    });
    if (escrita && fila)
        for (int i = 1; i <= kNumRegistros; ++i)
            fila(i);
}

void FicheroRecords::reescribir(const TablaRecords &tabla) {
    // Whatever the file holds now, even a damaged table, gives way to this one.
    escribirTabla(sf_, ruta_, [&](std::optional<int>) { return bytesDe(tabla); });
}

std::optional<TablaRecords>
FicheroRecords::actualizar(const std::function<std::optional<TablaRecords>(const LectorEntradas &)> &cambio) {
    std::optional<TablaRecords> escrita;
    escribirTabla(sf_, ruta_, [&](std::optional<int> fd) -> std::optional<BytesTabla> {
        const LectorEntradas lector = [&](const std::function<int(int, const TRegistro &)> &entrada) {
            if (!fd) {
                // A missing table is made of placeholders wherever it is needed; so here too.
                for (int i = 1; i <= kNumRegistros;)
                    i = entrada(i, TRegistro::marcador());
                return;
            }
            if (sf_.lseek(*fd, 0, SEEK_SET) == -1)
                lanzarErrno(errno);
            leerEntradas(sf_, *fd, entrada);
        };
        escrita = cambio(lector);
        if (!escrita)
            return std::nullopt;
        return bytesDe(*escrita);
    });
    return escrita;
}

} // namespace brivanta
