// SPDX-License-Identifier: GPL-3.0-or-later
#include "escritura_segura.h"

#include "errores.h"

#include <fcntl.h>
#include <sys/file.h>

namespace brivanta {

const char *const kTextoTablaOcupada =
    "La tabla de records está ocupada por otra partida; inténtelo de nuevo";
const char *const kTextoTablaEnUso = "La tabla de records está en uso por otro programa; inténtelo de nuevo";
const char *const kEtiquetaTemporal = "brivanta-tmp";

bool Espera::otraVez() {
    if (hechas_ == kEsperasCerrojo)
        return false;
    ++hechas_;
    sf_.esperar(kEsperaCerrojoMs);
    return true;
}

namespace {

// The folder part of a path, with its slash ("" for the working folder).
std::string carpetaDe(const std::string &ruta) {
    const auto barra = ruta.rfind('/');
    return barra == std::string::npos ? std::string() : ruta.substr(0, barra + 1);
}

// The kernel's fs.protected_symlinks rule, which a machine may have switched off: in a sticky
// folder that anyone may write to, a link is followed only when it is the user's own or the folder
// owner's, so another user cannot point the table at one of the player's files.
bool enlaceSeSigue(const SistemaFicheros &sf, const std::string &enlace, const struct stat &st) {
    if (st.st_uid == sf.geteuid())
        return true;
    const std::string carpeta = carpetaDe(enlace);
    struct stat c {};
    // A folder that cannot be looked at cannot be shown to be shared either; the open reports it.
    if (sf.stat(carpeta.empty() ? "." : carpeta.c_str(), &c) == -1)
        return true;
    const bool compartida = (c.st_mode & S_ISVTX) != 0 && (c.st_mode & S_IWOTH) != 0;
    return !compartida || c.st_uid == st.st_uid;
}

constexpr int kMaxSaltos = 40; // as the kernel allows

// The name a chain of links finally stands for, each relative target read from its link's own
// folder, each link checked as the kernel would ("File access denied" for one it refuses). Stops
// at the first name that is no link or cannot be looked at, and gives up on a loop, so the open
// that follows reports what is wrong, as it would without this.
std::string resolverEnlaces(const SistemaFicheros &sf, const std::string &ruta) {
    std::string actual = ruta;
    for (int salto = 0; salto < kMaxSaltos; ++salto) {
        struct stat st {};
        if (sf.lstat(actual.c_str(), &st) == -1 || !S_ISLNK(st.st_mode))
            return actual;
        if (!enlaceSeSigue(sf, actual, st))
            lanzarErrorES(kAccesoDenegado);
        std::array<char, 4096> buf{};
        const long n = sf.readlink(actual.c_str(), buf.data(), buf.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= buf.size())
            return actual;
        std::string destino(buf.data(), static_cast<std::size_t>(n));
        const auto barra = actual.rfind('/');
        if (destino[0] != '/' && barra != std::string::npos)
            destino.insert(0, actual, 0, barra + 1);
        actual = std::move(destino);
    }
    return ruta;
}

} // namespace

int abrirTabla(const SistemaFicheros &sf, const std::string &ruta, Espera &espera) {
    // A folder, FIFO or device in the table's place is no table, and is not even opened; the check
    // on the descriptor below catches one put there after this look.
    struct stat st {};
    if (sf.stat(ruta.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        lanzarErrorES(kAccesoDenegado);
    // Never O_CREAT here: with fs.protected_regular the system refuses an open that may create
    // for another user's file in a sticky folder, though the file is writable. O_NONBLOCK: a FIFO
    // does not hold us up, and a file server's lease is refused at once instead of blocking.
    // Links are followed here, each one checked, never by the open itself: a link put in the
    // found name's place after the check fails the open (O_NOFOLLOW) and is looked at again.
    for (int enlaces = 0;;) {
        const int fd = abrir(sf, resolverEnlaces(sf, ruta), O_RDWR | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
        if (fd != -1) {
            if (sf.fstat(fd, &st) == -1) {
                const int err = errno;
                cerrarEnSilencio(sf, fd);
                lanzarErrno(err);
            }
            if (!S_ISREG(st.st_mode)) {
                cerrarEnSilencio(sf, fd);
                lanzarErrorES(kAccesoDenegado);
            }
            return fd;
        }
        if (errno == ENOENT)
            return -1;
        if (errno == ENXIO)
            lanzarErrorES(kAccesoDenegado);
        if (errno == ELOOP && ++enlaces < kMaxSaltos)
            continue;
        if (errno != EWOULDBLOCK)
            lanzarErrno(errno);
        if (!espera.otraVez())
            throw ErrorES(EWOULDBLOCK, kTextoTablaEnUso);
    }
}

namespace {

// Times the table is opened again when another game replaced it, made it or removed it meanwhile.
constexpr int kAperturas = 100;
// Names tried for a new file before giving up on it.
constexpr int kNombresTemporal = 100;

// An open descriptor, closed when it goes out of scope. A close after the data is on disk has
// nothing left to lose, so what it answers changes nothing.
struct Descriptor {
    const SistemaFicheros &sf;
    int fd;
    Descriptor(const SistemaFicheros &s, int f) : sf(s), fd(f) {}
    ~Descriptor() {
        if (fd != -1)
            cerrarEnSilencio(sf, fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
};

// Takes the lock, waiting within `espera` while another game holds it. False where the file
// system keeps no locks: the write then goes on unguarded, as it would anywhere else.
bool bloquear(const SistemaFicheros &sf, int fd, Espera &espera) {
    for (;;) {
        if (reintentar([&] { return sf.flock(fd, LOCK_EX | LOCK_NB); }) == 0)
            return true;
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL)
            return false;
        if (errno != EWOULDBLOCK)
            lanzarErrno(errno);
        if (!espera.otraVez())
            throw ErrorES(EWOULDBLOCK, kTextoTablaOcupada);
    }
}

// Whether the name still leads to the file we opened and locked: a game that held the lock may
// have renamed a new table over it, or a player removed it, while we waited.
bool sigueSiendo(const SistemaFicheros &sf, const std::string &destino, int fd, struct stat &st) {
    struct stat abierta {};
    if (sf.fstat(fd, &abierta) == -1)
        lanzarErrno(errno);
    if (sf.stat(destino.c_str(), &st) == -1) {
        if (errno != ENOENT)
            lanzarErrno(errno);
        return false;
    }
    return st.st_dev == abierta.st_dev && st.st_ino == abierta.st_ino;
}

// All the bytes at offset 0; a short write goes on where it stopped, one that moves nothing is a
// full disk. -1 with errno on failure; `hecho` tells how far it got.
int escribirEntera(const SistemaFicheros &sf, int fd, const BytesTabla &datos, std::size_t &hecho) {
    hecho = 0;
    while (hecho < datos.size()) {
        const long n = reintentar([&] {
            return sf.pwrite(fd, datos.data() + hecho, datos.size() - hecho, static_cast<long>(hecho));
        });
        if (n == -1)
            return -1;
        if (n == 0) {
            errno = ENOSPC;
            return -1;
        }
        hecho += static_cast<std::size_t>(n);
    }
    return 0;
}

// A change of the folder's names (a rename, a new name) survives a crash only once the folder is
// on disk. 0, or the errno of a flush that failed; a file system that cannot flush a folder
// (EINVAL), or a folder we may not open, has nothing more to give.
int vaciarCarpeta(const SistemaFicheros &sf, const std::string &destino) {
    const std::string carpeta = carpetaDe(destino);
    const int fd = abrir(sf, carpeta.empty() ? "." : carpeta, O_RDONLY | O_DIRECTORY);
    if (fd == -1)
        return 0;
    const Descriptor d{sf, fd};
    if (reintentar([&] { return sf.fsync(d.fd); }) == -1 && errno != EINVAL)
        return errno;
    return 0;
}

// The file's ACLs and extended attributes; none where the file system keeps none, nothing when
// they cannot be read.
std::optional<Atributos> atributosDe(const SistemaFicheros &sf, int fd) {
    Atributos a;
    if (sf.atributos(fd, a) == 0)
        return a;
    if (errno == ENOTSUP)
        return Atributos{};
    return std::nullopt;
}

// A new file beside the table, "<table>.brivanta-tmp.<pid>-<n>", taken away again unless it
// became the table.
class Temporal {
public:
    Temporal(const SistemaFicheros &sf, const std::string &destino, unsigned modo) : sf_(sf) {
        const std::string base = destino + "." + kEtiquetaTemporal + "." + std::to_string(sf.getpid()) + "-";
        for (int n = 1; n <= kNombresTemporal; ++n) {
            const std::string ruta = base + std::to_string(n);
            fd_ = abrir(sf, ruta, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, modo);
            if (fd_ != -1) {
                ruta_ = ruta;
                return;
            }
            if (errno != EEXIST)
                break;
        }
        error_ = errno;
    }
    ~Temporal() {
        if (fd_ != -1)
            cerrarEnSilencio(sf_, fd_);
        // After a link the table keeps the file; only this name goes.
        if (!ruta_.empty())
            reintentar([&] { return sf_.unlink(ruta_.c_str()); });
    }
    Temporal(const Temporal &) = delete;
    Temporal &operator=(const Temporal &) = delete;

    bool abierto() const { return fd_ != -1; }
    int error() const { return error_; } // why it could not be made
    int fd() const { return fd_; }
    const char *ruta() const { return ruta_.c_str(); }

    // The table's bytes, on disk. False with errno when either step fails.
    bool escribir(const BytesTabla &datos) {
        std::size_t hecho = 0;
        return escribirEntera(sf_, fd_, datos, hecho) == 0 && reintentar([&] { return sf_.fsync(fd_); }) == 0;
    }
    // The descriptor is gone whatever close answers, so it is never closed again.
    int cerrar() {
        const int r = brivanta::cerrar(sf_, fd_);
        fd_ = -1;
        return r;
    }
    // Renamed into the table's place: the name is no longer ours to remove.
    void renombrado() { ruta_.clear(); }

private:
    const SistemaFicheros &sf_;
    std::string ruta_;
    int fd_ = -1;
    int error_ = 0;
};

enum class Creacion { Hecha, OtraVez };

// Where neither a second name nor a rename that refuses a taken name exists: the table is made
// under its own name and written under our lock, so a game that opens it meanwhile waits for the
// whole table. Another game may open the empty name and take the lock before us: then it is
// waited for as any holder, and a table it wrote there is the one to change. A failure takes the
// table away again.
Creacion crearEnSuSitio(const SistemaFicheros &sf, const std::string &destino, const BytesTabla &datos,
                        Espera &espera) {
    const Descriptor tabla{sf, abrir(sf, destino, O_RDWR | O_CREAT | O_EXCL | O_NOCTTY, 0644)};
    if (tabla.fd == -1) {
        if (errno == EEXIST)
            return Creacion::OtraVez;
        lanzarErrno(errno);
    }
    bloquear(sf, tabla.fd, espera);
    struct stat st {};
    if (sf.fstat(tabla.fd, &st) == -1)
        lanzarErrno(errno);
    if (st.st_size != 0)
        return Creacion::OtraVez;
    std::size_t hecho = 0;
    if (escribirEntera(sf, tabla.fd, datos, hecho) == -1 ||
        reintentar([&] { return sf.fsync(tabla.fd); }) == -1) {
        const int err = errno;
        reintentar([&] { return sf.unlink(destino.c_str()); });
        lanzarErrno(err);
    }
    return Creacion::Hecha;
}

// A file server may answer a link that it made with EEXIST (a reply lost and the call sent
// again): the new file's second name tells. Keeps errno.
bool enlazado(const SistemaFicheros &sf, int fd) {
    const int err = errno;
    struct stat st {};
    const bool dos = err == EEXIST && sf.fstat(fd, &st) == 0 && st.st_nlink == 2;
    errno = err;
    return dos;
}

// The first table: written whole to a new file, on disk, and only then given the table's name,
// in one step that fails when the name is taken. OtraVez when another game made the table first,
// or took our new file away: its table is the one to change.
Creacion crear(const SistemaFicheros &sf, const std::string &destino, const BytesTabla &datos,
               Espera &espera) {
    Temporal tmp(sf, destino, 0644);
    if (!tmp.abierto())
        lanzarErrno(tmp.error());
    if (!tmp.escribir(datos))
        lanzarErrno(errno);
    if (reintentar([&] { return sf.link(tmp.ruta(), destino.c_str()); }) == -1 && !enlazado(sf, tmp.fd())) {
        if (errno == EEXIST || errno == ENOENT)
            return Creacion::OtraVez;
        // No second names here (FAT, some network and user-space file systems).
        if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS && errno != EMLINK)
            lanzarErrno(errno);
        if (reintentar([&] { return sf.renombrarSinPisar(tmp.ruta(), destino.c_str()); }) == -1) {
            if (errno == EEXIST || errno == ENOENT)
                return Creacion::OtraVez;
            if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
                lanzarErrno(errno);
            if (crearEnSuSitio(sf, destino, datos, espera) == Creacion::OtraVez)
                return Creacion::OtraVez;
        } else {
            tmp.renombrado();
        }
    }
    if (const int err = vaciarCarpeta(sf, destino))
        throw errorDeErrno(err, Tocada::Entera);
    return Creacion::Hecha;
}

// A new file renamed over the old one is the same file only when nothing of the old one is lost:
// a second name would keep the old table, and another user's file would not pass to the new one.
bool reemplazoConserva(const SistemaFicheros &sf, const struct stat &st) {
    if (st.st_nlink != 1)
        return false;
    const unsigned yo = sf.geteuid();
    return yo == 0 || st.st_uid == yo;
}

// The table to a new file beside the old one, with the old one's owner, mode, ACLs and extended
// attributes, on disk before it takes the old one's name. False, with the old file untouched and
// nothing left behind, when any step before the rename fails.
bool reemplazar(const SistemaFicheros &sf, const std::string &destino, const struct stat &anterior,
                const std::optional<Atributos> &atributos, const BytesTabla &datos) {
    if (!atributos)
        return false;
    Temporal tmp(sf, destino, 0600);
    if (!tmp.abierto())
        return false;
    // Owner first: a change of owner clears the set-id bits that the mode then puts back. Only root
    // can give the file away; anyone may keep a group they belong to.
    const unsigned uid =
        sf.geteuid() == 0 ? static_cast<unsigned>(anterior.st_uid) : static_cast<unsigned>(-1);
    if (reintentar([&] { return sf.fchown(tmp.fd(), uid, anterior.st_gid); }) == -1 ||
        reintentar([&] { return sf.fchmod(tmp.fd(), anterior.st_mode & 07777); }) == -1)
        return false;
    // The new file is born with the folder's default ACL and the label new files get there; with
    // the mode set, it is the old one only when both carry the very same attributes. A label every
    // file of the folder carries (SELinux) passes so; an ACL or attribute of the old file alone,
    // or a default ACL it never had, keeps the table in place.
    if (atributosDe(sf, tmp.fd()) != atributos)
        return false;
    if (!tmp.escribir(datos) || tmp.cerrar() == -1 ||
        reintentar([&] { return sf.rename(tmp.ruta(), destino.c_str()); }) == -1)
        return false;
    tmp.renombrado();
    if (const int err = vaciarCarpeta(sf, destino))
        throw errorDeErrno(err, Tocada::Entera);
    return true;
}

// Over the old entries, never emptying the file first: a failure part way leaves it no shorter
// than it was.
void escribirEnSitio(const SistemaFicheros &sf, int fd, const struct stat &st, const BytesTabla &datos) {
    std::size_t hecho = 0;
    if (escribirEntera(sf, fd, datos, hecho) == -1)
        throw errorDeErrno(errno, hecho > 0 ? Tocada::EnParte : Tocada::Nada);
    // Entries past the tenth are never read; they go only once the ten are written, and a cut
    // that fails loses nothing.
    if (st.st_size > kTamTabla)
        reintentar([&] { return sf.ftruncate(fd, kTamTabla); });
    if (reintentar([&] { return sf.fsync(fd); }) == -1)
        throw errorDeErrno(errno, Tocada::Entera);
}

// One of our temporaries' names: "<base>.brivanta-tmp.<digits>-<digits>", no leading zero.
bool esTemporal(const std::string &nombre, const std::string &base) {
    const std::string prefijo = base + "." + kEtiquetaTemporal + ".";
    if (nombre.compare(0, prefijo.size(), prefijo) != 0)
        return false;
    std::size_t k = prefijo.size();
    const auto numero = [&] {
        const std::size_t inicio = k;
        while (k < nombre.size() && nombre[k] >= '0' && nombre[k] <= '9' && k - inicio < 10)
            ++k;
        return k > inicio && nombre[inicio] != '0';
    };
    return numero() && k < nombre.size() && nombre[k++] == '-' && numero() && k == nombre.size();
}

// A save killed half way leaves its temporary behind. Only the holder of the lock sweeps, and
// every replacement makes and removes its temporary under the lock. A first table's temporary is
// made with no table to lock; if a sweep takes it, its maker starts again on the table there is.
// Only our own kind of file goes: our name, our user's, never more than a table.
void barrerTemporales(const SistemaFicheros &sf, const std::string &destino) {
    const std::string prefijo = carpetaDe(destino);
    const std::string base = destino.substr(prefijo.size());
    std::vector<std::string> nombres;
    if (sf.listar(prefijo.empty() ? "." : prefijo.c_str(), nombres) == -1)
        return;
    const unsigned yo = sf.geteuid();
    for (const std::string &nombre : nombres) {
        const std::string ruta = prefijo + nombre;
        struct stat st {};
        if (esTemporal(nombre, base) && sf.lstat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == yo && st.st_size <= kTamTabla)
            reintentar([&] { return sf.unlink(ruta.c_str()); }); // one left is no reason to fail the save
    }
}

} // namespace

bool escribirTabla(const SistemaFicheros &sf, const std::string &ruta, const NuevaTabla &nueva) {
    // Through a link the table is the file the link leads to, and the link stays.
    const std::string destino = resolverEnlaces(sf, ruta);
    Espera espera(sf);
    for (int apertura = 0; apertura < kAperturas; ++apertura) {
        const Descriptor tabla{sf, abrirTabla(sf, destino, espera)};
        if (tabla.fd == -1) {
            const std::optional<BytesTabla> datos = nueva(std::nullopt);
            if (!datos)
                return false;
            if (crear(sf, destino, *datos, espera) == Creacion::Hecha)
                return true;
            continue;
        }

        // The lock is taken on the table itself, not on a lock file beside it: a folder that takes
        // no new files could not hold one.
        const bool cerrojo = bloquear(sf, tabla.fd, espera);
        struct stat st {};
        if (!sigueSiendo(sf, destino, tabla.fd, st))
            continue;

        const std::optional<BytesTabla> datos = nueva(tabla.fd);
        if (!datos)
            return false;
        // Without a lock another game may be saving right now, its temporary in use.
        if (cerrojo)
            barrerTemporales(sf, destino);
        if (reemplazoConserva(sf, st) && reemplazar(sf, destino, st, atributosDe(sf, tabla.fd), *datos))
            return true;
        escribirEnSitio(sf, tabla.fd, st, *datos);
        return true;
    }
    throw ErrorES(EWOULDBLOCK, kTextoTablaEnUso);
}

} // namespace brivanta
