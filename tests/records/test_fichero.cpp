// SPDX-License-Identifier: GPL-3.0-or-later
// The records file on disk: initialise, read, rewrite, error codes, and failures at every step.
#include "apoyo.h"

#include "fichero.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iostream>
#include <linux/fs.h>
#include <map>
#include <memory>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using brivanta::ErrorES;
using brivanta::FicheroRecords;
using brivanta::SistemaFicheros;
using brivanta::TRegistro;
using namespace prueba;

namespace {

Bytes diezMarcadores() { return unir(std::vector<Bytes>(10, marcadorBytes())); }

std::vector<Bytes> entradasRaras(int n) {
    std::vector<Bytes> v;
    for (int k = 1; k <= n; ++k)
        v.push_back(entradaRara(k, static_cast<std::uint16_t>(1000 - 37 * k)));
    return v;
}

std::array<TRegistro, brivanta::kNumRegistros> tablaDe(const std::vector<Bytes> &entradas) {
    std::array<TRegistro, brivanta::kNumRegistros> t{};
    for (std::size_t k = 0; k < t.size(); ++k)
        t[k] = TRegistro::decodificar(aBytes16(entradas[k]));
    return t;
}

struct Leido {
    int i;
    TRegistro r;
    bool operator==(const Leido &) const = default;
};

// Reads the whole file, each callback answering i + salto.
std::vector<Leido> leerTodo(FicheroRecords &f, int salto = 1) {
    std::vector<Leido> v;
    f.leer([&](int i, const TRegistro &r) {
        v.push_back({i, r});
        return i + salto;
    });
    return v;
}

// ---- Failures on demand -------------------------------------------------------------------

enum class Paso {
    AbrirLectura,
    Leer,
    CerrarLectura,
    AbrirDestino,
    CerrarDestino,
    AbrirTemporal,
    CambiarDueno,
    CambiarModo,
    Escribir,
    Fsync,
    CerrarTemporal,
    Renombrar,
    AbrirEnSitio,
    CerrarEnSitio
};

struct Fallo {
    Paso paso;
    int vez = 1;     // which call of that step fails (1 = the first)
    int err = 0;     // errno it fails with
    long corto = -1; // >= 0: the call moves only this many bytes instead of failing
};

// The real calls, except the chosen one, which fails; counts calls per step and bytes written.
// It can also play a write-protected file or a folder that takes no new files, which root
// could not be shown with permission bits.
struct Falsa {
    Fallo fallo;
    int protegido = 0; // errno for any open of an existing file that asks for write access
    int sinCrear = 0;  // errno for any open that would make a new file
    std::map<Paso, int> llamadas;
    std::map<int, Paso> cierreDe; // descriptor -> the close step that belongs to it
    long bytesEscritos = 0;

