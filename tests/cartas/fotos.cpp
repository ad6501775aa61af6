// SPDX-License-Identifier: GPL-3.0-or-later
#include "fotos.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace prueba {

namespace {

// The pixel at (x, y) lands at (height - 1 - y, x), so width and height change places. In a 3 × 2
// picture the top left corner, (0, 0), goes to (1, 0), the top right of a 2 × 3 one.
QImage girarHorario(const QImage &img) {
    QImage r(img.height(), img.width(), QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            r.setPixel(img.height() - 1 - y, x, img.pixel(x, y));
    return r;
}

// Low byte first, as GIF wants its sizes: 300 becomes 0x2C 0x01. Only the low 16 bits are kept.
void agregar16le(QByteArray &b, int v) {
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
}

} // namespace

// In order: top left, top right, bottom left, bottom right. Only the first depends on n, and for n
// from 0 up it stays a red: photo 1 has (207, 11, 13). The four differ, so a turned picture can be
// told from an upright one.
std::array<QColor, 4> coloresFoto(int n) {
    return {QColor(200 + (n * 7) % 56, (n * 11) % 90, (n * 13) % 90), QColor(20, 200, 40),
            QColor(30, 40, 210), QColor(240, 230, 30)};
}

// Each quarter takes one colour: 2 is added to the index in the lower half and 1 in the right
// half. With an odd size the extra row or column goes to the lower or right part.
QImage fotoDerecha(int n, int ancho, int alto) {
    QImage img(ancho, alto, QImage::Format_RGB32);
    const auto colores = coloresFoto(n);
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x)
            img.setPixel(x, y, colores[(y >= alto / 2 ? 2 : 0) + (x >= ancho / 2 ? 1 : 0)].rgb());
    return img;
}

QImage comoSeGuarda(const QImage &derecha, int orientacion) {
    // Shown, the stored pixels are turned by the orientation: stored, they are turned back.
    switch (orientacion) {
    // A half turn undoes itself.
    case 3:
        return girarHorario(girarHorario(derecha));
    case 6: // shown turned clockwise
        return girarHorario(girarHorario(girarHorario(derecha)));
    case 8: // shown turned anticlockwise
        return girarHorario(derecha);
    // Orientation 1 is already upright; the mirrored ones are not modelled and also come back
    // unchanged.
    default:
        return derecha;
    }
}

// Gives an empty array when the picture cannot be encoded, which escribir then refuses to write.
QByteArray comoFormato(const QImage &imagen, const char *formato) {
    QByteArray datos;
    QBuffer b(&datos);
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, formato);
    if (qstrcmp(formato, "jpg") == 0)
        w.setQuality(95);
    if (!w.write(imagen))
        return {};
    return datos;
}

// Only adds the tag; the pixels are stored as given, so pass them already turned by comoSeGuarda
// with the same orientation.
QByteArray jpegConOrientacion(const QImage &guardada, int orientacion) {
    const QByteArray jpeg = comoFormato(guardada, "jpg");
    // APP1 "Exif": a big-endian TIFF header and one IFD entry, Orientation (0x0112), a SHORT.
    QByteArray exif("\xFF\xE1", 2);
    // Lengths are given explicitly because the pieces hold zero bytes, where a plain literal would
    // stop. The value sits in the first two bytes of its four-byte field, so orientation 6 is 00
    // 06 00 00; the last four zeros say that no other IFD follows.
    const QByteArray cuerpo = QByteArray("Exif\0\0", 6) + QByteArray("MM\0\x2A\0\0\0\x08", 8) +
                              QByteArray("\0\x01", 2) + QByteArray("\x01\x12\0\x03\0\0\0\x01", 8) +
                              QByteArray(1, '\0') + QByteArray(1, static_cast<char>(orientacion)) +
                              QByteArray(2, '\0') + QByteArray(4, '\0');
    // The segment's length counts its own two bytes but not the marker: 32 of body give 34,
    // written 00 22.
    const int largo = static_cast<int>(cuerpo.size()) + 2;
    exif.append(static_cast<char>(largo >> 8));
    exif.append(static_cast<char>(largo & 0xFF));
    exif.append(cuerpo);
    // Right after the start-of-image marker.
    return jpeg.left(2) + exif + jpeg.mid(2);
}

