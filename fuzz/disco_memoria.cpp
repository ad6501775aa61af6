// SPDX-License-Identifier: GPL-3.0-or-later
#include "disco_memoria.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace brivanta::fuzz {

// Answers file calls from named byte buffers held in memory, through the callbacks that sistema
// binds to this object. A name leads to a shared Fichero; an open descriptor holds its own
// reference to it with a position and an access mode, so renaming or deleting the name leaves the
// descriptor on the bytes it opened. Failed calls return -1 with errno set, and misuse of a
// descriptor also raises a counter. The callbacks capture this, so the object must outlive them
// and stay at the same address.
DiscoEnMemoria::DiscoEnMemoria(std::string ruta) : ruta_(std::move(ruta)) { poner(nullptr, 0); }

void DiscoEnMemoria::poner(const std::uint8_t *datos, std::size_t n, bool ajena) {
    ajena_ = ajena;
    // The descriptor and inode counters are not reset, so a descriptor kept from before this call
    // is unknown afterwards and counts as misuse instead of reaching the new file.
    abiertos_.clear();
    ficheros_.clear();
    auto f = std::make_shared<Fichero>();
    f->inodo = primerInodo_ = siguienteInodo_++;
    // The constructor passes a null pointer with 0, which leaves the file present but empty.
    if (n > 0)
        f->datos.assign(datos, datos + n);
    ficheros_[ruta_] = std::move(f);
    indebidos_ = 0;
}

SistemaFicheros DiscoEnMemoria::sistema() {
    SistemaFicheros sf;
    // The creation mode is dropped, as describir reports 0644 for every file.
    sf.open = [this](const char *p, int f, unsigned) { return abrir(p, f); };
    sf.read = [this](int fd, void *b, unsigned long n) { return leer(fd, b, n); };
    sf.lseek = [this](int fd, long pos, int desde) { return situar(fd, pos, desde); };
    sf.pwrite = [this](int fd, const void *b, unsigned long n, long pos) { return escribir(fd, b, n, pos); };
    // Serves the calls that have nothing to change in memory: 0 for an open descriptor, otherwise
    // -1 with the count and errno set by valido.
    const auto soloDescriptor = [this](int fd) { return valido(fd) == nullptr ? -1 : 0; };
    sf.fsync = soloDescriptor;
    sf.close = [this](int fd) { return cerrar(fd); };
    sf.rename = [this](const char *a, const char *b) { return renombrar(a, b); };
    sf.renombrarSinPisar = [this](const char *a, const char *b) {
        // renombrar alone would replace b. This test comes first, so an existing b gives EEXIST
        // even when a is missing or is the same name.
        if (ficheros_.count(b) != 0) {
            errno = EEXIST;
            return -1;
        }
        return renombrar(a, b);
    };
    sf.link = [this](const char *a, const char *b) { return enlazar(a, b); };
    sf.unlink = [this](const char *p) { return borrar(p); };
    sf.stat = [this](const char *p, struct stat *st) { return estado(p, st); };
    sf.lstat = sf.stat; // no file here is a link
    sf.fstat = [this](int fd, struct stat *st) { return estadoAbierto(fd, st); };
    sf.readlink = [](const char *, char *, unsigned long) -> long {
        errno = EINVAL;
        return -1;
    };
    // Mode and owner are not kept; the call only has to name an open descriptor.
    sf.fchmod = [soloDescriptor](int fd, unsigned) { return soloDescriptor(fd); };
    sf.fchown = [soloDescriptor](int fd, unsigned, unsigned) { return soloDescriptor(fd); };
    sf.ftruncate = [this](int fd, long n) { return recortar(fd, n); };
    sf.flock = [soloDescriptor](int fd, int) { return soloDescriptor(fd); };
    sf.atributos = [soloDescriptor](int fd, brivanta::Atributos &a) {
        // Emptied before the descriptor is checked, so the caller's old entries are gone on
        // failure too.
        a.clear();
        return soloDescriptor(fd);
    };
    sf.listar = [this](const char *c, std::vector<std::string> &n) { return listar(c, n); };
    // Must match the owner that describir gives to our own files, 1000.
    sf.geteuid = [] { return 1000u; };
    sf.getpid = [] { return 4242; };
    sf.esperar = [](int) {};
    return sf;
}

// A call on a descriptor that is not open is the code under test's fault: counted, and EBADF.
DiscoEnMemoria::Abierto *DiscoEnMemoria::valido(int fd) {
    const auto it = abiertos_.find(fd);
    // Map entries do not move, so the pointer holds while other descriptors open and close, until
    // cerrar removes this one or poner clears the map.
    if (it != abiertos_.end())
        return &it->second;
    ++indebidos_;
    errno = EBADF;
    return nullptr;
}

int DiscoEnMemoria::abrir(const char *ruta, int flags) {
    auto it = ficheros_.find(ruta);
    if (it != ficheros_.end() && (flags & O_CREAT) && (flags & O_EXCL)) {
        errno = EEXIST;
        return -1;
    }
    if (it == ficheros_.end()) {
        if (!(flags & O_CREAT)) {
            errno = ENOENT;
            return -1;
        }
        auto f = std::make_shared<Fichero>();
        f->inodo = siguienteInodo_++;
        it = ficheros_.emplace(ruta, std::move(f)).first;
    }
    // The bytes belong to the shared Fichero, so descriptors already open on it see it emptied
    // too, while their positions stay where they were.
    if (flags & O_TRUNC)
        it->second->datos.clear();
    // Numbers go up from 3 and closed ones are not handed out again, so a second close misses in
    // abiertos_ and is counted; with reuse it could close another file.
    const int fd = siguiente_++;
    abiertos_[fd] = Abierto{it->second, 0, flags & O_ACCMODE};
    return fd;
}

