// SPDX-License-Identifier: GPL-3.0-or-later
#include "tipo_foto.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace brivanta::fotos {

namespace {

using namespace std::string_view_literals;
using Estado = Estructura::Estado;

bool empieza(std::span<const char> b, std::string_view firma, std::size_t en = 0) {
    return b.size() >= en + firma.size() && std::string_view(b.data() + en, firma.size()) == firma;
}

unsigned byte(std::span<const char> d, std::size_t i) { return static_cast<unsigned char>(d[i]); }
std::uint32_t be16(std::span<const char> d, std::size_t i) { return byte(d, i) << 8 | byte(d, i + 1); }
std::uint32_t be32(std::span<const char> d, std::size_t i) { return be16(d, i) << 16 | be16(d, i + 2); }
std::uint32_t le16(std::span<const char> d, std::size_t i) { return byte(d, i) | byte(d, i + 1) << 8; }
std::uint32_t le32(std::span<const char> d, std::size_t i) { return le16(d, i) | le16(d, i + 2) << 16; }

bool esBmp(std::span<const char> b) {
    // "BM" alone starts many a text; the header's own size says it is a bitmap.
    if (!empieza(b, "BM"sv) || b.size() < 18 || b[16] != 0 || b[17] != 0)
        return false;
    const auto cabecera = le16(b, 14);
    return cabecera == 12 || cabecera == 40 || cabecera == 52 || cabecera == 56 || cabecera == 64 ||
           cabecera == 108 || cabecera == 124;
}

Formato medios(std::span<const char> b) {
    const std::string_view marca(b.data() + 8, 4);
    for (const std::string_view m :
         {"heic"sv, "heix"sv, "hevc"sv, "hevx"sv, "heim"sv, "heis"sv, "mif1"sv, "msf1"sv})
        if (marca == m)
            return {Tipo::Heic, "heif", "HEIC"};
    if (marca == "avif"sv || marca == "avis"sv)
        return {Tipo::Avif, "avif", "AVIF"};
    return {Tipo::Video, nullptr, nullptr};
}

bool esSvg(std::span<const char> b) {
    std::string_view texto(b.data(), b.size());
    if (texto.starts_with("\xEF\xBB\xBF"sv))
        texto.remove_prefix(3);
    while (!texto.empty() &&
           (texto.front() == ' ' || texto.front() == '\n' || texto.front() == '\r' || texto.front() == '\t'))
        texto.remove_prefix(1);
    return texto.starts_with("<svg"sv) ||
           (texto.starts_with("<?xml"sv) && texto.find("<svg"sv) != texto.npos);
}

// ---- JPEG -----------------------------------------------------------------------------------------

// What libjpeg holds beyond the picture it hands out: a progressive JPEG keeps every DCT
// coefficient of the whole picture, two bytes a sample, whatever the scale it is read at.
qint64 coeficientes(std::span<const char> d, std::size_t sof) {
    const qint64 alto = be16(d, sof + 5);
    const qint64 ancho = be16(d, sof + 7);
    const std::size_t n = byte(d, sof + 9);
    int hMax = 1;
    int vMax = 1;
    for (std::size_t c = 0; c < n && sof + 12 + 3 * c < d.size(); ++c) {
        hMax = std::max<int>(hMax, static_cast<int>(byte(d, sof + 11 + 3 * c) >> 4));
        vMax = std::max<int>(vMax, static_cast<int>(byte(d, sof + 11 + 3 * c) & 15));
    }
    qint64 bytes = 0;
    for (std::size_t c = 0; c < n && sof + 12 + 3 * c < d.size(); ++c) {
        const auto hv = static_cast<int>(byte(d, sof + 11 + 3 * c));
        const qint64 w = (ancho * std::max(1, hv >> 4) + hMax - 1) / hMax;
        const qint64 h = (alto * std::max(1, hv & 15) + vMax - 1) / vMax;
        bytes += (w + 7) / 8 * 8 * ((h + 7) / 8 * 8) * 2;
    }
    return bytes;
}

// Past a scan's entropy-coded data: to the next marker that is neither a stuffed byte nor a restart.
std::size_t finDeEscaneo(std::span<const char> d, std::size_t i) {
    while (i + 1 < d.size()) {
        if (byte(d, i) == 0xFF) {
            const unsigned m = byte(d, i + 1);
            if (m != 0 && m != 0xFF && !(m >= 0xD0 && m <= 0xD7))
                return i;
        }
        ++i;
    }
    return d.size();
}

Estructura revisarJpeg(std::span<const char> d) {
    Estructura e;
    qint64 pixeles = 0;
    qint64 escaneos = 0;
    std::size_t i = 2;
    while (i + 4 <= d.size()) {
        const unsigned m = byte(d, i + 1);
        if (byte(d, i) != 0xFF || m == 0xFF) {
            // Stray bytes: libjpeg says so, and the reading counts it as damage.
            ++i;
            continue;
        }
        if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
            i += 2;
            continue;
        }
        if (m == 0xD9)
            break;
        const std::size_t largo = be16(d, i + 2);
        if (largo < 2)
            return {Estado::Danada};
        const bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (sof && i + 10 <= d.size()) {
            pixeles = qint64{be16(d, i + 5)} * be16(d, i + 7);
            if (m == 0xC2 || m == 0xC6 || m == 0xCA || m == 0xCE)
                e.memoriaExtra = coeficientes(d, i);
        }
        i += 2 + largo;
        if (m == 0xDA) {
            if (++escaneos > kEscaneosMaximos)
                return {Estado::Danada};
            i = finDeEscaneo(d, i);
        }
    }
    if (escaneos * pixeles > kTrabajoMaximoJpeg)
        e.estado = Estado::Compleja;
    return e;
}

