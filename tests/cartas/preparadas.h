// SPDX-License-Identifier: GPL-3.0-or-later
// Faces as the photo work hands them to the library, for the tests of the library and its windows.
#pragma once

#include "cartas_preparadas.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>

namespace prueba {

// `n` faces, each at 1x, 2x and 3x and named "fotoK.jpg": all of `color`, or of a colour of their
// own when none is given.
inline brivanta::CartasPreparadas preparadas(int n, const QString &fotos = QStringLiteral("/fotos/Clase"),
                                             std::optional<QRgb> color = std::nullopt) {
    brivanta::CartasPreparadas p;
    p.fotos = fotos;
    for (int k = 0; k < n; ++k) {
        std::array<QImage, 3> cara;
        for (std::size_t d = 0; d < 3; ++d) {
            const int lado = static_cast<int>(d + 1) * 32;
            cara[d] = QImage(lado, lado, QImage::Format_RGB32);
            cara[d].fill(color ? QColor(*color) : QColor::fromHsv(k * 30 % 360, 200, 200));
        }
        p.caras.push_back(cara);
        p.usadas.append(QStringLiteral("foto%1.jpg").arg(k + 1));
    }
    return p;
}

} // namespace prueba
