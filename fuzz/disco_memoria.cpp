// SPDX-License-Identifier: GPL-3.0-or-later
#include "disco_memoria.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brivanta::fuzz {

DiscoEnMemoria::DiscoEnMemoria(std::string ruta) : ruta_(std::move(ruta)) {
    memfd_ = ::memfd_create("datos.dat", MFD_CLOEXEC);
    if (memfd_ == -1)
        std::abort();
    ficheros_[ruta_];
}

DiscoEnMemoria::~DiscoEnMemoria() {
    for (const auto &[fd, a] : abiertos_)
        if (a.real)
            ::close(fd);
    ::close(memfd_);
}

void DiscoEnMemoria::poner(const std::uint8_t *datos, std::size_t n) {
    for (const auto &[fd, a] : abiertos_)
        if (a.real)
            ::close(fd);
    abiertos_.clear();
    ficheros_.clear();
    ficheros_[ruta_].assign(datos, datos + n);
    indebidos_ = 0;
}

SistemaFicheros DiscoEnMemoria::sistema() {
    SistemaFicheros sf;
    sf.open = [this](const char *p, int f, unsigned) { return abrir(p, f); };
    sf.read = [this](int fd, void *b, unsigned long n) { return leer(fd, b, n); };
    sf.write = [this](int fd, const void *b, unsigned long n) { return escribir(fd, b, n); };
    sf.fsync = [this](int fd) {
        if (buscar(fd) != nullptr)
            return 0;
        errno = EBADF;
        return -1;
    };
    sf.close = [this](int fd) { return cerrar(fd); };
    sf.rename = [this](const char *a, const char *b) { return renombrar(a, b); };
    sf.unlink = [this](const char *p) { return borrar(p); };
    sf.lstat = [this](const char *p, struct stat *st) { return estado(p, st); };
    sf.readlink = [](const char *, char *, unsigned long) -> long {
        errno = EINVAL; // no file here is a link
        return -1;
    };
    sf.fchmod = [this](int fd, unsigned) { return descriptor(fd); };
    sf.fchown = [this](int fd, unsigned, unsigned) { return descriptor(fd); };
    sf.listar = [this](const char *c, std::vector<std::string> &n) { return listar(c, n); };
    sf.kill = [](int, int) {
        errno = ESRCH;
        return -1;
    };
    return sf;
}

DiscoEnMemoria::Abierto *DiscoEnMemoria::buscar(int fd) {
    const auto it = abiertos_.find(fd);
    return it == abiertos_.end() ? nullptr : &it->second;
}

int DiscoEnMemoria::abrir(const char *ruta, int flags) {
    const std::string r = ruta;
    auto it = ficheros_.find(r);
    if (it != ficheros_.end() && (flags & O_CREAT) && (flags & O_EXCL)) {
        errno = EEXIST;
        return -1;
    }
    if (it == ficheros_.end()) {
        if (!(flags & O_CREAT)) {
            errno = ENOENT;
            return -1;
        }
        it = ficheros_.emplace(r, std::vector<std::uint8_t>{}).first;
    }
    if (flags & O_TRUNC)
        it->second.clear();

    Abierto a{r, 0, flags & O_ACCMODE, false};
    int fd = -1;
    if (r == ruta_) {
        // A descriptor fstat can answer for, with the size the file has now.
        if (::ftruncate(memfd_, static_cast<off_t>(it->second.size())) == -1)
            std::abort();
        fd = ::fcntl(memfd_, F_DUPFD_CLOEXEC, 0);
        if (fd == -1)
            std::abort();
        a.real = true;
    } else {
        fd = siguienteFalso_++;
    }
    abiertos_[fd] = a;
    return fd;
}

long DiscoEnMemoria::leer(int fd, void *buf, unsigned long n) {
    Abierto *a = buscar(fd);
    if (a == nullptr || a->acceso == O_WRONLY) {
        ++indebidos_;
        errno = EBADF;
        return -1;
    }
    const auto &datos = ficheros_.at(a->ruta);
    const std::size_t quedan = a->pos < datos.size() ? datos.size() - a->pos : 0;
    const std::size_t m = n < quedan ? n : quedan;
    if (m > 0)
        std::memcpy(buf, datos.data() + a->pos, m);
    a->pos += m;
    return static_cast<long>(m);
}

long DiscoEnMemoria::escribir(int fd, const void *buf, unsigned long n) {
    Abierto *a = buscar(fd);
    if (a == nullptr || a->acceso == O_RDONLY) {
        ++indebidos_;
        errno = EBADF;
        return -1;
    }
    auto &datos = ficheros_.at(a->ruta);
    if (datos.size() < a->pos + n)
        datos.resize(a->pos + n);
    if (n > 0)
        std::memcpy(datos.data() + a->pos, buf, n);
    a->pos += n;
    return static_cast<long>(n);
}

int DiscoEnMemoria::cerrar(int fd) {
    const auto it = abiertos_.find(fd);
    if (it == abiertos_.end()) {
        ++indebidos_;
        errno = EBADF;
        return -1;
    }
    if (it->second.real)
        ::close(fd);
    abiertos_.erase(it);
    return 0;
}

int DiscoEnMemoria::estado(const char *ruta, struct stat *st) const {
    const auto it = ficheros_.find(ruta);
    if (it == ficheros_.end()) {
        errno = ENOENT;
        return -1;
    }
    *st = {};
    st->st_mode = S_IFREG | 0644;
    st->st_size = static_cast<off_t>(it->second.size());
    return 0;
}

// Names are kept as the file code gives them; those without a folder are in ".".
int DiscoEnMemoria::listar(const char *carpeta, std::vector<std::string> &nombres) const {
    if (std::strcmp(carpeta, ".") != 0) {
        errno = ENOENT;
        return -1;
    }
    nombres.clear();
    for (const auto &[ruta, datos] : ficheros_)
        if (ruta.find('/') == std::string::npos)
            nombres.push_back(ruta);
    return 0;
}

// Mode and owner are not kept; the call only has to name an open descriptor.
int DiscoEnMemoria::descriptor(int fd) {
    if (buscar(fd) != nullptr)
        return 0;
    ++indebidos_;
    errno = EBADF;
    return -1;
}

int DiscoEnMemoria::renombrar(const char *de, const char *a) {
    const auto it = ficheros_.find(de);
    if (it == ficheros_.end()) {
        errno = ENOENT;
        return -1;
    }
    std::vector<std::uint8_t> datos = std::move(it->second);
    ficheros_.erase(it);
    ficheros_[a] = std::move(datos);
    return 0;
}

int DiscoEnMemoria::borrar(const char *ruta) {
    if (ficheros_.erase(ruta) == 0) {
        errno = ENOENT;
        return -1;
    }
    return 0;
}

} // namespace brivanta::fuzz
