// SPDX-License-Identifier: GPL-3.0-or-later
// Photos for the tests of the player's own cards, made here: JPEG with an EXIF orientation, PNG,
// BMP and GIF, of any size.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include <array>

namespace prueba {

// The four colours of photo `n`, top-left, top-right, bottom-left, bottom-right: far apart from
// one another, and different for every n.
std::array<QColor, 4> coloresFoto(int n);
// Photo `n` as the camera saw it, upright: four quadrants around the centre.
QImage fotoDerecha(int n, int ancho, int alto);

// The pixels a camera stores for an upright picture and EXIF orientation 1, 3, 6 or 8.
QImage comoSeGuarda(const QImage &derecha, int orientacion);
// A JPEG of `guardada` with an EXIF segment giving its orientation.
QByteArray jpegConOrientacion(const QImage &guardada, int orientacion);
// A GIF (Qt reads them but does not write them), in a palette of 216 colours; with
// `transparente`, black pixels are transparent.
QByteArray gif(const QImage &imagen, bool transparente = false);
// PNG, BMP or JPEG as Qt writes them.
QByteArray comoFormato(const QImage &imagen, const char *formato);

// A square of `centro`, half the short side across, in the middle of `fondo`: a photo whose
// shape shows when it is stretched.
QImage diana(int ancho, int alto, QColor fondo, QColor centro);
// A small JPEG or PNG whose header says it is `ancho` x `alto`: a decoder that believed it would
// ask for gigabytes.
// Writes `ancho` × `alto` into the JPEG's frame header of kind `marca` (0xC0 baseline, 0xC2
// progressive); false when it has none.
bool conTamanoJpeg(QByteArray &jpeg, char marca, int ancho, int alto);
QByteArray jpegQueDice(int ancho, int alto);
QByteArray pngQueDice(int ancho, int alto);

bool escribir(const QString &ruta, const QByteArray &datos);
QByteArray leer(const QString &ruta);
// Every entry under `carpeta`, hidden ones too, `niveles` deep (all when negative), sorted: its
// path, and its link target or its bytes' SHA-256; two equal lists are two equal trees.
QStringList instantanea(const QString &carpeta, int niveles = -1);

// Whether two colours are alike within `margen` in every channel (JPEG moves them a little).
bool parecido(QColor a, QColor b, int margen = 48);

} // namespace prueba
