// SPDX-License-Identifier: GPL-3.0-or-later
#include "escritura_segura.h"

#include "errores.h"

#include <atomic>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace brivanta {

const char *const kTextoTablaOcupada =
    "La tabla de records está ocupada por otra partida; inténtelo de nuevo";

namespace {

// Times the table is opened again when another game replaced it, or made it, while we waited.
constexpr int kAperturas = 100;

// The name a chain of links finally stands for, each relative target read from its link's own
// folder. Stops at the first name that is no link or cannot be looked at, and gives up on a loop,
// so the open that follows reports what is wrong, as it would without this.
std::string resolverEnlaces(const SistemaFicheros &sf, const std::string &ruta) {
    constexpr int kMaxSaltos = 40; // as the kernel allows
    std::string actual = ruta;
    for (int salto = 0; salto < kMaxSaltos; ++salto) {
        struct stat st {};
        if (sf.lstat(actual.c_str(), &st) == -1 || !S_ISLNK(st.st_mode))
            return actual;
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

// Opens the table for reading and writing, or creates it; -1 when another game created it first.
// An existing file is opened without O_CREAT: with fs.protected_regular the system refuses an
// open that may create for another user's file in a sticky folder, though the file is writable.
int abrirTabla(const SistemaFicheros &sf, const std::string &ruta, bool &creada) {
    creada = false;
    // A folder, FIFO or device in the table's place is no table, and is not even opened.
    struct stat st {};
    if (sf.stat(ruta.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        lanzarErrorES(kAccesoDenegado);
    int fd = abrir(sf, ruta, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd != -1)
        return fd;
    if (errno == ENXIO)
        lanzarErrorES(kAccesoDenegado);
    if (errno != ENOENT)
        lanzarErrno(errno);
    fd = abrir(sf, ruta, O_RDWR | O_CREAT | O_EXCL | O_NOCTTY, 0644);
    if (fd == -1 && errno == EEXIST)
        return -1;
    if (fd == -1)
        lanzarErrno(errno);
    creada = true;
    return fd;
}

// False where the file system keeps no locks: the write then goes on unguarded, as it would
// anywhere else.
bool bloquear(const SistemaFicheros &sf, int fd) {
    for (int espera = 0;; ++espera) {
        if (reintentar([&] { return sf.flock(fd, LOCK_EX | LOCK_NB); }) == 0)
            return true;
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL)
            return false;
        if (errno != EWOULDBLOCK)
            lanzarErrno(errno);
        if (espera == kEsperasCerrojo)
            throw ErrorES(EWOULDBLOCK, kTextoTablaOcupada);
        sf.esperar(kEsperaCerrojoMs);
    }
}

std::string nombreTemporal(const std::string &ruta) {
    static std::atomic<unsigned> contador{0};
    return ruta + "." + std::to_string(::getpid()) + "-" + std::to_string(++contador);
}

// One of our temporaries' names: "<base>.<digits>-<digits>", no leading zero, as we write them.
bool esTemporal(const std::string &nombre, const std::string &base) {
    if (nombre.size() <= base.size() + 1 || nombre.compare(0, base.size(), base) != 0 ||
        nombre[base.size()] != '.')
        return false;
    std::size_t k = base.size() + 1;
    const auto numero = [&] {
        const std::size_t inicio = k;
        while (k < nombre.size() && nombre[k] >= '0' && nombre[k] <= '9' && k - inicio < 10)
            ++k;
        return k > inicio && nombre[inicio] != '0';
    };
    return numero() && k < nombre.size() && nombre[k++] == '-' && numero() && k == nombre.size();
}

// A save killed half way leaves its temporary behind. Only the holder of the lock calls this, and
// every save makes and removes its temporary under the lock, so none of them is in use now.
void borrarTemporalesAbandonados(const SistemaFicheros &sf, const std::string &destino) {
    const auto barra = destino.rfind('/');
    const std::string prefijo = barra == std::string::npos ? "" : destino.substr(0, barra + 1);
    const std::string base = destino.substr(prefijo.size());
    std::vector<std::string> nombres;
    if (sf.listar(prefijo.empty() ? "." : prefijo.c_str(), nombres) == -1)
        return;
    for (const std::string &nombre : nombres) {
        const std::string ruta = prefijo + nombre;
        struct stat st {};
        // Never more than a table: a bigger file of that name is not one of ours.
        if (esTemporal(nombre, base) && sf.lstat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_size <= kTamTabla)
            reintentar([&] { return sf.unlink(ruta.c_str()); }); // one left is no reason to fail the save
    }
}

// All the bytes at offset 0; a short write goes on where it stopped, one that moves nothing is a
// full disk. -1 with errno on failure.
int escribirEntera(const SistemaFicheros &sf, int fd, const BytesTabla &datos) {
    std::size_t hecho = 0;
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

// A new file renamed over the old one is the same file only when nothing of the old one is lost:
// a second name would keep the old table, and another user's file, an ACL or an extended
// attribute would not pass to the new one.
bool reemplazoConserva(const SistemaFicheros &sf, int fd, const struct stat &st) {
    if (st.st_nlink != 1)
        return false;
    const unsigned yo = sf.geteuid();
    if (yo != 0 && st.st_uid != yo)
        return false;
    const long atributos = sf.flistxattr(fd, nullptr, 0);
    return atributos == 0 || (atributos == -1 && errno == ENOTSUP);
}

// The table to a new file beside the old one, with the old one's owner and mode, on disk before
// it takes the old one's name. False, with the old file untouched and nothing left behind, when
// any step fails.
bool reemplazar(const SistemaFicheros &sf, const std::string &destino, const struct stat &anterior,
                const BytesTabla &datos) {
    struct Temporal {
        const SistemaFicheros &sf;
        std::string ruta;
        int fd = -1;
        bool colocado = false;
        ~Temporal() {
            if (colocado)
                return;
            if (fd != -1)
                sf.close(fd);
            if (!ruta.empty())
                reintentar([&] { return sf.unlink(ruta.c_str()); });
        }
    } tmp{sf, {}};

    for (int intento = 0; intento < 100 && tmp.fd == -1; ++intento) {
        const std::string ruta = nombreTemporal(destino);
        tmp.fd = abrir(sf, ruta, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, 0600);
        if (tmp.fd != -1)
            tmp.ruta = ruta;
        else if (errno != EEXIST)
            return false;
    }
    if (tmp.fd == -1)
        return false;

    // Owner first: a change of owner clears the set-id bits that the mode then puts back. Only root
    // can give the file away; anyone may keep a group they belong to.
    const unsigned uid =
        sf.geteuid() == 0 ? static_cast<unsigned>(anterior.st_uid) : static_cast<unsigned>(-1);
    if (reintentar([&] { return sf.fchown(tmp.fd, uid, anterior.st_gid); }) == -1 ||
        reintentar([&] { return sf.fchmod(tmp.fd, anterior.st_mode & 07777); }) == -1 ||
        escribirEntera(sf, tmp.fd, datos) == -1 || reintentar([&] { return sf.fsync(tmp.fd); }) == -1)
        return false;
    // The descriptor is gone whatever close answers, so it must not be closed again.
    const int cerrado = cerrar(sf, tmp.fd);
    tmp.fd = -1;
    if (cerrado == -1 || reintentar([&] { return sf.rename(tmp.ruta.c_str(), destino.c_str()); }) == -1)
        return false;
    tmp.colocado = true;
    return true;
}

// Over the old entries, never emptying the file first: a failure part way leaves it no shorter
// than it was.
void escribirEnSitio(const SistemaFicheros &sf, int fd, const struct stat &st, const BytesTabla &datos) {
    if (escribirEntera(sf, fd, datos) == -1)
        lanzarErrno(errno);
    // Entries past the tenth are never read; they go only once the ten are written, and a cut
    // that fails loses nothing.
    if (st.st_size > kTamTabla)
        reintentar([&] { return sf.ftruncate(fd, kTamTabla); });
    if (reintentar([&] { return sf.fsync(fd); }) == -1)
        lanzarErrno(errno);
}

// The open table. A table this save created is taken away again when the save does not finish,
// so a failure leaves nothing where there was nothing.
struct TablaAbierta {
    const SistemaFicheros &sf;
    const std::string &ruta;
    int fd = -1;
    bool creada = false;
    bool propia = false; // still ours under that name: created by this save, and found there locked
    ~TablaAbierta() {
        if (fd == -1)
            return;
        if (creada && propia)
            reintentar([&] { return sf.unlink(ruta.c_str()); });
        sf.close(fd);
    }
};

} // namespace

bool escribirTabla(const SistemaFicheros &sf, const std::string &ruta, const NuevaTabla &nueva) {
    // Through a link the table is the file the link leads to, and the link stays.
    const std::string destino = resolverEnlaces(sf, ruta);
    for (int apertura = 0; apertura < kAperturas; ++apertura) {
        TablaAbierta t{sf, destino};
        t.fd = abrirTabla(sf, destino, t.creada);
        if (t.fd == -1)
            continue;
        struct stat abierta {};
        if (sf.fstat(t.fd, &abierta) == -1)
            lanzarErrno(errno);
        if (!S_ISREG(abierta.st_mode))
            lanzarErrorES(kAccesoDenegado);

        // The lock is taken on the table itself, not on a lock file beside it: a folder that takes
        // no new files could not hold one. A game that held the lock may have renamed a new table
        // over this one while we waited; the name must still lead to the file we locked.
        const bool cerrojo = bloquear(sf, t.fd);
        struct stat ahora {};
        if (sf.stat(destino.c_str(), &ahora) == -1 || ahora.st_dev != abierta.st_dev ||
            ahora.st_ino != abierta.st_ino)
            continue;
        t.propia = true;

        const std::optional<BytesTabla> datos = nueva(t.fd, t.creada);
        if (!datos)
            return false;
        if (cerrojo)
            borrarTemporalesAbandonados(sf, destino);
        if (reemplazoConserva(sf, t.fd, ahora) && reemplazar(sf, destino, ahora, *datos)) {
            t.creada = false;
            return true;
        }
        escribirEnSitio(sf, t.fd, ahora, *datos);
        t.creada = false;
        const int fd = t.fd;
        t.fd = -1;
        if (cerrar(sf, fd) == -1)
            lanzarErrno(errno);
        return true;
    }
    throw ErrorES(EWOULDBLOCK, kTextoTablaOcupada);
}

} // namespace brivanta
