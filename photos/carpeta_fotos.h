// SPDX-License-Identifier: GPL-3.0-or-later
// The entries of a photo folder, each by the bytes of its name (a name from an old camera's card
// need not be UTF-8, and is opened by those bytes), in a file manager's order.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace brivanta::fotos {

struct Entrada {
    QByteArray bytes; // the name on disk
    QString nombre;   // as it is shown: bytes that are not UTF-8 as U+FFFD, as file managers do
    bool oculta() const { return bytes.startsWith('.'); }
};

// `bytes` as shown to the player.
QString nombreVisible(const QByteArray &bytes);
// Every entry of `carpeta` but "." and "..", hidden ones too, in a file manager's order; the
// system's error number when the folder cannot be listed.
std::vector<Entrada> entradasEnOrden(const QString &carpeta, int *error = nullptr);
// The path of `entrada` in `carpeta`, in the system's encoding.
std::string rutaDe(const QString &carpeta, const Entrada &entrada);
// Whether `a` comes before `b` in a file manager's order.
bool antesEnCarpeta(const QString &a, const QString &b);

} // namespace brivanta::fotos
