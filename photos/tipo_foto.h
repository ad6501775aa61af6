// SPDX-License-Identifier: GPL-3.0-or-later
// What a photo file is, told from its bytes alone, before any decoder sees it: its kind from the
// first bytes, and whether its structure is whole and its work sane (a cut GIF, a BMP shorter than
// its header says, a JPEG of thousands of scans).
#pragma once

#include <QtGlobal>

#include <cstddef>
#include <span>

namespace brivanta::fotos {

enum class Tipo { Nada, Jpeg, Png, Gif, Bmp, Webp, Tiff, Heic, Avif, Video, Svg };

struct Formato {
    Tipo tipo = Tipo::Nada;
    const char *lector = nullptr; // QImageReader's name for it; null when it is no picture
    const char *nombre = nullptr; // as a player knows it
};

// What is read of a file to tell what it is.
constexpr std::size_t kPrincipio = 512;
// A progressive JPEG sends a picture in about ten scans; thousands are an attack on the decoder.
constexpr int kEscaneosMaximos = 100;
// Scans times pixels a JPEG may cost: about a second of libjpeg's work.
constexpr qint64 kTrabajoMaximoJpeg = qint64{2'500'000'000};
// GIF frames looked through; a photo has one.
constexpr int kFotogramasMaximos = 5000;

Formato olfatear(std::span<const char> principio);

struct Estructura {
    enum class Estado { Sana, Danada, Compleja };
    Estado estado = Estado::Sana;
    // Memory the decoder holds beyond the picture it hands out (a progressive JPEG's coefficients).
    qint64 memoriaExtra = 0;
};

// What a decoder reads when it is only asked for the size: checked before, as a decoder that
// finds it damaged says so on the terminal.
Estructura revisarCabecera(Tipo tipo, std::span<const char> todo);
// The whole file's structure, as far as it can be checked without decoding.
Estructura revisar(Tipo tipo, std::span<const char> todo);

} // namespace brivanta::fotos
