// SPDX-License-Identifier: GPL-3.0-or-later
#include "sistema_cartas.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brivanta {

namespace {

// Runs `accion` on the folder opened for reading; the folder's errno wins over close's.
template <class F> int conCarpeta(const std::string &carpeta, F &&accion) {
    // O_DIRECTORY makes a path that is not a folder fail here, before accion runs.
    const int fd = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd == -1)
        return -1;
    const int r = accion(fd);
    const int error = errno;
    ::close(fd);
    errno = error;
    return r;
}

} // namespace

SistemaCartas SistemaCartas::posix() {
    SistemaCartas s;
    // With modo 0 an existing target is replaced in one step; the flags change that.
    s.renombrar = [](const std::string &de, const std::string &a, unsigned modo) {
        return ::renameat2(AT_FDCWD, de.c_str(), AT_FDCWD, a.c_str(), modo);
    };
    // destino is stored as text and need not exist; an enlace already there makes the call fail.
    s.symlink = [](const std::string &destino, const std::string &enlace) {
        return ::symlink(destino.c_str(), enlace.c_str());
    };
    s.unlink = [](const std::string &ruta) { return ::unlink(ruta.c_str()); };
    s.mkdir = [](const std::string &ruta, unsigned modo) { return ::mkdir(ruta.c_str(), modo); };
    s.rmdir = [](const std::string &ruta) { return ::rmdir(ruta.c_str()); };
    s.escribirNuevo = [](const std::string &ruta, std::string_view datos) {
        // O_EXCL refuses a name already taken, even by a dangling link.
        const int fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd == -1)
            return -1;
        std::size_t hecho = 0;
        // write may take only part: after 4096 of 10000 bytes the next call starts at 4096. Empty
        // datos leaves an empty file.
        while (hecho < datos.size()) {
            const ssize_t n = ::write(fd, datos.data() + hecho, datos.size() - hecho);
            if (n == -1 && errno == EINTR)
                continue;
            if (n <= 0) {
                // A write of 0 sets no errno, so ENOSPC stands in and the loop ends; the value is
                // kept because close may overwrite it.
                const int error = n == 0 ? ENOSPC : errno;
                ::close(fd);
                errno = error;
                return -1;
            }
            hecho += static_cast<std::size_t>(n);
        }
        // Some file systems report a failed write only at close, so its result counts too.
        return ::close(fd);
    };
    s.syncfs = [](const std::string &carpeta) {
        // Flushes the whole file system, so one call covers all the files of a set.
        return conCarpeta(carpeta, [](int fd) { return ::syncfs(fd); });
    };
    s.fsyncCarpeta = [](const std::string &carpeta) {
        return conCarpeta(carpeta, [](int fd) {
            // Some file systems cannot flush a folder: nothing more to do there.
            const int r = ::fsync(fd);
            return r == -1 && errno == EINVAL ? 0 : r;
        });
    };
    s.papelera = [](const std::string &carpeta) {
        // Qt says only whether it worked: the usual reason is a trash it cannot reach.
        if (QFile::moveToTrash(QFile::decodeName(carpeta.c_str())))
            return 0;
        // Set by hand, since callers expect a reason in errno after -1.
        errno = EXDEV;
        return -1;
    };
    return s;
}

} // namespace brivanta
