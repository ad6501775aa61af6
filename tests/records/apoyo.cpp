// SPDX-License-Identifier: GPL-3.0-or-later
#include "apoyo.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace prueba {

// Gives each records test a temporary folder and handles tables both as raw 16-byte entries and as
// decoded values. The entry builders write out bytes by hand, and unir joins them into the image
// of a whole file. tablaDe and bytesDe cross between those bytes and the table through decodificar
// and codificar. SetUp stores the folder's path only once mkdtemp has succeeded, so after a
// failure TearDown finds carpeta_ empty and deletes nothing.
void ConCarpeta::SetUp() {
    const char *base = std::getenv("TMPDIR");
    std::string plantilla = std::string(base && *base ? base : "/tmp") + "/brivanta-records-XXXXXX";
    ASSERT_NE(::mkdtemp(plantilla.data()), nullptr);
    carpeta_ = plantilla;
}

void ConCarpeta::TearDown() {
    // With an error_code, remove_all reports trouble here instead of throwing out of the teardown.
    std::error_code ec;
    if (!carpeta_.empty())
        fs::remove_all(carpeta_, ec);
}

Bytes leerBytes(const std::string &ruta) {
    std::ifstream in(ruta, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + ruta);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void escribirBytes(const std::string &ruta, const Bytes &bytes) {
    std::ofstream out(ruta, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + ruta);
}

std::vector<std::string> listar(const std::string &carpeta) {
    std::vector<std::string> nombres;
    for (const auto &e : fs::directory_iterator(carpeta))
        nombres.push_back(e.path().filename().string());
    // A directory iterator promises no order, so the names are sorted to compare equal on any file
    // system.
    std::sort(nombres.begin(), nombres.end());
    return nombres;
}

int descriptoresAbiertos() {
    int n = 0;
    for ([[maybe_unused]] const auto &e : fs::directory_iterator("/proc/self/fd"))
        ++n;
    // The count includes the descriptor that the iteration itself holds, so compare two calls
    // rather than reading one as an absolute number.
    return n;
}

Bytes marcadorBytes() { return {6, '-', '-', '-', '-', '-', '-', 0, 0, 0, 0, 0, 0, 0, 1, 'p'}; }

// The seed must not be negative, since it indexes "fmd". Seed 1 with 963 points gives the name
// "EB1", 0xC5 in byte 4, 0xA4 in byte 11, the score as C3 03 (low byte first) and level 'm'.
Bytes entradaRara(int semilla, std::uint16_t puntos) {
    const auto s = static_cast<std::uint8_t>(semilla);
    Bytes b(16);
    b[0] = 3;
    b[1] = 'E';
    b[2] = static_cast<std::uint8_t>('A' + semilla % 26);
    b[3] = static_cast<std::uint8_t>('0' + semilla % 10);
    for (int k = 4; k <= 10; ++k) // name bytes past the length
        b[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(0xC0 + k + s);
    b[11] = static_cast<std::uint8_t>(0xA5 ^ s);
    b[12] = static_cast<std::uint8_t>(puntos & 0xFF);
    b[13] = static_cast<std::uint8_t>(puntos >> 8);
    b[14] = 1;
    b[15] = "fmd"[semilla % 3];
    return b;
}

Bytes unir(const std::vector<Bytes> &partes) {
    Bytes todo;
    for (const auto &p : partes)
        todo.insert(todo.end(), p.begin(), p.end());
    return todo;
}

brivanta::Bytes16 aBytes16(const Bytes &b) {
    brivanta::Bytes16 r{};
    // Checked before copying, because a longer input would run past the end of the array.
    if (b.size() != r.size())
        throw std::invalid_argument("an entry is 16 bytes");
    std::copy(b.begin(), b.end(), r.begin());
    return r;
}

brivanta::ResultadoInsercion insercion(const brivanta::TRegistro &nuevo, int puesto) {
    brivanta::ResultadoInsercion r;
    r.insertado = true;
    r.puesto = puesto;
    r.nuevo = nuevo;
    return r;
}

Bytes diezMarcadores() { return unir(std::vector<Bytes>(10, marcadorBytes())); }

std::vector<Bytes> entradasRaras(int n) {
    std::vector<Bytes> v;
    // The score stays positive up to k = 27, which gives 1; k = 28 would wrap to 65500.
    for (int k = 1; k <= n; ++k)
        v.push_back(entradaRara(k, static_cast<std::uint16_t>(1000 - 37 * k)));
    return v;
}

brivanta::TablaRecords tablaDe(const std::vector<Bytes> &entradas) {
    brivanta::TablaRecords t{};
    for (std::size_t k = 0; k < t.size(); ++k)
        t[k] = brivanta::TRegistro::decodificar(aBytes16(entradas.at(k)));
    return t;
}

Bytes bytesDe(const brivanta::TablaRecords &tabla) {
    Bytes b;
    for (const auto &e : tabla) {
        const auto e16 = e.codificar();
        b.insert(b.end(), e16.begin(), e16.end());
    }
    return b;
}

std::vector<int> escribirSinError(brivanta::FicheroRecords &f, bool inicializando,
                                  const brivanta::TablaRecords &tabla) {
    std::vector<int> filas;
    try {
        if (inicializando)
            f.inicializar([&](int i) { filas.push_back(i); });
        else
            f.reescribir(tabla);
    } catch (const brivanta::ErrorES &e) {
        // The failure is recorded without ending the test, and rows gathered before the error are
        // still returned.
        ADD_FAILURE() << e.what();
    }
    return filas;
}

} // namespace prueba
