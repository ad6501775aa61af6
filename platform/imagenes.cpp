// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagenes.h"

#include "baraja.h"
#include "error.h"
#include "lectura.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace brivanta {

namespace {

// Every picture is read here, and only a regular file of a sensible size: a FIFO must not hang
// the program in open() and a link to a device must not fill memory.
QByteArray leerImagen(const QString &ruta) {
    QString local = ruta;
    local.replace(u'\\', u'/');
    const baraja::Leido leido = baraja::leerFichero(QFile::encodeName(local).toStdString(), kTamMaximoImagen);
    if (!leido)
        throw ErrorPlataforma(QStringLiteral("Cannot open file %1").arg(ruta));
    return {leido.bytes.data(), static_cast<qsizetype>(leido.bytes.size())};
}

// Whether a picture of 32-bit pixels fits in Qt's allocation limit for pictures read from files.
bool dentroDelLimite(qint64 ancho, qint64 alto) {
    const qint64 limite = qint64{QImageReader::allocationLimit()} << 20;
    return limite <= 0 || ancho * 4 * alto <= limite;
}

// Only the named format is tried: Qt would otherwise load every image plugin to ask it first.
QImage leer(const QByteArray &datos, const char *formato) {
    QBuffer origen;
    origen.setData(datos);
    if (!origen.open(QIODevice::ReadOnly))
        return {};
    QImageReader lector(&origen, formato);
    lector.setAutoDetectImageFormat(false);
    // Qt's bitmap reader leaves alone the pixels it finds no data for (the rows of a file cut
    // short, the pixels a run-length picture skips), so a damaged file would show whatever the
    // memory held. It draws into a picture of the right size and format if given one: a black one.
    QImage img;
    // A top-down bitmap's header gives its height negative, and so does the reader.
    const QSize leido = lector.size();
    const QSize tamano(leido.width(), leido.height() > INT_MIN ? std::abs(leido.height()) : -1);
    const QImage::Format forma = lector.imageFormat();
    if (tamano.isValid() && forma != QImage::Format_Invalid) {
        if (!dentroDelLimite(tamano.width(), tamano.height()))
            return {};
        img = QImage(tamano, forma);
        img.fill(0);
    }
    if (!lector.read(&img))
        return {};
    return img;
}

quint32 u32(const QByteArray &d, qsizetype i) {
    const auto *b = reinterpret_cast<const uchar *>(d.constData()) + i;
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

quint16 u16(const QByteArray &d, qsizetype i) {
    const auto *b = reinterpret_cast<const uchar *>(d.constData()) + i;
    return quint16(b[0] | b[1] << 8);
}

// The game's pictures are complete, uncompressed 24-bit bitmaps; those are decoded here, about
// twenty times faster than Qt's general reader, which also reads every image plugin's description
// the first time. Anything else, a damaged file among them, is Qt's to decode or refuse.
std::optional<QImage> bmp24(const QByteArray &d) {
    constexpr qsizetype kCabeceras = 14 + 40;
    if (d.size() < kCabeceras || !d.startsWith("BM") || u32(d, 14) != 40 || u16(d, 26) != 1 ||
        u16(d, 28) != 24 || u32(d, 30) != 0)
        return std::nullopt;
    const auto ancho = static_cast<qint32>(u32(d, 18));
    const auto altoFirmado = static_cast<qint32>(u32(d, 22));
    const qint64 alto = altoFirmado < 0 ? -qint64(altoFirmado) : altoFirmado;
    const qint64 inicio = u32(d, 10);
    if (ancho <= 0 || ancho > 16384 || alto == 0 || alto > 16384 || inicio < kCabeceras)
        return std::nullopt;
    // Past Qt's allocation limit its reader refuses the picture; leave the verdict to it.
    if (!dentroDelLimite(ancho, alto))
        return std::nullopt;
    const qint64 fila = (qint64(ancho) * 3 + 3) & ~qint64(3);
    if (inicio + fila * alto > d.size())
        return std::nullopt;

    QImage img(ancho, static_cast<int>(alto), QImage::Format_RGB32);
    if (img.isNull())
        return std::nullopt;
    const auto *pixeles = reinterpret_cast<const uchar *>(d.constData()) + inicio;
    for (qint64 y = 0; y < alto; ++y) {
        // Rows run bottom-up unless the height is negative.
        const uchar *origen = pixeles + fila * (altoFirmado > 0 ? alto - 1 - y : y);
        auto *destino = reinterpret_cast<QRgb *>(img.scanLine(static_cast<int>(y)));
        for (qint32 x = 0; x < ancho; ++x, origen += 3)
            destino[x] = qRgb(origen[2], origen[1], origen[0]);
    }
    return img;
}

QImage decodificarBmp(const QByteArray &datos) {
    if (auto img = bmp24(datos))
        return *std::move(img);
    return leer(datos, "bmp");
}

QPixmap decodificar(const QByteArray &datos, Formato formato, const QString &error) {
    const QImage img = decodificarImagen(datos, formato);
    if (img.isNull())
        throw ErrorPlataforma(error);
    return QPixmap::fromImage(img);
}

} // namespace

QImage decodificarImagen(const QByteArray &datos, Formato formato) {
    // Only the named format is accepted, whatever the file's name or content might suggest.
    static const char firmaIco[4] = {0, 0, 1, 0};
    const bool esBmp = formato == Formato::Bmp;
    if (!datos.startsWith(esBmp ? QByteArray("BM") : QByteArray(firmaIco, 4)))
        return {};
    return esBmp ? decodificarBmp(datos) : leer(datos, "ico");
}

QPixmap cargarBmp(const QString &ruta) {
    return decodificar(leerImagen(ruta), Formato::Bmp, QStringLiteral("Bitmap image is not valid"));
}

QPixmap cargarIcono(const QString &ruta) {
    return decodificar(leerImagen(ruta), Formato::Ico, QStringLiteral("Icon image is not valid"));
}

QImage imagenPropia(const QString &recurso) {
    QFile f(recurso);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return decodificarBmp(f.readAll());
}

QPixmap cargarDensa(const QString &ruta, QSize tamano, qreal densidad) {
    const qsizetype punto = ruta.lastIndexOf(u'.');
    if (densidad <= 1 || punto < 0)
        return {};
    const bool propia = ruta.startsWith(u':');
    const bool icono = ruta.endsWith(QLatin1String(".ico"), Qt::CaseInsensitive);
    for (int n = std::min(3, static_cast<int>(std::ceil(densidad))); n >= 2; --n) {
        const QString densa = QString::fromStdString(baraja::conDensidad(ruta.toStdString(), n));
        QPixmap p;
        try {
            p = propia  ? QPixmap::fromImage(imagenPropia(densa))
                : icono ? cargarIcono(densa)
                        : cargarBmp(densa);
        } catch (const std::exception &) {
            continue; // missing or damaged: a coarser one, or the plain picture, serves
        }
        if (!p.isNull() && p.size() == tamano * n) {
            p.setDevicePixelRatio(n);
            return p;
        }
    }
    return {};
}

qreal densidadPantalla() { return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0; }

QPixmap conDensa(const QPixmap &plana, const QString &ruta) {
    if (plana.isNull())
        return plana;
    QPixmap densa = cargarDensa(ruta, plana.size(), densidadPantalla());
    return densa.isNull() ? plana : densa;
}

} // namespace brivanta