long DiscoEnMemoria::leer(int fd, void *buf, unsigned long n) {
    Abierto *a = valido(fd);
    if (a == nullptr)
        return -1;
    if (a->acceso == O_WRONLY) {
        ++indebidos_;
        errno = EBADF;
        return -1;
    }
    const auto &datos = a->fichero->datos;
    // The position can lie past the end after a truncation, and the subtraction would then wrap
    // round. With 5 bytes, position 3 and n = 4, quedan and m are 2; the next read returns 0, the
    // end of the file.
    const std::size_t quedan = a->pos < datos.size() ? datos.size() - a->pos : 0;
    const std::size_t m = n < quedan ? n : quedan;
    if (m > 0)
        std::memcpy(buf, datos.data() + a->pos, m);
    a->pos += m;
    return static_cast<long>(m);
}

long DiscoEnMemoria::escribir(int fd, const void *buf, unsigned long n, long pos) {
    Abierto *a = valido(fd);
    if (a == nullptr)
        return -1;
    if (a->acceso == O_RDONLY || pos < 0) {
        ++indebidos_;
        errno = EBADF;
        return -1;
    }
    auto &datos = a->fichero->datos;
    const auto desde = static_cast<std::size_t>(pos);
    // Grows only when needed, filling any gap with zeros: 2 bytes written at 6 in a file of 4 make
    // it 8 long, with bytes 4 and 5 zero. A shorter write keeps the old tail, which only recortar
    // or O_TRUNC removes.
    if (datos.size() < desde + n)
        datos.resize(desde + n);
    if (n > 0)
        std::memcpy(datos.data() + desde, buf, n);
    return static_cast<long>(n);
}

int DiscoEnMemoria::cerrar(int fd) {
    if (valido(fd) == nullptr)
        return -1;
    abiertos_.erase(fd);
    return 0;
}

void DiscoEnMemoria::describir(const Fichero &f, struct stat *st) const {
    *st = {};
    st->st_mode = S_IFREG | 0644;
    // The inode goes with the Fichero and not with its name, so comparing stat with fstat tells
    // whether a name still leads to the opened file.
    st->st_ino = f.inodo;
    st->st_nlink = 1;
    // The table as poner made it belongs to another user where asked; files made later are ours.
    st->st_uid = ajena_ && f.inodo == primerInodo_ ? 0 : 1000;
    st->st_size = static_cast<off_t>(f.datos.size());
}

int DiscoEnMemoria::estado(const char *ruta, struct stat *st) const {
    const auto it = ficheros_.find(ruta);
    if (it == ficheros_.end()) {
        errno = ENOENT;
        return -1;
    }
    describir(*it->second, st);
    return 0;
}

int DiscoEnMemoria::estadoAbierto(int fd, struct stat *st) {
    Abierto *a = valido(fd);
    if (a == nullptr)
        return -1;
    describir(*a->fichero, st);
    return 0;
}

int DiscoEnMemoria::recortar(int fd, long n) {
    Abierto *a = valido(fd);
    if (a == nullptr)
        return -1;
    if (a->acceso == O_RDONLY || n < 0) {
        ++indebidos_;
        errno = EINVAL;
        return -1;
    }
    a->fichero->datos.resize(static_cast<std::size_t>(n));
    return 0;
}

// Names are kept as the file code gives them; those without a folder are in ".".
int DiscoEnMemoria::listar(const char *carpeta, std::vector<std::string> &nombres) const {
    if (std::strcmp(carpeta, ".") != 0) {
        errno = ENOENT;
        return -1;
    }
    nombres.clear();
    for (const auto &[ruta, fichero] : ficheros_)
        if (ruta.find('/') == std::string::npos)
            nombres.push_back(ruta);
    return 0;
}

int DiscoEnMemoria::renombrar(const char *de, const char *a) {
    const auto it = ficheros_.find(de);
    if (it == ficheros_.end()) {
        errno = ENOENT;
        return -1;
    }
    // The pointer is copied out before its map entry is destroyed. Erasing before inserting also
    // keeps the file when both names are equal; the other way round would lose it.
    auto fichero = it->second;
    ficheros_.erase(it);
    ficheros_[a] = std::move(fichero);
    return 0;
}

int DiscoEnMemoria::enlazar(const char *de, const char *a) {
    const auto it = ficheros_.find(de);
    if (it == ficheros_.end()) {
        errno = ENOENT;
        return -1;
    }
    if (ficheros_.count(a) != 0) {
        errno = EEXIST;
        return -1;
    }
    // Both names share one Fichero, so a write through either shows in both, and ficheros() counts
    // two.
    ficheros_[a] = it->second;
    return 0;
}

// Only from the start, the one place the file code goes back to.
long DiscoEnMemoria::situar(int fd, long pos, int desde) {
    Abierto *a = valido(fd);
    if (a == nullptr)
        return -1;
    if (desde != SEEK_SET || pos != 0) {
        ++indebidos_;
        errno = EINVAL;
        return -1;
    }
    a->pos = 0;
    return 0;
}

int DiscoEnMemoria::borrar(const char *ruta) {
    // erase returns how many names it removed, 0 or 1, so one lookup both tests and deletes.
    if (ficheros_.erase(ruta) == 0) {
        errno = ENOENT;
        return -1;
    }
    return 0;
}

} // namespace brivanta::fuzz
