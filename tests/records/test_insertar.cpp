// SPDX-License-Identifier: GPL-3.0-or-later
// The end-of-game insertion: where a score lands, what moves down, and what is carried over.
#include "apoyo.h"
#include "entrada_a_mano.h"

#include "clasificacion.h"
#include "escritura_segura.h"
#include "falsa.h"
#include "fichero.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sys/wait.h>
#include <unistd.h>

using brivanta::FicheroRecords;
using brivanta::TRegistro;
using namespace prueba;

namespace {

constexpr int kM = -1; // a placeholder entry in the file

struct CasoInsercion {
    std::string nombre;
    std::vector<int> fichero; // scores of the file's entries, best first; kM a placeholder
    std::uint16_t total;
    std::string jugador; // name the dialog returns, already code page 1252
    char nivel;
    int puesto; // 0: no insertion
    // Expected table, one char a row: '1'..'9', 'a' (10): that file entry; 'N' the new one;
    // '-' a placeholder the file did not supply.
    std::string tabla;
};
// Test names show the case name, not a dump of its bytes.
void PrintTo(const CasoInsercion &c, std::ostream *os) { *os << c.nombre; }

Bytes nuevaBytes(const std::string &nombre, std::uint16_t total, char nivel) {
    const auto b = entradaAMano(nombre, total, nivel);
    return Bytes(b.begin(), b.end());
}

class Insercion : public ConCarpeta, public ::testing::WithParamInterface<CasoInsercion> {};

TEST_P(Insercion, ColocaYConservaCadaByte) {
    const auto &c = GetParam();
    std::vector<Bytes> fichero;
    for (std::size_t k = 0; k < c.fichero.size(); ++k)
        fichero.push_back(c.fichero[k] == kM ? marcadorBytes()
                                             : entradaRara(static_cast<int>(k) + 1,
                                                           static_cast<std::uint16_t>(c.fichero[k])));
    const Bytes contenido = unir(fichero);
    escribirBytes(ruta(), contenido);

    std::vector<Bytes> esperada;
    for (const char fila : c.tabla) {
        if (fila == 'N')
            esperada.push_back(nuevaBytes(c.jugador, c.total, c.nivel));
        else if (fila == '-')
            esperada.push_back(marcadorBytes());
        else
            esperada.push_back(fichero.at(static_cast<std::size_t>(fila == 'a' ? 9 : fila - '1')));
    }
    ASSERT_EQ(esperada.size(), 10u);

    FicheroRecords f(ruta());
    std::vector<int> preguntas;
    const auto res = brivanta::insertar(f, c.total, c.nivel, [&](int puesto) {
        preguntas.push_back(puesto);
        return c.jugador;
    });

    EXPECT_EQ(res.insertado, c.puesto != 0);
    EXPECT_EQ(res.puesto, c.puesto);
    EXPECT_EQ(preguntas, c.puesto ? std::vector<int>{c.puesto} : std::vector<int>{});
    for (std::size_t k = 0; k < 10; ++k)
        EXPECT_EQ(res.tabla[k].codificar(), aBytes16(esperada[k])) << "row " << k + 1;
    EXPECT_EQ(leerBytes(ruta()), contenido) << "insertion alone must not write";

    // Saved into the file as it is, which has not changed: the same table.
    const auto guardada = brivanta::guardar(f, res);
    EXPECT_EQ(guardada.has_value(), res.insertado);
    EXPECT_EQ(leerBytes(ruta()), res.insertado ? unir(esperada) : contenido);
}

std::vector<int> escalera(int desde, int paso, int n) {
    std::vector<int> v;
    v.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        v.push_back(desde - paso * k);
    return v;
}

const std::vector<int> kDiezMarcadores(10, kM);

INSTANTIATE_TEST_SUITE_P(
    Casos, Insercion,
    ::testing::Values(
        CasoInsercion{"EmpateQuedaDebajo",
                      {900, 700, 700, 500, kM, kM, kM, kM, kM, kM},
                      700,
                      "Ana",
                      'm',
                      4,
                      "123N456789"},
        CasoInsercion{"PrimeroEnFicheroNuevo", kDiezMarcadores, 50, "Ana", 'f', 1, "N123456789"},
        CasoInsercion{"DecimoExpulsaAlAntiguo", escalera(1000, 100, 10), 150, "Ana", 'd', 10, "123456789N"},
        CasoInsercion{"DecimoIgualNoEntra", escalera(1000, 100, 10), 100, "Ana", 'd', 0, "123456789a"},
        CasoInsercion{"TotalCeroNuncaEntra", kDiezMarcadores, 0, "Ana", 'f', 0, "123456789a"},
        CasoInsercion{"FicheroCortoEntraEnSuTramo", {900, 700, 500}, 800, "Ana", 'm', 2, "1N23------"},
        CasoInsercion{"FicheroCortoSoloHastaSuFinal", {900, 700, 500}, 600, "Ana", 'm', 3, "12N3------"},
        CasoInsercion{"FicheroCortoNoLlegaMasAlla", {900, 700, 500}, 100, "Ana", 'm', 0, "123-------"},
        CasoInsercion{"FicheroVacioNoDaResultado", {}, 500, "Ana", 'f', 0, "----------"},
        CasoInsercion{"DoceEntradasSoloCuentanDiez", escalera(1200, 100, 12), 1300, "Ana", 'f', 1,
                      "N123456789"},
        CasoInsercion{"PuntosAltosSinSigno",
                      {40000, 20000, kM, kM, kM, kM, kM, kM, kM, kM},
                      30000,
                      "Ana",
                      'd',
                      2,
                      "1N23456789"},
        CasoInsercion{"MaximoPorEncima",
                      {65534, 1, kM, kM, kM, kM, kM, kM, kM, kM},
                      65535,
                      "Ana",
                      'd',
                      1,
                      "N123456789"},
        CasoInsercion{"NombreLargoCortado", kDiezMarcadores, 10, "Bartolomeo123", 'f', 1, "N123456789"},
        CasoInsercion{"NombreCp1252", escalera(500, 10, 10), 495,
                      "\xD1"
                      "and\xFA",
                      'm', 2, "1N23456789"}),
    [](const auto &info) { return info.param.nombre; });

// Another game in the same folder saves while this one asks for the name: the result goes into
// the table that game left, and both results stay.
TEST_F(ConCarpeta, OtraPartidaGuardaMientrasSePideElNombre) {
    const TRegistro suya = TRegistro::nuevo("Otra", 800, 'd');
    const auto b = suya.codificar();
    const Bytes suyaBytes(b.begin(), b.end());
    const Bytes nuestra = nuevaBytes("Ana", 500, 'f');
    const struct {
        const char *nombre;
        std::function<void(const std::string &)> otraPartida;
        Bytes queda;   // the file afterwards
        bool guardada; // our result entered
        int error = 0; // what the save reports instead
    } casos[] = {
        {"AmbasQuedan",
         [&](const std::string &r) {
             escribirBytes(r, unir({suyaBytes, unir(std::vector<Bytes>(9, marcadorBytes()))}));
         },
         unir({suyaBytes, nuestra, unir(std::vector<Bytes>(8, marcadorBytes()))}), true},
        {"YaNoEntra",
         [&](const std::string &r) { escribirBytes(r, unir(std::vector<Bytes>(10, suyaBytes))); },
         unir(std::vector<Bytes>(10, suyaBytes)), false},
        {"TablaBorrada", [&](const std::string &r) { std::filesystem::remove(r); },
         unir({nuestra, unir(std::vector<Bytes>(9, marcadorBytes()))}), true},
        // Cut inside the tenth entry, which the first read, one place ahead, never reaches.
        {"TablaIlegible",
         [&](const std::string &r) {
             escribirBytes(r, unir({unir(std::vector<Bytes>(9, suyaBytes)), {1, 2, 3, 4}}));
         },
         unir({unir(std::vector<Bytes>(9, suyaBytes)), {1, 2, 3, 4}}), false, 100},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        escribirBytes(ruta(), diezMarcadores());
        FicheroRecords f(ruta());
        const auto res = brivanta::insertar(f, 500, 'f', [&](int) {
            c.otraPartida(ruta());
            return std::string("Ana");
        });
        ASSERT_TRUE(res.insertado);
        EXPECT_EQ(res.puesto, 1); // what the notice showed
        if (c.error != 0) {
            esperarErrorES([&] { brivanta::guardar(f, res); }, c.error, "Read beyond end of file");
        } else {
            EXPECT_EQ(brivanta::guardar(f, res).has_value(), c.guardada);
        }
        EXPECT_EQ(leerBytes(ruta()), c.queda);
    }
}

// Several games end in one folder at once: every one read the table before any saved, and every
// result is kept.
TEST_F(ConCarpeta, VariasPartidasALaVezConservanCadaResultado) {
    constexpr int kPartidas = 5;
    escribirBytes(ruta(), diezMarcadores());
    int listas[2], adelante[2];
    ASSERT_EQ(::pipe(listas), 0);
    ASSERT_EQ(::pipe(adelante), 0);
    std::vector<pid_t> hijos;
    for (int k = 1; k <= kPartidas; ++k) {
        const pid_t hijo = ::fork();
        ASSERT_NE(hijo, -1);
        if (hijo == 0) {
            try {
                FicheroRecords f(ruta());
                const auto res = brivanta::insertar(f, static_cast<std::uint16_t>(100 * k), 'm',
                                                    [&](int) { return "J" + std::to_string(k); });
                char x = 0;
                if (!res.insertado || ::write(listas[1], &x, 1) != 1 || ::read(adelante[0], &x, 1) != 1)
                    ::_exit(2);
                brivanta::guardar(f, res);
            } catch (const std::exception &e) {
                std::cerr << e.what() << "\n";
                ::_exit(1);
            }
            ::_exit(0);
        }
        hijos.push_back(hijo);
    }
    // Every game has read the table and holds its result before the first one saves.
    for (int k = 0; k < kPartidas; ++k) {
        char x = 0;
        ASSERT_EQ(::read(listas[0], &x, 1), 1);
    }
    const std::string todos(kPartidas, 'x');
    ASSERT_EQ(::write(adelante[1], todos.data(), todos.size()), static_cast<long>(todos.size()));
    for (const pid_t hijo : hijos) {
        int estado = 0;
        ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    }
    for (int fd : {listas[0], listas[1], adelante[0], adelante[1]})
        ::close(fd);

    std::vector<Bytes> esperada;
    for (int k = kPartidas; k >= 1; --k)
        esperada.push_back(nuevaBytes("J" + std::to_string(k), static_cast<std::uint16_t>(100 * k), 'm'));
    esperada.resize(10, marcadorBytes());
    EXPECT_EQ(leerBytes(ruta()), unir(esperada));
}

// The save reads the table as the insertion does, one place ahead from where the total enters:
// a file cut inside its tenth entry takes the result as it did when first read.
TEST_F(ConCarpeta, GuardarLeeComoLaInsercion) {
    const auto nueve = entradasRaras(9);
    const Bytes contenido = unir({unir(nueve), {1, 2, 3, 4}});
    escribirBytes(ruta(), contenido);
    FicheroRecords f(ruta());
    const auto res = brivanta::insertar(f, 2000, 'd', [](int) { return std::string("Ana"); });
    ASSERT_EQ(res.puesto, 1);
    ASSERT_TRUE(brivanta::guardar(f, res).has_value());
    std::vector<Bytes> esperada = {nuevaBytes("Ana", 2000, 'd')};
    esperada.insert(esperada.end(), nueve.begin(), nueve.end());
    EXPECT_EQ(leerBytes(ruta()), unir(esperada));
}

// A save that fails keeps the result for another try, on the table as it is then. A try that
// failed once the table was written (its flush, say) does not place the result a second time; one
// that failed before writing does, even beside an equal entry from an earlier game.
TEST_F(ConCarpeta, GuardadoPendienteSeReintentaSinDuplicar) {
    const Bytes nuestra = nuevaBytes("Ana", 500, 'f');
    std::vector<Fallo> ocupada;
    for (int v = 1; v <= brivanta::kEsperasCerrojo + 1; ++v)
        ocupada.push_back({Paso::Cerrojo, v, EWOULDBLOCK});
    const struct {
        const char *nombre;
        std::vector<Fallo> fallos; // the first try's
        bool yaHabia;              // the table holds an equal entry from an earlier game
        const char *error;
        int quedan;             // entries equal to ours afterwards
        bool reemplaza = false; // the table is replaced, not written in place
    } casos[] = {
        {"Ocupada", ocupada, false, brivanta::kTextoTablaOcupada, 1},
        {"VaciarFalla", {{Paso::FsyncEnSitio, 1, EIO}}, false, "I/O error 5", 1},
        // The new table took the old one's name; only the folder's flush failed.
        {"VaciarCarpetaTrasRenombrar", {{Paso::FsyncCarpeta, 1, EIO}}, false, "I/O error 5", 1, true},
        {"OcupadaConOtraIgual", ocupada, true, brivanta::kTextoTablaOcupada, 2},
        {"VaciarFallaConOtraIgual", {{Paso::FsyncEnSitio, 1, EIO}}, true, "I/O error 5", 2},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<Bytes> antes(10, marcadorBytes());
        if (c.yaHabia)
            antes[0] = nuestra;
        escribirBytes(ruta(), unir(antes));
        auto falsa = std::make_shared<Falsa>();
        falsa->fallos = c.fallos;
        if (!c.reemplaza)
            falsa->sinCrear = EACCES; // in place, where a flush of the table can fail
        FicheroRecords f(ruta(), conFallo(falsa));
        brivanta::GuardadoPendiente pendiente(
            f, insercion(TRegistro::decodificar(aBytes16(nuestra)), c.yaHabia ? 2 : 1));
        esperarErrorES([&] { pendiente.intentar(); }, c.fallos[0].err == EIO ? EIO : EWOULDBLOCK, c.error);
        ASSERT_TRUE(pendiente.intentar().has_value());
        const Bytes despues = leerBytes(ruta());
        ASSERT_EQ(despues.size(), 160u);
        int iguales = 0;
        for (std::size_t k = 0; k < 10; ++k)
            iguales += Bytes(despues.begin() + static_cast<long>(16 * k),
                             despues.begin() + static_cast<long>(16 * (k + 1))) == nuestra;
        EXPECT_EQ(iguales, c.quedan);
        EXPECT_EQ(Bytes(despues.begin(), despues.begin() + 16), nuestra);
    }
}

TEST_F(ConCarpeta, InsertarSinFicheroInformaSinPreguntar) {
    FicheroRecords f(ruta());
    bool preguntado = false;
    esperarErrorES(
        [&] {
            brivanta::insertar(f, 500, 'f', [&](int) {
                preguntado = true;
                return std::string("Ana");
            });
        },
        2, "File not found");
    EXPECT_FALSE(preguntado);
}

} // namespace
