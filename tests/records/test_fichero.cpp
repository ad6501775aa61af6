// The records file on disk: initialise, read, rewrite, error codes, and failures at every step.
#include "apoyo.h"

#include "fichero.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <sys/stat.h>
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
    Escribir,
    Fsync,
    CerrarTemporal,
    Renombrar
};

struct Fallo {
    Paso paso;
    int vez = 1;     // which call of that step fails (1 = the first)
    int err = 0;     // errno it fails with
    long corto = -1; // >= 0: the call moves only this many bytes instead of failing
};

// The real calls, except the chosen one, which fails; counts calls per step and bytes written.
struct Falsa {
    Fallo fallo;
    std::map<Paso, int> llamadas;
    std::map<int, Paso> cierreDe; // descriptor -> the close step that belongs to it
    long bytesEscritos = 0;

    bool toca(Paso p) { return ++llamadas[p] == fallo.vez && fallo.paso == p; }
};

SistemaFicheros conFallo(std::shared_ptr<Falsa> f) {
    const SistemaFicheros real = SistemaFicheros::posix();
    SistemaFicheros sf = real;
    sf.open = [f, real](const char *p, int flags, unsigned modo) {
        Paso paso = Paso::AbrirLectura, cierre = Paso::CerrarLectura;
        if (flags & O_CREAT)
            paso = Paso::AbrirTemporal, cierre = Paso::CerrarTemporal;
        else if ((flags & O_ACCMODE) == O_WRONLY)
            paso = Paso::AbrirDestino, cierre = Paso::CerrarDestino;
        if (f->toca(paso)) {
            errno = f->fallo.err;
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
        {"TemporalEnCarpetaProtegida", {Paso::AbrirTemporal, 1, EACCES}, 5, "File access denied"},
        {"TemporalSinInodos", {Paso::AbrirTemporal, 1, ENOSPC}, 101, "Disk full"},
        {"TemporalSoloLectura", {Paso::AbrirTemporal, 1, EROFS}, 5, "File access denied"},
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
