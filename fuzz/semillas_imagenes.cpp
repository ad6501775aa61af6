// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the picture fuzzer's seeds beside the game's own pictures: bitmaps and icons whose sizes
// and headers sit at the decoder's limits or one step past them.
//   semillas_imagenes FOLDER
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void u16(Bytes &b, std::uint32_t v) {
    b.push_back(std::uint8_t(v & 0xFF));
    b.push_back(std::uint8_t((v >> 8) & 0xFF));
}
void u32(Bytes &b, std::uint32_t v) {
    u16(b, v & 0xFFFF);
    u16(b, v >> 16);
}

// A bitmap with the 40-byte header: `bits` per pixel, `colores` palette entries, and exactly the
// pixel rows the header asks for, less `faltan` bytes.
Bytes bmp(std::int32_t ancho, std::int32_t alto, std::uint16_t bits, std::uint32_t compresion = 0,
          std::uint32_t colores = 0, std::uint32_t faltan = 0, std::uint32_t cabecera = 40) {
    const std::uint32_t absAlto = alto < 0 ? std::uint32_t(-std::int64_t(alto)) : std::uint32_t(alto);
    const std::uint32_t fila = (std::uint32_t(ancho) * bits + 31) / 32 * 4;
    const std::uint32_t inicio = 14 + cabecera + colores * 4;
    const std::uint32_t pixeles = fila * absAlto;
    Bytes b{'B', 'M'};
    u32(b, inicio + pixeles);
    u32(b, 0);
    u32(b, inicio);
    u32(b, cabecera);
    u32(b, std::uint32_t(ancho));
    u32(b, std::uint32_t(alto));
    u16(b, 1);
    u16(b, bits);
    u32(b, compresion);
    u32(b, pixeles);
    u32(b, 2835);
    u32(b, 2835);
    u32(b, colores);
    u32(b, 0);
    b.resize(14 + cabecera, 0); // the rest of a longer header, all zero
    for (std::uint32_t i = 0; i < colores; ++i)
        u32(b, i * 0x010203u);
    for (std::uint32_t i = 0; i < pixeles; ++i)
        b.push_back(std::uint8_t(i * 37 + 11));
    b.resize(b.size() - faltan);
    return b;
}

// An icon of one 32-bit picture of `n` x `n` with its mask, as the game's own are; its directory
// entry says `lado` (0 stands for 256).
Bytes ico(std::uint8_t lado, std::uint32_t n, std::uint16_t imagenes = 1, std::uint32_t desplazamiento = 22) {
    const std::uint32_t mascara = (n + 31) / 32 * 4 * n;
    const std::uint32_t tam = 40 + n * n * 4 + mascara;
    Bytes b;
    u16(b, 0);
    u16(b, 1);
    u16(b, imagenes);
    b.push_back(lado);
    b.push_back(lado);
    b.push_back(0);
    b.push_back(0);
    u16(b, 1);
    u16(b, 32);
    u32(b, tam);
    u32(b, desplazamiento);
    u32(b, 40);
    u32(b, n);
    u32(b, n * 2); // colour rows and mask rows
    u16(b, 1);
    u16(b, 32);
    u32(b, 0);
    u32(b, tam - 40);
    for (int i = 0; i < 4; ++i)
        u32(b, 0);
    for (std::uint32_t i = 0; i < n * n; ++i)
        u32(b, 0xFF000000u | i * 2654435761u);
    b.resize(b.size() + mascara, 0);
    return b;
}

bool escribir(const std::string &ruta, const Bytes &b) {
    std::FILE *f = std::fopen(ruta.c_str(), "wb");
    if (!f)
        return false;
    const bool bien = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    return std::fclose(f) == 0 && bien;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argc > 0 ? argv[0] : "semillas_imagenes");
        return 2;
    }
    const std::string dir = argv[1];
    const struct {
        const char *nombre;
        Bytes datos;
    } semillas[] = {
        {"bmp24_1x1", bmp(1, 1, 24)},
        {"bmp24_arriba_abajo", bmp(3, -2, 24)},
        {"bmp24_ancho_maximo", bmp(16384, 1, 24)},
        {"bmp24_ancho_pasado", bmp(16385, 1, 24)},
        {"bmp24_alto_maximo", bmp(1, 16384, 24)},
        {"bmp24_alto_maximo_negativo", bmp(1, -16384, 24)},
        {"bmp24_falta_un_byte", bmp(5, 3, 24, 0, 0, 1)},
        {"bmp24_solo_cabeceras", bmp(2, 2, 24, 0, 0, 16)},
        {"bmp24_con_paleta", bmp(2, 2, 24, 0, 2)},
        {"bmp24_cabecera_v5", bmp(2, 2, 24, 0, 0, 0, 124)},
        {"bmp32_campos", bmp(2, 2, 32, 3)},
        {"bmp16", bmp(3, 3, 16)},
        {"bmp8_paleta", bmp(4, 2, 8, 0, 256)},
        {"bmp8_rle", bmp(4, 2, 8, 1, 4)},
        {"bmp4_rle", bmp(4, 2, 4, 2, 16)},
        {"bmp1", bmp(9, 2, 1, 0, 2)},
        {"ico_16", ico(16, 16)},
        {"ico_dice_256", ico(0, 8)},
        {"ico_dice_menos", ico(4, 16)},
        {"ico_sin_imagenes", ico(16, 16, 0)},
        {"ico_desplazamiento_fuera", ico(16, 16, 1, 0xFFFFFF00u)},
    };
    for (const auto &s : semillas)
        if (!escribir(dir + "/" + s.nombre, s.datos)) {
            std::fprintf(stderr, "semillas_imagenes: cannot write %s/%s\n", dir.c_str(), s.nombre);
            return 1;
        }
    return 0;
}