QByteArray gif(const QImage &imagen, bool transparente) {
    const QImage img = imagen.convertToFormat(QImage::Format_RGB32);
    QByteArray g("GIF89a");
    agregar16le(g, img.width());
    agregar16le(g, img.height());
    g.append("\xF7\x00\x00", 3); // a global table of 256 colours
    for (int i = 0; i < 256; ++i) {
        // The first 216 entries are a cube of six levels per channel, 51 apart; the rest repeat
        // black but no pixel uses them. Entry 43 is 1, 1, 1 in levels, so (51, 51, 51).
        const int c = i < 216 ? i : 0;
        g.append(static_cast<char>(c / 36 * 51));
        g.append(static_cast<char>(c / 6 % 6 * 51));
        g.append(static_cast<char>(c % 6 * 51));
    }
    if (transparente)
        g.append("\x21\xF9\x04\x01\x00\x00\x00\x00", 8); // colour 0, black, is transparent
    g.append(',');
    agregar16le(g, 0);
    agregar16le(g, 0);
    agregar16le(g, img.width());
    agregar16le(g, img.height());
    g.append('\0');
    g.append('\x08'); // LZW with 8-bit pixels
    // Every pixel as a 9-bit literal code, with a clear code often enough that the code size
    // never grows: valid LZW that a decoder reads without any compression having been done.
    std::vector<int> codigos{256};
    int desdeLimpio = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            // Rounds to the nearest level, 0 to 5: 200 gives 225 / 51 = 4, shown as 204. Channels
            // up to 25 give 0, so nearly black pixels also become colour 0 and turn transparent
            // when that is asked for.
            const auto nivel = [](int v) { return (v + 25) / 51; };
            codigos.push_back(nivel(qRed(p)) * 36 + nivel(qGreen(p)) * 6 + nivel(qBlue(p)));
            // The decoder adds an entry for each code after the first: 250 pixels fill 258 to 506,
            // short of 512, where codes would widen to 10 bits.
            if (++desdeLimpio == 250) {
                codigos.push_back(256);
                desdeLimpio = 0;
            }
        }
    codigos.push_back(257);
    QByteArray bits;
    quint32 acumulado = 0;
    int n = 0;
    for (int c : codigos) {
        // Codes are packed from the lowest bit up, and n counts the bits still waiting. The first
        // code, 256, gives a 0x00 byte and leaves a single 1 bit, which becomes the lowest bit of
        // the next byte.
        acumulado |= static_cast<quint32>(c) << n;
        n += 9;
        while (n >= 8) {
            bits.append(static_cast<char>(acumulado & 0xFF));
            acumulado >>= 8;
            n -= 8;
        }
    }
    if (n > 0)
        bits.append(static_cast<char>(acumulado & 0xFF));
    // Image data goes in blocks of at most 255 bytes, each after its length: 600 bytes make 255,
    // 255 and 90. The zero appended after the loop is the empty block that ends them.
    for (qsizetype i = 0; i < bits.size(); i += 255) {
        const QByteArray trozo = bits.mid(i, 255);
        g.append(static_cast<char>(trozo.size()));
        g.append(trozo);
    }
    g.append('\0');
    g.append(';');
    return g;
}

QImage diana(int ancho, int alto, QColor fondo, QColor centro) {
    QImage img(ancho, alto, QImage::Format_RGB32);
    img.fill(fondo);
    // The centred square is half the shorter side: in 64 × 48 it is 24 wide, covering x 20 to 43
    // and y 12 to 35.
    const int lado = std::min(ancho, alto) / 2;
    for (int y = (alto - lado) / 2; y < (alto + lado) / 2; ++y)
        for (int x = (ancho - lado) / 2; x < (ancho + lado) / 2; ++x)
            img.setPixelColor(x, y, centro);
    return img;
}

