// SPDX-License-Identifier: GPL-3.0-or-later
#include "cartas_propias.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace brivanta {

namespace {

constexpr std::array kDensidades{1, 2, 3};
constexpr int kLadoCara = 32;
// Photos are decoded at about this many pixels on their short side: enough for the 96-pixel face,
// and a JPEG decoded at a fraction of its size takes a fraction of the time.
constexpr int kLadoLectura = 3 * 96;
// The rest of the set, at every density, from the installed pictures.
constexpr std::array kOtrasImagenes{"incognita.bmp", "si.bmp", "no.bmp", "f.ico", "m.ico", "d.ico"};

QString sistema() { return QString::fromLocal8Bit(std::strerror(errno)); }

QByteArray ruta8(const QString &ruta) { return QFile::encodeName(ruta); }

QString nombreDensidad(const QString &nombre, int n) {
    if (n == 1)
        return nombre;
    const qsizetype punto = nombre.lastIndexOf(u'.');
    return nombre.left(punto) + QStringLiteral("@%1x").arg(n) + nombre.mid(punto);
}

QString nombreCara(int k) { return QStringLiteral("%1.bmp").arg(k, 2, 10, QLatin1Char('0')); }

// Only a regular file of a sane size is read: a FIFO must not hang the command, a link to a
// device must not fill the memory. Empty when it cannot be read.
std::optional<QByteArray> leerAcotado(const QString &ruta, qint64 maximo) {
    const int fd = ::open(ruta8(ruta).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd == -1)
        return std::nullopt;
    const struct Cerrar {
        int fd;
        ~Cerrar() { ::close(fd); }
    } cerrar{fd};
    struct stat st {};
    if (::fstat(fd, &st) == -1 || !S_ISREG(st.st_mode) || st.st_size > maximo)
        return std::nullopt;
    QByteArray datos;
    datos.reserve(static_cast<qsizetype>(st.st_size));
    char trozo[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, trozo, sizeof trozo);
        if (n == 0)
            return datos;
        if (n == -1 && errno == EINTR)
            continue;
        // The file may still grow while it is read; the bound holds all the same.
        if (n == -1 || datos.size() + n > maximo)
            return std::nullopt;
        datos.append(trozo, static_cast<qsizetype>(n));
    }
}

// The photo upright (as its EXIF orientation says), cut to its centred square, without
// transparency. Null when Qt cannot read it.
QImage cuadroDeFoto(const QByteArray &datos) {
    QBuffer origen;
    origen.setData(datos);
    if (!origen.open(QIODevice::ReadOnly))
        return {};
    QImageReader lector(&origen);
    lector.setAutoTransform(true);
    // The size as stored, before turning: the scaled size is asked in the same terms.
    const QSize tamano = lector.size();
    if (tamano.isValid()) {
        const int corto = std::min(tamano.width(), tamano.height());
        if (corto > kLadoLectura) {
            const double f = double(kLadoLectura) / corto;
            lector.setScaledSize(QSize(std::max(1, int(std::lround(tamano.width() * f))),
                                       std::max(1, int(std::lround(tamano.height() * f)))));
        }
    }
    const QImage leida = lector.read();
    if (leida.isNull())
        return {};
    const int lado = std::min(leida.width(), leida.height());
    const QImage cuadro = leida.copy((leida.width() - lado) / 2, (leida.height() - lado) / 2, lado, lado);
    // Transparent parts show white, as on paper.
    QImage plano(lado, lado, QImage::Format_RGB32);
    plano.fill(Qt::white);
    QPainter p(&plano);
    p.drawImage(0, 0, cuadro);
    p.end();
    return plano;
}

// A face in the three sizes, from 32 to 96 pixels; null pictures when the file is no picture Qt
// can read.
using Tamanos = std::array<QImage, kDensidades.size()>;

