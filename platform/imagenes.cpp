#include "imagenes.h"

#include "error.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

namespace brivanta {

namespace {

QByteArray leerFichero(const QString &ruta) {
    QString local = ruta;
    local.replace(u'\\', u'/');
    QFile f(local);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorPlataforma(QStringLiteral("Cannot open file %1").arg(ruta));
    QByteArray datos = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw ErrorPlataforma(QStringLiteral("Cannot open file %1").arg(ruta));
    return datos;
}

QPixmap decodificar(const QByteArray &datos, const char *formato, const char *firma, const QString &error) {
    // Only the named format is accepted, whatever the file's name or content might suggest.
    if (!datos.startsWith(QByteArray(firma, formato[0] == 'B' ? 2 : 4)))
        throw ErrorPlataforma(error);
    QImage img;
    if (!img.loadFromData(datos, formato) || img.isNull())
        throw ErrorPlataforma(error);
    return QPixmap::fromImage(img);
}

} // namespace

QPixmap cargarBmp(const QString &ruta) {
    return decodificar(leerFichero(ruta), "BMP", "BM", QStringLiteral("Bitmap image is not valid"));
}

QPixmap cargarIcono(const QString &ruta) {
    static const char firmaIco[4] = {0, 0, 1, 0};
    return decodificar(leerFichero(ruta), "ICO", firmaIco, QStringLiteral("Icon image is not valid"));
}

} // namespace brivanta
