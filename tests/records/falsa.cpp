// SPDX-License-Identifier: GPL-3.0-or-later
#include "falsa.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace prueba {

// Wraps the real file calls so that a test can watch each step and make a chosen one fail or stop
// short. conFallo swaps most calls for lambdas that share one Falsa; each works out its step, asks
// toca whether its turn to fail has come, and otherwise runs the real call. open tags the new
// descriptor with a letter, which pwrite, fsync, close and atributos read later to know their
// step. nombrePaso indexes its list by the step's numeric value, so the list must keep the enum's
// order.
const char *nombrePaso(Paso p) {
    static const char *const nombres[] = {"Leer",
                                          "AbrirTabla",
                                          "CrearTabla",
                                          "Cerrojo",
                                          "Atributos",
                                          "CerrarTabla",
                                          "AbrirTemporal",
                                          "AtributosTemporal",
                                          "CambiarDueno",
                                          "CambiarModo",
                                          "EscribirTemporal",
                                          "FsyncTemporal",
                                          "CerrarTemporal",
                                          "Renombrar",
                                          "Enlazar",
                                          "RenombrarSinPisar",
                                          "EscribirEnSitio",
                                          "Recortar",
                                          "FsyncEnSitio",
                                          "AbrirCarpeta",
                                          "FsyncCarpeta"};
    return nombres[static_cast<int>(p)];
}

// The hook runs first, so it can change the disk just before the step happens. Turns are counted
// per step from 1: a fault on Leer with vez 2 lets the first read through and hits the second. The
// first match wins, and the pointer returned leads into fallos, so use it before that list
// changes.
const Fallo *Falsa::toca(Paso p) {
    if (antes)
        antes(p);
    orden.push_back(p);
    const int n = ++llamadas[p];
    for (const Fallo &f : fallos)
        if (f.paso == p && f.vez == n)
            return &f;
    return nullptr;
}

namespace {

// Fails the call with the chosen errno when the step's turn has come; else runs it.
template <class F> auto fallaO(const std::shared_ptr<Falsa> &f, Paso p, F &&real) -> decltype(real()) {
    if (const Fallo *fallo = f->toca(p)) {
        errno = fallo->err;
        return -1;
    }
    return real();
}

} // namespace

