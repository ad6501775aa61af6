// SPDX-License-Identifier: GPL-3.0-or-later
#include "lectura.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brivanta::baraja {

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
    std::size_t hecho = 0;
    for (;;) {
        if (hecho == leido.bytes.size()) {
            if (static_cast<std::int64_t>(hecho) >= tope) {
                if (principio > 0)
                    return leido;
                // Exactly at the bound: one more byte would be past it.
                char uno = 0;
                ssize_t n = 0;
                while ((n = ::read(fd, &uno, 1)) == -1 && errno == EINTR) {
                }
                if (n == -1)
                    return fallo(Leido::Fallo::NoSeAbre, errno);
                return n == 0 ? std::move(leido) : fallo(Leido::Fallo::Grande);
            }
            // A file mostly ends where fstat said: a small read finds its end without growing
            // (and zeroing) the buffer for bytes that never come.
            std::array<char, 512> sonda{};
            const auto pedir =
                std::min(static_cast<std::int64_t>(sonda.size()), tope - static_cast<std::int64_t>(hecho));
            ssize_t n = 0;
            while ((n = ::read(fd, sonda.data(), static_cast<std::size_t>(pedir))) == -1 && errno == EINTR) {
            }
            if (n == -1)
                return fallo(Leido::Fallo::NoSeAbre, errno);
            if (n == 0)
                return leido;
            leido.bytes.insert(leido.bytes.end(), sonda.begin(), sonda.begin() + n);
            hecho += static_cast<std::size_t>(n);
            leido.bytes.resize(std::min<std::size_t>(static_cast<std::size_t>(tope), hecho + 64 * 1024));
            continue;
        }
        const ssize_t n = ::read(fd, leido.bytes.data() + hecho, leido.bytes.size() - hecho);
        if (n == -1 && errno == EINTR)
            continue;
        if (n == -1)
            return fallo(Leido::Fallo::NoSeAbre, errno);
        if (n == 0) {
            leido.bytes.resize(hecho);
            return leido;
        }
        hecho += static_cast<std::size_t>(n);
    }
}

} // namespace brivanta::baraja
