// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the picture decoder with the bytes of a file a player may have put in "Graphics": read
// as a bitmap and as an icon, it gives a picture or a refusal, never a crash; the same bytes give
// the same picture every time (no pixel left as the memory held it); and a complete uncompressed
// 24-bit bitmap, which the game reads with its own fast code, is the picture Qt's reader sees.
#include "imagenes.h"
#include "verificar.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace brivanta;

namespace {

QImage leerConQt(const QByteArray &datos) {
    QBuffer origen;
    origen.setData(datos);
    VERIFICAR(origen.open(QIODevice::ReadOnly));
    QImageReader lector(&origen, "bmp");
    lector.setAutoDetectImageFormat(false);
    return lector.read();
}

std::uint32_t u32(const QByteArray &d, int i) {
    const auto b = [&d, i](int k) { return std::uint32_t(static_cast<unsigned char>(d[i + k])); };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

// What the game's fast path takes: the 40-byte header, one plane of 24 bits a pixel, no
// compression, a size from 1 to 16384 each way, and every row there after the headers.
bool completoDe24Bits(const QByteArray &d) {
    if (d.size() < 54 || u32(d, 14) != 40 || u32(d, 26) != (24u << 16 | 1u) || u32(d, 30) != 0)
        return false;
    const auto ancho = static_cast<std::int32_t>(u32(d, 18));
    const auto alto = static_cast<std::int32_t>(u32(d, 22));
    const std::int64_t filas = alto < 0 ? -std::int64_t{alto} : alto;
    const std::int64_t inicio = u32(d, 10);
    if (ancho <= 0 || ancho > 16384 || filas == 0 || filas > 16384 || inicio < 54)
        return false;
    const std::int64_t fila = (std::int64_t{ancho} * 3 + 3) & ~std::int64_t{3};
    return inicio + fila * filas <= d.size();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // Qt's readers complain about every broken file; the fuzzer's own report is what counts.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // A header of a few bytes may ask for a picture of hundreds of megabytes, which the decoder
    // allocates and blanks up to Qt's limit: a lower limit keeps each run short, and the limit's
    // own handling is fuzzed all the same.
    QImageReader::setAllocationLimit(16);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray datos = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const Formato formato : {Formato::Bmp, Formato::Ico}) {
        const QImage img = decodificarImagen(datos, formato);
        if (img.isNull())
            continue;
        VERIFICAR(img.width() > 0 && img.height() > 0);
        // A pixel the decoder never wrote differs from one decoding to the next, as the memory
        // under the sanitizer is seldom handed out twice. Compared as the screen gets them: an
        // index past a palette's end is black there, and QImage's own comparison would read past it.
        const QImage enPantalla = img.convertToFormat(QImage::Format_RGB32);
        VERIFICAR(decodificarImagen(datos, formato).convertToFormat(QImage::Format_RGB32) == enPantalla);
        if (formato == Formato::Bmp && completoDe24Bits(datos)) {
            const QImage qt = leerConQt(datos);
            VERIFICAR(!qt.isNull());
            VERIFICAR(qt.convertToFormat(QImage::Format_RGB32) == enPantalla);
        }
    }
    return 0;
}
