// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the records tests: a private folder per test and byte-level file helpers.
#pragma once

#include "clasificacion.h"
#include "fichero.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace prueba {

using Bytes = std::vector<std::uint8_t>;

// Every test gets a fresh empty folder of its own, so nothing touches the source tree or
// another test's files.
class ConCarpeta : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string ruta(const std::string &nombre = "datos.dat") const { return carpeta_ + "/" + nombre; }
    std::string carpeta_;
};

Bytes leerBytes(const std::string &ruta);
void escribirBytes(const std::string &ruta, const Bytes &bytes);
// Names in a folder, sorted: shows any file left behind.
std::vector<std::string> listar(const std::string &carpeta);
// Descriptors open in this process: an error path that leaks one changes the count.
int descriptoresAbiertos();

// The placeholder entry as it lies on disk, written out by hand.
Bytes marcadorBytes();
// An entry with every unused byte set to something odd, so losing one shows.
Bytes entradaRara(int semilla, std::uint16_t puntos);
Bytes unir(const std::vector<Bytes> &partes);
brivanta::Bytes16 aBytes16(const Bytes &b);
Bytes diezMarcadores();
// n entries with odd unused bytes, scores falling from 963 by 37.
std::vector<Bytes> entradasRaras(int n);
// The first ten entries as a table.
brivanta::TablaRecords tablaDe(const std::vector<Bytes> &entradas);
Bytes bytesDe(const brivanta::TablaRecords &tabla);
// A result that ranked, to be saved: `nuevo` at `puesto`.
brivanta::ResultadoInsercion insercion(const brivanta::TRegistro &nuevo, int puesto = 1);

// Initialises (when `inicializando`) or rewrites with `tabla`, any ErrorES a test failure;
// returns the rows the initialisation refreshed.
std::vector<int> escribirSinError(brivanta::FicheroRecords &f, bool inicializando,
                                  const brivanta::TablaRecords &tabla);

template <class F> void esperarErrorES(F &&f, int codigo, const std::string &texto) {
    try {
        f();
        ADD_FAILURE() << "no ErrorES thrown, expected " << codigo << " " << texto;
    } catch (const brivanta::ErrorES &e) {
        EXPECT_EQ(e.codigo(), codigo);
        EXPECT_EQ(std::string(e.what()), texto);
    }
}

} // namespace prueba