// ---- GIF ------------------------------------------------------------------------------------------

// Past a run of sub-blocks ending in an empty one; 0 when the file ends first.
std::size_t finDeBloques(std::span<const char> d, std::size_t i) {
    while (i < d.size()) {
        const std::size_t n = byte(d, i);
        if (n == 0)
            return i + 1;
        i += 1 + n;
    }
    return 0;
}

// Every block, to the trailer: Qt's reader shows whatever it decoded of a cut picture.
Estructura revisarGif(std::span<const char> d) {
    if (d.size() < 13)
        return {Estado::Danada};
    std::size_t i = 13;
    if (byte(d, 10) & 0x80)
        i += 3 * (std::size_t{2} << (byte(d, 10) & 7));
    int fotogramas = 0;
    bool imagenEntera = false;
    while (i < d.size()) {
        const unsigned bloque = byte(d, i);
        if (bloque == 0x3B)
            return {};
        if (bloque == 0x21 && i + 2 <= d.size()) {
            i = finDeBloques(d, i + 2);
        } else if (bloque == 0x2C && i + 11 <= d.size()) {
            if (++fotogramas > kFotogramasMaximos)
                return {Estado::Compleja};
            const unsigned banderas = byte(d, i + 9);
            i += 10;
            if (banderas & 0x80)
                i += 3 * (std::size_t{2} << (banderas & 7));
            if (i >= d.size() || byte(d, i) < 1 || byte(d, i) > 11)
                return {Estado::Danada};
            i = finDeBloques(d, i + 1);
            imagenEntera = i != 0;
        } else {
            return {Estado::Danada};
        }
        if (i == 0)
            return {Estado::Danada};
    }
    // Some writers leave out the trailer: whole pictures all the same.
    return imagenEntera ? Estructura{} : Estructura{Estado::Danada};
}

// ---- BMP and WebP ---------------------------------------------------------------------------------

// The pixels its header places must be in the file: Qt's reader shows a cut one, short rows black.
Estructura revisarBmp(std::span<const char> d) {
    if (d.size() < 30)
        return {Estado::Danada};
    const qint64 datos = le32(d, 10);
    const qint64 cabecera = le32(d, 14);
    qint64 ancho = 0;
    qint64 alto = 0;
    qint64 bits = 0;
    std::uint32_t compresion = 0;
    qint64 tamano = 0;
    if (cabecera == 12) {
        ancho = le16(d, 18);
        alto = le16(d, 20);
        bits = le16(d, 24);
    } else if (d.size() >= 38) {
        ancho = static_cast<std::int32_t>(le32(d, 18));
        alto = static_cast<std::int32_t>(le32(d, 22));
        bits = le16(d, 28);
        compresion = le32(d, 30);
        tamano = le32(d, 34);
    }
    if (datos < 14 + cabecera || datos > qint64(d.size()) || ancho <= 0 || alto == 0)
        return {Estado::Danada};
    const qint64 queda = qint64(d.size()) - datos;
    if (compresion == 1 || compresion == 2)
        return std::max<qint64>(1, tamano) <= queda ? Estructura{} : Estructura{Estado::Danada};
    // Each factor bounded by the file first: a header's figures may be anything.
    const qint64 fila = bits <= 64 && ancho <= queda * 8 ? (ancho * bits + 31) / 32 * 4 : queda + 1;
    const qint64 filas = alto < 0 ? -alto : alto;
    return fila <= queda && filas <= queda && fila * filas <= queda ? Estructura{}
                                                                    : Estructura{Estado::Danada};
}

