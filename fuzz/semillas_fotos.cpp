// SPDX-License-Identifier: GPL-3.0-or-later
// Seeds for the photo fuzzer: a small photo in each format the folder may hold, as cameras and
// Qt's writers make them, with an EXIF orientation, transparency, 16 bits and progressive scans.
//   semillas_fotos FOLDER
#include "fotos.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>

namespace {

// Encodes one small picture in several formats and writes each result under a fixed name in the
// folder given. escrito encodes in memory with Qt's writer, and the prueba helpers supply the
// remaining seeds. The whole table is built before main writes the first file, and the first
// failure ends the run with 1, leaving the files already written.
QByteArray escrito(const QImage &img, const char *formato, bool progresivo = false) {
    QByteArray d;
    QBuffer b(&d);
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, formato);
    // Must be set before write, which does the encoding.
    w.setProgressiveScanWrite(progresivo);
    w.write(img);
    return d;
}

} // namespace

int main(int argc, char **argv) {
    // Must come before QGuiApplication, which picks its platform plugin as it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after QGuiApplication has taken Qt's own options out of argc and argv.
    if (argc != 2)
        return 2;
    const QDir carpeta(QString::fromLocal8Bit(argv[1]));
    const QImage foto = prueba::fotoDerecha(5, 40, 30);
    // An alpha channel is needed for the next line's 0 to mean a fully transparent pixel.
    QImage transparente = foto.convertToFormat(QImage::Format_ARGB32);
    transparente.setPixel(0, 0, 0);
    const struct {
        const char *nombre;
        QByteArray datos;
    } semillas[] = {
        {"foto.jpg", escrito(foto, "jpeg")},
        {"progresiva.jpg", escrito(foto, "jpeg", true)},
        {"orientada.jpg", prueba::jpegConOrientacion(foto, 6)},
        {"gris.jpg", escrito(foto.convertToFormat(QImage::Format_Grayscale8), "jpeg")},
        {"foto.png", escrito(foto, "png")},
        {"transparente.png", escrito(transparente, "png")},
        {"dieciseis.png", escrito(foto.convertToFormat(QImage::Format_RGBA64), "png")},
        {"paleta.png", escrito(foto.convertToFormat(QImage::Format_Indexed8), "png")},
        {"foto.gif", prueba::gif(foto, true)},
        {"foto.bmp", escrito(foto, "bmp")},
        {"foto.webp", escrito(foto, "webp")},
        {"foto.tiff", escrito(foto, "tiff")},
        {"grande.png", prueba::pngQueDice(10000, 10001)},
        {"grande.jpg", prueba::jpegQueDice(10000, 10000)},
    };
    for (const auto &s : semillas) {
        // escrito ignores the result of write, so a format this Qt has no writer for shows up here
        // as an empty array.
        if (s.datos.isEmpty()) {
            std::fprintf(stderr, "semillas_fotos: no %s\n", s.nombre);
            return 1;
        }
        if (!prueba::escribir(carpeta.filePath(QString::fromLatin1(s.nombre)), s.datos))
            return 1;
    }
    return 0;
}
