// SPDX-License-Identifier: GPL-3.0-or-later
// A CMYK JPEG with its own ICC profile, as print-ready pictures come: Qt's reader turns its inks
// into RGB without the profile, much too dark. Here libjpeg decodes the inks at the scale asked
// and Little CMS converts them to sRGB through the picture's profile.
#pragma once

#include <QByteArray>
#include <QImage>

#include <span>

namespace brivanta::fotos {

// The ICC profile of a four-component (CMYK) JPEG, its pieces put together; empty for any other.
QByteArray perfilCmyk(std::span<const char> jpeg);

// The picture at 1/`denominador` of its size (1, 2, 4 or 8), in sRGB; a null image when it is
// damaged or the profile unusable. Messages of libjpeg and Little CMS are never printed.
QImage cmykConPerfil(std::span<const char> jpeg, const QByteArray &perfil, int denominador);

} // namespace brivanta::fotos
