// SPDX-License-Identifier: GPL-3.0-or-later
// The records file on disk: error codes, reads, writes, and failures at every step.
#include "apoyo.h"
#include "falsa.h"

#include "fichero.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using brivanta::ErrorES;
using brivanta::FicheroRecords;
using brivanta::TRegistro;
using namespace prueba;

namespace {

// Pairs the position handed to the callback with the entry read there. The defaulted comparison
// lets whole reads be checked as vectors, so a wrong order, a wrong position and a missing entry
// all show up in one assertion.
struct Leido {
    int i;
    TRegistro r;
    bool operator==(const Leido &) const = default;
};

// Reads the whole file, each callback answering i + salto.
std::vector<Leido> leerTodo(FicheroRecords &f, int salto = 1) {
    std::vector<Leido> v;
    // The callback's answer is the position of the next entry, so it also decides when the read
    // ends. If leer throws, v is lost with the frame; tests that need the entries delivered before
    // a failure pass their own callback instead.
    f.leer([&](int i, const TRegistro &r) {
        v.push_back({i, r});
        return i + salto;
    });
    return v;
}

// ---- Error codes ---------------------------------------------------------------------------

TEST(CodigosError, CadaErrnoSuCodigoYTexto) {
    // Several errno values share one code, and the text depends on the code alone. EXDEV and EBUSY
    // have no code of their own: they pass through as their own number and get the generic text,
    // so the expected 18 and 16 are the Linux values.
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
    // No errno in the table leads to 100; the tests below get it when a read finds fewer bytes
    // than an entry needs.
    EXPECT_EQ(brivanta::textoErrorES(100), "Read beyond end of file");
    EXPECT_EQ(brivanta::textoErrorES(101), "Disk full");
    esperarErrorES([] { brivanta::lanzarErrorES(3); }, 3, "Invalid filename");
}

// ---- Initialise, rewrite, read on a real folder --------------------------------------------

class Fichero : public ConCarpeta {};

// Positions count from 1, not 0, and are listed in the order in which the rows must be refreshed.
std::vector<int> filasTodas() { return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}; }
TEST_F(Fichero, InicializarEscribeDiezMarcadoresYLuegoRefrescaCadaFila) {
    FicheroRecords f(ruta());
    std::vector<int> filas;
    // The file is compared inside the callback, so the check runs once per row and already at row
    // 1. Refreshing rows while the table was still being written would fail here even if the final
    // file were right.
    f.inicializar([&](int i) {
        filas.push_back(i);
        // A row shows what the file already holds.
        EXPECT_EQ(leerBytes(ruta()), diezMarcadores());
    });
    EXPECT_EQ(filas, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Exactly one name in the folder means that no temporary file outlives the write.
    EXPECT_EQ(listar(carpeta_), std::vector<std::string>{"datos.dat"});
    EXPECT_TRUE(f.existe());
}

// The first creation: a table another game has made since the caller found none is kept, rows
// untouched; a missing one is made.
TEST_F(Fichero, InicializarSiFaltaRespetaLaTablaDeOtraPartida) {
    for (const bool habia : {true, false}) {
        SCOPED_TRACE(habia ? "made meanwhile" : "still missing");
        // The second round needs the name free again. In the first round there is nothing to
        // delete, which std::filesystem::remove answers with false rather than an exception.
        std::filesystem::remove(ruta());
        // These entries differ from the placeholders, so overwriting the other game's table could
        // not pass unnoticed.
        const Bytes suya = unir(entradasRaras(10));
        if (habia)
            escribirBytes(ruta(), suya);
        std::vector<int> filas;
        FicheroRecords(ruta()).inicializar([&](int i) { filas.push_back(i); },
                                           FicheroRecords::Cuando::SiFalta);
        EXPECT_EQ(leerBytes(ruta()), habia ? suya : diezMarcadores());
        // A kept table refreshes no row: the callback runs only for a table that this call has
        // written itself.
        EXPECT_EQ(filas, habia ? std::vector<int>{} : filasTodas());
        EXPECT_EQ(listar(carpeta_), std::vector<std::string>{"datos.dat"});
    }
}

TEST_F(Fichero, InicializarSobreUnFicheroLargoLoDejaEnCientoSesentaBytes) {
    // Twelve entries of 16 bytes are 192 bytes. Writing ten placeholders over them without
    // shortening the file would leave 32 old bytes at the end.
    escribirBytes(ruta(), unir(entradasRaras(12)));
    FicheroRecords f(ruta());
    f.inicializar();
    EXPECT_EQ(leerBytes(ruta()), diezMarcadores());
}

TEST_F(Fichero, ReescribirGuardaCadaByteDeLasDiezEntradas) {
    // Starting from placeholders makes sure that the entries found afterwards come from this
    // rewrite.
    escribirBytes(ruta(), diezMarcadores());
    const auto entradas = entradasRaras(10);
    FicheroRecords f(ruta());
    f.reescribir(tablaDe(entradas));
    EXPECT_EQ(leerBytes(ruta()), unir(entradas));
    EXPECT_EQ(listar(carpeta_), std::vector<std::string>{"datos.dat"});
}

TEST_F(Fichero, LeerFicheroVacioNoDaEntradas) {
    // An empty file is a normal end before the first entry, so the callback never runs and nothing
    // is thrown. A missing file is different: that is error 2.
    escribirBytes(ruta(), {});
    FicheroRecords f(ruta());
    EXPECT_TRUE(leerTodo(f).empty());
}

TEST_F(Fichero, LeerVeinteBytesDaUnaEntradaYLuegoFallaAlLeerMasAlla) {
    const Bytes primera = entradaRara(1, 777);
    // 16 + 4 = 20 bytes. The first entry is whole; four bytes remain when the callback asks for
    // position 2, and a remainder shorter than an entry is an error, not the end of the table.
    escribirBytes(ruta(), unir({primera, {1, 2, 3, 4}}));
    FicheroRecords f(ruta());
    // Lives outside the lambda so that the entry delivered before the exception can still be
    // checked after it.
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
    // Position 11 is past the limit, so the read stops there although two more whole entries
    // follow on disk.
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
    // The returned position numbers the next entry and is held against the limit, but it does not
    // move the read within the file. With k = 2 the callback gets position 5 together with the
    // third entry on disk. Positions run 1, 3, 5, 7, 9, and the next one, 11, ends the read.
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
    // The second entry starts at offset 16. With size 0 that offset is already past the end, which
    // counts as a normal end; size 32 leaves one more whole entry; size 20 leaves four bytes,
    // hence the error; size 64 gives three more entries to a read that began with only one on
    // disk.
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
                // The file changes once, between the first entry and the second, so what follows
                // depends on the size found after the callback returns.
                if (i == 1) {
                    // All ten entries are written before the cut. Truncating the one-entry file
                    // straight to 64 bytes would fill the added part with zeros, and entries 2 to
                    // 4 would not match the expected ones.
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
    // Taken as a difference, because the test process has descriptors of its own open.
    const int antes = descriptoresAbiertos();
    // The callback's exception must come out of leer with its own type, not turned into an
    // ErrorES, and the table must be closed on the way.
    EXPECT_THROW(f.leer([](int, const TRegistro &) -> int { throw std::runtime_error("cancelled"); }),
                 std::runtime_error);
    EXPECT_EQ(descriptoresAbiertos(), antes);
}

TEST_F(Fichero, FicheroQueNoExisteNoSeEncuentraYNoSeCrea) {
    FicheroRecords f(ruta());
    EXPECT_FALSE(f.existe());
    esperarErrorES([&] { leerTodo(f); }, 2, "File not found");
    // Neither asking for the file nor trying to read it may create it.
    EXPECT_TRUE(listar(carpeta_).empty());
}

// Root ignores permission bits, so "cannot be written" is shown with things that are no file.
TEST_F(Fichero, CarpetaFifoODispositivoConElNombreSeRechazanYQuedanIntactos) {
    enum Clase { Carpeta, Fifo, Dispositivo };
    const struct {
        const char *nombre;
        Clase clase;
    } casos[] = {{"Carpeta", Carpeta}, {"Fifo", Fifo}, {"EnlaceADispositivo", Dispositivo}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.clase == Carpeta) {
            ASSERT_EQ(::mkdir(ruta().c_str(), 0755), 0);
            // With something inside, the folder cannot be replaced or removed without the loss
            // showing in the checks below.
            escribirBytes(ruta() + "/dentro", {7, 7});
        } else if (c.clase == Fifo) {
            ASSERT_EQ(::mkfifo(ruta().c_str(), 0644), 0);
        } else {
            ASSERT_EQ(::symlink("/dev/null", ruta().c_str()), 0);
        }
        struct stat antes {};
        // lstat looks at the link itself. stat would follow it to /dev/null and miss a link that
        // had been replaced by a regular file.
        ASSERT_EQ(::lstat(ruta().c_str(), &antes), 0);
        FicheroRecords f(ruta());
        // The name is taken, yet existe answers false: only something usable as a table counts.
        EXPECT_FALSE(f.existe());
        // For the FIFO the refusal must also come without waiting. A blocking open for reading
        // alone would hang until a writer appeared, and nobody opens the other end here.
        esperarErrorES([&] { leerTodo(f); }, 5, "File access denied");
        esperarErrorES([&] { f.inicializar(); }, 5, "File access denied");
        esperarErrorES([&] { f.reescribir(tablaDe(entradasRaras(10))); }, 5, "File access denied");

        struct stat despues {};
        ASSERT_EQ(::lstat(ruta().c_str(), &despues), 0);
        // The same inode and mode show that the object was not swapped for a new file by a rename,
        // which would succeed over a FIFO or a link.
        EXPECT_EQ(despues.st_ino, antes.st_ino);
        EXPECT_EQ(despues.st_mode, antes.st_mode);
        if (c.clase == Carpeta) {
            EXPECT_EQ(listar(ruta()), std::vector<std::string>{"dentro"});
            EXPECT_EQ(leerBytes(ruta() + "/dentro"), (Bytes{7, 7}));
        }
        EXPECT_EQ(listar(carpeta_), std::vector<std::string>{"datos.dat"});
        // Frees the name for the next case, whose mkfifo or symlink would fail on an existing one.
        // It has to be remove_all because the folder is not empty; for the link it deletes the
        // link and not its target.
        std::filesystem::remove_all(ruta());
    }
}

TEST_F(Fichero, NombresImposiblesSonNombreNoValido) {
    escribirBytes(ruta("fichero"), {1});
    // The first path goes through a regular file as if it were a folder (ENOTDIR). The second has
    // a name of 300 characters, over the usual limit of 255 (ENAMETOOLONG). Both become code 3.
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

// ---- Failures while writing ----------------------------------------------------------------

struct Paso1 {
    const char *nombre;
    // Reads as the step, which call of that step is hit, and the errno it answers with. Where
    // errno is 0, a fourth number gives how many bytes the call moves instead: {EscribirTemporal,
    // 1, 0, 0} is a write that succeeds but moves nothing.
    Fallo fallo;
};

// Whatever goes wrong with the new file, the table is written in place instead: the same file,
// the new entries, nothing left beside it, nothing reported.
TEST_F(Fichero, FalloDelFicheroNuevoSeEscribeEnSitio) {
    // The rows follow the order of the work: create, copy owner and mode, write, flush, close,
    // rename. Failing to copy the owner or the mode also gives up the new file, since renaming it
    // would change who may use the table.
    const Paso1 casos[] = {
        {"CrearDiscoLleno", {Paso::AbrirTemporal, 1, ENOSPC}},
        {"CrearCuota", {Paso::AbrirTemporal, 1, EDQUOT}},
        {"CrearDemasiadosEnlaces", {Paso::AbrirTemporal, 1, EMLINK}},
        {"CrearSinPermiso", {Paso::AbrirTemporal, 1, EPERM}},
        {"CrearSinAcceso", {Paso::AbrirTemporal, 1, EACCES}},
        {"CrearSoloLectura", {Paso::AbrirTemporal, 1, EROFS}},
        {"CrearEIO", {Paso::AbrirTemporal, 1, EIO}},
        {"CrearSinDescriptores", {Paso::AbrirTemporal, 1, EMFILE}},
        {"DuenoNoSeCopia", {Paso::CambiarDueno, 1, EPERM}},
        {"ModoNoSeCopia", {Paso::CambiarModo, 1, EPERM}},
        {"EscribirDiscoLleno", {Paso::EscribirTemporal, 1, ENOSPC}},
        {"EscribirCuota", {Paso::EscribirTemporal, 1, EDQUOT}},
        {"EscribirEIO", {Paso::EscribirTemporal, 1, EIO}},
        {"EscribirNada", {Paso::EscribirTemporal, 1, 0, 0}},
        {"FsyncEIO", {Paso::FsyncTemporal, 1, EIO}},
        {"FsyncDiscoLleno", {Paso::FsyncTemporal, 1, ENOSPC}},
        {"CerrarEIO", {Paso::CerrarTemporal, 1, EIO}},
        {"CerrarCuota", {Paso::CerrarTemporal, 1, EDQUOT}},
        {"RenombrarSinPermiso", {Paso::Renombrar, 1, EPERM}},
        {"RenombrarEntreSistemas", {Paso::Renombrar, 1, EXDEV}},
        {"RenombrarOcupado", {Paso::Renombrar, 1, EBUSY}},
        {"RenombrarDiscoLleno", {Paso::Renombrar, 1, ENOSPC}},
    };
    // Twelve entries, so that the fallback must also cut the file from 192 to 160 bytes.
    const Bytes anterior = unir(entradasRaras(12));
    const auto nueva = tablaDe(entradasRaras(10));
    for (const auto &c : casos) {
        for (const bool inicializando : {true, false}) {
            SCOPED_TRACE(std::string(c.nombre) + (inicializando ? " inicializar" : " reescribir"));
            escribirBytes(ruta(), anterior);
            struct stat antes {};
            ASSERT_EQ(::stat(ruta().c_str(), &antes), 0);
            auto falsa = std::make_shared<Falsa>();
            falsa->fallos = {c.fallo};
            FicheroRecords f(ruta(), conFallo(falsa));
            const int descriptores = descriptoresAbiertos();
            const std::vector<int> filas = escribirSinError(f, inicializando, nueva);
            // Exactly one call proves two things: the fault was really met, and the step was not
            // tried again before falling back.
            EXPECT_EQ(falsa->llamadas[c.fallo.paso], 1) << "the chosen step was not reached";
            EXPECT_EQ(leerBytes(ruta()), inicializando ? diezMarcadores() : bytesDe(nueva));
            struct stat despues {};
            ASSERT_EQ(::stat(ruta().c_str(), &despues), 0);
            // Writing in place keeps the inode; a rename would have put another file under the
            // name.
            EXPECT_EQ(despues.st_ino, antes.st_ino);
            EXPECT_EQ(listar(carpeta_), std::vector<std::string>{"datos.dat"});
            EXPECT_EQ(descriptoresAbiertos(), descriptores);
            if (inicializando) {
                EXPECT_EQ(filas, filasTodas());
            }
        }
    }
}

// A write that moves part of the table is no failure: the rest follows where it stopped.
TEST_F(Fichero, EscrituraCortaSigueDondeSeParo) {
    const struct {
        const char *nombre;
        Fallo fallo;
        // An errno other than 0 refuses the creation of new files, which sends the write down the
        // in-place path.
        int sinCrear;
        bool enSitio;
    } casos[] = {{"FicheroNuevo", {Paso::EscribirTemporal, 1, 0, 7}, 0, false},
                 {"EnSitio", {Paso::EscribirEnSitio, 1, 0, 100}, EACCES, true}};
    const auto nueva = tablaDe(entradasRaras(10));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        escribirBytes(ruta(), diezMarcadores());
        struct stat antes {};
        ASSERT_EQ(::stat(ruta().c_str(), &antes), 0);
        auto falsa = std::make_shared<Falsa>();
        falsa->fallos = {c.fallo};
        falsa->sinCrear = c.sinCrear;
        FicheroRecords(ruta(), conFallo(falsa)).reescribir(nueva);
        // The second call carries on from the first one's count: 7 bytes and then the remaining
        // 153 in the new file, or 100 and then 60 in place.
        EXPECT_EQ(falsa->llamadas[c.fallo.paso], 2);
        EXPECT_EQ(leerBytes(ruta()), bytesDe(nueva));
        struct stat despues {};
        ASSERT_EQ(::stat(ruta().c_str(), &despues), 0);
        // The inode tells which path was taken. The new file exists beside the old one until the
        // rename, so the two cannot share a number.
        EXPECT_EQ(despues.st_ino == antes.st_ino, c.enSitio);
    }
}

// When the table cannot be written in place either, the failure is reported, the file is never
// shorter than it was (entries past the tenth go only once the ten are written), and no row is
// refreshed. A failure once part of the new table is in the file says so, for a second try.
TEST_F(Fichero, FalloAlEscribirEnSitioSeInforma) {
    const struct {
        const char *nombre;
        std::vector<Fallo> fallos;
        // EIO is 5 on Linux, the same number as access denied. The code alone cannot tell the two
        // apart, so the text is checked too.
        int codigo;
        const char *texto;
        std::size_t nuevos; // leading bytes of the file that are the new table's
    } casos[] = {
        {"AbrirProtegido", {{Paso::AbrirTabla, 1, EACCES}}, 5, "File access denied", 0},
        {"AbrirSinDescriptores", {{Paso::AbrirTabla, 1, EMFILE}}, 4, "Too many open files", 0},
        {"CerrojoEIO", {{Paso::Cerrojo, 1, EIO}}, 5, "I/O error 5", 0},
        {"DiscoLleno", {{Paso::EscribirEnSitio, 1, ENOSPC}}, 101, "Disk full", 0},
        {"Cuota", {{Paso::EscribirEnSitio, 1, EDQUOT}}, 101, "Disk full", 0},
        {"NadaEscrito", {{Paso::EscribirEnSitio, 1, 0, 0}}, 101, "Disk full", 0},
        {"EscribirEIO", {{Paso::EscribirEnSitio, 1, EIO}}, 5, "I/O error 5", 0},
        {"CortoYLuegoLleno",
         {{Paso::EscribirEnSitio, 1, 0, 37}, {Paso::EscribirEnSitio, 2, ENOSPC}},
         101,
         "Disk full",
         37},
        {"FsyncEIO", {{Paso::FsyncEnSitio, 1, EIO}}, 5, "I/O error 5", 160},
        {"FsyncDiscoLleno", {{Paso::FsyncEnSitio, 1, ENOSPC}}, 101, "Disk full", 160},
    };
    const Bytes anterior = unir(entradasRaras(12));
    const Bytes nuevos = diezMarcadores();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        escribirBytes(ruta(), anterior);
        auto falsa = std::make_shared<Falsa>();
        falsa->fallos = c.fallos;
        // Refusing the new file makes the in-place write the only way left, so the chosen faults
        // are met there.
        falsa->sinCrear = EACCES;
        FicheroRecords f(ruta(), conFallo(falsa));
        const int antes = descriptoresAbiertos();
        std::vector<int> filas;
        try {
            f.inicializar([&](int i) { filas.push_back(i); });
            ADD_FAILURE() << "no error";
        } catch (const ErrorES &e) {
            EXPECT_EQ(e.codigo(), c.codigo);
            EXPECT_EQ(std::string(e.what()), c.texto);
            // The two flags split the cases in three. At 0 bytes neither is set; at 37 the table
            // is touched but not written whole; at 160 both are set, since the flush failed after
            // the last byte was in the file.
            EXPECT_EQ(e.tablaTocada(), c.nuevos > 0);
            // Only a table written whole tells the player the record is in it.
            EXPECT_EQ(e.tablaEscrita(), c.nuevos == nuevos.size());
        }
        // The last fault's call number must equal the total for that step, so nothing is tried
        // again after the failure.
        EXPECT_EQ(falsa->llamadas[c.fallos.back().paso], c.fallos.back().vez)
            << "the chosen step was not reached";
        Bytes esperado(nuevos.begin(), nuevos.begin() + static_cast<long>(c.nuevos));
        // At 37 the file is 37 new bytes followed by old bytes 37 to 191, still 192 long. At 160
        // the old tail is already gone, because the cut comes after the ten entries and before the
        // flush.
        if (c.nuevos < nuevos.size())
            esperado.insert(esperado.end(), anterior.begin() + static_cast<long>(c.nuevos), anterior.end());
        EXPECT_EQ(leerBytes(ruta()), esperado);
        EXPECT_TRUE(filas.empty());
        EXPECT_EQ(listar(carpeta_), std::vector<std::string>{"datos.dat"});
        EXPECT_EQ(descriptoresAbiertos(), antes);
    }
}

