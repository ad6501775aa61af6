// SPDX-License-Identifier: GPL-3.0-or-later
#include "lectura.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brivanta::baraja {

namespace {

// One read, again while a signal interrupts it.
ssize_t leerUna(int fd, char *destino, std::size_t n) {
    ssize_t leidos = 0;
    while ((leidos = ::read(fd, destino, n)) == -1 && errno == EINTR) {
    }
    return leidos;
}

// The file's bytes into `leido`, never past `tope`: Ninguno, or why not (errno in `error`). With
// `principio`, the first `tope` bytes are enough.
Leido::Fallo leerHasta(int fd, Leido &leido, std::int64_t tope, bool principio, int &error) {
    std::size_t hecho = 0;
    for (;;) {
        if (hecho == leido.bytes.size()) {
            if (static_cast<std::int64_t>(hecho) >= tope) {
                if (principio)
                    return Leido::Fallo::Ninguno;
                // Exactly at the bound: one more byte would be past it.
                char uno = 0;
                const ssize_t n = leerUna(fd, &uno, 1);
                error = n == -1 ? errno : 0;
                return n == -1  ? Leido::Fallo::NoSeAbre
                       : n == 0 ? Leido::Fallo::Ninguno
                                : Leido::Fallo::Grande;
            }
            // A file mostly ends where fstat said: a small read finds its end without growing
            // (and zeroing) the buffer for bytes that never come.
            std::array<char, 512> sonda{};
            const auto pedir =
                std::min(static_cast<std::int64_t>(sonda.size()), tope - static_cast<std::int64_t>(hecho));
            const ssize_t n = leerUna(fd, sonda.data(), static_cast<std::size_t>(pedir));
            if (n == -1) {
                error = errno;
                return Leido::Fallo::NoSeAbre;
            }
            if (n == 0)
                return Leido::Fallo::Ninguno;
            leido.bytes.insert(leido.bytes.end(), sonda.begin(), sonda.begin() + n);
            hecho += static_cast<std::size_t>(n);
            leido.bytes.resize(
                std::min<std::size_t>(static_cast<std::size_t>(tope), hecho + std::size_t{64} * 1024));
            continue;
        }
        const ssize_t n = leerUna(fd, leido.bytes.data() + hecho, leido.bytes.size() - hecho);
        if (n == -1) {
            error = errno;
            return Leido::Fallo::NoSeAbre;
        }
        if (n == 0) {
            leido.bytes.resize(hecho);
            return Leido::Fallo::Ninguno;
        }
        hecho += static_cast<std::size_t>(n);
    }
}

} // namespace

Leido leerFichero(const std::string &ruta, std::int64_t maximo, std::size_t principio) {
    Leido leido;
    const auto fallo = [&leido](Leido::Fallo f, int error = 0) {
        leido.fallo = f;
        leido.error = error;
        leido.bytes.clear();
        return std::move(leido);
    };
    // O_NONBLOCK: a FIFO must not hang the open; it is refused below.
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd == -1)
        return fallo(Leido::Fallo::NoSeAbre, errno);
    const struct Cerrar {
        int fd;
        ~Cerrar() { ::close(fd); }
    } cerrar{fd};
    struct stat st {};
    if (::fstat(fd, &st) == -1)
        return fallo(Leido::Fallo::NoSeAbre, errno);
    if (!S_ISREG(st.st_mode))
        return fallo(Leido::Fallo::NoRegular);
    leido.tamano = st.st_size;
    if (st.st_size > maximo)
        return fallo(Leido::Fallo::Grande);
    // The file may still grow while it is read: the bound holds all the same.
    const auto tope =
        principio > 0 ? std::min<std::int64_t>(static_cast<std::int64_t>(principio), maximo) : maximo;
    leido.bytes.resize(static_cast<std::size_t>(std::min<std::int64_t>(st.st_size, tope)));
    int error = 0;
    const Leido::Fallo f = leerHasta(fd, leido, tope, principio > 0, error);
    return f == Leido::Fallo::Ninguno ? std::move(leido) : fallo(f, error);
}

} // namespace brivanta::baraja
