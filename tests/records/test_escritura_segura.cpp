// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the table next to other games, full disks and shared folders: what the file is stays,
// one game writes at a time into the table as it is, and nothing is lost.
#include "apoyo.h"
#include "falsa.h"

#include "clasificacion.h"
#include "escritura_segura.h"
#include "fichero.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <iostream>
#include <linux/fs.h>
#include <memory>
#include <sched.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using brivanta::ErrorES;
using brivanta::FicheroRecords;
using brivanta::TablaRecords;
using brivanta::TRegistro;
using namespace prueba;

namespace {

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

ino_t inodo(const std::string &r) {
    struct stat st {};
    return ::stat(r.c_str(), &st) == 0 ? st.st_ino : 0;
}

class Escritura : public ConCarpeta {};

// One of the game's temporaries beside `base`, as a killed save leaves it.
std::string temporal(const std::string &base, const std::string &numeros) {
    return base + "." + brivanta::kEtiquetaTemporal + "." + numeros;
}

// ---- Replacing the file keeps what it is, or the table is written in place -----------------

struct CasoConservar {
    std::string nombre;
    std::function<void(const std::string &)> preparar; // lays out the folder, old table included
    std::string real;                                  // the file that ends up holding the table
    unsigned modo;                                     // its mode afterwards
    std::vector<std::string> quedan;                   // everything in the folder afterwards
    int sinCrear = 0;                                  // the folder refuses new files with this
    std::vector<Fallo> fallos = {};
    bool enSitio = false; // the same file, written again
    bool soloRoot = false;
    // Added to the runner's uid to give the player, who then owns none of the files the test makes.
    std::optional<unsigned> euid = {};
    std::string otroNombre = {}; // a second name that must show the new table too
};

std::vector<CasoConservar> casosConservar() {
    const Bytes anterior = unir(entradasRaras(10));
    const auto fichero = [anterior](mode_t modo) {
        return [anterior, modo](const std::string &c) {
            escribirBytes(c + "/datos.dat", anterior);
            conModo(c + "/datos.dat", modo);
        };
    };
    std::vector<CasoConservar> v = {
        {"CadenaDeEnlaces",
         [anterior](const std::string &c) {
             ASSERT_EQ(::mkdir((c + "/sub").c_str(), 0755), 0);
             ASSERT_EQ(::mkdir((c + "/otra").c_str(), 0755), 0);
             escribirBytes(c + "/otra/real.dat", anterior);
             conModo(c + "/otra/real.dat", 0640);
             escribirBytes(temporal(c + "/otra/real.dat", "4242-1"), {1}); // left beside the real file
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
        // Root may give the new file to the old one's owner.
        {"DeOtroUsuarioSiendoRoot",
         [anterior](const std::string &c) {
             escribirBytes(c + "/datos.dat", anterior);
             conModo(c + "/datos.dat", 0640);
             ASSERT_EQ(::chown((c + "/datos.dat").c_str(), 65534, 65534), 0);
         },
         "datos.dat",
         0640,
         {"datos.dat"},
         0,
         {},
         false,
         true},
        // Anyone else would make the file their own by replacing it.
        {"DeOtroUsuario", fichero(0666), "datos.dat", 0666, {"datos.dat"}, 0, {}, true, false, 1},
        // A second name would keep the old table.
        {"DosNombres",
         [anterior](const std::string &c) {
             escribirBytes(c + "/datos.dat", anterior);
             conModo(c + "/datos.dat", 0644);
             ASSERT_EQ(::link((c + "/datos.dat").c_str(), (c + "/copia.dat").c_str()), 0);
         },
         "datos.dat",
         0644,
         {"copia.dat", "datos.dat"},
         0,
         {},
         true,
         false,
         {},
         "copia.dat"},
        {"CarpetaSinCrearEACCES", fichero(0640), "datos.dat", 0640, {"datos.dat"}, EACCES, {}, true},
        {"CarpetaSinCrearEPERM", fichero(0640), "datos.dat", 0640, {"datos.dat"}, EPERM, {}, true},
        {"CarpetaSinCrearEROFS", fichero(0640), "datos.dat", 0640, {"datos.dat"}, EROFS, {}, true},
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
         {},
         true},
        // A new file that cannot be given the old one's mode or owner is no copy of it.
        {"ModoNoSeCopia",
         fichero(0664),
         "datos.dat",
         0664,
         {"datos.dat"},
         0,
         {{Paso::CambiarModo, 1, EPERM}},
         true},
        {"DuenoNoSeCopia",
         fichero(0640),
         "datos.dat",
         0640,
         {"datos.dat"},
         0,
         {{Paso::CambiarDueno, 1, EPERM}},
         true,
         true},
        {"AtributosIlegibles",
         fichero(0644),
         "datos.dat",
         0644,
         {"datos.dat"},
         0,
         {{Paso::Atributos, 1, EIO}},
         true},
        {"TemporalesAbandonados",
         [anterior](const std::string &c) {
             escribirBytes(c + "/datos.dat", anterior);
             conModo(c + "/datos.dat", 0644);
             const std::string base = c + "/datos.dat";
             for (const std::string &n : std::vector<std::string>{
                      "77-3", "1-1", std::to_string(::getpid()) + "-7", "5-2x", "05-2", "5-", "5-0"})
                 escribirBytes(temporal(base, n), {1});
             escribirBytes(temporal(base, "6-5"), Bytes(160, 1)); // a whole table, left before its rename
             escribirBytes(temporal(base, "6-6"), Bytes(161, 1)); // bigger than any table
             ASSERT_EQ(::mkdir(temporal(base, "5-4").c_str(), 0755), 0);
             enlazar("datos.dat", temporal(base, "5-5"));
             escribirBytes(temporal(c + "/otro.dat", "5-1"), {1});
             escribirBytes(c + "/datos.dat.bak", {1});
             // Named by the player, with numbers as the game's own once were.
             escribirBytes(c + "/datos.dat.2024-12", anterior);
             escribirBytes(c + "/datos.dat.77-3", {1});
         },
         "datos.dat",
         0644,
         // Gone: every regular file of ours named as our temporaries are, whatever game wrote it.
         // Kept: names we never write, a folder, a link, a file bigger than a table.
         {"datos.dat", "datos.dat.2024-12", "datos.dat.77-3", "datos.dat.bak", "datos.dat.brivanta-tmp.05-2",
          "datos.dat.brivanta-tmp.5-", "datos.dat.brivanta-tmp.5-0", "datos.dat.brivanta-tmp.5-2x",
          "datos.dat.brivanta-tmp.5-4", "datos.dat.brivanta-tmp.5-5", "datos.dat.brivanta-tmp.6-6",
          "otro.dat.brivanta-tmp.5-1"}},
        // Another user's file in a shared folder is theirs, whatever its name.
        {"TemporalDeOtroUsuario",
         [anterior](const std::string &c) {
             escribirBytes(c + "/datos.dat", anterior);
             conModo(c + "/datos.dat", 0644);
             escribirBytes(temporal(c + "/datos.dat", "7-7"), {1});
             ASSERT_EQ(::chown(temporal(c + "/datos.dat", "7-7").c_str(), 65534, 65534), 0);
         },
         "datos.dat",
         0644,
         {"datos.dat", "datos.dat.brivanta-tmp.7-7"},
         0,
         {},
         false,
         true},
        // Every file of the folder carries the same label (SELinux): the new one is born with it,
        // and nothing is lost by the replace.
        {"MismaEtiquetaEnAmbos",
         fichero(0644),
         "datos.dat",
         0644,
         {"datos.dat"},
         0,
         {{Paso::Atributos, 1, 0, 24}, {Paso::AtributosTemporal, 1, 0, 24}}},
        {"EtiquetaDistinta",
         fichero(0644),
         "datos.dat",
         0644,
         {"datos.dat"},
         0,
         {{Paso::Atributos, 1, 0, 24}, {Paso::AtributosTemporal, 1, 0, 25}},
         true},
        {"EtiquetaSoloEnLaTabla",
         fichero(0644),
         "datos.dat",
         0644,
         {"datos.dat"},
         0,
         {{Paso::Atributos, 1, 0, 24}},
         true},
        // A file system without extended attributes loses none.
        {"SistemaSinAtributos",
         fichero(0644),
         "datos.dat",
         0644,
         {"datos.dat"},
         0,
         {{Paso::Atributos, 1, ENOTSUP}, {Paso::AtributosTemporal, 1, ENOTSUP}}},
        {"AtributosDelTemporalIlegibles",
         fichero(0644),
         "datos.dat",
         0644,
         {"datos.dat"},
         0,
         {{Paso::AtributosTemporal, 1, EIO}},
         true},
        // The new file is born with the folder's default ACL or a label the old file lacks.
        {"TemporalConAtributos",
         fichero(0644),
         "datos.dat",
         0644,
         {"datos.dat"},
         0,
         {{Paso::AtributosTemporal, 1, 0, 24}},
         true},
    };
    for (auto &c : v)
        std::sort(c.quedan.begin(), c.quedan.end());
    return v;
}

TEST_F(Escritura, ReemplazarConservaLoQueEsElFicheroOSeEscribeEnSitio) {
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
            falsa->fallos = c.fallos;
            falsa->sinCrear = c.sinCrear;
            // Relative to the runner, so the player is someone else whatever uid runs the tests.
            if (c.euid)
                falsa->euid = ::geteuid() + *c.euid;
            FicheroRecords f(ruta(), conFallo(falsa));
            const int descriptores = descriptoresAbiertos();
            const std::vector<int> filas = escribirSinError(f, inicializando, tabla);

            struct stat despues {};
            if (::stat(real.c_str(), &despues) != 0) {
                ADD_FAILURE() << c.real << " is missing";
                continue;
            }
            const Bytes esperado = inicializando ? diezMarcadores() : unir(nuevas);
            EXPECT_EQ(leerBytes(real), esperado);
            if (!c.otroNombre.empty()) {
                EXPECT_EQ(leerBytes(ruta(c.otroNombre)), esperado);
            }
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

// An existing table is never opened with O_CREAT: with fs.protected_regular the system refuses
// that open for another user's file in a sticky folder, though the file itself may be written.
TEST_F(Escritura, TablaExistenteSeAbreSinPoderCrear) {
    escribirBytes(ruta(), unir(entradasRaras(10)));
    auto falsa = std::make_shared<Falsa>();
    falsa->sinCrear = EACCES; // in place, as in such a folder
    FicheroRecords(ruta(), conFallo(falsa)).reescribir(tablaDe(entradasRaras(10)));
    EXPECT_EQ(falsa->llamadas[Paso::AbrirTabla], 1);
    EXPECT_EQ(falsa->llamadas[Paso::CrearTabla], 0);
}

// An ACL as the kernel stores it (system.posix_acl_*): owner rw-, user 65534 with `permisos`,
// group, mask and others r--.
Bytes aclParaNadie(std::uint16_t permisos = 4) {
    // Version 2, then (tag, perm, id) entries.
    const auto entrada = [](std::uint16_t tag, std::uint16_t p, std::uint32_t id) {
        Bytes b(8);
        b[0] = static_cast<std::uint8_t>(tag), b[1] = static_cast<std::uint8_t>(tag >> 8);
        b[2] = static_cast<std::uint8_t>(p), b[3] = 0;
        for (std::size_t k = 0; k < 4; ++k)
            b[4 + k] = static_cast<std::uint8_t>(id >> (8 * k));
        return b;
    };
    const std::uint32_t nadie = 0xFFFFFFFF;
    return unir({{2, 0, 0, 0},
                 entrada(0x01, 6, nadie),        // owner
                 entrada(0x02, permisos, 65534), // user 65534
                 entrada(0x04, 4, nadie),        // group
                 entrada(0x10, 6, nadie),        // mask
                 entrada(0x20, 4, nadie)});      // others
}

// An ACL entry for a named user and a user extended attribute would not pass to a new file:
// the table is written in place and both stay, as does the mode.
TEST_F(Escritura, AclYAtributosSeConservan) {
    const Bytes acl = aclParaNadie();
    const struct {
        const char *nombre, *atributo;
        Bytes valor;
    } casos[] = {{"Acl", "system.posix_acl_access", acl}, {"AtributoDeUsuario", "user.brivanta", {'s', 'i'}}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        escribirBytes(ruta(), unir(entradasRaras(10)));
        conModo(ruta(), 0644);
        if (::setxattr(ruta().c_str(), c.atributo, c.valor.data(), c.valor.size(), 0) != 0) {
            std::cout << "[ SKIPPED  ] " << c.nombre << ": this file system keeps no " << c.atributo << "\n";
            continue;
        }
        struct stat antes {};
        ASSERT_EQ(::stat(ruta().c_str(), &antes), 0);
        FicheroRecords(ruta()).inicializar();
        EXPECT_EQ(leerBytes(ruta()), diezMarcadores());
        struct stat despues {};
        ASSERT_EQ(::stat(ruta().c_str(), &despues), 0);
        EXPECT_EQ(despues.st_ino, antes.st_ino);
        EXPECT_EQ(despues.st_mode, antes.st_mode);
        Bytes leido(256);
        const long n = ::getxattr(ruta().c_str(), c.atributo, leido.data(), leido.size());
        ASSERT_GE(n, 0);
        leido.resize(static_cast<std::size_t>(n));
        EXPECT_EQ(leido, c.valor);
        EXPECT_EQ(listar(carpeta_), std::vector<std::string>{"datos.dat"});
    }
}

TEST_F(Escritura, CarpetaInmutableSeEscribeEnSitio) {
    const Bytes anterior = unir(entradasRaras(10));
    escribirBytes(ruta(), anterior);
    const std::string abandonado = temporal(ruta(), "4242-1");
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

// A folder whose default ACL lets another user write its new files: a replacement would be born
// with that ACL and give the table away, so the table is written in place and keeps none.
TEST_F(Escritura, AclPorDefectoDeLaCarpetaNoPasaALaTabla) {
    escribirBytes(ruta(), unir(entradasRaras(10)));
    conModo(ruta(), 0644);
    const Bytes acl = aclParaNadie(6);
    if (::setxattr(carpeta_.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "this file system keeps no default ACL";
    const ino_t antes = inodo(ruta());
    FicheroRecords(ruta()).inicializar();
    EXPECT_EQ(leerBytes(ruta()), diezMarcadores());
    EXPECT_EQ(inodo(ruta()), antes);
    EXPECT_EQ(::getxattr(ruta().c_str(), "system.posix_acl_access", nullptr, 0), -1);
    struct stat st {};
    ASSERT_EQ(::stat(ruta().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(listar(carpeta_), std::vector<std::string>{"datos.dat"});
}

// ---- A change of names is on disk before the save says done --------------------------------

TEST_F(Escritura, LaCarpetaSeVaciaTrasCadaCambioDeNombre) {
    const struct {
        const char *nombre;
        bool habia; // a table to replace; else the first one is made
        std::vector<Fallo> fallos;
        Paso cambio;   // the step that changes the folder's names
        int error = 0; // what the save reports (0: nothing)
    } casos[] = {
        {"Reemplazo", true, {}, Paso::Renombrar},
        {"PrimeraTabla", false, {}, Paso::Enlazar},
        {"PrimeraTablaSinEnlaces", false, {{Paso::Enlazar, 1, EPERM}}, Paso::RenombrarSinPisar},
        {"CarpetaQueNoSeVacia", true, {{Paso::FsyncCarpeta, 1, EINVAL}}, Paso::Renombrar},
        {"VaciarFalla", true, {{Paso::FsyncCarpeta, 1, EIO}}, Paso::Renombrar, EIO},
        {"VaciarFallaPrimeraTabla", false, {{Paso::FsyncCarpeta, 1, EIO}}, Paso::Enlazar, EIO},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        vaciar(carpeta_);
        if (c.habia)
            escribirBytes(ruta(), unir(entradasRaras(10)));
        auto falsa = std::make_shared<Falsa>();
        falsa->fallos = c.fallos;
        FicheroRecords f(ruta(), conFallo(falsa));
        try {
            f.inicializar();
            EXPECT_EQ(c.error, 0);
        } catch (const ErrorES &e) {
            EXPECT_EQ(e.codigo(), c.error);
            // The table took its place; a second try must know, and the player that it is there.
            EXPECT_TRUE(e.tablaTocada());
            EXPECT_TRUE(e.tablaEscrita());
        }
        EXPECT_EQ(leerBytes(ruta()), diezMarcadores());
        const auto &o = falsa->orden;
        const auto cambio = std::find(o.begin(), o.end(), c.cambio);
        ASSERT_NE(cambio, o.end());
        EXPECT_NE(std::find(cambio, o.end(), Paso::FsyncCarpeta), o.end()) << "no flush after the change";
        EXPECT_EQ(listar(carpeta_), std::vector<std::string>{"datos.dat"});
    }
}

// ---- The first table is seen whole or not at all -------------------------------------------

TEST_F(Escritura, PrimeraTablaSeVeEnteraONoSeVe) {
    const struct {
        const char *nombre;
        std::vector<Fallo> fallos;
    } casos[] = {{"Enlace", {}}, {"SinEnlaces", {{Paso::Enlazar, 1, EPERM}}}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        vaciar(carpeta_);
        auto falsa = std::make_shared<Falsa>();
        falsa->fallos = c.fallos;
        int vista = 0; // steps at which another reader found a table
        falsa->antes = [&](Paso) {
            struct stat st {};
            if (::stat(ruta().c_str(), &st) != 0)
                return;
            ++vista;
            EXPECT_EQ(leerBytes(ruta()), diezMarcadores());
        };
        FicheroRecords(ruta(), conFallo(falsa)).inicializar({}, FicheroRecords::Cuando::SiFalta);
        falsa->antes = {};
        EXPECT_GT(vista, 0) << "the flush of the folder comes once the table stands";
        EXPECT_EQ(leerBytes(ruta()), diezMarcadores());
        EXPECT_EQ(listar(carpeta_), std::vector<std::string>{"datos.dat"});
    }
}

// Two games find no table and make one at the same time: the second keeps the first's table and
// puts its result into it.
TEST_F(Escritura, DosPartidasCreanLaTablaALaVezYAmbasQuedan) {
    const TRegistro suya = TRegistro::nuevo("Otra", 800, 'd');
    const TRegistro nuestra = TRegistro::nuevo("Ana", 500, 'f');
    const struct {
        const char *nombre;
        std::vector<Fallo> fallos;
        Paso publicar; // the step before which the other game's table appears
    } casos[] = {
        {"Enlace", {}, Paso::Enlazar},
        {"SinEnlaces", {{Paso::Enlazar, 1, EPERM}}, Paso::RenombrarSinPisar},
        {"EnSuSitio", {{Paso::Enlazar, 1, EPERM}, {Paso::RenombrarSinPisar, 1, EINVAL}}, Paso::CrearTabla},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        vaciar(carpeta_);
        auto falsa = std::make_shared<Falsa>();
        falsa->fallos = c.fallos;
        falsa->antes = [&](Paso p) {
            if (p != c.publicar || falsa->llamadas[p] != 0)
                return;
            std::vector<TRegistro> t(10, TRegistro::marcador());
            t[0] = suya;
            TablaRecords tabla;
            std::copy(t.begin(), t.end(), tabla.begin());
            escribirBytes(ruta(), bytesDe(tabla));
        };
        FicheroRecords f(ruta(), conFallo(falsa));
        ASSERT_TRUE(brivanta::guardar(f, insercion(nuestra)).has_value());
        std::vector<TRegistro> esperada(10, TRegistro::marcador());
        esperada[0] = suya;
        esperada[1] = nuestra;
        TablaRecords t;
        std::copy(esperada.begin(), esperada.end(), t.begin());
        EXPECT_EQ(leerBytes(ruta()), bytesDe(t));
        EXPECT_EQ(listar(carpeta_), std::vector<std::string>{"datos.dat"});
    }
}

// ---- One game writes at a time, into the table as it is ------------------------------------

// Another game's hold on the table: a lock on a descriptor of its own.
struct OtraPartida {
    int fd = -1;
    explicit OtraPartida(const std::string &r) {
        fd = ::open(r.c_str(), O_RDWR | O_CLOEXEC);
        if (fd != -1 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    void soltar() {
        if (fd != -1)
            ::close(fd);
        fd = -1;
    }
    ~OtraPartida() { soltar(); }
};

// Where the first table is made: another game that opens it and takes the lock before us is
// waited for, and its table kept; a link a file server made but answered with EEXIST is ours; a
// temporary another game swept is made again. Each way the record is in the table once.
TEST_F(Escritura, PrimeraTablaEnCasosDeCarreraLlevaElRecordUnaVez) {
    const TRegistro suya = TRegistro::nuevo("Otra", 800, 'd');
    const TRegistro nuestra = TRegistro::nuevo("Ana", 500, 'f');
    const auto tablaCon = [](const std::vector<TRegistro> &primeras) {
        std::vector<TRegistro> t(10, TRegistro::marcador());
        std::copy(primeras.begin(), primeras.end(), t.begin());
        TablaRecords tabla;
        std::copy(t.begin(), t.end(), tabla.begin());
        return bytesDe(tabla);
    };
    const std::vector<Fallo> enSuSitio = {{Paso::Enlazar, 1, EPERM}, {Paso::RenombrarSinPisar, 1, EINVAL}};
    const struct {
        const char *nombre;
        std::vector<Fallo> fallos;
        Paso paso;      // before its first call, the other game acts
        bool otraTabla; // that game fills the new, still empty table under its own lock
        Bytes queda;
    } casos[] = {
        {"OtraTomaElCerrojoAntes", enSuSitio, Paso::Cerrojo, true, tablaCon({suya, nuestra})},
        {"EnlaceHechoQueDiceEEXIST", {{Paso::Enlazar, 1, EEXIST}}, Paso::Enlazar, false, tablaCon({nuestra})},
        {"TemporalBarridoENOENT", {{Paso::Enlazar, 1, ENOENT}}, Paso::Enlazar, false, tablaCon({nuestra})},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        vaciar(carpeta_);
        auto falsa = std::make_shared<Falsa>();
        falsa->fallos = c.fallos;
        OtraPartida *otra = nullptr;
        std::unique_ptr<OtraPartida> guarda;
        falsa->antes = [&](Paso p) {
            if (p != c.paso || falsa->llamadas[p] != 0)
                return;
            if (c.otraTabla) {
                guarda = std::make_unique<OtraPartida>(ruta());
                otra = guarda.get();
                ASSERT_NE(otra->fd, -1);
                escribirBytes(ruta(), tablaCon({suya}));
                return;
            }
            if (c.fallos[0].err == EEXIST) {
                // The server made the link; its answer was lost.
                for (const std::string &n : listar(carpeta_)) {
                    if (n.find(brivanta::kEtiquetaTemporal) != std::string::npos) {
                        ASSERT_EQ(::link(ruta(n).c_str(), ruta().c_str()), 0);
                    }
                }
            }
        };
        falsa->alEsperar = [&](int) {
            if (otra)
                otra->soltar();
        };
        FicheroRecords f(ruta(), conFallo(falsa));
        ASSERT_TRUE(brivanta::guardar(f, insercion(nuestra)).has_value());
        falsa->antes = {};
        EXPECT_EQ(leerBytes(ruta()), c.queda);
        EXPECT_EQ(listar(carpeta_), std::vector<std::string>{"datos.dat"});
    }
}

// The other game's table, and ours placed into it: 700 enters above its ninth entry (667).
Bytes suyaConLaNuestra(const std::vector<Bytes> &suya, const TRegistro &nuevo) {
    std::vector<Bytes> v(suya.begin(), suya.begin() + 8);
    const auto b = nuevo.codificar();
    v.emplace_back(b.begin(), b.end());
    v.push_back(suya[8]);
    return unir(v);
}

TEST_F(Escritura, CerrojoDeOtraPartidaSeEsperaYSeInsertaEnLaTablaQueDeja) {
    const auto suya = entradasRaras(10);
    const TRegistro nuevo = TRegistro::nuevo("Ana", 700, 'f');
    const struct {
        const char *nombre;
        bool reemplaza; // the other game renames a new table over the one we wait on
    } casos[] = {{"EscribeEnSitio", false}, {"ReemplazaElFichero", true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        escribirBytes(ruta(), diezMarcadores());
        OtraPartida otra(ruta());
        ASSERT_NE(otra.fd, -1);
        auto falsa = std::make_shared<Falsa>();
        falsa->alEsperar = [&](int n) {
            if (n != 3)
                return;
            if (c.reemplaza) {
                escribirBytes(ruta("nueva"), unir(suya));
                ASSERT_EQ(::rename(ruta("nueva").c_str(), ruta().c_str()), 0);
            } else {
                escribirBytes(ruta(), unir(suya));
            }
            otra.soltar();
        };
        FicheroRecords f(ruta(), conFallo(falsa));
        brivanta::ResultadoInsercion nuestra;
        nuestra.insertado = true;
        nuestra.puesto = 1; // where it entered the table this game read
        nuestra.nuevo = nuevo;
        const auto escrita = brivanta::guardar(f, nuestra);
        EXPECT_EQ(falsa->esperas, 3);
        // A wait on a file replaced meanwhile starts again on the file that took its name.
        EXPECT_EQ(falsa->llamadas[Paso::AbrirTabla], c.reemplaza ? 2 : 1);
        ASSERT_TRUE(escrita.has_value());
        EXPECT_EQ(leerBytes(ruta()), suyaConLaNuestra(suya, nuevo));
        EXPECT_EQ(bytesDe(*escrita), suyaConLaNuestra(suya, nuevo));
        EXPECT_EQ(listar(carpeta_), std::vector<std::string>{"datos.dat"});
    }
}

// A game that never lets go: after a few seconds the player is told, and nothing is written or
// taken away, not even a leftover temporary, which may be that game's save in progress.
TEST_F(Escritura, CerrojoQueNoSeSueltaNoEscribeNada) {
    const Bytes anterior = unir(entradasRaras(10));
    escribirBytes(ruta(), anterior);
    escribirBytes(temporal(ruta(), "9-9"), {1});
    OtraPartida otra(ruta());
    ASSERT_NE(otra.fd, -1);
    auto falsa = std::make_shared<Falsa>();
    FicheroRecords f(ruta(), conFallo(falsa));
    const int antes = descriptoresAbiertos();
    esperarErrorES([&] { f.reescribir(tablaDe(entradasRaras(10))); }, EWOULDBLOCK,
                   brivanta::kTextoTablaOcupada);
    // Long enough for another game's save to end, short enough for a player to wait for.
    EXPECT_GE(falsa->esperadoMs, 2500);
    EXPECT_LE(falsa->esperadoMs, 3500);
    EXPECT_EQ(leerBytes(ruta()), anterior);
    EXPECT_EQ(listar(carpeta_), (std::vector<std::string>{"datos.dat", "datos.dat.brivanta-tmp.9-9"}));
    EXPECT_EQ(descriptoresAbiertos(), antes);
}

// A file system without locks still takes the table; leftovers stay, since no lock says that no
// other game is saving.
TEST_F(Escritura, SinCerrojosSeEscribeIgual) {
    escribirBytes(ruta(), unir(entradasRaras(10)));
    escribirBytes(temporal(ruta(), "9-9"), {1});
    auto falsa = std::make_shared<Falsa>();
    falsa->fallos = {{Paso::Cerrojo, 1, ENOLCK}};
    FicheroRecords(ruta(), conFallo(falsa)).inicializar();
    EXPECT_EQ(leerBytes(ruta()), diezMarcadores());
    EXPECT_EQ(listar(carpeta_), (std::vector<std::string>{"datos.dat", "datos.dat.brivanta-tmp.9-9"}));
}

// A file server's lease refuses the open for a while: it is waited for within the same bound as
// a lock, never reported as an I/O error, and told apart from another game's lock.
TEST_F(Escritura, ArriendoDeOtroProgramaSeEspera) {
    const Bytes anterior = unir(entradasRaras(10));
    for (const bool suelta : {true, false}) {
        SCOPED_TRACE(suelta ? "released" : "kept");
        escribirBytes(ruta(), anterior);
        auto falsa = std::make_shared<Falsa>();
        const int veces = suelta ? 3 : 1000;
        for (int v = 1; v <= veces; ++v)
            falsa->fallos.push_back({Paso::AbrirTabla, v, EWOULDBLOCK});
        FicheroRecords f(ruta(), conFallo(falsa));
        if (suelta) {
            int leidas = 0;
            EXPECT_NO_THROW(f.leer([&](int i, const TRegistro &) {
                ++leidas;
                return i + 1;
            }));
            EXPECT_EQ(leidas, 10);
            EXPECT_EQ(falsa->esperas, 3);
        } else {
            esperarErrorES([&] { f.inicializar(); }, EWOULDBLOCK, brivanta::kTextoTablaEnUso);
            EXPECT_GE(falsa->esperadoMs, 2500);
            EXPECT_LE(falsa->esperadoMs, 3500);
            EXPECT_EQ(leerBytes(ruta()), anterior);
        }
    }
}

// A table replaced under us at every try is no other game's lock: the save gives up saying so.
TEST_F(Escritura, TablaQueCambiaSinCesarNoEsUnCerrojo) {
    escribirBytes(ruta(), diezMarcadores());
    auto falsa = std::make_shared<Falsa>();
    falsa->antes = [&](Paso p) {
        if (p != Paso::Cerrojo)
            return;
        escribirBytes(ruta("nueva"), diezMarcadores());
        ASSERT_EQ(::rename(ruta("nueva").c_str(), ruta().c_str()), 0);
    };
    esperarErrorES([&] { FicheroRecords(ruta(), conFallo(falsa)).inicializar(); }, EWOULDBLOCK,
                   brivanta::kTextoTablaEnUso);
    falsa->antes = {};
    EXPECT_EQ(leerBytes(ruta()), diezMarcadores());
    EXPECT_EQ(listar(carpeta_), std::vector<std::string>{"datos.dat"});
}

// ---- Links in a folder that everyone writes to ---------------------------------------------

// The kernel's protected_symlinks rule, kept by the game itself where the system has it off: in a
// sticky folder open to all, a link is followed only when it is the player's or the folder
// owner's. A link another user planted is refused as a table that cannot be used, and the file it
// names is neither read nor written, nor made when it is missing.
TEST_F(Escritura, EnlaceAjenoEnCarpetaCompartidaNoSeSigue) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a link another owner";
    constexpr unsigned kJugador = 1000;
    const struct {
        const char *nombre;
        mode_t carpeta;
        uid_t dueno; // the link's owner; the folder is root's
        bool sigue;
        bool existe = true; // the file the link names exists
    } casos[] = {
        {"DeOtroEnCarpetaCompartida", 01777, 65534, false},
        {"DeOtroSinDestino", 01777, 65534, false, false},
        {"DelJugador", 01777, kJugador, true},
        {"DelDuenoDeLaCarpeta", 01777, 0, true},
        {"CarpetaSinStickyBit", 0777, 65534, true},
        {"CarpetaStickyQueNoEsDeTodos", 01775, 65534, true},
    };
    const Bytes notas = {'m', 'i', 's', ' ', 'n', 'o', 't', 'a', 's'};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        vaciar(carpeta_);
        conModo(carpeta_, c.carpeta);
        ASSERT_EQ(::mkdir(ruta("casa").c_str(), 0755), 0);
        const std::string destino = ruta("casa/notas.txt");
        if (c.existe)
            escribirBytes(destino, notas);
        enlazar(destino, ruta());
        ASSERT_EQ(::lchown(ruta().c_str(), c.dueno, c.dueno), 0);

        auto falsa = std::make_shared<Falsa>();
        falsa->euid = kJugador;
        FicheroRecords f(ruta(), conFallo(falsa));
        const auto leer = [&] { f.leer([](int i, const TRegistro &) { return i + 1; }); };
        if (c.sigue) {
            if (c.existe) {
                EXPECT_THROW(leer(), ErrorES) << "nine bytes are no table";
            }
            EXPECT_NO_THROW(f.inicializar());
            EXPECT_EQ(leerBytes(destino), diezMarcadores());
        } else {
            if (c.existe) {
                esperarErrorES(leer, 5, "File access denied");
            }
            esperarErrorES([&] { f.inicializar(); }, 5, "File access denied");
            esperarErrorES([&] { f.reescribir(tablaDe(entradasRaras(10))); }, 5, "File access denied");
            if (c.existe) {
                EXPECT_EQ(leerBytes(destino), notas);
            } else {
                EXPECT_EQ(listar(ruta("casa")), std::vector<std::string>{});
            }
            EXPECT_EQ(falsa->llamadas[Paso::AbrirTabla], 0);
            EXPECT_EQ(falsa->llamadas[Paso::AbrirTemporal], 0);
        }
        struct stat enlace {};
        ASSERT_EQ(::lstat(ruta().c_str(), &enlace), 0);
        EXPECT_TRUE(S_ISLNK(enlace.st_mode));
    }
    conModo(carpeta_, 0700);
}

// A folder the player may not look at (its stat refused) cannot be shown to be shared: another
// user's link there is followed, and the open gives its own result (the table it names, read;
// "File not found" for a name that leads nowhere), not "File access denied".
TEST_F(Escritura, CarpetaQueNoSeDejaMirarNoNiegaElEnlace) {
    conModo(carpeta_, 01777);
    const std::string carpeta = carpeta_ + "/";
    for (const bool existe : {true, false}) {
        SCOPED_TRACE(existe ? "con destino" : "sin destino");
        vaciar(carpeta_);
        const std::string destino = ruta("otra.dat");
        if (existe)
            escribirBytes(destino, unir(entradasRaras(10)));
        enlazar(destino, ruta());
        auto falsa = std::make_shared<Falsa>();
        falsa->euid = ::geteuid() + 1; // the link is not the player's
        brivanta::SistemaFicheros sf = conFallo(falsa);
        const auto stat = sf.stat;
        sf.stat = [stat, carpeta](const char *r, struct stat *st) {
            if (carpeta == r) {
                errno = EACCES;
                return -1;
            }
            return stat(r, st);
        };
        FicheroRecords f(ruta(), sf);
        int leidas = 0;
        const auto leer = [&] {
            f.leer([&](int i, const TRegistro &) {
                ++leidas;
                return i + 1;
            });
        };
        if (existe) {
            EXPECT_NO_THROW(leer());
            EXPECT_EQ(leidas, 10);
        } else {
            esperarErrorES(leer, 2, "File not found");
        }
    }
    conModo(carpeta_, 0700);
}

// The name checked is a table, but another user swaps it for a link to the player's file just
// before the open. The open does not follow it: the link is looked at again, refused as another
// user's in a shared folder, and the player's file is neither read as the table nor written.
TEST_F(Escritura, EnlaceCambiadoJustoAntesDeAbrirNoSeSigue) {
    conModo(carpeta_, 01777);
    const unsigned otro = ::geteuid() + 2; // neither the player nor the folder's owner
    const Bytes notas = unir(entradasRaras(10));
    const std::string deljugador = ruta("notas.dat");
    for (const bool escribir : {false, true}) {
        SCOPED_TRACE(escribir ? "reset" : "lectura");
        vaciar(carpeta_);
        escribirBytes(deljugador, notas);
        // A second name: a table reached through it would be written in place, into the notes.
        ASSERT_EQ(::link(deljugador.c_str(), ruta("notas2.dat").c_str()), 0);
        escribirBytes(ruta(), diezMarcadores());
        auto falsa = std::make_shared<Falsa>();
        falsa->euid = ::geteuid() + 1;
        falsa->antes = [&](Paso p) {
            struct stat st {};
            if (p == Paso::AbrirTabla && ::lstat(ruta().c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
                ASSERT_EQ(::unlink(ruta().c_str()), 0);
                enlazar(deljugador, ruta());
            }
        };
        brivanta::SistemaFicheros sf = conFallo(falsa);
        const auto lstat = sf.lstat;
        sf.lstat = [lstat, otro](const char *r, struct stat *st) {
            const int res = lstat(r, st);
            if (res == 0 && S_ISLNK(st->st_mode))
                st->st_uid = otro;
            return res;
        };
        FicheroRecords f(ruta(), sf);
        if (escribir)
            esperarErrorES([&] { f.inicializar(); }, 5, "File access denied");
        else
            esperarErrorES([&] { f.leer([](int i, const TRegistro &) { return i + 1; }); }, 5,
                           "File access denied");
        EXPECT_EQ(leerBytes(deljugador), notas);
    }
    conModo(carpeta_, 0700);
}

// The attributes of an open file come sorted by name, whatever order the file system lists them
// in, so two files with the same ones compare equal.
TEST_F(Escritura, AtributosOrdenadosPorNombre) {
    escribirBytes(ruta(), diezMarcadores());
    const int fd = ::open(ruta().c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_NE(fd, -1);
    if (::fsetxattr(fd, "user.b", "2", 1, 0) != 0) {
        ::close(fd);
        GTEST_SKIP() << "no user attributes on this file system";
    }
    ASSERT_EQ(::fsetxattr(fd, "user.a", "1", 1, 0), 0);
    brivanta::Atributos atributos;
    ASSERT_EQ(brivanta::SistemaFicheros::posix().atributos(fd, atributos), 0);
    ::close(fd);
    std::vector<std::pair<std::string, std::string>> usuario;
    for (const auto &a : atributos)
        if (a.first.rfind("user.", 0) == 0)
            usuario.push_back(a);
    EXPECT_EQ(usuario, (std::vector<std::pair<std::string, std::string>>{{"user.a", "1"}, {"user.b", "2"}}));
}

// Runs `hacer` in a child process as `uid`, without root's groups; its exit status.
int comoUsuario(uid_t uid, const std::function<int()> &hacer) {
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(uid, uid, uid) != 0 ||
            ::setresuid(uid, uid, uid) != 0)
            ::_exit(100);
        ::_exit(hacer());
    }
    int estado = 0;
    if (hijo == -1 || ::waitpid(hijo, &estado, 0) != hijo || !WIFEXITED(estado))
        return -1;
    return WEXITSTATUS(estado);
}

// As it happens on a machine whose kernel does not keep the rule: user 65534 plants "datos.dat" in
// a shared folder as a link to another player's notes; that player's reset and save are refused
// and the notes stay as they were.
TEST_F(Escritura, EnlacePlantadoPorOtroUsuarioNoTocaLosFicherosDelJugador) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to play two other users";
    constexpr uid_t kPlantador = 65534;
    constexpr uid_t kJugador = 65533;
    conModo(carpeta_, 0755);
    const std::string compartida = ruta("tmp");
    ASSERT_EQ(::mkdir(compartida.c_str(), 01777), 0);
    conModo(compartida, 01777);
    const std::string casa = ruta("casa");
    ASSERT_EQ(::mkdir(casa.c_str(), 0755), 0);
    ASSERT_EQ(::chown(casa.c_str(), kJugador, kJugador), 0);
    const std::string notas = casa + "/notas.txt";
    const Bytes texto = {'n', 'o', 't', 'a', 's'};
    escribirBytes(notas, texto);
    ASSERT_EQ(::chown(notas.c_str(), kJugador, kJugador), 0);
    const std::string tabla = compartida + "/datos.dat";

    ASSERT_EQ(comoUsuario(kPlantador, [&] { return ::symlink(notas.c_str(), tabla.c_str()) == 0 ? 0 : 1; }),
              0);
    // 0: refused as a table that cannot be used; 1: written; 2: another error.
    const auto prueba = [&](const std::function<void(FicheroRecords &)> &hacer) {
        return comoUsuario(kJugador, [&] {
            FicheroRecords f(tabla);
            try {
                hacer(f);
            } catch (const ErrorES &e) {
                return e.codigo() == 5 ? 0 : 2;
            }
            return 1;
        });
    };
    EXPECT_EQ(prueba([](FicheroRecords &f) { f.inicializar(); }), 0);
    EXPECT_EQ(prueba([](FicheroRecords &f) { f.reescribir(tablaDe(entradasRaras(10))); }), 0);
    EXPECT_EQ(prueba([](FicheroRecords &f) { f.leer([](int i, const TRegistro &) { return i + 1; }); }), 0);
    EXPECT_EQ(leerBytes(notas), texto);
    EXPECT_EQ(listar(casa), std::vector<std::string>{"notas.txt"});
    EXPECT_EQ(listar(compartida), std::vector<std::string>{"datos.dat"});
}

// ---- Real disks that refuse new files ------------------------------------------------------

// A tmpfs of its own on the folder, in a mount namespace of this test process alone, so nothing
// outlives the test.
bool montarTmpfs(const std::string &carpeta, const std::string &opciones) {
    static const bool aislado =
        ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return aislado && ::mount("tmpfs", carpeta.c_str(), "tmpfs", 0, opciones.c_str()) == 0;
}

// Fills the disk: one file until no block is left, or empty files until no inode is.
void llenar(const std::string &carpeta, bool inodos) {
    const std::vector<char> bloque(4096, 'x');
    for (int k = 0;; ++k) {
        const std::string r = carpeta + "/relleno" + std::to_string(inodos ? k : 0);
        const int fd = ::open(r.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd == -1) {
            ASSERT_EQ(errno, ENOSPC);
            return;
        }
        long n = 0;
        while (!inodos && (n = ::write(fd, bloque.data(), bloque.size())) > 0) {
        }
        ::close(fd);
        if (!inodos) {
            ASSERT_EQ(n, -1);
            ASSERT_EQ(errno, ENOSPC);
            return;
        }
    }
}

TEST_F(Escritura, DiscoLlenoSeEscribeEnSitio) {
    const auto nueva = tablaDe(entradasRaras(10));
    for (const bool inodos : {false, true}) {
        SCOPED_TRACE(inodos ? "sin inodos" : "sin bloques");
        const std::string disco = ruta(inodos ? "inodos" : "bloques");
        ASSERT_EQ(::mkdir(disco.c_str(), 0755), 0);
        if (!montarTmpfs(disco, inodos ? "nr_inodes=16" : "size=64k"))
            GTEST_SKIP() << "cannot mount a tmpfs here";
        const std::string tabla = disco + "/datos.dat";
        escribirBytes(tabla, diezMarcadores());
        const ino_t antes = inodo(tabla);
        llenar(disco, inodos);
        try {
            FicheroRecords(tabla).reescribir(nueva);
        } catch (const ErrorES &e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(leerBytes(tabla), bytesDe(nueva));
        EXPECT_EQ(inodo(tabla), antes);
        ASSERT_EQ(::umount2(disco.c_str(), MNT_DETACH), 0);
    }
}

// A folder shared by several players (mode 1777) with a table another user made writable for all:
// the player may not rename over it, but may write it.
TEST_F(Escritura, CarpetaCompartidaConTablaDeOtroSeEscribeEnSitio) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to play a second user";
    conModo(carpeta_, 01777);
    escribirBytes(ruta(), unir(entradasRaras(10)));
    conModo(ruta(), 0666);
    struct stat antes {};
    ASSERT_EQ(::stat(ruta().c_str(), &antes), 0);
    const auto nueva = tablaDe(entradasRaras(10));

    const pid_t hijo = ::fork();
    ASSERT_NE(hijo, -1);
    if (hijo == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        try {
            FicheroRecords(ruta()).reescribir(nueva);
        } catch (const ErrorES &e) {
            std::cerr << e.what() << "\n";
            ::_exit(1);
        }
        ::_exit(0);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0);
    EXPECT_EQ(leerBytes(ruta()), bytesDe(nueva));
    struct stat despues {};
    ASSERT_EQ(::stat(ruta().c_str(), &despues), 0);
    EXPECT_EQ(despues.st_ino, antes.st_ino);
    EXPECT_EQ(despues.st_uid, antes.st_uid);
    EXPECT_EQ(despues.st_mode, antes.st_mode);
}

} // namespace
