// SPDX-License-Identifier: GPL-3.0-or-later
// Picture loading with the errors the player sees. Paths are written with a backslash, as the
// game names them, and opened below the working directory with '/'.
#pragma once

#include "lectura.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace brivanta {

// Largest picture file read (the set's layout says).
constexpr qint64 kTamMaximoImagen = baraja::kTamMaximoImagen;

// "Cannot open file Graphics\07.bmp" when the file cannot be opened, "Bitmap image is not valid"
// when it is not a BMP picture.
QPixmap cargarBmp(const QString &ruta);
// "Cannot open file ..." or "Icon image is not valid".
QPixmap cargarIcono(const QString &ruta);

// A picture file's bytes decoded as the one format named, the way the two loaders above decode
// them: null when they are not a valid picture of that format.
enum class Formato { Bmp, Ico };
QImage decodificarImagen(const QByteArray &datos, Formato formato);

// A picture the program carries in its resources (":/arte/..."), decoded as BMP without asking
// every image plugin whether it knows the format; null when it was not built.
QImage imagenPropia(const QString &recurso);

// The same picture drawn for a high-density screen: for a device pixel ratio above 1, the file
// beside `ruta` with "@2x" or "@3x" before the extension ("Graphics\07@2x.bmp"), the densest the
// ratio asks for first, with its device pixel ratio set. Null on a plain screen, and when no such
// file is a valid picture of exactly 2 or 3 times `tamano`: never an error, the plain picture
// serves. Reads files like cargarBmp and cargarIcono, and resources (":/...") like imagenPropia.
QPixmap cargarDensa(const QString &ruta, QSize tamano, qreal densidad);

// The device pixel ratio the pictures are loaded for: the highest of the screens.
qreal densidadPantalla();
// The plain picture, or on a high-density screen the one drawn for it where there is one.
QPixmap conDensa(const QPixmap &plana, const QString &ruta);

} // namespace brivanta
