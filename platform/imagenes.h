// Picture loading with the errors the player sees. Paths are written with a backslash, as the
// game names them, and opened below the working directory with '/'.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace brivanta {

// "Cannot open file Graphics\07.bmp" when the file cannot be opened, "Bitmap image is not valid"
// when it is not a Windows bitmap.
QPixmap cargarBmp(const QString &ruta);
// "Cannot open file ..." or "Icon image is not valid".
QPixmap cargarIcono(const QString &ruta);

} // namespace brivanta