// Written and flushed, the table is saved: what close then answers changes nothing.
TEST_F(Fichero, CierreQueSeQuejaTrasVaciarNoEsFallo) {
    escribirBytes(ruta(), unir(entradasRaras(10)));
    auto falsa = std::make_shared<Falsa>();
    // Here the flush has already vouched for the data. The same fault is reported after a read,
    // and on the temporary file it leads to the in-place write.
    falsa->fallos = {{Paso::CerrarTabla, 1, EIO}};
    falsa->sinCrear = EACCES; // in place
    FicheroRecords f(ruta(), conFallo(falsa));
    const int antes = descriptoresAbiertos();
    // When initialising, the placeholders are what gets written, so the table passed here can be
    // empty.
    EXPECT_EQ(escribirSinError(f, true, {}), filasTodas());
    EXPECT_EQ(falsa->llamadas[Paso::CerrarTabla], 1);
    EXPECT_EQ(leerBytes(ruta()), diezMarcadores());
    EXPECT_EQ(descriptoresAbiertos(), antes);
}

// A first table that fails is never published, so a failure leaves nothing where there was nothing.
TEST_F(Fichero, FalloSinFicheroPrevioNoDejaNada) {
    const struct {
        const char *nombre;
        // A first table is published by a link, which fails if the name is taken and so cannot
        // overwrite another game's table. EPERM there moves on to a rename that does not replace,
        // and EINVAL from that one to writing under the final name. EIO at either step ends the
        // attempt and is reported.
        std::vector<Fallo> fallos;
        int sinCrear;
        int codigo;
    } casos[] = {
        {"CrearDiscoLleno", {{Paso::AbrirTemporal, 1, ENOSPC}}, 0, 101},
        {"CarpetaSinCrear", {}, EACCES, 5},
        {"EscribirDiscoLleno", {{Paso::EscribirTemporal, 1, ENOSPC}}, 0, 101},
        {"FsyncEIO", {{Paso::FsyncTemporal, 1, EIO}}, 0, EIO},
        {"EnlazarEIO", {{Paso::Enlazar, 1, EIO}}, 0, EIO},
        {"SinEnlacesRenombrarEIO", {{Paso::Enlazar, 1, EPERM}, {Paso::RenombrarSinPisar, 1, EIO}}, 0, EIO},
        // Neither way to publish a whole table: made under its own name, and taken away again.
        {"EnSuSitioDiscoLleno",
         {{Paso::Enlazar, 1, EPERM},
          {Paso::RenombrarSinPisar, 1, EINVAL},
          {Paso::EscribirEnSitio, 1, ENOSPC}},
         0,
         101},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        auto falsa = std::make_shared<Falsa>();
        falsa->fallos = c.fallos;
        falsa->sinCrear = c.sinCrear;
        FicheroRecords f(ruta(), conFallo(falsa));
        const int antes = descriptoresAbiertos();
        try {
            f.inicializar();
            ADD_FAILURE() << "no error";
        } catch (const ErrorES &e) {
            EXPECT_EQ(e.codigo(), c.codigo);
        }
        // Empty means that neither the table nor a temporary file remains, even in the case where
        // the table was created under its own name first.
        EXPECT_TRUE(listar(carpeta_).empty());
        EXPECT_EQ(descriptoresAbiertos(), antes);
    }
}