Tamanos carasDeFoto(const QString &ruta) {
    Tamanos tamanos;
    const std::optional<QByteArray> bytes = leerAcotado(ruta, kTamMaximoFoto);
    const QImage cuadro = bytes ? cuadroDeFoto(*bytes) : QImage();
    if (cuadro.isNull())
        return tamanos;
    // Each size from the photo itself, not from the next one: the smoothest scaling.
    for (std::size_t i = 0; i < kDensidades.size(); ++i) {
        const int lado = kLadoCara * kDensidades[i];
        tamanos[i] = cuadro.scaled(lado, lado, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    }
    return tamanos;
}

// A phone's photo takes tens of milliseconds to decode even at an eighth of its size: the photos
// are decoded side by side, on every core.
std::vector<Tamanos> carasEnParalelo(const QStringList &rutas) {
    std::vector<Tamanos> hechas(static_cast<std::size_t>(rutas.size()));
    std::atomic<qsizetype> siguiente{0};
    const auto trabajar = [&] {
        for (qsizetype i = siguiente++; i < rutas.size(); i = siguiente++)
            hechas[static_cast<std::size_t>(i)] = carasDeFoto(rutas[i]);
    };
    const auto hilos =
        std::min<qsizetype>(std::clamp(std::thread::hardware_concurrency(), 1U, 8U), rutas.size());
    std::vector<std::jthread> otros;
    for (qsizetype h = 1; h < hilos; ++h)
        otros.emplace_back(trabajar);
    trabajar();
    otros.clear(); // joined
    return hechas;
}

void agregar16(QByteArray &b, quint16 v) {
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>(v >> 8));
}

void agregar32(QByteArray &b, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// An uncompressed 24-bit bitmap, bottom-up: the files the game decodes on its fast path.
QByteArray bmp24(const QImage &imagen) {
    const QImage img = imagen.convertToFormat(QImage::Format_RGB32);
    const int ancho = img.width();
    const int alto = img.height();
    const int fila = (ancho * 3 + 3) & ~3;
    const auto pixeles = static_cast<quint32>(fila * alto);
    QByteArray b("BM");
    b.reserve(54 + fila * alto);
    agregar32(b, 54 + pixeles);
    agregar32(b, 0);
    agregar32(b, 54);
    agregar32(b, 40);
    agregar32(b, static_cast<quint32>(ancho));
    agregar32(b, static_cast<quint32>(alto));
    agregar16(b, 1);
    agregar16(b, 24);
    agregar32(b, 0);
    agregar32(b, pixeles);
    agregar32(b, 3780); // 96 dpi
    agregar32(b, 3780);
    agregar32(b, 0);
    agregar32(b, 0);
    for (int y = alto - 1; y >= 0; --y) {
        const auto *linea = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < ancho; ++x) {
            b.append(static_cast<char>(qBlue(linea[x])));
            b.append(static_cast<char>(qGreen(linea[x])));
            b.append(static_cast<char>(qRed(linea[x])));
        }
        b.append(QByteArray(fila - ancho * 3, '\0'));
    }
    return b;
}

// A new file with all its bytes, or an error naming it.
void escribirNuevo(const QString &ruta, const QByteArray &datos) {
    const auto error = [&ruta] {
        return ErrorCartas(
            QStringLiteral("no se puede escribir %1 (%2); no se ha cambiado nada").arg(ruta, sistema()));
    };
    const int fd = ::open(ruta8(ruta).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd == -1)
        throw error();
    qsizetype hecho = 0;
    while (hecho < datos.size()) {
        const ssize_t n = ::write(fd, datos.constData() + hecho, static_cast<size_t>(datos.size() - hecho));
        if (n == -1 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            const ErrorCartas e = error();
            ::close(fd);
            throw e;
        }
        hecho += n;
    }
    if (::close(fd) == -1)
        throw error();
}

