// SPDX-License-Identifier: GPL-3.0-or-later
#include "fichero.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace brivanta {

std::string textoErrorES(int codigo) {
    switch (codigo) {
    case 2:
        return "File not found";
    case 3:
        return "Invalid filename";
    case 4:
        return "Too many open files";
    case 5:
        return "File access denied";
    case 100:
        return "Read beyond end of file";
    case 101:
        return "Disk full";
    default:
        return "I/O error " + std::to_string(codigo);
    }
}

int codigoDeErrno(int err) {
    switch (err) {
    case ENOENT:
        return 2;
    case ENAMETOOLONG:
    case ENOTDIR:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return 5;
    case ENOSPC:
    case EDQUOT:
        return 101;
    default:
        return err;
    }
}

void lanzarErrorES(int codigo) { throw ErrorES(codigo, textoErrorES(codigo)); }

namespace {

constexpr int kLeerMasAlla = 100;
constexpr int kDiscoLleno = 101;
constexpr int kAccesoDenegado = 5;

// An errno without a code of its own keeps its number, and its text says so even where the
// number matches a named code (EIO is 5, yet it is no "File access denied").
ErrorES errorDeErrno(int err) {
    const int codigo = codigoDeErrno(err);
    const bool propio = codigo != err || err == ENOENT;
    return ErrorES(codigo, propio ? textoErrorES(codigo) : "I/O error " + std::to_string(err));
}

[[noreturn]] void lanzarErrno(int err) { throw errorDeErrno(err); }

// A signal arriving mid-call is no failure of the file; ask again.
template <class F> auto reintentar(F &&llamada) {
    for (;;) {
        auto r = llamada();
        if (r != -1 || errno != EINTR)
            return r;
    }
}

int abrir(const SistemaFicheros &sf, const std::string &ruta, int flags, unsigned modo = 0) {
    return reintentar([&] { return sf.open(ruta.c_str(), flags | O_CLOEXEC, modo); });
}

// Linux releases the descriptor even when close reports EINTR, so a retry could close an
// unrelated one; the data that matters was already flushed by fsync.
int cerrar(const SistemaFicheros &sf, int fd) {
    const int r = sf.close(fd);
    return (r == -1 && errno == EINTR) ? 0 : r;
}

// Closes a descriptor on an error path without letting a second failure hide the first.
void cerrarEnSilencio(const SistemaFicheros &sf, int fd) {
    const int guardado = errno;
    sf.close(fd);
    errno = guardado;
}

std::string nombreTemporal(const std::string &ruta) {
    static std::atomic<unsigned> contador{0};
    return ruta + "." + std::to_string(::getpid()) + "-" + std::to_string(++contador);
}

// The folder refuses new files, yet the file itself may still be writable.
bool sinDerechoACrear(int err) { return err == EACCES || err == EPERM || err == EROFS; }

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

// The process number in one of our temporaries' names, "<base>.<pid>-<n>", or 0 for any other
// name. Digits only, no leading zero, as we write them.
long pidDeTemporal(const std::string &nombre, const std::string &base) {
    if (nombre.size() <= base.size() + 1 || nombre.compare(0, base.size(), base) != 0 ||
        nombre[base.size()] != '.')
        return 0;
    const auto numero = [&](std::size_t &k, long &valor) {
        const std::size_t inicio = k;
        valor = 0;
        while (k < nombre.size() && nombre[k] >= '0' && nombre[k] <= '9' && k - inicio < 10)
            valor = valor * 10 + (nombre[k++] - '0');
        return k > inicio && nombre[inicio] != '0';
    };
    std::size_t k = base.size() + 1;
    long pid = 0, n = 0;
    if (!numero(k, pid) || k >= nombre.size() || nombre[k++] != '-' || !numero(k, n) || k != nombre.size())
        return 0;
    return pid;
}

// A save killed half way leaves its temporary behind. One is taken away when it is a regular file
// named as ours and no process of its number lives, or the number is ours: every save of this
// process removes its own before it returns, so such a file is left from an earlier run.
void borrarTemporalesAbandonados(const SistemaFicheros &sf, const std::string &destino) {
    const auto barra = destino.rfind('/');
    const std::string prefijo = barra == std::string::npos ? "" : destino.substr(0, barra + 1);
    const std::string base = destino.substr(prefijo.size());
    std::vector<std::string> nombres;
    if (sf.listar(prefijo.empty() ? "." : prefijo.c_str(), nombres) == -1)
        return;
    const int guardado = errno;
    for (const std::string &nombre : nombres) {
        const long pid = pidDeTemporal(nombre, base);
        if (pid <= 0 || pid > std::numeric_limits<int>::max())
            continue;
        const bool muerto = pid == ::getpid() || (sf.kill(static_cast<int>(pid), 0) == -1 && errno == ESRCH);
        const std::string ruta = prefijo + nombre;
        struct stat st {};
        if (muerto && sf.lstat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            reintentar([&] { return sf.unlink(ruta.c_str()); }); // one left is no reason to fail the save
    }
    errno = guardado;
}

// Writes the ten entries, refreshing row i right after entry i is written.
void escribirEntradas(const SistemaFicheros &sf, int fd, const std::array<Bytes16, kNumRegistros> &datos,
                      const std::function<void(int)> &fila) {
    for (int k = 0; k < kNumRegistros; ++k) {
        const Bytes16 &b = datos[static_cast<std::size_t>(k)];
        const long n = reintentar([&] { return sf.write(fd, b.data(), b.size()); });
        if (n == -1)
            lanzarErrno(errno);
        if (n < kTamRegistro)
            lanzarErrorES(kDiscoLleno);
        if (fila)
            fila(k + 1);
    }
}

} // namespace

SistemaFicheros SistemaFicheros::posix() {
    SistemaFicheros sf;
    sf.open = [](const char *p, int f, unsigned m) { return ::open(p, f, static_cast<mode_t>(m)); };
    sf.read = [](int fd, void *b, unsigned long n) { return static_cast<long>(::read(fd, b, n)); };
    sf.write = [](int fd, const void *b, unsigned long n) { return static_cast<long>(::write(fd, b, n)); };
    sf.fsync = [](int fd) { return ::fsync(fd); };
    sf.close = [](int fd) { return ::close(fd); };
    sf.rename = [](const char *a, const char *b) { return ::rename(a, b); };
    sf.unlink = [](const char *p) { return ::unlink(p); };
    sf.lstat = [](const char *p, struct stat *st) { return ::lstat(p, st); };
    sf.readlink = [](const char *p, char *b, unsigned long n) {
        return static_cast<long>(::readlink(p, b, n));
    };
    sf.fchmod = [](int fd, unsigned m) { return ::fchmod(fd, static_cast<mode_t>(m)); };
    sf.fchown = [](int fd, unsigned u, unsigned g) {
        return ::fchown(fd, static_cast<uid_t>(u), static_cast<gid_t>(g));
    };
    sf.listar = [](const char *carpeta, std::vector<std::string> &nombres) {
        DIR *d = ::opendir(carpeta);
        if (d == nullptr)
            return -1;
        nombres.clear();
        errno = 0;
        while (const dirent *e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..")
                nombres.push_back(n);
        }
        const int err = errno;
        ::closedir(d);
        errno = err;
        return err == 0 ? 0 : -1;
    };
    sf.kill = [](int pid, int senal) { return ::kill(static_cast<pid_t>(pid), senal); };
    return sf;
}

FicheroRecords::FicheroRecords(std::string ruta, SistemaFicheros sf)
    : ruta_(std::move(ruta)), sf_(std::move(sf)) {}

bool FicheroRecords::existe() const {
    struct stat st {};
    return ::stat(ruta_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void FicheroRecords::leer(const std::function<int(int, const TRegistro &)> &entrada) {
    // Read and write access, no creation: a missing file and a protected one are told apart.
    const int fd = abrir(sf_, ruta_, O_RDWR);
    if (fd == -1)
        lanzarErrno(errno);

    try {
        // The size as it is now: the file may be cut short by someone else while a dialog shown
        // from the callback is open.
        auto tam = [&] {
            struct stat st {};
            if (::fstat(fd, &st) == -1)
                lanzarErrno(errno);
            if (!S_ISREG(st.st_mode))
                lanzarErrorES(kAccesoDenegado);
            return st.st_size;
        };
        off_t pos = 0;
        int i = 1;
        // End of file is tested before the position limit, as the table has always been read.
        while (pos < tam() && i <= kNumRegistros) {
            Bytes16 b{};
            const long n = reintentar([&] { return sf_.read(fd, b.data(), b.size()); });
            if (n == -1)
                lanzarErrno(errno);
            if (n < kTamRegistro)
                lanzarErrorES(kLeerMasAlla);
            pos += n;
            i = entrada(i, TRegistro::decodificar(b));
        }
    } catch (...) {
        cerrarEnSilencio(sf_, fd);
        throw;
    }

    if (cerrar(sf_, fd) == -1)
        lanzarErrno(errno);
}

void FicheroRecords::inicializar(const std::function<void(int)> &fila) {
    std::array<Bytes16, kNumRegistros> datos;
    datos.fill(TRegistro::marcador().codificar());
    escribirTodo(datos, fila);
}

void FicheroRecords::reescribir(const std::array<TRegistro, kNumRegistros> &tabla) {
    std::array<Bytes16, kNumRegistros> datos;
    for (std::size_t k = 0; k < datos.size(); ++k)
        datos[k] = tabla[k].codificar();
    escribirTodo(datos, {});
}

// The table goes to a fresh file beside the old one and replaces it only once it is complete
// and on disk, so a full disk or a crash leaves the previous table intact.
void FicheroRecords::escribirTodo(const std::array<Bytes16, kNumRegistros> &datos,
                                  const std::function<void(int)> &fila) {
    // Through a link the table is the file the link leads to, and the link stays.
    const std::string destino = resolverEnlaces(sf_, ruta_);

    // A protected file or a folder in the way must still be refused, as writing in place would;
    // no truncation, so the check changes nothing. Non-blocking so a FIFO cannot hang us.
    struct stat anterior {};
    bool habia = false;
    {
        const int fd = abrir(sf_, destino, O_WRONLY | O_NONBLOCK | O_NOCTTY);
        if (fd == -1) {
            // Only a FIFO or device with no other end answers ENXIO: not a file we may replace.
            if (errno == ENXIO)
                lanzarErrorES(kAccesoDenegado);
            if (errno != ENOENT)
                lanzarErrno(errno);
        } else {
            const bool regular = ::fstat(fd, &anterior) == 0 && S_ISREG(anterior.st_mode);
            if (!regular) {
                cerrarEnSilencio(sf_, fd);
                lanzarErrorES(kAccesoDenegado);
            }
            if (cerrar(sf_, fd) == -1)
                lanzarErrno(errno);
            habia = true;
        }
    }

    borrarTemporalesAbandonados(sf_, destino);
    if (!reemplazar(destino, habia ? &anterior : nullptr, datos, fila))
        escribirEnSitio(destino, datos, fila);
}

// False, with nothing written, when the new file cannot be made there or cannot be made the
// same as the old one; the caller then writes in place.
bool FicheroRecords::reemplazar(const std::string &destino, const struct stat *anterior,
                                const std::array<Bytes16, kNumRegistros> &datos,
                                const std::function<void(int)> &fila) {
    // Until it has replaced the target, the new file is taken away on every way out.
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
            reintentar([&] { return sf.unlink(ruta.c_str()); });
        }
    };

    std::string ruta;
    int fd = -1;
    for (int intento = 0; intento < 100 && fd == -1; ++intento) {
        ruta = nombreTemporal(destino);
        fd = abrir(sf_, ruta, O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd == -1 && sinDerechoACrear(errno))
            return false;
        if (fd == -1 && errno != EEXIST)
            lanzarErrno(errno);
    }
    if (fd == -1)
        lanzarErrno(EEXIST);
    Temporal tmp{sf_, ruta, fd};

    if (anterior != nullptr) {
        // Owner first: a change of owner clears the set-id bits that the mode then puts back.
        // Only root can give the file away; anyone may keep a group they belong to.
        const bool root = ::geteuid() == 0;
        const auto uid = root ? static_cast<unsigned>(anterior->st_uid) : static_cast<unsigned>(-1);
        if (reintentar([&] { return sf_.fchown(tmp.fd, uid, anterior->st_gid); }) == -1 && root)
            return false;
        if (reintentar([&] { return sf_.fchmod(tmp.fd, anterior->st_mode & 07777); }) == -1)
            return false;
    }

    escribirEntradas(sf_, tmp.fd, datos, fila);
    if (reintentar([&] { return sf_.fsync(tmp.fd); }) == -1)
        lanzarErrno(errno);
    // The descriptor is gone whatever close answers, so it must not be closed again.
    const int cerrado = cerrar(sf_, tmp.fd);
    tmp.fd = -1;
    if (cerrado == -1)
        lanzarErrno(errno);
    if (reintentar([&] { return sf_.rename(tmp.ruta.c_str(), destino.c_str()); }) == -1)
        lanzarErrno(errno);
    tmp.colocado = true;
    return true;
}

// What a plain write does: empty the file and write it again. A failure part way leaves the
// entries written so far, which is all that can be done where no second file may be made.
void FicheroRecords::escribirEnSitio(const std::string &destino,
                                     const std::array<Bytes16, kNumRegistros> &datos,
                                     const std::function<void(int)> &fila) {
    const int fd = abrir(sf_, destino, O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY, 0644);
    if (fd == -1)
        lanzarErrno(errno);
    try {
        escribirEntradas(sf_, fd, datos, fila);
        if (reintentar([&] { return sf_.fsync(fd); }) == -1)
            lanzarErrno(errno);
    } catch (...) {
        cerrarEnSilencio(sf_, fd);
        throw;
    }
    if (cerrar(sf_, fd) == -1)
        lanzarErrno(errno);
}

} // namespace brivanta
