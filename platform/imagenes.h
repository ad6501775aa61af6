// Picture loading with the errors the player sees. Paths are written with a backslash, as the
// game names them, and opened below the working directory with '/'.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace brivanta {

// Largest picture file read; the game's own are a few kilobytes. A bigger file, like anything
// that is not a regular file, cannot be opened.
constexpr qint64 kTamMaximoImagen = 16 * 1024 * 1024;

// "Cannot open file Graphics\07.bmp" when the file cannot be opened, "Bitmap image is not valid"
// when it is not a Windows bitmap.
QPixmap cargarBmp(const QString &ruta);
// "Cannot open file ..." or "Icon image is not valid".
QPixmap cargarIcono(const QString &ruta);

// A picture the program carries in its resources (":/arte/..."), decoded as BMP without asking
// every image plugin whether it knows the format; null when it was not built.
QImage imagenPropia(const QString &recurso);

} // namespace brivanta
