// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the records file as the game uses it: the records window's read and row texts, and the
// end-of-game insertion and save. Input: two bytes of total (little-endian), one byte choosing
// the level tag, the player's name and whose the table is, then the bytes of "datos.dat".
#include "clasificacion.h"
#include "cp1252.h"
#include "disco_memoria.h"
#include "entrada_a_mano.h"
#include "fichero.h"
#include "filas.h"
#include "registro.h"
#include "verificar.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace brivanta;

namespace {

constexpr std::size_t kCabecera = 3;
constexpr std::array<char, 3> kNiveles = {'f', 'm', 'd'};
// Names the dialog may return, already in code page 1252: short, empty, too long, exactly ten,
// with letters outside ASCII, and with bytes the code page leaves undefined.
const std::array<std::string, 6> kNombres = {
    "Ana",
    "",
    "Bartolomeo123",
    "0123456789",
    "\xD1"
    "and\xFA", // split: a hex escape would swallow the "a"
    std::string("\x80\x81\x8D\x8F\x90\x9D\xFF\0z", 9),
};

Bytes16 trozo(const std::vector<std::uint8_t> &f, std::size_t i) {
    Bytes16 b{};
    std::memcpy(b.data(), f.data() + i * kTamRegistro, kTamRegistro);
    return b;
}

std::u32string ascii(const std::string &s) { return std::u32string(s.begin(), s.end()); }

// The row texts of one entry as the records window shows them.
void comprobarTextos(int r, const TRegistro &e) {
    const std::u32string nombre = textoNombreFila(r, e);
    const std::u32string puntos = textoPuntosFila(e);
    VERIFICAR(nombre.size() <= 15);
    VERIFICAR(puntos.size() <= 11);
    const std::u32string puesto = ascii(std::to_string(r) + ".- ");
    VERIFICAR(nombre.compare(0, puesto.size(), puesto) == 0);
    VERIFICAR(puntos == ascii(std::to_string(e.puntos) + " Ptos."));

    // Name: at most the ten stored bytes, each one character; control and undefined bytes show as
    // U+FFFD and go back to the file as '?', every other byte goes back as itself.
    const std::string bytes = e.nombreCp1252();
    VERIFICAR(bytes.size() == std::min<std::size_t>(e.nombreLen, 10));
    const std::u32string visto = desdeCp1252(bytes);
    VERIFICAR(visto.size() == bytes.size());
    VERIFICAR(nombre.substr(puesto.size()) == visto.substr(0, 15 - puesto.size()));
    const std::string vuelta = aCp1252(visto);
    VERIFICAR(vuelta.size() == bytes.size());
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        const auto b = static_cast<unsigned char>(bytes[k]);
        const bool indefinido =
            b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        VERIFICAR((visto[k] == U'\uFFFD') == indefinido);
        VERIFICAR(vuelta[k] == (indefinido ? '?' : bytes[k]));
        VERIFICAR(visto[k] < 0xD800 || (visto[k] >= 0xE000 && visto[k] <= 0xFFFD));
    }
}

