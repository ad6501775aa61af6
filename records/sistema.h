// SPDX-License-Identifier: GPL-3.0-or-later
// The one seam between the records file code and the system: every call it makes goes through
// here, so a test or the fuzzer can play any disk, fail any step and see every call.
#pragma once

#include <cerrno>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace brivanta {

using Atributos = std::vector<std::pair<std::string, std::string>>;

struct SistemaFicheros {
    std::function<int(const char *, int, unsigned)> open;
    std::function<long(int, void *, unsigned long)> read;
    std::function<long(int, long, int)> lseek;
    std::function<long(int, const void *, unsigned long, long)> pwrite;
    std::function<int(int)> fsync;
    std::function<int(int)> close;
    std::function<int(const char *, const char *)> rename;
    // rename that fails with EEXIST rather than take a name in use (renameat2 RENAME_NOREPLACE).
    std::function<int(const char *, const char *)> renombrarSinPisar;
    std::function<int(const char *, const char *)> link;
    std::function<int(const char *)> unlink;
    std::function<int(const char *, struct stat *)> stat;
    std::function<int(const char *, struct stat *)> lstat;
    std::function<int(int, struct stat *)> fstat;
    std::function<long(const char *, char *, unsigned long)> readlink;
    std::function<int(int, unsigned)> fchmod;
    std::function<int(int, unsigned, unsigned)> fchown;
    std::function<int(int, long)> ftruncate;
    std::function<int(int, int)> flock;
    // Every extended attribute of an open file (ACLs and labels among them), names and values,
    // sorted by name: flistxattr and fgetxattr in one. 0, or -1 with errno (ENOTSUP where the
    // file system keeps none).
    std::function<int(int, Atributos &)> atributos;
    // Every name in a folder but "." and "..": opendir, readdir, closedir in one.
    std::function<int(const char *, std::vector<std::string> &)> listar;
    std::function<unsigned()> geteuid;
    std::function<int()> getpid;
    // Lets time pass while another game holds the table.
    std::function<void(int milisegundos)> esperar;
    static SistemaFicheros posix();
};

// A signal arriving mid-call is no failure of the file; ask again.
template <class F> auto reintentar(F &&llamada) {
    for (;;) {
        auto r = llamada();
        if (r != -1 || errno != EINTR)
            return r;
    }
}

// open with O_CLOEXEC, retried on EINTR.
int abrir(const SistemaFicheros &sf, const std::string &ruta, int flags, unsigned modo = 0);
// close that takes EINTR as done: Linux has released the descriptor then, so a retry could
// close an unrelated one.
int cerrar(const SistemaFicheros &sf, int fd);
// Closes a descriptor on an error path without letting a second failure hide the first.
void cerrarEnSilencio(const SistemaFicheros &sf, int fd);

} // namespace brivanta
