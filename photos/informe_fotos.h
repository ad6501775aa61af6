// SPDX-License-Identifier: GPL-3.0-or-later
// How the photos left out are told, one line each: a name cannot forge a line of its own.
#pragma once

#include <QList>
#include <QString>

namespace brivanta {
struct Omitida;
}

namespace brivanta::fotos {

// `nombre` fit for one line: as it is, or, when it holds control characters (a newline, a tab,
// an escape), between double quotes with those escaped as \n, \t, \xNN or \u{NNNN}.
QString nombreEnLinea(const QString &nombre);
// The first few of `omitidas` with their reasons, and how many more: a folder of 10 000 files
// that are no photo says so in one short line.
QString resumenOmitidas(const QList<Omitida> &omitidas, qsizetype cuantas = 8);

} // namespace brivanta::fotos