// Changes only the size the header declares; the compressed pixels stay as they were. If the
// marker is not found the data is left alone and the result is false.
bool conTamanoJpeg(QByteArray &jpeg, char marca, int ancho, int alto) {
    // The frame header: length, precision, then height and width, big-endian.
    const qsizetype sof = jpeg.indexOf(QByteArray{"\xFF", 1} + marca);
    if (sof < 0)
        return false;
    jpeg[sof + 5] = static_cast<char>(alto >> 8);
    jpeg[sof + 6] = static_cast<char>(alto & 0xFF);
    jpeg[sof + 7] = static_cast<char>(ancho >> 8);
    jpeg[sof + 8] = static_cast<char>(ancho & 0xFF);
    return true;
}

QByteArray jpegQueDice(int ancho, int alto) {
    QByteArray j = comoFormato(fotoDerecha(1, 64, 48), "jpg");
    return conTamanoJpeg(j, '\xC0', ancho, alto) ? j : QByteArray();
}

QByteArray pngQueDice(int ancho, int alto) {
    QByteArray p = comoFormato(fotoDerecha(1, 64, 48), "png");
    // IHDR's width and height at 16 and 20, then its CRC over type and data, which libpng checks.
    for (int i = 0; i < 4; ++i) {
        p[16 + i] = static_cast<char>((ancho >> (24 - 8 * i)) & 0xFF);
        p[20 + i] = static_cast<char>((alto >> (24 - 8 * i)) & 0xFF);
    }
    quint32 crc = 0xFFFFFFFF;
    // The sum covers the 4 bytes of type and 13 of data, 12 to 28, but not the length before them;
    // the result goes at 29.
    for (int i = 12; i < 12 + 4 + 13; ++i) {
        // Without the cast a byte from 0x80 up could be negative and spoil the upper bits of the
        // sum.
        crc ^= static_cast<uchar>(p[i]);
        for (int b = 0; b < 8; ++b)
            crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
    }
    crc ^= 0xFFFFFFFF;
    for (int i = 0; i < 4; ++i)
        p[29 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
    return p;
}

bool escribir(const QString &ruta, const QByteArray &datos) {
    QFile f(ruta);
    // Empty data fails before the file is opened, so nothing is created or truncated. The flush
    // brings out a write error that closing in the destructor would hide.
    return !datos.isEmpty() && f.open(QIODevice::WriteOnly) && f.write(datos) == datos.size() && f.flush();
}

QByteArray leer(const QString &ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool parecido(QColor a, QColor b, int margen) {
    return std::abs(a.red() - b.red()) <= margen && std::abs(a.green() - b.green()) <= margen &&
           std::abs(a.blue() - b.blue()) <= margen;
}

// One sorted line per entry, so two snapshots compare equal when names, link targets and file
// contents do. A negative niveles sets no limit; 1 keeps only the folder's direct entries, as
// "a/b" already has one slash.
QStringList instantanea(const QString &carpeta, int niveles) {
    QStringList r;
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        const QString nombre = QDir(carpeta).relativeFilePath(f.filePath());
        if (niveles >= 0 && nombre.count(u'/') >= niveles)
            continue;
        // Links are tested first because isDir follows them and would list a link to a folder as a
        // folder.
        if (f.isSymLink())
            r.append(nombre + QStringLiteral(" -> ") + f.symLinkTarget());
        else if (f.isDir())
            r.append(nombre + u'/');
        else
            r.append(nombre + u' ' +
                     QString::fromLatin1(
                         QCryptographicHash::hash(leer(f.filePath()), QCryptographicHash::Sha256).toHex()));
    }
    r.sort();
    return r;
}

} // namespace prueba