// Each chunk within the RIFF, and the RIFF within the file.
Estructura revisarWebp(std::span<const char> d) {
    if (d.size() < 20)
        return {Estado::Danada};
    const qint64 riff = qint64{le32(d, 4)} + 8;
    if (riff > qint64(d.size()) || riff < 20)
        return {Estado::Danada};
    qint64 i = 12;
    while (i + 8 <= riff) {
        const qint64 largo = le32(d, static_cast<std::size_t>(i) + 4);
        i += 8 + largo + (largo & 1);
    }
    return i == riff || i == riff + 1 ? Estructura{} : Estructura{Estado::Danada};
}

// ---- PNG ------------------------------------------------------------------------------------------

// libpng reports a damaged PNG on the terminal itself, past any Qt handler: damage is found here,
// before it decodes. The filtered rows' bytes, as IHDR declares them.
struct FilasPng {
    qint64 bytes = 0;
    qint64 porFila = 0; // a row with its filter byte, when not interlaced; else 0
};

FilasPng filasPng(std::span<const char> ihdr) {
    const qint64 ancho = be32(ihdr, 0);
    const qint64 alto = be32(ihdr, 4);
    const unsigned bits = byte(ihdr, 8);
    const unsigned color = byte(ihdr, 9);
    static constexpr std::array<int, 7> canales{1, 0, 3, 1, 2, 0, 4};
    const bool valido = ancho > 0 && alto > 0 && ancho < (1LL << 31) && alto < (1LL << 31) && color < 7 &&
                        canales[color] > 0 &&
                        (bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16) &&
                        byte(ihdr, 10) == 0 && byte(ihdr, 11) == 0 && byte(ihdr, 12) <= 1;
    if (!valido)
        return {};
    const auto fila = [&](qint64 w) { return 1 + (w * bits * canales[color] + 7) / 8; };
    if (byte(ihdr, 12) == 0)
        return {alto * fila(ancho), fila(ancho)};
    static constexpr std::array<int, 7> x0{0, 4, 0, 2, 0, 1, 0}, dx{8, 8, 4, 4, 2, 2, 1};
    static constexpr std::array<int, 7> y0{0, 0, 4, 0, 2, 0, 1}, dy{8, 8, 8, 4, 4, 2, 2};
    FilasPng f;
    for (std::size_t p = 0; p < 7; ++p) {
        const qint64 w = ancho > x0[p] ? (ancho - x0[p] + dx[p] - 1) / dx[p] : 0;
        const qint64 h = alto > y0[p] ? (alto - y0[p] + dy[p] - 1) / dy[p] : 0;
        if (w > 0)
            f.bytes += h * fila(w);
    }
    return f;
}

// The image data inflated to nowhere: whole, of the declared length, every row's filter known.
class Inflado {
public:
    explicit Inflado(FilasPng filas) : filas_(filas) { ok_ = inflateInit(&z_) == Z_OK; }
    ~Inflado() { inflateEnd(&z_); }
    Inflado(const Inflado &) = delete;
    Inflado &operator=(const Inflado &) = delete;

    void dar(std::span<const char> datos) {
        z_.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(datos.data()));
        z_.avail_in = static_cast<uInt>(datos.size());
        while (ok_ && !fin_ && z_.avail_in > 0) {
            z_.next_out = salida_.data();
            z_.avail_out = static_cast<uInt>(salida_.size());
            const int r = inflate(&z_, Z_NO_FLUSH);
            ok_ = r == Z_OK || r == Z_STREAM_END;
            fin_ = r == Z_STREAM_END;
            const std::size_t n = salida_.size() - z_.avail_out;
            for (std::size_t k = 0; ok_ && filas_.porFila > 0 && k < n; ++k, ++hecho_)
                ok_ = hecho_ % filas_.porFila != 0 || salida_[k] <= 4;
            if (filas_.porFila == 0)
                hecho_ += static_cast<qint64>(n);
        }
    }
    bool entero() const { return ok_ && fin_ && hecho_ == filas_.bytes; }
    bool empezado() const { return z_.total_in > 0; }

private:
    FilasPng filas_;
    z_stream z_{};
    std::array<Bytef, 1 << 15> salida_{};
    qint64 hecho_ = 0;
    bool ok_ = false;
    bool fin_ = false;
};