// A change that fails, or that finds nothing to change, writes nothing and leaves nothing.
TEST_F(Fichero, CambioQueFallaONoCambiaNoEscribe) {
    const Bytes anterior = unir(entradasRaras(10));
    // One change throws and the other returns an empty optional. The first lambda must spell out
    // its return type: with no return statement it would be deduced as void and would not fit the
    // std::function.
    const std::function<std::optional<brivanta::TablaRecords>()> cambios[] = {
        []() -> std::optional<brivanta::TablaRecords> { throw std::runtime_error("window gone"); },
        [] { return std::optional<brivanta::TablaRecords>(); },
    };
    for (const bool habia : {true, false}) {
        for (const auto &cambio : cambios) {
            SCOPED_TRACE(habia ? "with a table" : "without a table");
            std::filesystem::remove(ruta());
            if (habia)
                escribirBytes(ruta(), anterior);
            const int antes = descriptoresAbiertos();
            FicheroRecords f(ruta());
            // Declared outside the try because the throwing change leaves through the catch, and
            // the count is checked on both ways out.
            int entregadas = 0;
            try {
                EXPECT_FALSE(f.actualizar([&](const FicheroRecords::LectorEntradas &leer) {
                                  // The entries are read before the change is decided, so both
                                  // changes see the full ten and the failure comes with the table
                                  // already in hand.
                                  leer([&](int i, const TRegistro &) {
                                      ++entregadas;
                                      return i + 1;
                                  });
                                  return cambio();
                              }).has_value());
            } catch (const std::runtime_error &) {
            }
            // The table as it is, or placeholders where there was none.
            EXPECT_EQ(entregadas, 10);
            EXPECT_EQ(listar(carpeta_),
                      habia ? std::vector<std::string>{"datos.dat"} : std::vector<std::string>{});
            if (habia) {
                EXPECT_EQ(leerBytes(ruta()), anterior);
            }
            EXPECT_EQ(descriptoresAbiertos(), antes);
        }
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
        // One open and no more: a refusal is not followed by a second attempt with read access
        // only.
        EXPECT_EQ(falsa->llamadas[Paso::AbrirTabla], 1);
        // The folder still accepts new files here, so a rename could replace the protected table.
        // The refusal must stop the write before that.
        esperarErrorES([&] { f.inicializar(); }, 5, "File access denied");
        esperarErrorES([&] { f.reescribir(tablaDe(entradasRaras(10))); }, 5, "File access denied");
        EXPECT_EQ(leerBytes(ruta()), anterior);
        EXPECT_EQ(listar(carpeta_), std::vector<std::string>{"datos.dat"});
    }
}

