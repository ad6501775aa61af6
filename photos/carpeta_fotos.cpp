// SPDX-License-Identifier: GPL-3.0-or-later
#include "carpeta_fotos.h"

#include <QCollator>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <dirent.h>

namespace brivanta::fotos {

QString nombreVisible(const QByteArray &bytes) {
    // Qt's decoder puts U+FFFD for each byte that does not belong to a valid sequence.
    return QString::fromUtf8(bytes);
}

namespace {

QCollator ordenDeCarpeta() {
    QLocale idioma;
    // Under the C locale Qt's collator compares code units and ignores numeric mode.
    if (idioma.language() == QLocale::C)
        idioma = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator orden(idioma);
    orden.setNumericMode(true);
    orden.setCaseSensitivity(Qt::CaseInsensitive);
    return orden;
}

// The name before its extension first, as file managers do: "IMG_1.jpg" before "IMG_1 (1).jpg".
std::pair<QStringView, QStringView> partes(const QString &n) {
    const qsizetype punto = n.lastIndexOf(u'.');
    return punto > 0 ? std::pair{QStringView(n).left(punto), QStringView(n).mid(punto)}
                     : std::pair{QStringView(n), QStringView()};
}

bool antes(const QCollator &orden, const QString &a, const QString &b) {
    const auto [baseA, extA] = partes(a);
    const auto [baseB, extB] = partes(b);
    int c = orden.compare(baseA, baseB);
    if (c == 0)
        c = orden.compare(extA, extB);
    // "foto01" and "foto1" are one number to the collator: still in a fixed order.
    return c != 0 ? c < 0 : a < b;
}

} // namespace

bool antesEnCarpeta(const QString &a, const QString &b) {
    thread_local const QCollator orden = ordenDeCarpeta();
    return antes(orden, a, b);
}

std::vector<Entrada> entradasEnOrden(const QString &carpeta, int *error) {
    std::vector<Entrada> entradas;
    DIR *d = ::opendir(QFile::encodeName(carpeta).constData());
    if (!d) {
        if (error)
            *error = errno;
        return entradas;
    }
    errno = 0;
    while (const dirent *e = ::readdir(d)) {
        const QByteArray bytes(e->d_name);
        if (bytes != "." && bytes != "..")
            entradas.push_back({bytes, nombreVisible(bytes)});
        errno = 0;
    }
    if (error)
        *error = errno;
    ::closedir(d);
    const QCollator orden = ordenDeCarpeta();
    std::sort(entradas.begin(), entradas.end(), [&](const Entrada &a, const Entrada &b) {
        return a.nombre != b.nombre ? antes(orden, a.nombre, b.nombre) : a.bytes < b.bytes;
    });
    return entradas;
}

std::string rutaDe(const QString &carpeta, const Entrada &entrada) {
    std::string ruta = QFile::encodeName(carpeta).toStdString();
    if (!ruta.empty() && ruta.back() != '/')
        ruta += '/';
    return ruta + entrada.bytes.toStdString();
}

} // namespace brivanta::fotos