void sinRestos(const brivanta::fuzz::DiscoEnMemoria &disco) {
    VERIFICAR(disco.abiertos() == 0);      // every descriptor closed
    VERIFICAR(disco.ficheros() == 1);      // no temporary file left beside the table
    VERIFICAR(disco.usosIndebidos() == 0); // no double close, no read on a write-only descriptor
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t tam) {
    if (tam < kCabecera)
        return 0;
    const auto total = static_cast<std::uint16_t>(datos[0] | (datos[1] << 8));
    const char nivel = kNiveles[datos[2] % kNiveles.size()];
    const std::string &jugador = kNombres[(datos[2] / kNiveles.size()) % kNombres.size()];
    // Another user's table is written in place, the player's own replaced by a new file.
    const bool ajena = (datos[2] / (kNiveles.size() * kNombres.size())) % 2 == 1;
    const std::vector<std::uint8_t> fichero(datos + kCabecera, datos + tam);

    static brivanta::fuzz::DiscoEnMemoria disco("datos.dat");
    disco.poner(fichero.data(), fichero.size(), ajena);
    FicheroRecords records("datos.dat", disco.sistema());

    const std::size_t completas = fichero.size() / kTamRegistro;
    const bool cola = fichero.size() % kTamRegistro != 0; // the file ends inside an entry

    // The records window's read: every entry read is the file's, byte for byte, in order.
    {
        std::vector<TRegistro> leidas;
        bool error = false;
        try {
            records.leer([&](int i, const TRegistro &e) {
                VERIFICAR(i == static_cast<int>(leidas.size()) + 1);
                VERIFICAR(i <= kNumRegistros);
                VERIFICAR(e.codificar() == trozo(fichero, leidas.size()));
                comprobarTextos(i, e);
                leidas.push_back(e);
                return i + 1;
            });
        } catch (const ErrorES &e) {
            VERIFICAR(e.codigo() == 100);
            VERIFICAR(std::string(e.what()) == "Read beyond end of file");
            error = true;
        }
        const std::size_t limite = kNumRegistros;
        VERIFICAR(leidas.size() == std::min(completas, limite));
        VERIFICAR(error == (cola && completas < limite));
        for (int i = static_cast<int>(leidas.size()) + 1; i <= kNumRegistros; ++i)
            VERIFICAR(textoNombreMarcador(i).size() <= 12);
        VERIFICAR(disco.contenido() == fichero);
        sinRestos(disco);
    }

    // The end of a game: the new total goes above the first entry with a strictly lower score.
    std::size_t puesto = 0;
    for (std::size_t k = 0; k < std::min<std::size_t>(completas, kNumRegistros); ++k)
        if (TRegistro::decodificar(trozo(fichero, k)).puntos < total) {
            puesto = k + 1;
            break;
        }
    // An insertion takes a position, so one entry fewer fits before the limit.
    const std::size_t limite = puesto != 0 ? kNumRegistros - 1 : kNumRegistros;
    const std::size_t leidas = std::min(completas, limite);
    const bool errorEsperado = cola && completas < limite;

    std::vector<int> preguntas;
    ResultadoInsercion res;
    try {
        res = insertar(records, total, nivel, [&](int p) {
            preguntas.push_back(p);
            return jugador;
        });
        VERIFICAR(!errorEsperado);
    } catch (const ErrorES &e) {
        VERIFICAR(errorEsperado);
        VERIFICAR(e.codigo() == 100);
        VERIFICAR(std::string(e.what()) == "Read beyond end of file");
    }
    // At most one insertion, and the name is asked only for it.
    VERIFICAR(preguntas.size() == (puesto != 0 ? 1u : 0u));
    VERIFICAR(preguntas.empty() || preguntas[0] == static_cast<int>(puesto));
    VERIFICAR(disco.contenido() == fichero); // the insertion alone writes nothing
    sinRestos(disco);
    if (errorEsperado)
        return 0;

    VERIFICAR(res.insertado == (puesto != 0));
    VERIFICAR(res.puesto == static_cast<int>(puesto));
    const Bytes16 marcador = TRegistro::marcador().codificar();
    for (std::size_t fila = 1; fila <= static_cast<std::size_t>(kNumRegistros); ++fila) {
        const Bytes16 b = res.tabla[fila - 1].codificar();
        if (puesto != 0 && fila == puesto) {
            VERIFICAR(b == prueba::entradaAMano(jugador, total, nivel));
            continue;
        }
        // Entries carried over keep every byte and move down one place below the new one.
        const std::size_t origen = puesto != 0 && fila > puesto ? fila - 1 : fila;
        if (origen <= leidas)
            VERIFICAR(b == trozo(fichero, origen - 1));
        else
            VERIFICAR(b == marcador); // past the last entry read
        // Never above an equal score: everything above the new entry scores at least as much.
        if (puesto != 0 && fila < puesto)
            VERIFICAR(res.tabla[fila - 1].puntos >= total);
        if (puesto != 0 && fila == puesto + 1 && origen <= leidas)
            VERIFICAR(res.tabla[fila - 1].puntos < total);
    }

    // The save: into the table as it is (unchanged here), exactly the ten entries and nothing
    // else, whether by a new file or in place over a longer one.
    const std::optional<TablaRecords> guardada = guardar(records, res);
    VERIFICAR(guardada.has_value() == res.insertado);
    sinRestos(disco);
    if (!res.insertado) {
        VERIFICAR(disco.contenido() == fichero);
        return 0;
    }
    VERIFICAR(*guardada == res.tabla);
    const std::vector<std::uint8_t> &escrito = disco.contenido();
    VERIFICAR(escrito.size() == static_cast<std::size_t>(kNumRegistros * kTamRegistro));
    for (std::size_t k = 0; k < static_cast<std::size_t>(kNumRegistros); ++k)
        VERIFICAR(trozo(escrito, k) == res.tabla[k].codificar());
    int releidas = 0;
    records.leer([&](int i, const TRegistro &e) {
        VERIFICAR(e == res.tabla[static_cast<std::size_t>(i - 1)]);
        ++releidas;
        return i + 1;
    });
    VERIFICAR(releidas == kNumRegistros);
    sinRestos(disco);
    return 0;
}