    bool toca(Paso p) { return ++llamadas[p] == fallo.vez && fallo.paso == p; }
};

SistemaFicheros conFallo(const std::shared_ptr<Falsa> &f) {
    const SistemaFicheros real = SistemaFicheros::posix();
    SistemaFicheros sf = real;
    sf.open = [f, real](const char *p, int flags, unsigned modo) {
        Paso paso = Paso::AbrirLectura, cierre = Paso::CerrarLectura;
        if (flags & O_TRUNC)
            paso = Paso::AbrirEnSitio, cierre = Paso::CerrarEnSitio;
        else if (flags & O_CREAT)
            paso = Paso::AbrirTemporal, cierre = Paso::CerrarTemporal;
        else if ((flags & O_ACCMODE) == O_WRONLY)
            paso = Paso::AbrirDestino, cierre = Paso::CerrarDestino;
        const bool existe = ::access(p, F_OK) == 0;
        int err = 0;
        if (f->toca(paso))
            err = f->fallo.err;
        if (err == 0 && f->protegido != 0 && existe && (flags & O_ACCMODE) != O_RDONLY)
            err = f->protegido;
        if (err == 0 && f->sinCrear != 0 && (flags & O_CREAT) && (!existe || (flags & O_EXCL)))
            err = f->sinCrear;
        if (err != 0) {
            errno = err;
            return -1;
        }
        const int fd = real.open(p, flags, modo);
        if (fd != -1)
            f->cierreDe[fd] = cierre;
        return fd;
    };
    sf.read = [f, real](int fd, void *b, unsigned long n) -> long {
        if (f->toca(Paso::Leer)) {
            if (f->fallo.corto >= 0)
                return real.read(fd, b, static_cast<unsigned long>(f->fallo.corto));
            errno = f->fallo.err;
            return -1;
        }
        return real.read(fd, b, n);
    };
    sf.write = [f, real](int fd, const void *b, unsigned long n) -> long {
        long r;
        if (f->toca(Paso::Escribir)) {
            if (f->fallo.corto < 0) {
                errno = f->fallo.err;
                return -1;
            }
            r = real.write(fd, b, static_cast<unsigned long>(f->fallo.corto));
        } else {
            r = real.write(fd, b, n);
        }
        if (r > 0)
            f->bytesEscritos += r;
        return r;
    };
    sf.fchown = [f, real](int fd, unsigned u, unsigned g) {
        if (f->toca(Paso::CambiarDueno)) {
            errno = f->fallo.err;
            return -1;
        }
        return real.fchown(fd, u, g);
    };
    sf.fchmod = [f, real](int fd, unsigned m) {
        if (f->toca(Paso::CambiarModo)) {
            errno = f->fallo.err;
            return -1;
        }
        return real.fchmod(fd, m);
    };
    sf.fsync = [f, real](int fd) {
        if (f->toca(Paso::Fsync)) {
            errno = f->fallo.err;
            return -1;
        }
        return real.fsync(fd);
    };
    sf.close = [f, real](int fd) {
        const auto it = f->cierreDe.find(fd);
        const Paso paso = it == f->cierreDe.end() ? Paso::CerrarLectura : it->second;
        f->cierreDe.erase(fd);
        const int r = real.close(fd); // the descriptor goes away even when close reports failure
        if (f->toca(paso)) {
            errno = f->fallo.err;
            return -1;
        }
        return r;
    };
    sf.rename = [f, real](const char *a, const char *b) {
        if (f->toca(Paso::Renombrar)) {
            errno = f->fallo.err;
            return -1;
        }
        return real.rename(a, b);
    };
    return sf;
}

// ---- Error codes ---------------------------------------------------------------------------

TEST(CodigosError, CadaErrnoSuCodigoYTexto) {
    const struct {
        int err, codigo;
        const char *texto;
    } casos[] = {
        {ENOENT, 2, "File not found"},      {ENAMETOOLONG, 3, "Invalid filename"},
        {ENOTDIR, 3, "Invalid filename"},   {EMFILE, 4, "Too many open files"},
        {ENFILE, 4, "Too many open files"}, {EACCES, 5, "File access denied"},
        {EPERM, 5, "File access denied"},   {EROFS, 5, "File access denied"},
        {EISDIR, 5, "File access denied"},  {ENOSPC, 101, "Disk full"},
        {EDQUOT, 101, "Disk full"},         {EXDEV, EXDEV, "I/O error 18"},
        {EBUSY, EBUSY, "I/O error 16"},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(brivanta::codigoDeErrno(c.err), c.codigo) << c.err;
        EXPECT_EQ(brivanta::textoErrorES(c.codigo), c.texto) << c.err;
    }
    EXPECT_EQ(brivanta::textoErrorES(100), "Read beyond end of file");
    EXPECT_EQ(brivanta::textoErrorES(101), "Disk full");
    esperarErrorES([] { brivanta::lanzarErrorES(3); }, 3, "Invalid filename");
}

// ---- Initialise, rewrite, read on a real folder --------------------------------------------

class Fichero : public ConCarpeta {};

TEST_F(Fichero, InicializarCreaDiezMarcadoresYRefrescaCadaFilaTrasEscribirla) {
    auto falsa = std::make_shared<Falsa>();
    falsa->fallo = {Paso::Escribir, 0}; // call 0 never comes: nothing fails
    FicheroRecords f(ruta(), conFallo(falsa));
    std::vector<int> filas;
    std::vector<long> escritosAlAvisar;
    f.inicializar([&](int i) {
        filas.push_back(i);
        escritosAlAvisar.push_back(falsa->bytesEscritos);
    });
    EXPECT_EQ(filas, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(escritosAlAvisar, (std::vector<long>{16, 32, 48, 64, 80, 96, 112, 128, 144, 160}));
    EXPECT_EQ(leerBytes(ruta()), diezMarcadores());
    EXPECT_EQ(listar(carpeta_), std::vector<std::string>{"datos.dat"});
    EXPECT_TRUE(f.existe());
}

TEST_F(Fichero, InicializarSobreUnFicheroLargoLoDejaEnCientoSesentaBytes) {
    escribirBytes(ruta(), unir(entradasRaras(12)));
    FicheroRecords f(ruta());
    f.inicializar();
    EXPECT_EQ(leerBytes(ruta()), diezMarcadores());
}

TEST_F(Fichero, ReescribirGuardaCadaByteDeLasDiezEntradas) {
    escribirBytes(ruta(), diezMarcadores());
    const auto entradas = entradasRaras(10);
    FicheroRecords f(ruta());
    f.reescribir(tablaDe(entradas));
    EXPECT_EQ(leerBytes(ruta()), unir(entradas));
    EXPECT_EQ(listar(carpeta_), std::vector<std::string>{"datos.dat"});
}

TEST_F(Fichero, LeerFicheroVacioNoDaEntradas) {
    escribirBytes(ruta(), {});
    FicheroRecords f(ruta());
    EXPECT_TRUE(leerTodo(f).empty());
}

TEST_F(Fichero, LeerVeinteBytesDaUnaEntradaYLuegoFallaAlLeerMasAlla) {
    const Bytes primera = entradaRara(1, 777);
    escribirBytes(ruta(), unir({primera, {1, 2, 3, 4}}));
    FicheroRecords f(ruta());
    std::vector<Leido> v;
    esperarErrorES(
        [&] {
            f.leer([&](int i, const TRegistro &r) {
                v.push_back({i, r});
                return i + 1;
            });
        },
        100, "Read beyond end of file");
    EXPECT_EQ(v, (std::vector<Leido>{{1, TRegistro::decodificar(aBytes16(primera))}}));
}

TEST_F(Fichero, LeerDoceEntradasDaSoloLasDiezPrimeras) {
    const auto entradas = entradasRaras(12);
    escribirBytes(ruta(), unir(entradas));
    FicheroRecords f(ruta());
    std::vector<Leido> esperado;
    for (int i = 1; i <= 10; ++i)
        esperado.push_back({i, TRegistro::decodificar(aBytes16(entradas[static_cast<std::size_t>(i - 1)]))});
    EXPECT_EQ(leerTodo(f), esperado);
}

TEST_F(Fichero, LeerSigueLaPosicionQueDevuelveLaLlamada) {
    const auto entradas = entradasRaras(10);
    escribirBytes(ruta(), unir(entradas));
    FicheroRecords f(ruta());
    // Skipping a position each time reaches the limit after five entries.
    std::vector<Leido> esperado;
    esperado.reserve(5);
    for (int k = 0; k < 5; ++k)
        esperado.push_back(
            {1 + 2 * k, TRegistro::decodificar(aBytes16(entradas[static_cast<std::size_t>(k)]))});
    EXPECT_EQ(leerTodo(f, 2), esperado);
}

// Another program may cut or extend the file while the callback waits in a dialog: the end is
// where the file ends at each entry, not where it ended when it was opened.
TEST_F(Fichero, LeerMideElFicheroAntesDeCadaEntrada) {
    struct Caso {
        const char *nombre;
        int antes;     // whole entries on disk when the read starts
        off_t despues; // size the first callback leaves the file at
        int leidas;    // entries handed over
        bool masAlla;  // ends with "Read beyond end of file"
    };
    const Caso casos[] = {
        {"emptied", 10, 0, 1, false},
        {"cut to two entries", 10, 32, 2, false},
        {"cut inside the second entry", 10, 20, 1, true},
        {"grown to four entries", 1, 64, 4, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto entradas = entradasRaras(10);
        escribirBytes(ruta(), unir(std::vector<Bytes>(entradas.begin(), entradas.begin() + c.antes)));
        FicheroRecords f(ruta());
        std::vector<Leido> v;
        const auto leer = [&] {
            f.leer([&](int i, const TRegistro &r) {
                v.push_back({i, r});
                if (i == 1) {
                    escribirBytes(ruta(), unir(entradas));
                    EXPECT_EQ(::truncate(ruta().c_str(), c.despues), 0);
                }
                return i + 1;
            });
        };
        if (c.masAlla)
            esperarErrorES(leer, 100, "Read beyond end of file");
        else
            EXPECT_NO_THROW(leer());
        std::vector<Leido> esperado;
        for (int i = 1; i <= c.leidas; ++i)
            esperado.push_back(
                {i, TRegistro::decodificar(aBytes16(entradas[static_cast<std::size_t>(i - 1)]))});
        EXPECT_EQ(v, esperado);
    }
}

TEST_F(Fichero, LeerCierraElFicheroSiLaLlamadaFalla) {
    escribirBytes(ruta(), unir(entradasRaras(3)));
    FicheroRecords f(ruta());
    const int antes = descriptoresAbiertos();
    EXPECT_THROW(f.leer([](int, const TRegistro &) -> int { throw std::runtime_error("cancelled"); }),
                 std::runtime_error);
    EXPECT_EQ(descriptoresAbiertos(), antes);
}

TEST_F(Fichero, FicheroQueNoExisteNoSeEncuentraYNoSeCrea) {
    FicheroRecords f(ruta());
    EXPECT_FALSE(f.existe());
    esperarErrorES([&] { leerTodo(f); }, 2, "File not found");
    EXPECT_TRUE(listar(carpeta_).empty());
}

// Root ignores permission bits, so "cannot be written" is shown with things that are no file.
TEST_F(Fichero, CarpetaOFifoConElNombreSeRechazanYQuedanIntactos) {
    const struct {
        const char *nombre;
        bool carpeta;
    } casos[] = {{"Carpeta", true}, {"Fifo", false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.carpeta) {
            ASSERT_EQ(::mkdir(ruta().c_str(), 0755), 0);
            escribirBytes(ruta() + "/dentro", {7, 7});
        } else {
            ASSERT_EQ(::mkfifo(ruta().c_str(), 0644), 0);
        }
        FicheroRecords f(ruta());
        EXPECT_FALSE(f.existe());
        esperarErrorES([&] { leerTodo(f); }, 5, "File access denied");
        esperarErrorES([&] { f.inicializar(); }, 5, "File access denied");
        esperarErrorES([&] { f.reescribir(tablaDe(entradasRaras(10))); }, 5, "File access denied");

        struct stat st {};
        ASSERT_EQ(::lstat(ruta().c_str(), &st), 0);
        EXPECT_EQ(c.carpeta, S_ISDIR(st.st_mode));
        EXPECT_EQ(!c.carpeta, S_ISFIFO(st.st_mode));
        if (c.carpeta) {
            EXPECT_EQ(listar(ruta()), std::vector<std::string>{"dentro"});
            EXPECT_EQ(leerBytes(ruta() + "/dentro"), (Bytes{7, 7}));
        }
        EXPECT_EQ(listar(carpeta_), std::vector<std::string>{"datos.dat"});
        std::filesystem::remove_all(ruta());
    }
}

TEST_F(Fichero, NombresImposiblesSonNombreNoValido) {
    escribirBytes(ruta("fichero"), {1});
    const std::string casos[] = {ruta("fichero") + "/datos.dat", ruta(std::string(300, 'n'))};
    for (const auto &r : casos) {
        SCOPED_TRACE(r.size());
        FicheroRecords f(r);
        EXPECT_FALSE(f.existe());
        esperarErrorES([&] { leerTodo(f); }, 3, "Invalid filename");
        esperarErrorES([&] { f.inicializar(); }, 3, "Invalid filename");
    }
    EXPECT_EQ(listar(carpeta_), std::vector<std::string>{"fichero"});
}

// ---- Failures while writing: the old table survives, nothing is left behind ----------------

struct CasoEscritura {
    std::string nombre;
    Fallo fallo;
    int codigo;
    std::string texto;
};
// Test names show the case name, not a dump of its bytes.
void PrintTo(const CasoEscritura &c, std::ostream *os) { *os << c.nombre; }

class FalloAlEscribir : public ConCarpeta, public ::testing::WithParamInterface<CasoEscritura> {};

// Rows refreshed before the failure: none before the first write, all once the ten are written.
std::vector<int> filasHasta(const Fallo &fallo) {
    int n = 10;
    if (fallo.paso == Paso::AbrirDestino || fallo.paso == Paso::CerrarDestino ||
        fallo.paso == Paso::AbrirTemporal)
        n = 0;
    else if (fallo.paso == Paso::Escribir)
        n = fallo.vez - 1;
    std::vector<int> v;
    for (int i = 1; i <= n; ++i)
        v.push_back(i);
    return v;
}

TEST_P(FalloAlEscribir, DejaElFicheroAnteriorByteAByte) {
    const auto &c = GetParam();
    const Bytes anterior = unir(entradasRaras(10));
    const auto nueva = tablaDe(entradasRaras(10));
    for (const bool inicializando : {true, false}) {
        SCOPED_TRACE(inicializando ? "inicializar" : "reescribir");
        escribirBytes(ruta(), anterior);
        auto falsa = std::make_shared<Falsa>();
        falsa->fallo = c.fallo;
        FicheroRecords f(ruta(), conFallo(falsa));
        std::vector<int> filas;
        const int antes = descriptoresAbiertos();
        if (inicializando)
            esperarErrorES([&] { f.inicializar([&](int i) { filas.push_back(i); }); }, c.codigo, c.texto);
        else
            esperarErrorES([&] { f.reescribir(nueva); }, c.codigo, c.texto);
        EXPECT_EQ(falsa->llamadas[c.fallo.paso], c.fallo.vez) << "the chosen step was not reached";
        EXPECT_EQ(leerBytes(ruta()), anterior);
        EXPECT_EQ(listar(carpeta_), std::vector<std::string>{"datos.dat"});
        EXPECT_EQ(descriptoresAbiertos(), antes);
        if (inicializando) {
            EXPECT_EQ(filas, filasHasta(c.fallo));
        }
    }
}

std::vector<CasoEscritura> casosEscritura() {
    std::vector<CasoEscritura> v = {
        {"DestinoProtegido", {Paso::AbrirDestino, 1, EACCES}, 5, "File access denied"},
        {"DestinoSinDescriptores", {Paso::AbrirDestino, 1, EMFILE}, 4, "Too many open files"},
        {"CerrarDestinoEIO", {Paso::CerrarDestino, 1, EIO}, 5, "I/O error 5"},
        {"TemporalSinInodos", {Paso::AbrirTemporal, 1, ENOSPC}, 101, "Disk full"},
        {"TemporalSinDescriptores", {Paso::AbrirTemporal, 1, ENFILE}, 4, "Too many open files"},
        {"Escribir4Cuota", {Paso::Escribir, 4, EDQUOT}, 101, "Disk full"},
        {"Escribir6EIO", {Paso::Escribir, 6, EIO}, 5, "I/O error 5"},
        {"Escribir2Corto", {Paso::Escribir, 2, 0, 0}, 101, "Disk full"},
        {"Escribir10Corto", {Paso::Escribir, 10, 0, 7}, 101, "Disk full"},
        {"FsyncEIO", {Paso::Fsync, 1, EIO}, 5, "I/O error 5"},
        {"FsyncDiscoLleno", {Paso::Fsync, 1, ENOSPC}, 101, "Disk full"},
        {"CerrarTemporalEIO", {Paso::CerrarTemporal, 1, EIO}, 5, "I/O error 5"},
        {"CerrarTemporalCuota", {Paso::CerrarTemporal, 1, EDQUOT}, 101, "Disk full"},
        {"RenombrarProtegido", {Paso::Renombrar, 1, EACCES}, 5, "File access denied"},
        {"RenombrarEntreSistemas", {Paso::Renombrar, 1, EXDEV}, EXDEV, "I/O error 18"},
        {"RenombrarOcupado", {Paso::Renombrar, 1, EBUSY}, EBUSY, "I/O error 16"},
    };
    for (int k = 1; k <= 10; ++k)
        v.push_back(
            {"Escribir" + std::to_string(k) + "DiscoLleno", {Paso::Escribir, k, ENOSPC}, 101, "Disk full"});
    return v;
}

INSTANTIATE_TEST_SUITE_P(Pasos, FalloAlEscribir, ::testing::ValuesIn(casosEscritura()),
                         [](const auto &info) { return info.param.nombre; });

TEST_F(Fichero, FalloSinFicheroPrevioNoDejaNada) {
    const Fallo fallos[] = {{Paso::AbrirTemporal, 1, ENOSPC},
                            {Paso::Escribir, 3, ENOSPC},
                            {Paso::Fsync, 1, EIO},
                            {Paso::CerrarTemporal, 1, EIO},
                            {Paso::Renombrar, 1, EACCES}};
    for (const auto &fallo : fallos) {
        SCOPED_TRACE(static_cast<int>(fallo.paso));
        auto falsa = std::make_shared<Falsa>();
        falsa->fallo = fallo;
        FicheroRecords f(ruta(), conFallo(falsa));
        EXPECT_THROW(f.inicializar(), ErrorES);
        EXPECT_TRUE(listar(carpeta_).empty());
    }
}

TEST_F(Fichero, FalloDeLaLlamadaDeFilaBorraElTemporal) {
    escribirBytes(ruta(), unir(entradasRaras(10)));
    FicheroRecords f(ruta());
    EXPECT_THROW(f.inicializar([](int i) {
        if (i == 4)
            throw std::runtime_error("window gone");
    }),
                 std::runtime_error);
    EXPECT_EQ(leerBytes(ruta()), unir(entradasRaras(10)));
    EXPECT_EQ(listar(carpeta_), std::vector<std::string>{"datos.dat"});
}

// ---- Replacing the file keeps what it is -----------------------------------------------------

// A process number that no process has: a child that has come and gone.
int pidMuerto() {
    static const int pid = [] {
        const pid_t hijo = ::fork();
        if (hijo == 0)
            ::_exit(0);
        ::waitpid(hijo, nullptr, 0);
        return static_cast<int>(hijo);
    }();
    return pid;
}

unsigned mascaraActual() {
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
}

// Every path below the folder, links not followed, sorted.
std::vector<std::string> listarTodo(const std::string &carpeta) {
    std::vector<std::string> v;
    for (const auto &e : std::filesystem::recursive_directory_iterator(carpeta))
        v.push_back(e.path().lexically_relative(carpeta).string());
    std::sort(v.begin(), v.end());
    return v;
}

void vaciar(const std::string &carpeta) {
    for (const auto &e : std::filesystem::directory_iterator(carpeta))
        std::filesystem::remove_all(e.path());
}

void enlazar(const std::string &destino, const std::string &enlace) {
    ASSERT_EQ(::symlink(destino.c_str(), enlace.c_str()), 0) << enlace;
}

void conModo(const std::string &r, mode_t modo) { ASSERT_EQ(::chmod(r.c_str(), modo), 0) << r; }

struct CasoConservar {
    std::string nombre;
    std::function<void(const std::string &)> preparar; // lays out the folder, old table included
    std::string real;                                  // the file that ends up holding the table
    unsigned modo;                                     // its mode afterwards
    std::vector<std::string> quedan;                   // everything in the folder afterwards
    int sinCrear = 0;                                  // the folder refuses new files with this
    Fallo fallo = {Paso::Escribir, 0};                 // call 0 never comes: nothing fails
    bool enSitio = false;                              // the same file, written again
    bool soloRoot = false;
};

std::vector<CasoConservar> casosConservar() {
    const Bytes anterior = unir(entradasRaras(10));
    const std::string muerto = std::to_string(pidMuerto());
    const std::string propio = std::to_string(::getpid());
    const auto fichero = [anterior](mode_t modo) {
        return [anterior, modo](const std::string &c) {
            escribirBytes(c + "/datos.dat", anterior);
            conModo(c + "/datos.dat", modo);
        };
    };
    std::vector<CasoConservar> v = {
        {"CadenaDeEnlaces",
         [anterior, muerto](const std::string &c) {
             ASSERT_EQ(::mkdir((c + "/sub").c_str(), 0755), 0);
             ASSERT_EQ(::mkdir((c + "/otra").c_str(), 0755), 0);
             escribirBytes(c + "/otra/real.dat", anterior);
             conModo(c + "/otra/real.dat", 0640);
             escribirBytes(c + "/otra/real.dat." + muerto + "-1", {1}); // left beside the real file
             enlazar(c + "/otra/real.dat", c + "/otra/absoluto");
             enlazar("../otra/absoluto", c + "/sub/enlace"); // relative to its own folder
             enlazar("sub/enlace", c + "/datos.dat");
         },
         "otra/real.dat",
         0640,
         {"datos.dat", "otra", "otra/absoluto", "otra/real.dat", "sub", "sub/enlace"}},
        // A plain write through a dangling link makes the file it names.
        {"EnlaceRoto",
         [](const std::string &c) {
             ASSERT_EQ(::mkdir((c + "/nuevo").c_str(), 0755), 0);
             enlazar("nuevo/real.dat", c + "/datos.dat");
         },
         "nuevo/real.dat",
         0644 & ~mascaraActual(),
         {"datos.dat", "nuevo", "nuevo/real.dat"}},
        {"Modo0600", fichero(0600), "datos.dat", 0600, {"datos.dat"}},
        {"Modo0664", fichero(0664), "datos.dat", 0664, {"datos.dat"}},
        {"DeOtroUsuario",
         [anterior](const std::string &c) {
             escribirBytes(c + "/datos.dat", anterior);
             conModo(c + "/datos.dat", 0640);
             ASSERT_EQ(::chown((c + "/datos.dat").c_str(), 65534, 65534), 0);
         },
         "datos.dat",
         0640,
         {"datos.dat"},
         0,
         {Paso::Escribir, 0},
         false,
         true},
        {"CarpetaSinCrearEACCES",
         fichero(0640),
         "datos.dat",
         0640,
         {"datos.dat"},
         EACCES,
         {Paso::Escribir, 0},
         true},
        {"CarpetaSinCrearEPERM",
         fichero(0640),
         "datos.dat",
         0640,
         {"datos.dat"},
         EPERM,
         {Paso::Escribir, 0},
         true},
        {"CarpetaSinCrearEROFS",
         fichero(0640),
         "datos.dat",
         0640,
         {"datos.dat"},
         EROFS,
         {Paso::Escribir, 0},
         true},
        {"EnlaceACarpetaSinCrear",
         [anterior](const std::string &c) {
             ASSERT_EQ(::mkdir((c + "/otra").c_str(), 0755), 0);
             escribirBytes(c + "/otra/real.dat", anterior);
             conModo(c + "/otra/real.dat", 0604);
             enlazar("otra/real.dat", c + "/datos.dat");
         },
         "otra/real.dat",
         0604,
         {"datos.dat", "otra", "otra/real.dat"},
         EACCES,
         {Paso::Escribir, 0},
         true},
        // A new file that cannot be given the old one's mode or owner is no copy of it.
        {"ModoNoSeCopia",
         fichero(0664),
         "datos.dat",
         0664,
         {"datos.dat"},
         0,
         {Paso::CambiarModo, 1, EPERM},
         true},
        {"DuenoNoSeCopia",
         fichero(0640),
         "datos.dat",
         0640,
         {"datos.dat"},
         0,
         {Paso::CambiarDueno, 1, EPERM},
         true,
         true},
        {"TemporalesAbandonados",
         [anterior, muerto, propio](const std::string &c) {
             escribirBytes(c + "/datos.dat", anterior);
             conModo(c + "/datos.dat", 0644);
             const std::string base = c + "/datos.dat.";
             for (const std::string &n :
                  std::vector<std::string>{muerto + "-3", propio + "-7", "1-1", muerto + "-2x",
                                           "0" + muerto + "-2", muerto + "-", muerto + "-0"})
                 escribirBytes(base + n, {1});
             ASSERT_EQ(::mkdir((c + "/datos.dat." + muerto + "-4").c_str(), 0755), 0);
             enlazar("datos.dat", c + "/datos.dat." + muerto + "-5");
             escribirBytes(c + "/otro.dat." + muerto + "-1", {1});
             escribirBytes(c + "/datos.dat.bak", {1});
         },
         "datos.dat",
         0644,
         // Gone: a dead process's and our own number's. Kept: pid 1's (alive), a folder, a link,
         // and names we never write.
         {"datos.dat", "datos.dat.0" + muerto + "-2", "datos.dat.1-1", "datos.dat." + muerto + "-",
          "datos.dat." + muerto + "-0", "datos.dat." + muerto + "-2x", "datos.dat." + muerto + "-4",
          "datos.dat." + muerto + "-5", "datos.dat.bak", "otro.dat." + muerto + "-1"}},
    };
    std::sort(v.back().quedan.begin(), v.back().quedan.end());
    return v;
}

TEST_F(Fichero, ReemplazarConservaLoQueEsElFichero) {
    const auto nuevas = entradasRaras(10);
    const auto tabla = tablaDe(nuevas);
    const bool root = ::geteuid() == 0;
    for (const auto &c : casosConservar()) {
        SCOPED_TRACE(c.nombre);
        if (c.soloRoot && !root) {
            std::cout << "[ SKIPPED  ] " << c.nombre << ": needs root\n";
            continue;
        }
        for (const bool inicializando : {true, false}) {
            SCOPED_TRACE(inicializando ? "inicializar" : "reescribir");
            vaciar(carpeta_);
            c.preparar(carpeta_);
            if (HasFatalFailure())
                return;
            const std::string real = ruta(c.real);
            struct stat antes {};
            const bool habia = ::stat(real.c_str(), &antes) == 0;
            struct stat enlace {};
            ASSERT_EQ(::lstat(ruta().c_str(), &enlace), 0);

            auto falsa = std::make_shared<Falsa>();
            falsa->fallo = c.fallo;
            falsa->sinCrear = c.sinCrear;
            FicheroRecords f(ruta(), conFallo(falsa));
            const int descriptores = descriptoresAbiertos();
            std::vector<int> filas;
            try {
                if (inicializando)
                    f.inicializar([&](int i) { filas.push_back(i); });
                else
                    f.reescribir(tabla);
            } catch (const ErrorES &e) {
                ADD_FAILURE() << e.what();
            }

            struct stat despues {};
            if (::stat(real.c_str(), &despues) != 0) {
                ADD_FAILURE() << c.real << " is missing";
                continue;
            }
            EXPECT_EQ(leerBytes(real), inicializando ? diezMarcadores() : unir(nuevas));
            if (inicializando) {
                EXPECT_EQ(filas, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
            }
            EXPECT_EQ(despues.st_mode & 07777, c.modo);
            if (habia) {
                EXPECT_EQ(despues.st_uid, antes.st_uid);
                EXPECT_EQ(despues.st_gid, antes.st_gid);
                EXPECT_EQ(despues.st_ino == antes.st_ino, c.enSitio);
            }
            // "datos.dat" itself is what it was: a link stays the same link.
            struct stat nombre {};
            ASSERT_EQ(::lstat(ruta().c_str(), &nombre), 0);
            EXPECT_EQ(S_ISLNK(nombre.st_mode), S_ISLNK(enlace.st_mode));
            if (S_ISLNK(enlace.st_mode)) {
                EXPECT_EQ(nombre.st_ino, enlace.st_ino);
            }
            EXPECT_EQ(listarTodo(carpeta_), c.quedan);
            EXPECT_EQ(descriptoresAbiertos(), descriptores);
        }
    }
}

// Root ignores permission bits but not the immutable flag: a folder marked so takes no new
// file, while the file in it can still be written.
TEST_F(Fichero, CarpetaInmutableSeEscribeEnSitio) {
    const Bytes anterior = unir(entradasRaras(10));
    escribirBytes(ruta(), anterior);
    const std::string abandonado = ruta("datos.dat." + std::to_string(pidMuerto()) + "-1");
    escribirBytes(abandonado, {1});
    struct stat antes {};
    ASSERT_EQ(::stat(ruta().c_str(), &antes), 0);

    struct Inmutable {
        int fd = -1;
        bool puesto = false;
        explicit Inmutable(const std::string &carpeta) {
            fd = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            int marcas = 0;
            if (fd == -1 || ::ioctl(fd, FS_IOC_GETFLAGS, &marcas) == -1)
                return;
            marcas |= FS_IMMUTABLE_FL;
            puesto = ::ioctl(fd, FS_IOC_SETFLAGS, &marcas) == 0;
        }
        ~Inmutable() {
            int marcas = 0;
            if (puesto && ::ioctl(fd, FS_IOC_GETFLAGS, &marcas) == 0) {
                marcas &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &marcas);
            }
            if (fd != -1)
                ::close(fd);
        }
    };
    {
        const Inmutable inmutable(carpeta_);
        if (!inmutable.puesto)
            GTEST_SKIP() << "this file system or user cannot mark a folder immutable";
        const auto nuevas = entradasRaras(10);
        FicheroRecords f(ruta());
        f.reescribir(tablaDe(nuevas));
        EXPECT_EQ(leerBytes(ruta()), unir(nuevas));
    }
    struct stat despues {};
    ASSERT_EQ(::stat(ruta().c_str(), &despues), 0);
    EXPECT_EQ(despues.st_ino, antes.st_ino);
    // The temporary that could not be taken away is no reason to lose the table.
    EXPECT_EQ(listar(carpeta_),
              (std::vector<std::string>{"datos.dat", abandonado.substr(carpeta_.size() + 1)}));
}

// Where the table is written in place, a failure part way leaves the entries written so far and
// reports the same texts as ever.
TEST_F(Fichero, FalloAlEscribirEnSitioSeInformaIgual) {
    const struct {
        const char *nombre;
        Fallo fallo;
        int codigo;
        const char *texto;
        std::size_t bytes; // what the file holds afterwards
        int filas;
    } casos[] = {
        {"AbrirProtegido", {Paso::AbrirEnSitio, 1, EACCES}, 5, "File access denied", 160, 0},
        {"AbrirSinDescriptores", {Paso::AbrirEnSitio, 1, EMFILE}, 4, "Too many open files", 160, 0},
        {"Escribir1DiscoLleno", {Paso::Escribir, 1, ENOSPC}, 101, "Disk full", 0, 0},
        {"Escribir4Cuota", {Paso::Escribir, 4, EDQUOT}, 101, "Disk full", 48, 3},
        {"Escribir6EIO", {Paso::Escribir, 6, EIO}, 5, "I/O error 5", 80, 5},
        {"Escribir3Corto", {Paso::Escribir, 3, 0, 5}, 101, "Disk full", 37, 2},
        {"FsyncEIO", {Paso::Fsync, 1, EIO}, 5, "I/O error 5", 160, 10},
        {"CerrarEIO", {Paso::CerrarEnSitio, 1, EIO}, 5, "I/O error 5", 160, 10},
        {"CerrarCuota", {Paso::CerrarEnSitio, 1, EDQUOT}, 101, "Disk full", 160, 10},
    };
    const Bytes anterior = unir(entradasRaras(10));
    const Bytes nuevos = diezMarcadores();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        escribirBytes(ruta(), anterior);
        auto falsa = std::make_shared<Falsa>();
        falsa->fallo = c.fallo;
        falsa->sinCrear = EACCES;
        FicheroRecords f(ruta(), conFallo(falsa));
        const int antes = descriptoresAbiertos();
        std::vector<int> filas;
        esperarErrorES([&] { f.inicializar([&](int i) { filas.push_back(i); }); }, c.codigo, c.texto);
        EXPECT_EQ(falsa->llamadas[c.fallo.paso], c.fallo.vez) << "the chosen step was not reached";
        // An open that fails has emptied nothing.
        const Bytes &esperado = c.fallo.paso == Paso::AbrirEnSitio ? anterior : nuevos;
        EXPECT_EQ(leerBytes(ruta()), Bytes(esperado.begin(), esperado.begin() + static_cast<long>(c.bytes)));
        EXPECT_EQ(filas.size(), static_cast<std::size_t>(c.filas));
        EXPECT_EQ(listar(carpeta_), std::vector<std::string>{"datos.dat"});
        EXPECT_EQ(descriptoresAbiertos(), antes);
    }
}

// A write-protected file: the system refuses every open that asks for write access (EACCES
// without write permission, EPERM when immutable, EROFS on a read-only mount), reads included,
// since the table is always opened for reading with write access.
TEST_F(Fichero, ProtegidoContraEscrituraSeRechazaTambienAlLeer) {
    const Bytes anterior = unir(entradasRaras(10));
    for (const int err : {EACCES, EPERM, EROFS}) {
        SCOPED_TRACE(err);
        escribirBytes(ruta(), anterior);
        auto falsa = std::make_shared<Falsa>();
        falsa->protegido = err;
        FicheroRecords f(ruta(), conFallo(falsa));
        esperarErrorES([&] { leerTodo(f); }, 5, "File access denied");
        EXPECT_EQ(falsa->llamadas[Paso::AbrirLectura], 1);
        esperarErrorES([&] { f.inicializar(); }, 5, "File access denied");
        esperarErrorES([&] { f.reescribir(tablaDe(entradasRaras(10))); }, 5, "File access denied");
        EXPECT_EQ(leerBytes(ruta()), anterior);
        EXPECT_EQ(listar(carpeta_), std::vector<std::string>{"datos.dat"});
    }
}

// ---- Failures while reading ----------------------------------------------------------------

struct CasoLectura {
    std::string nombre;
    Fallo fallo;
    int codigo;
    std::string texto;
    int entradasAntes; // entries handed over before the failure
};
// Test names show the case name, not a dump of its bytes.
void PrintTo(const CasoLectura &c, std::ostream *os) { *os << c.nombre; }

class FalloAlLeer : public ConCarpeta, public ::testing::WithParamInterface<CasoLectura> {};

TEST_P(FalloAlLeer, InformaYCierra) {
    const auto &c = GetParam();
    const Bytes contenido = unir(entradasRaras(10));
    escribirBytes(ruta(), contenido);
    auto falsa = std::make_shared<Falsa>();
    falsa->fallo = c.fallo;
    FicheroRecords f(ruta(), conFallo(falsa));
    const int antes = descriptoresAbiertos();
    int entregadas = 0;
    esperarErrorES(
        [&] {
            f.leer([&](int i, const TRegistro &) {
                ++entregadas;
                return i + 1;
            });
        },
        c.codigo, c.texto);
    EXPECT_EQ(entregadas, c.entradasAntes);
    EXPECT_EQ(descriptoresAbiertos(), antes);
    EXPECT_EQ(leerBytes(ruta()), contenido);
}

INSTANTIATE_TEST_SUITE_P(
    Pasos, FalloAlLeer,
    ::testing::Values(CasoLectura{"Protegido", {Paso::AbrirLectura, 1, EACCES}, 5, "File access denied", 0},
                      CasoLectura{"SinPermiso", {Paso::AbrirLectura, 1, EPERM}, 5, "File access denied", 0},
                      CasoLectura{
                          "SinDescriptores", {Paso::AbrirLectura, 1, EMFILE}, 4, "Too many open files", 0},
                      CasoLectura{"Leer1EIO", {Paso::Leer, 1, EIO}, 5, "I/O error 5", 0},
                      CasoLectura{"Leer5EIO", {Paso::Leer, 5, EIO}, 5, "I/O error 5", 4},
                      CasoLectura{"Leer10EIO", {Paso::Leer, 10, EIO}, 5, "I/O error 5", 9},
                      CasoLectura{"Leer3Corto", {Paso::Leer, 3, 0, 9}, 100, "Read beyond end of file", 2},
                      CasoLectura{"CerrarEIO", {Paso::CerrarLectura, 1, EIO}, 5, "I/O error 5", 10}),
    [](const auto &info) { return info.param.nombre; });

// ---- A signal mid-call is retried, never reported ------------------------------------------

TEST_F(Fichero, SenalEnMitadDeUnaLlamadaSeReintenta) {
    // Calls each step makes in one rewrite and one read, plus the retry. close is the exception:
    // Linux has already released the descriptor, so it is taken as done, not repeated.
    const struct {
        Fallo fallo;
        int llamadas;
    } casos[] = {{{Paso::AbrirDestino, 1, EINTR}, 2}, {{Paso::AbrirTemporal, 1, EINTR}, 2},
                 {{Paso::Escribir, 1, EINTR}, 11},    {{Paso::Escribir, 10, EINTR}, 11},
                 {{Paso::Fsync, 1, EINTR}, 2},        {{Paso::CerrarTemporal, 1, EINTR}, 1},
                 {{Paso::Renombrar, 1, EINTR}, 2},    {{Paso::AbrirLectura, 1, EINTR}, 2},
                 {{Paso::Leer, 1, EINTR}, 11},        {{Paso::Leer, 7, EINTR}, 11}};
    const auto nuevas = entradasRaras(10);
    for (const auto &c : casos) {
        SCOPED_TRACE(static_cast<int>(c.fallo.paso) * 100 + c.fallo.vez);
        escribirBytes(ruta(), diezMarcadores());
        auto falsa = std::make_shared<Falsa>();
        falsa->fallo = c.fallo;
        FicheroRecords f(ruta(), conFallo(falsa));
        const int antes = descriptoresAbiertos();
        f.reescribir(tablaDe(nuevas));
        const auto leidas = leerTodo(f);
        EXPECT_EQ(falsa->llamadas[c.fallo.paso], c.llamadas);
        EXPECT_EQ(leerBytes(ruta()), unir(nuevas));
        EXPECT_EQ(leidas.size(), 10u);
        EXPECT_EQ(listar(carpeta_), std::vector<std::string>{"datos.dat"});
        EXPECT_EQ(descriptoresAbiertos(), antes);
    }
}

} // namespace
