// SPDX-License-Identifier: GPL-3.0-or-later
#include "tablero.h"

#include "baraja.h"
#include "caras.h"
#include "lectura.h"

#include <QDir>
#include <QFile>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brivanta {

namespace {

const QString kFichero = QStringLiteral("tablero.txt");

constexpr std::array kTamanos{TamanoTablero::Normal, TamanoTablero::Doble, TamanoTablero::Triple};

QString ruta(const QString &datos) { return QDir(datos).filePath(kFichero); }

QString porQue(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

QString textoTamano(TamanoTablero t) {
    switch (t) {
    case TamanoTablero::Doble:
        return QStringLiteral("Doble");
    case TamanoTablero::Triple:
        return QStringLiteral("Triple");
    case TamanoTablero::Normal:
        break;
    }
    return QStringLiteral("Normal");
}

std::optional<TamanoTablero> tamanoGuardado(const QString &datos) {
    // A word and a line end; anything longer is not ours.
    const baraja::Leido leido = baraja::leerFichero(QFile::encodeName(ruta(datos)).toStdString(), 64);
    if (!leido)
        return std::nullopt;
    const QString texto = QString::fromUtf8(leido.bytes.data(), std::ssize(leido.bytes)).trimmed();
    for (const TamanoTablero t : kTamanos)
        if (texto == textoTamano(t))
            return t;
    return std::nullopt;
}

QString guardarTamano(const QString &datos, TamanoTablero t) {
    const QString donde = ruta(datos);
    const QByteArray nombre = QFile::encodeName(donde);
    // Written in place: the file keeps its links, mode and owner, and a write cut short leaves a
    // word that reads as no choice, which only brings back the default. Non-blocking, so a FIFO
    // put in its place cannot hang the window.
    const int fd = ::open(nombre.constData(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return QStringLiteral("no se puede escribir %1 (%2)").arg(donde, porQue(errno));
    const QByteArray texto = textoTamano(t).toUtf8() + '\n';
    // Why the file could not take the word; empty when it did.
    const auto escribir = [&]() -> QString {
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            return porQue(errno);
        if (!S_ISREG(st.st_mode))
            return QStringLiteral("no es un fichero");
        if (::ftruncate(fd, 0) != 0)
            return porQue(errno);
        const ssize_t escrito = ::write(fd, texto.constData(), static_cast<size_t>(texto.size()));
        if (escrito < 0)
            return porQue(errno);
        return escrito == texto.size() ? QString() : porQue(ENOSPC);
    };
    QString fallo = escribir();
    if (::close(fd) != 0 && fallo.isEmpty())
        fallo = porQue(errno);
    return fallo.isEmpty() ? QString() : QStringLiteral("no se puede escribir %1 (%2)").arg(donde, fallo);
}

bool enUsoConFotos(const QString &datos) {
    const QString graficos = QDir(datos).filePath(
        QString::fromUtf8(baraja::kCarpetaGraficos.data(), std::ssize(baraja::kCarpetaGraficos)));
    const baraja::Caras caras = baraja::cargarCaras(QFile::encodeName(graficos).toStdString());
    return caras.origen == baraja::Caras::Origen::Fotos && caras.propias > 0;
}

TamanoTablero tamanoPorDefecto(bool fotos, QSize disponible) {
    if (!fotos)
        return TamanoTablero::Normal;
    for (const TamanoTablero t : {TamanoTablero::Triple, TamanoTablero::Doble}) {
        const int f = static_cast<int>(t);
        if (kVentanaDelJuego.width() * f <= disponible.width() &&
            kVentanaDelJuego.height() * f <= disponible.height())
            return t;
    }
    return TamanoTablero::Normal;
}

} // namespace brivanta