bool esLetra(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// What libpng refuses in a chunk's frame, with an error it prints itself.
bool trozoValido(std::span<const char> d, std::size_t i, std::size_t largo) {
    const std::string_view tipo(d.data() + i + 4, 4);
    if (largo > 0x7FFFFFFF || !std::all_of(tipo.begin(), tipo.end(), esLetra))
        return false;
    const bool critico = (byte(d, i + 4) & 0x20) == 0;
    if (!critico)
        return true;
    if (tipo != "IHDR"sv && tipo != "PLTE"sv && tipo != "IDAT"sv && tipo != "IEND"sv)
        return false;
    const auto crc =
        crc32(0, reinterpret_cast<const Bytef *>(d.data() + i + 4), static_cast<uInt>(largo + 4));
    return crc == be32(d, i + 8 + largo) &&
           (tipo != "PLTE"sv || (largo > 0 && largo % 3 == 0 && largo <= 768));
}

// Every chunk's frame, and with `entera` the image data whole and the end: libpng reads the
// chunks before the first IDAT as soon as Qt asks for the size, the rest when it decodes.
Estructura revisarPng(std::span<const char> d, bool entera) {
    std::size_t i = 8;
    FilasPng filas;
    std::unique_ptr<Inflado> datos;
    bool paleta = false;
    bool necesitaPaleta = false;
    bool tras = false; // past the image data
    while (d.size() >= 12 && i <= d.size() - 12) {
        const std::size_t largo = be32(d, i);
        if (largo > d.size() - i - 12 || !trozoValido(d, i, largo))
            break;
        const std::string_view tipo(d.data() + i + 4, 4);
        const std::span<const char> cuerpo = d.subspan(i + 8, largo);
        if (i == 8) {
            if (tipo != "IHDR"sv || largo != 13 || (filas = filasPng(cuerpo)).bytes == 0)
                return {Estado::Danada};
            necesitaPaleta = byte(d, i + 17) == 3;
            datos = std::make_unique<Inflado>(filas);
        } else if (tipo == "IHDR"sv || (tipo == "PLTE"sv && (paleta || datos->empezado()))) {
            break;
        } else if (tipo == "PLTE"sv) {
            paleta = true;
        } else if (tipo == "IDAT"sv) {
            if (!entera)
                return paleta || !necesitaPaleta ? Estructura{} : Estructura{Estado::Danada};
            if (tras)
                break;
            datos->dar(cuerpo);
        } else if (tipo == "IEND"sv) {
            const bool bien = datos->entero() && (paleta || !necesitaPaleta);
            return bien ? Estructura{} : Estructura{Estado::Danada};
        } else {
            tras = datos->empezado();
        }
        i += 12 + largo;
    }
    return {Estado::Danada};
}

} // namespace

Formato olfatear(std::span<const char> b) {
    if (empieza(b, "\xFF\xD8\xFF"sv))
        return {Tipo::Jpeg, "jpeg", "JPEG"};
    if (empieza(b, "\x89PNG\r\n\x1A\n"sv))
        return {Tipo::Png, "png", "PNG"};
    if (empieza(b, "GIF87a"sv) || empieza(b, "GIF89a"sv))
        return {Tipo::Gif, "gif", "GIF"};
    if (esBmp(b))
        return {Tipo::Bmp, "bmp", "BMP"};
    if (empieza(b, "RIFF"sv) && empieza(b, "WEBP"sv, 8))
        return {Tipo::Webp, "webp", "WebP"};
    if (empieza(b, "II*\0"sv) || empieza(b, "MM\0*"sv))
        return {Tipo::Tiff, "tiff", "TIFF"};
    // ISO media files: a phone's HEIC and AVIF photos, and its clips.
    if (empieza(b, "ftyp"sv, 4) && b.size() >= 12)
        return medios(b);
    // A drawing: Qt's reader would lay out its text through the font database, which needs a
    // display. Never decoded.
    if (esSvg(b))
        return {Tipo::Svg, nullptr, "SVG"};
    return {};
}

Estructura revisar(Tipo tipo, std::span<const char> todo) {
    switch (tipo) {
    case Tipo::Jpeg:
        return revisarJpeg(todo);
    case Tipo::Png:
        return revisarPng(todo, true);
    case Tipo::Gif:
        return revisarGif(todo);
    case Tipo::Bmp:
        return revisarBmp(todo);
    case Tipo::Webp:
        return revisarWebp(todo);
    default:
        return {};
    }
}

Estructura revisarCabecera(Tipo tipo, std::span<const char> todo) {
    return tipo == Tipo::Png ? revisarPng(todo, false) : Estructura{};
}

} // namespace brivanta::fotos
