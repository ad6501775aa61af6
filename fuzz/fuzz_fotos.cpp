// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the photo path with the bytes of a file a player may have put in a photo folder: its
// kind from the first bytes, its structure and declared size, and its decode within a run's
// budget. Each file becomes a face of the three sizes or a reason, never a crash or a hang; the
// same bytes give the same answer every time.
#include "decodificar.h"
#include "tipo_foto.h"
#include "verificar.h"

#include <QGuiApplication>
#include <QImageReader>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

using namespace brivanta::fotos;

namespace {

std::string gRuta;
Lectura gLectura;
Presupuesto gPresupuesto(qint64{256} << 20);

Leida leer(const std::uint8_t *data, std::size_t size) {
    std::FILE *f = std::fopen(gRuta.c_str(), "wb");
    VERIFICAR(f);
    VERIFICAR(size == 0 || std::fwrite(data, 1, size, f) == size);
    std::fclose(f);
    return leerFoto(gRuta, gLectura);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    // Offscreen: the decoders need Qt Gui's plugins, never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    static const Decodificando decodificando;
    for (const QByteArray &f : QImageReader::supportedImageFormats())
        gLectura.formatos.insert(f);
    gLectura.presupuesto = &gPresupuesto;
    gRuta = "/tmp/fuzz_fotos." + std::to_string(::getpid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::span<const char> bytes(reinterpret_cast<const char *>(data), size);
    const Formato formato = olfatear(bytes.first(std::min(size, kPrincipio)));
    // The structure is read whatever the kind claims: no bytes make it read past the end.
    for (const Tipo tipo : {Tipo::Jpeg, Tipo::Png, Tipo::Gif, Tipo::Bmp, Tipo::Webp})
        (void)revisar(tipo, bytes);
    const Leida una = leer(data, size);
    if (una.vale()) {
        VERIFICAR(formato.lector != nullptr);
        for (std::size_t i = 0; i < una.tamanos.size(); ++i) {
            const int lado = brivanta::baraja::kLado * brivanta::baraja::kDensidades[i];
            VERIFICAR(una.tamanos[i].size() == QSize(lado, lado));
            VERIFICAR(una.tamanos[i].format() == QImage::Format_RGB32);
        }
    } else {
        VERIFICAR(!una.razon.isEmpty());
    }
    const Leida otra = leer(data, size);
    VERIFICAR(otra.razon == una.razon);
    VERIFICAR(!una.vale() || otra.tamanos[0] == una.tamanos[0]);
    return 0;
}