// The new set on disk before it replaces anything: one flush of its file system, instead of one
// per file, which on a journaling file system costs a commit each.
void guardarEnDisco(const QString &carpeta) {
    const int fd = ::open(ruta8(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd == -1 || ::syncfs(fd) == -1) {
        const ErrorCartas e(
            QStringLiteral("no se pueden guardar las cartas nuevas en %1 (%2); no se ha cambiado nada")
                .arg(carpeta, sistema()));
        if (fd != -1)
            ::close(fd);
        throw e;
    }
    ::close(fd);
}

// The rename that put a set in place lasts only once its folder is on disk too.
void sincronizarCarpeta(const QString &carpeta) {
    const int fd = ::open(ruta8(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd == -1)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Removes the set being built (only the files this command wrote there) after a failure.
void quitarNueva(const QString &carpeta) {
    QDir d(carpeta);
    for (const QString &f : d.entryList(QDir::Files | QDir::Hidden | QDir::System))
        ::unlink(ruta8(d.filePath(f)).constData());
    ::rmdir(ruta8(carpeta).constData());
}

int renombrar(const QString &de, const QString &a, unsigned modo) {
    return ::renameat2(AT_FDCWD, ruta8(de).constData(), AT_FDCWD, ruta8(a).constData(), modo);
}

// A free name beside `graficos` that says what it holds: Graphics.anterior-2026-12-16, then -2...
QString nombreAparte(const QString &graficos) {
    const QString base =
        graficos + QStringLiteral(".anterior-") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QString nombre = base;
    struct stat st {};
    for (int n = 2; ::lstat(ruta8(nombre).constData(), &st) == 0; ++n)
        nombre = base + QStringLiteral("-%1").arg(n);
    return nombre;
}

} // namespace

QStringList fotosEnOrden(const QString &carpeta) {
    QStringList nombres = QDir(carpeta).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    // Runs of digits compare by value, the rest character by character: what a file manager shows.
    const auto antes = [](const QString &a, const QString &b) {
        qsizetype i = 0;
        qsizetype j = 0;
        while (i < a.size() && j < b.size()) {
            if (a[i].isDigit() && b[j].isDigit()) {
                qsizetype fi = i;
                qsizetype fj = j;
                while (fi < a.size() && a[fi].isDigit())
                    ++fi;
                while (fj < b.size() && b[fj].isDigit())
                    ++fj;
                // Leading zeros do not count; then the longer number is the larger.
                QStringView na = QStringView(a).mid(i, fi - i);
                QStringView nb = QStringView(b).mid(j, fj - j);
                while (na.size() > 1 && na.front() == u'0')
                    na = na.mid(1);
                while (nb.size() > 1 && nb.front() == u'0')
                    nb = nb.mid(1);
                if (na.size() != nb.size())
                    return na.size() < nb.size();
                if (const int c = na.compare(nb); c != 0)
                    return c < 0;
                i = fi;
                j = fj;
                continue;
            }
            if (a[i] != b[j])
                return a[i] < b[j];
            ++i;
            ++j;
        }
        if (a.size() - i != b.size() - j)
            return a.size() - i < b.size() - j;
        return a < b; // "foto01" and "foto1" still in a fixed order
    };
    std::sort(nombres.begin(), nombres.end(), antes);
    return nombres;
}

InformeCartas hacerCartas(const QString &fotos, const QString &datos, const QString &instaladas) {
    InformeCartas informe;
    const QDir carpeta(fotos);
    if (!carpeta.exists() || !carpeta.isReadable())
        throw ErrorCartas(QStringLiteral("no se puede leer la carpeta de fotos %1").arg(fotos));

    // Every face in every size, from the photos, before anything is written.
    std::vector<Tamanos> caras;
    const QStringList nombres = fotosEnOrden(fotos);
    qsizetype proxima = 0;
    while (std::ssize(caras) < kCarasBaraja && proxima < nombres.size()) {
        const QStringList tanda = nombres.mid(proxima, kCarasBaraja - std::ssize(caras));
        proxima += tanda.size();
        QStringList rutas;
        for (const QString &nombre : tanda)
            rutas.append(carpeta.filePath(nombre));
        std::vector<Tamanos> hechas = carasEnParalelo(rutas);
        for (qsizetype i = 0; i < tanda.size(); ++i) {
            if (hechas[static_cast<std::size_t>(i)][0].isNull()) {
                informe.omitidas.append(tanda[i]);
            } else {
                caras.push_back(std::move(hechas[static_cast<std::size_t>(i)]));
                informe.usadas.append(tanda[i]);
            }
        }
    }
    // One more picture is enough to say that some were left out.
    for (; proxima < nombres.size() && !informe.sobran; ++proxima) {
        if (const auto bytes = leerAcotado(carpeta.filePath(nombres[proxima]), kTamMaximoFoto)) {
            QBuffer b;
            b.setData(*bytes);
            informe.sobran = b.open(QIODevice::ReadOnly) && QImageReader(&b).canRead();
        }
    }
    if (caras.empty()) {
        if (informe.omitidas.isEmpty())
            throw ErrorCartas(
                QStringLiteral("no hay ningún fichero en %1; no se ha cambiado nada").arg(fotos));
        throw ErrorCartas(
            QStringLiteral(
                "ningún fichero de %1 es una imagen que se pueda leer (%2); no se ha cambiado nada")
                .arg(fotos, informe.omitidas.join(QStringLiteral(", "))));
    }

    // Two faces a player cannot tell apart on the board make a game that cannot be won fairly.
    QStringList iguales;
    QHash<QByteArray, qsizetype> vistas;
    for (qsizetype k = 0; k < std::ssize(caras); ++k) {
        const QImage &c = caras[static_cast<std::size_t>(k)][0];
        const QByteArray clave(reinterpret_cast<const char *>(c.constBits()), c.sizeInBytes());
        if (const auto it = vistas.constFind(clave); it != vistas.cend())
            iguales.append(QStringLiteral("%1 y %2").arg(informe.usadas[*it], informe.usadas[k]));
        else
            vistas.insert(clave, k);
    }
    if (!iguales.isEmpty())
        throw ErrorCartas(
            QStringLiteral("estas fotos salen iguales a 32 × 32 píxeles y no se distinguirían en "
                           "el tablero: %1; quite una de cada pareja. No se ha cambiado nada")
                .arg(iguales.join(QStringLiteral("; "))));

    // The rest of the set, from the installed pictures; the plain ones must be there.
    struct Copia {
        QString nombre;
        QByteArray datos;
    };
    std::vector<Copia> copias;
    const QDir origen(instaladas);
    for (const int n : kDensidades) {
        QStringList resto;
        for (int k = static_cast<int>(caras.size()) + 1; k <= kCarasBaraja; ++k)
            resto.append(nombreCara(k));
        for (const char *otra : kOtrasImagenes)
            resto.append(QLatin1String(otra));
        for (const QString &nombre : std::as_const(resto)) {
            const QString denso = nombreDensidad(nombre, n);
            std::optional<QByteArray> bytes = leerAcotado(origen.filePath(denso), kTamMaximoFoto);
            if (!bytes && n == 1)
                throw ErrorCartas(
                    QStringLiteral(
                        "no se puede leer %1 de las imágenes del juego; vuelva a instalar el juego")
                        .arg(origen.filePath(denso)));
            if (bytes)
                copias.push_back({denso, *std::move(bytes)});
        }
    }

    // Built in a folder of its own beside the old set, then put in place in one step.
    const QDir destino(datos);
    const QString graficos = destino.absoluteFilePath(QStringLiteral("Graphics"));
    struct stat antes {};
    const bool habia = ::lstat(ruta8(graficos).constData(), &antes) == 0;
    const bool propia = habia && !S_ISLNK(antes.st_mode);
    if (propia && S_ISDIR(antes.st_mode)) {
        // The self-contained game's only pictures are not the player's to replace.
        struct stat inst {};
        if (::stat(ruta8(instaladas).constData(), &inst) == 0 && inst.st_dev == antes.st_dev &&
            inst.st_ino == antes.st_ino)
            throw ErrorCartas(QStringLiteral("%1 son las imágenes del juego; haga las cartas con el juego "
                                             "instalado o en otra carpeta. No se ha cambiado nada")
                                  .arg(graficos));
    }
    const QString nueva = destino.absoluteFilePath(QStringLiteral(".Graphics.nuevas-%1").arg(::getpid()));
    if (::mkdir(ruta8(nueva).constData(), 0777) == -1)
        throw ErrorCartas(
            QStringLiteral("no se puede crear %1 (%2); no se ha cambiado nada").arg(nueva, sistema()));
    QString aparte;
    try {
        for (std::size_t k = 0; k < caras.size(); ++k)
            for (std::size_t i = 0; i < kDensidades.size(); ++i)
                escribirNuevo(
                    QDir(nueva).filePath(nombreDensidad(nombreCara(static_cast<int>(k) + 1), kDensidades[i])),
                    bmp24(caras[k][i]));
        for (const Copia &c : copias)
            escribirNuevo(QDir(nueva).filePath(c.nombre), c.datos);
        guardarEnDisco(nueva);

        const auto noSePone = [&] {
            return ErrorCartas(QStringLiteral("no se pueden poner las cartas nuevas en %1 (%2); no se ha "
                                              "cambiado nada")
                                   .arg(graficos, sistema()));
        };
        if (!habia) {
            if (renombrar(nueva, graficos, RENAME_NOREPLACE) == -1)
                throw noSePone();
        } else {
            if (propia)
                aparte = nombreAparte(graficos);
            // One exchange puts the new set in place; the old one, or the link, is then left
            // under the new set's name. Where the file system cannot exchange, two renames.
            if (renombrar(nueva, graficos, RENAME_EXCHANGE) == 0) {
                if (propia) {
                    if (renombrar(nueva, aparte, RENAME_NOREPLACE) == -1)
                        aparte = nueva;
                } else {
                    ::unlink(ruta8(nueva).constData());
                }
            } else if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
                if (propia ? renombrar(graficos, aparte, RENAME_NOREPLACE) == -1
                           : ::unlink(ruta8(graficos).constData()) == -1)
                    throw noSePone();
                if (renombrar(nueva, graficos, RENAME_NOREPLACE) == -1) {
                    const ErrorCartas e = noSePone();
                    if (propia)
                        renombrar(aparte, graficos, RENAME_NOREPLACE);
                    throw e;
                }
            } else {
                throw noSePone();
            }
        }
    } catch (...) {
        quitarNueva(nueva);
        throw;
    }
    sincronizarCarpeta(datos);
    informe.graficos = graficos;
    informe.anterior = aparte;
    return informe;
}

QStringList lineasInforme(const InformeCartas &informe) {
    QStringList lineas;
    for (qsizetype k = 0; k < informe.usadas.size(); ++k)
        lineas.append(
            QStringLiteral("carta %1: %2").arg(k + 1, 2, 10, QLatin1Char('0')).arg(informe.usadas[k]));
    if (informe.sobran)
        lineas.append(QStringLiteral("hay más de %1 fotos: se han usado las %1 primeras").arg(kCarasBaraja));
    const auto n = informe.usadas.size();
    if (n < kCarasBaraja)
        lineas.append(n + 1 == kCarasBaraja ? QStringLiteral("la carta %1 es la del juego").arg(kCarasBaraja)
                                            : QStringLiteral("las cartas %1 a %2 son las del juego")
                                                  .arg(n + 1, 2, 10, QLatin1Char('0'))
                                                  .arg(kCarasBaraja));
    if (!informe.anterior.isEmpty())
        lineas.append(QStringLiteral("las cartas que había están ahora en %1").arg(informe.anterior));
    lineas.append(QStringLiteral("cartas nuevas en %1; para volver a las del juego, borre esa carpeta o "
                                 "cámbiele el nombre")
                      .arg(informe.graficos));
    return lineas;
}

} // namespace brivanta
