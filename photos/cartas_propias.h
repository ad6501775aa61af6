// SPDX-License-Identifier: GPL-3.0-or-later
// A card set of the player's own, made from a folder of photos: photo k becomes face k, in the
// three sizes the game reads; everything else comes from the installed set. Needs Qt Gui for the
// pictures but no display.
#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace brivanta {

// The faces a set holds ("01.bmp" to "45.bmp").
constexpr int kCarasBaraja = 45;
// Largest photo read; a phone's are a few megabytes.
constexpr qint64 kTamMaximoFoto = qint64{64} * 1024 * 1024;

// A failure, in one Spanish line; nothing of the player's was changed.
class ErrorCartas : public std::runtime_error {
public:
    explicit ErrorCartas(const QString &texto) : std::runtime_error(texto.toStdString()) {}
    QString texto() const { return QString::fromStdString(what()); }
};

struct InformeCartas {
    QStringList usadas;   // the photos' file names, face 01 first
    bool sobran = false;  // more photos than faces: only the first ones were used
    QStringList omitidas; // files that are no picture Qt can read
    QString graficos;     // the new set
    QString anterior;     // where the player's earlier set went; empty when there was none
};

// Files in `carpeta` in the order they become faces: by name, numbers by their value ("foto2"
// before "foto10"), hidden files left out.
QStringList fotosEnOrden(const QString &carpeta);

// Makes the set from the photos in `fotos` and puts it in place as `datos`/Graphics, in one rename.
// `instaladas` is the installed set. An earlier set of the player's own is kept beside it, a link
// is replaced. Throws ErrorCartas when nothing was changed.
InformeCartas hacerCartas(const QString &fotos, const QString &datos, const QString &instaladas);

// What the command prints when the set is made, one line each.
QStringList lineasInforme(const InformeCartas &informe);

} // namespace brivanta
