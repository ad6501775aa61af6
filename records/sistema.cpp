// SPDX-License-Identifier: GPL-3.0-or-later
#include "sistema.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

namespace brivanta {

namespace {

// A size asked first may be outgrown by the time the list or value is read (ERANGE): ask again.
template <class F> long leerCreciendo(std::string &buf, F &&llamada) {
    // Eight rounds bound the loop, so a list or value that keeps growing cannot hold the caller
    // for ever.
    for (int vez = 0; vez < 8; ++vez) {
        const long n = llamada(nullptr, 0);
        // Zero means an empty list or value and leaves buf as it came, so callers pass a fresh
        // string.
        if (n <= 0)
            return n;
        buf.assign(static_cast<std::size_t>(n), '\0');
        const long m = llamada(buf.data(), buf.size());
        if (m >= 0) {
            // It may also have shrunk since the size was asked; the zero bytes left over are cut
            // off.
            buf.resize(static_cast<std::size_t>(m));
            return m;
        }
        if (errno != ERANGE)
            return -1;
    }
    errno = ERANGE;
    return -1;
}

// Fills the list with name and value pairs, sorted so that equal attributes give equal lists
// whatever order the names are listed in. After -1 the list may be partly filled.
int leerAtributos(int fd, Atributos &atributos) {
    atributos.clear();
    std::string nombres;
    if (leerCreciendo(nombres, [fd](char *b, std::size_t n) {
            return static_cast<long>(::flistxattr(fd, b, n));
        }) == -1)
        return -1;
    // Names come one after another, each ended by a zero byte: for "user.a" and "user.b" the list
    // is 14 bytes and k goes 0, 7, 14.
    for (std::size_t k = 0; k < nombres.size();) {
        const std::string nombre = nombres.c_str() + k;
        k += nombre.size() + 1;
        std::string valor;
        if (leerCreciendo(valor, [&](char *b, std::size_t n) {
                return static_cast<long>(::fgetxattr(fd, nombre.c_str(), b, n));
            }) == -1) {
            if (errno == ENODATA) // gone since the list was read
                continue;
            return -1;
        }
        atributos.emplace_back(nombre, std::move(valor));
    }
    std::sort(atributos.begin(), atributos.end());
    return 0;
}

} // namespace

// The wrappers leave errno as the system call set it, since callers read it after a -1.
SistemaFicheros SistemaFicheros::posix() {
    SistemaFicheros sf;
    sf.open = [](const char *p, int f, unsigned m) { return ::open(p, f, static_cast<mode_t>(m)); };
    sf.read = [](int fd, void *b, unsigned long n) { return static_cast<long>(::read(fd, b, n)); };
    sf.lseek = [](int fd, long pos, int desde) {
        return static_cast<long>(::lseek(fd, static_cast<off_t>(pos), desde));
    };
    sf.pwrite = [](int fd, const void *b, unsigned long n, long pos) {
        return static_cast<long>(::pwrite(fd, b, n, static_cast<off_t>(pos)));
    };
    sf.fsync = [](int fd) { return ::fsync(fd); };
    sf.close = [](int fd) { return ::close(fd); };
    sf.rename = [](const char *a, const char *b) { return ::rename(a, b); };
    // Fails with EEXIST when b already exists, where plain rename would replace it.
    sf.renombrarSinPisar = [](const char *a, const char *b) {
        return ::renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_NOREPLACE);
    };
    sf.link = [](const char *a, const char *b) { return ::link(a, b); };
    sf.unlink = [](const char *p) { return ::unlink(p); };
    sf.stat = [](const char *p, struct stat *st) { return ::stat(p, st); };
    sf.lstat = [](const char *p, struct stat *st) { return ::lstat(p, st); };
    sf.fstat = [](int fd, struct stat *st) { return ::fstat(fd, st); };
    // The bytes come without a closing zero, so only the returned count tells where the target
    // ends.
    sf.readlink = [](const char *p, char *b, unsigned long n) {
        return static_cast<long>(::readlink(p, b, n));
    };
    sf.fchmod = [](int fd, unsigned m) { return ::fchmod(fd, static_cast<mode_t>(m)); };
    sf.fchown = [](int fd, unsigned u, unsigned g) {
        return ::fchown(fd, static_cast<uid_t>(u), static_cast<gid_t>(g));
    };
    sf.ftruncate = [](int fd, long n) { return ::ftruncate(fd, static_cast<off_t>(n)); };
    sf.flock = [](int fd, int op) { return ::flock(fd, op); };
    sf.atributos = leerAtributos;
    sf.listar = [](const char *carpeta, std::vector<std::string> &nombres) {
        DIR *d = ::opendir(carpeta);
        if (d == nullptr)
            return -1;
        nombres.clear();
        // readdir returns null both at the end and on failure; only errno, cleared beforehand,
        // tells them apart.
        errno = 0;
        while (const dirent *e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..")
                nombres.push_back(n);
        }
        // Kept aside because closedir may change errno.
        const int err = errno;
        ::closedir(d);
        errno = err;
        return err == 0 ? 0 : -1;
    };
    sf.geteuid = [] { return static_cast<unsigned>(::geteuid()); };
    sf.getpid = [] { return static_cast<int>(::getpid()); };
    sf.esperar = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    return sf;
}

// O_CLOEXEC keeps the descriptor, and any flock held through it, from passing to a program started
// later. The mode matters only when the flags create a file.
int abrir(const SistemaFicheros &sf, const std::string &ruta, int flags, unsigned modo) {
    return reintentar([&] { return sf.open(ruta.c_str(), flags | O_CLOEXEC, modo); });
}

// Linux has already released the descriptor when close reports EINTR, so that counts as closed;
// closing again could hit a descriptor another thread has just been given. Other errors reach the
// caller.
int cerrar(const SistemaFicheros &sf, int fd) {
    const int r = sf.close(fd);
    return (r == -1 && errno == EINTR) ? 0 : r;
}

// For paths that already have a failure to report: the result of close is dropped and errno put
// back, so the first error survives.
void cerrarEnSilencio(const SistemaFicheros &sf, int fd) {
    const int guardado = errno;
    sf.close(fd);
    errno = guardado;
}

} // namespace brivanta
