// SPDX-License-Identifier: GPL-3.0-or-later
// The end-of-game insertion: where a score lands, what moves down, and what is carried over.
#include "apoyo.h"

#include "clasificacion.h"
#include "fichero.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// The new entry written out by hand, independent of the code under test.
Bytes nuevaBytes(const std::string &nombre, std::uint16_t total, char nivel) {
    Bytes b(16, 0);
    const std::size_t n = std::min<std::size_t>(nombre.size(), 10);
    b[0] = static_cast<std::uint8_t>(n);
    for (std::size_t k = 0; k < n; ++k)
        b[1 + k] = static_cast<std::uint8_t>(nombre[k]);
    b[12] = static_cast<std::uint8_t>(total & 0xFF);
    b[13] = static_cast<std::uint8_t>(total >> 8);
    b[14] = 1;
    b[15] = static_cast<std::uint8_t>(nivel);
    return b;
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

    if (res.insertado) {
        f.reescribir(res.tabla);
        EXPECT_EQ(leerBytes(ruta()), unir(esperada));
    }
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
