// SPDX-License-Identifier: GPL-3.0-or-later
// A card set's layout: its file names, the bitmap the game reads, the bounded read of a file from
// the player's disk and the faces' description file.
#include "baraja.h"
#include "bmp.h"
#include "caras.h"
#include "lectura.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace brivanta::baraja;

namespace {

struct CarpetaTemporal {
    fs::path ruta;
    CarpetaTemporal() {
        std::string plantilla = (fs::temp_directory_path() / "baraja-XXXXXX").string();
        ruta = ::mkdtemp(plantilla.data());
    }
    ~CarpetaTemporal() {
        std::error_code e;
        fs::remove_all(ruta, e);
    }
    std::string escribir(const std::string &nombre, const std::string &datos) const {
        std::ofstream(ruta / nombre, std::ios::binary) << datos;
        return (ruta / nombre).string();
    }
};

std::uint32_t le32(const std::vector<std::uint8_t> &b, std::size_t i) {
    return b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) | (std::uint32_t{b[i + 3]} << 24);
}

} // namespace

TEST(Nombres, CarasYDensidades) {
    EXPECT_EQ(nombreCara(7), "07.bmp");
    EXPECT_EQ(nombreCara(45), "45.bmp");
    EXPECT_EQ(conDensidad("07.bmp", 1), "07.bmp");
    EXPECT_EQ(conDensidad("07.bmp", 2), "07@2x.bmp");
    EXPECT_EQ(conDensidad("incognita.bmp", 3), "incognita@3x.bmp");
    EXPECT_EQ(conDensidad("f.ico", 2), "f@2x.ico");
}

// A 3 × 2 picture: rows padded to four bytes, stored from the bottom, blue-green-red; a source
// row longer than the picture (`paso`) is read only as far as its width.
TEST(Bmp, FilasDesdeAbajoConRellenoYPaso) {
    const std::vector<std::uint32_t> pixeles{0xFF112233, 0xFF445566, 0xFF778899, 0xDEADBEEF,
                                             0xFFAABBCC, 0xFFDDEEFF, 0xFF010203, 0xDEADBEEF};
    const std::vector<std::uint8_t> b = bmp24(3, 2, pixeles, 4);
    ASSERT_EQ(b.size(), 54U + 2 * 12);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(le32(b, 2), b.size());
    EXPECT_EQ(le32(b, 10), 54U);
    EXPECT_EQ(le32(b, 18), 3U);
    EXPECT_EQ(le32(b, 22), 2U); // positive height: bottom-up
    EXPECT_EQ(b[28], 24);
    EXPECT_EQ(le32(b, 30), 0U);
    const std::vector<std::uint8_t> abajo(b.begin() + 54, b.begin() + 66);
    EXPECT_EQ(abajo,
              (std::vector<std::uint8_t>{0xCC, 0xBB, 0xAA, 0xFF, 0xEE, 0xDD, 0x03, 0x02, 0x01, 0, 0, 0}));
    const std::vector<std::uint8_t> arriba(b.begin() + 66, b.end());
    EXPECT_EQ(arriba,
              (std::vector<std::uint8_t>{0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77, 0, 0, 0}));
}

TEST(Bmp, PixelesQueNoCubrenLaImagenSeRechazan) {
    const std::vector<std::uint32_t> pocos(5);
    EXPECT_THROW(bmp24(3, 2, pocos, 3), std::invalid_argument);
    EXPECT_THROW(bmp24(3, 2, pocos, 2), std::invalid_argument);
    EXPECT_THROW(bmp24(0, 2, pocos, 0), std::invalid_argument);
}

TEST(Lectura, FicheroEnteroYSuPrincipio) {
    CarpetaTemporal c;
    const std::string ruta = c.escribir("foto.jpg", std::string(100000, 'x') + "fin");
    const Leido todo = leerFichero(ruta, 200000);
    ASSERT_TRUE(todo);
    EXPECT_EQ(todo.bytes.size(), 100003U);
    EXPECT_EQ(std::string(todo.bytes.end() - 3, todo.bytes.end()), "fin");
    const Leido principio = leerFichero(ruta, 200000, 16);
    ASSERT_TRUE(principio);
    EXPECT_EQ(principio.bytes.size(), 16U);
    EXPECT_EQ(principio.tamano, 100003);
    // Exactly at the bound is read; one byte past it is not, nor is its beginning.
    EXPECT_TRUE(leerFichero(ruta, 100003));
    EXPECT_EQ(leerFichero(ruta, 100002).fallo, Leido::Fallo::Grande);
    EXPECT_EQ(leerFichero(ruta, 100002, 16).fallo, Leido::Fallo::Grande);
    const std::string vacio = c.escribir("vacio", "");
    const Leido nada = leerFichero(vacio, 10);
    ASSERT_TRUE(nada);
    EXPECT_TRUE(nada.bytes.empty());
}

