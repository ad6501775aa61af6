#include "fichero.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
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
    // A protected file or a folder in the way must still be refused, as writing in place would;
    // no truncation, so the check changes nothing. Non-blocking so a FIFO cannot hang us.
    {
        const int fd = abrir(sf_, ruta_, O_WRONLY | O_NONBLOCK | O_NOCTTY);
        if (fd == -1) {
            // Only a FIFO or device with no other end answers ENXIO: not a file we may replace.
            if (errno == ENXIO)
                lanzarErrorES(kAccesoDenegado);
            if (errno != ENOENT)
                lanzarErrno(errno);
        } else {
            struct stat st {};
            const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
            if (!regular) {
                cerrarEnSilencio(sf_, fd);
                lanzarErrorES(kAccesoDenegado);
            }
            if (cerrar(sf_, fd) == -1)
                lanzarErrno(errno);
        }
    }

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
        ruta = nombreTemporal(ruta_);
        fd = abrir(sf_, ruta, O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd == -1 && errno != EEXIST)
            lanzarErrno(errno);
    }
    if (fd == -1)
        lanzarErrno(EEXIST);
    Temporal tmp{sf_, ruta, fd};

    for (int k = 0; k < kNumRegistros; ++k) {
        const Bytes16 &b = datos[static_cast<std::size_t>(k)];
        const long n = reintentar([&] { return sf_.write(tmp.fd, b.data(), b.size()); });
        if (n == -1)
            lanzarErrno(errno);
        if (n < kTamRegistro)
            lanzarErrorES(kDiscoLleno);
        if (fila)
            fila(k + 1);
    }
    if (reintentar([&] { return sf_.fsync(tmp.fd); }) == -1)
        lanzarErrno(errno);
    // The descriptor is gone whatever close answers, so it must not be closed again.
    const int cerrado = cerrar(sf_, tmp.fd);
    tmp.fd = -1;
    if (cerrado == -1)
        lanzarErrno(errno);
    if (reintentar([&] { return sf_.rename(tmp.ruta.c_str(), ruta_.c_str()); }) == -1)
        lanzarErrno(errno);
    tmp.colocado = true;
}

} // namespace brivanta