// ---- Failures while reading ----------------------------------------------------------------

struct CasoLectura {
    // Also becomes part of the test's name, so it must be unique and made of plain letters and
    // digits, as GoogleTest requires.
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
    falsa->fallos = {c.fallo};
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
    // Each entry takes one read call, so a fault at call n leaves n - 1 entries delivered:
    // Leer5EIO gives 4. Leer3Corto gets 9 of 16 bytes at the third call and ends with code 100
    // after 2 entries. CerrarEIO delivers all 10 and still reports the error.
    EXPECT_EQ(entregadas, c.entradasAntes);
    EXPECT_EQ(descriptoresAbiertos(), antes);
    EXPECT_EQ(leerBytes(ruta()), contenido);
}

INSTANTIATE_TEST_SUITE_P(
    Pasos, FalloAlLeer,
    ::testing::Values(CasoLectura{"Protegido", {Paso::AbrirTabla, 1, EACCES}, 5, "File access denied", 0},
                      CasoLectura{"SinPermiso", {Paso::AbrirTabla, 1, EPERM}, 5, "File access denied", 0},
                      CasoLectura{
                          "SinDescriptores", {Paso::AbrirTabla, 1, EMFILE}, 4, "Too many open files", 0},
                      CasoLectura{"Leer1EIO", {Paso::Leer, 1, EIO}, 5, "I/O error 5", 0},
                      CasoLectura{"Leer5EIO", {Paso::Leer, 5, EIO}, 5, "I/O error 5", 4},
                      CasoLectura{"Leer10EIO", {Paso::Leer, 10, EIO}, 5, "I/O error 5", 9},
                      CasoLectura{"Leer3Corto", {Paso::Leer, 3, 0, 9}, 100, "Read beyond end of file", 2},
                      CasoLectura{"CerrarEIO", {Paso::CerrarTabla, 1, EIO}, 5, "I/O error 5", 10}),
    [](const auto &info) { return info.param.nombre; });