// A file that holds more than fstat said (/proc says 0) is read to its end, within the bound.
TEST(Lectura, MasDeLoQueDecia) {
    const Leido mapas = leerFichero("/proc/self/maps", 1 << 24);
    ASSERT_TRUE(mapas);
    EXPECT_EQ(mapas.tamano, 0);
    ASSERT_GT(mapas.bytes.size(), 1000U);
    EXPECT_EQ(mapas.bytes.back(), '\n');
    EXPECT_EQ(leerFichero("/proc/self/maps", 600).fallo, Leido::Fallo::Grande);
}

// What a hostile folder holds is refused before anything is read, and a FIFO does not hang.
TEST(Lectura, SoloFicherosRegulares) {
    CarpetaTemporal c;
    const std::string fifo = (c.ruta / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(leerFichero(fifo, 1000).fallo, Leido::Fallo::NoRegular);
    EXPECT_EQ(leerFichero(c.ruta.string(), 1000).fallo, Leido::Fallo::NoRegular);
    EXPECT_EQ(leerFichero("/dev/zero", 1000).fallo, Leido::Fallo::NoRegular);
    const std::string enlace = (c.ruta / "enlace").string();
    ASSERT_EQ(::symlink("/dev/zero", enlace.c_str()), 0);
    EXPECT_EQ(leerFichero(enlace, 1000).fallo, Leido::Fallo::NoRegular);
    const Leido falta = leerFichero((c.ruta / "no-esta").string(), 1000);
    EXPECT_EQ(falta.fallo, Leido::Fallo::NoSeAbre);
    EXPECT_EQ(falta.error, ENOENT);
}

TEST(Caras, SeLeeLoQueSeEscribe) {
    Caras caras;
    caras.origen = Caras::Origen::Fotos;
    caras.propias = 12;
    caras.nombres[1] = "Abuela en la playa";
    caras.nombres[12] = "東京";
    caras.nombres[45] = "cerezas";
    const Caras leidas = leerTextoCaras(textoCaras(caras));
    EXPECT_EQ(leidas.origen, Caras::Origen::Fotos);
    EXPECT_EQ(leidas.propias, 12);
    EXPECT_EQ(leidas.nombres, caras.nombres);
}

TEST(Caras, LoQueNoSeEntiendeSeIgnora) {
    const Caras c = leerTextoCaras("origen juego\r\npropias 99\n00 cero\n46 fuera\n7 corto\n"
                                   "03 tres\n03 otra vez\nbasura\npropias -1\n");
    EXPECT_EQ(c.origen, Caras::Origen::Juego);
    EXPECT_EQ(c.propias, kCaras);
    EXPECT_EQ(c.nombres[3], "otra vez");
    EXPECT_EQ(c.nombres[7], "");
    EXPECT_EQ(leerTextoCaras("origen nadie\n").origen, Caras::Origen::Desconocido);
}

TEST(Caras, NombresDeUnaLinea) {
    const struct {
        std::string entrada;
        std::string limpio;
    } casos[] = {
        {"  Abuela\ten\nla playa ", "Abuela en la playa"},
        {"mal\xFFUTF-8", "mal\uFFFDUTF-8"},
        {"sobrelarga\xC0\x80", "sobrelarga\uFFFD\uFFFD"},
        // "/" in three and four bytes: a name that hides a path separator from a byte check.
        {"tres\xE0\x80\xAF", "tres\uFFFD\uFFFD\uFFFD"},
        {"cuatro\xF0\x80\x80\xAF", "cuatro\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"mitad\xED\xA0\x80", "mitad\uFFFD\uFFFD\uFFFD"},
        {"fin\xF4\x90\x80\x80", "fin\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"C1\xC2\x85", "C1"},
        {"sep\u2028aro", "sep aro"},
        {std::string(200, 'a'), std::string(kLargoMaximoNombre, 'a')},
        // Cut at a character's boundary, never in the middle of one.
        {std::string(kLargoMaximoNombre - 1, 'a') + "ñ", std::string(kLargoMaximoNombre - 1, 'a')},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(nombreLimpio(caso.entrada), caso.limpio) << caso.entrada;
    // The file's reading cleans the same way.
    EXPECT_EQ(leerTextoCaras("02 a\xE0\x80\xAF"
                             "b\n")
                  .nombres[2],
              "a\uFFFD\uFFFD\uFFFDb");
}

TEST(Caras, UnaBarajaSinFicheroEsTodaSuya) {
    CarpetaTemporal c;
    const Caras sin = cargarCaras(c.ruta.string());
    EXPECT_EQ(sin.origen, Caras::Origen::Desconocido);
    EXPECT_EQ(sin.propias, kCaras);
    c.escribir(std::string(kFicheroCaras), "origen fotos\npropias 3\n01 uno\n");
    const Caras con = cargarCaras(c.ruta.string());
    EXPECT_EQ(con.propias, 3);
    EXPECT_EQ(con.nombres[1], "uno");
    // Too big to be one: not read at all.
    c.escribir(std::string(kFicheroCaras), "origen fotos\npropias 3\n" + std::string(kTamMaximoCaras, '#'));
    EXPECT_EQ(cargarCaras(c.ruta.string()).origen, Caras::Origen::Desconocido);
}