brivanta::SistemaFicheros conFallo(const std::shared_ptr<Falsa> &f) {
    const brivanta::SistemaFicheros real = brivanta::SistemaFicheros::posix();
    // Starting from a copy keeps the real behaviour of any call not replaced below.
    brivanta::SistemaFicheros sf = real;
    sf.open = [f, real](const char *p, int flags, unsigned modo) {
        const bool crea = (flags & O_CREAT) != 0;
        char clase = 'T';
        Paso paso = Paso::AbrirTabla;
        // The flags alone tell the files apart: creating write-only means the temporary file,
        // creating in another mode means the table, and O_DIRECTORY without creation means the
        // folder.
        if (crea && (flags & O_ACCMODE) == O_WRONLY)
            clase = 'N', paso = Paso::AbrirTemporal;
        else if (crea)
            paso = Paso::CrearTabla;
        else if (flags & O_DIRECTORY)
            clase = 'C', paso = Paso::AbrirCarpeta;
        if (crea)
            f->flagsCreando.push_back(flags);
        // Looked up before toca, so a file that the hook creates or removes does not change this
        // answer.
        const bool existe = ::access(p, F_OK) == 0;
        int err = 0;
        if (const Fallo *fallo = f->toca(paso))
            err = fallo->err;
        // An existing file refuses to open for writing but still opens read-only. A fault chosen
        // for this step keeps its own errno, as err is then already set.
        if (err == 0 && f->protegido != 0 && existe && (flags & O_ACCMODE) != O_RDONLY)
            err = f->protegido;
        // Refuses only real creation: O_CREAT on a file that exists passes, unless O_EXCL is also
        // there.
        if (err == 0 && f->sinCrear != 0 && crea && (!existe || (flags & O_EXCL)))
            err = f->sinCrear;
        if (err != 0) {
            errno = err;
            return -1;
        }
        const int fd = real.open(p, flags, modo);
        if (fd != -1)
            f->clase[fd] = clase;
        return fd;
    };
    sf.read = [f, real](int fd, void *b, unsigned long n) -> long {
        if (const Fallo *fallo = f->toca(Paso::Leer)) {
            // A count of 0 or more reads that many bytes for real, so 0 looks like end of file and
            // the next read carries on from there. It must not exceed n, the size of the caller's
            // buffer. A negative count fails with err.
            if (fallo->corto >= 0)
                return real.read(fd, b, static_cast<unsigned long>(fallo->corto));
            errno = fallo->err;
            return -1;
        }
        return real.read(fd, b, n);
    };
    sf.pwrite = [f, real](int fd, const void *b, unsigned long n, long pos) -> long {
        const Paso paso = f->clase[fd] == 'N' ? Paso::EscribirTemporal : Paso::EscribirEnSitio;
        // A short write really puts its first bytes on disk, so a count of 7 leaves 7 new bytes
        // there for the caller to deal with.
        if (const Fallo *fallo = f->toca(paso)) {
            if (fallo->corto >= 0)
                return real.pwrite(fd, b, static_cast<unsigned long>(fallo->corto), pos);
            errno = fallo->err;
            return -1;
        }
        return real.pwrite(fd, b, n, pos);
    };
    sf.fsync = [f, real](int fd) {
        const char clase = f->clase[fd];
        const Paso paso = clase == 'N'   ? Paso::FsyncTemporal
                          : clase == 'C' ? Paso::FsyncCarpeta
                                         : Paso::FsyncEnSitio;
        return fallaO(f, paso, [&] { return real.fsync(fd); });
    };
    sf.close = [f, real](int fd) {
        // The tag is read and dropped before the real close, because the system may hand the same
        // number to the next open. An untagged descriptor counts as the table.
        const auto it = f->clase.find(fd);
        const char clase = it == f->clase.end() ? 'T' : it->second;
        f->clase.erase(fd);
        const int r = real.close(fd); // the descriptor goes away even when close reports failure
        // Closing the folder is not a step: it is neither recorded nor made to fail.
        if (clase == 'C')
            return r;
        return fallaO(f, clase == 'N' ? Paso::CerrarTemporal : Paso::CerrarTabla, [&] { return r; });
    };
    sf.rename = [f, real](const char *a, const char *b) {
        return fallaO(f, Paso::Renombrar, [&] { return real.rename(a, b); });
    };
    sf.link = [f, real](const char *a, const char *b) {
        return fallaO(f, Paso::Enlazar, [&] { return real.link(a, b); });
    };
    sf.renombrarSinPisar = [f, real](const char *a, const char *b) {
        return fallaO(f, Paso::RenombrarSinPisar, [&] { return real.renombrarSinPisar(a, b); });
    };
    sf.fchown = [f, real](int fd, unsigned u, unsigned g) {
        return fallaO(f, Paso::CambiarDueno, [&] { return real.fchown(fd, u, g); });
    };
    sf.fchmod = [f, real](int fd, unsigned m) {
        return fallaO(f, Paso::CambiarModo, [&] { return real.fchmod(fd, m); });
    };
    sf.ftruncate = [f, real](int fd, long n) {
        return fallaO(f, Paso::Recortar, [&] { return real.ftruncate(fd, n); });
    };
    sf.flock = [f, real](int fd, int op) {
        return fallaO(f, Paso::Cerrojo, [&] { return real.flock(fd, op); });
    };
    sf.atributos = [f, real](int fd, brivanta::Atributos &a) {
        const Paso paso = f->clase[fd] == 'N' ? Paso::AtributosTemporal : Paso::Atributos;
        // Unlike read and pwrite, a count of 0 here means failure, not an empty result.
        if (const Fallo *fallo = f->toca(paso)) {
            // A count > 0 plays a label of that many characters; else the call fails with err.
            if (fallo->corto > 0) {
                a = {{"security.prueba", std::string(static_cast<std::size_t>(fallo->corto), 'x')}};
                return 0;
            }
            errno = fallo->err;
            return -1;
        }
        return real.atributos(fd, a);
    };
    sf.geteuid = [f, real] { return f->euid ? *f->euid : real.geteuid(); };
    // No time really passes: the waits are only counted and their milliseconds added up. The
    // callback gets the number of the wait, from 1, so a test can change something at, say, the
    // third one.
    sf.esperar = [f](int ms) {
        ++f->esperas;
        f->esperadoMs += ms;
        if (f->alEsperar)
            f->alEsperar(f->esperas);
    };
    return sf;
}

} // namespace prueba