// ---- A signal mid-call is retried, never reported ------------------------------------------

TEST_F(Fichero, SenalEnMitadDeUnaLlamadaSeReintenta) {
    // Calls each step makes in one rewrite and one read, plus the retry. close is the exception:
    // Linux has already released the descriptor, so it is taken as done, not repeated.
    const struct {
        Fallo fallo;
        // The table is opened once to rewrite and once to read, so with the retry AbrirTabla gives
        // 3. The lock is taken by the rewrite alone: 1 + 1 = 2. Ten entries take ten reads, 11
        // with the retry. A repeated close is worse than useless, as the number may by then belong
        // to another open file.
        int llamadas;
        int sinCrear = 0;
    } casos[] = {{{Paso::AbrirTabla, 1, EINTR}, 3},
                 {{Paso::Cerrojo, 1, EINTR}, 2},
                 {{Paso::AbrirTemporal, 1, EINTR}, 2},
                 {{Paso::EscribirTemporal, 1, EINTR}, 2},
                 {{Paso::FsyncTemporal, 1, EINTR}, 2},
                 {{Paso::CerrarTemporal, 1, EINTR}, 1},
                 {{Paso::Renombrar, 1, EINTR}, 2},
                 {{Paso::EscribirEnSitio, 1, EINTR}, 2, EACCES},
                 {{Paso::FsyncEnSitio, 1, EINTR}, 2, EACCES},
                 {{Paso::AbrirTabla, 2, EINTR}, 3}, // the read's open
                 {{Paso::Leer, 1, EINTR}, 11},
                 {{Paso::Leer, 7, EINTR}, 11}};
    const auto nuevas = entradasRaras(10);
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(nombrePaso(c.fallo.paso)) + " " + std::to_string(c.fallo.vez));
        escribirBytes(ruta(), diezMarcadores());
        auto falsa = std::make_shared<Falsa>();
        falsa->fallos = {c.fallo};
        falsa->sinCrear = c.sinCrear;
        FicheroRecords f(ruta(), conFallo(falsa));
        const int antes = descriptoresAbiertos();
        // Rewrite and read go through the same object and the same Falsa, so the counts below add
        // up both operations.
        f.reescribir(tablaDe(nuevas));
        const auto leidas = leerTodo(f);
        EXPECT_EQ(falsa->llamadas[c.fallo.paso], c.llamadas);
        EXPECT_EQ(leerBytes(ruta()), unir(nuevas));
        EXPECT_EQ(leidas.size(), 10u);
        EXPECT_EQ(listar(carpeta_), std::vector<std::string>{"datos.dat"});
        // For the interrupted close this is the check that matters: the descriptor must be gone
        // although the call was made only once.
        EXPECT_EQ(descriptoresAbiertos(), antes);
    }
}

} // namespace
