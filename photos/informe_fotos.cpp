// SPDX-License-Identifier: GPL-3.0-or-later
#include "informe_fotos.h"

#include "cartas_propias.h"

#include <QLocale>

#include <algorithm>

namespace brivanta::fotos {

namespace {

// Writes the names of omitted photos, with their reasons, so that a control character in a name
// cannot break the line. nombreEnLinea decides whether a name needs quoting and has escapado spell
// out the awkward characters; resumenOmitidas and lineaOmitida build their messages on it.
bool esControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

QString escapado(char32_t c) {
    switch (c) {
    case U'\n':
        return QStringLiteral("\\n");
    case U'\r':
        return QStringLiteral("\\r");
    case U'\t':
        return QStringLiteral("\\t");
    case U'"':
        return QStringLiteral("\\\"");
    case U'\\':
        return QStringLiteral("\\\\");
    default:
        break;
    }
    const QString cifras = QString::number(static_cast<uint>(c), 16).toUpper();
    if (c < 0x80)
        return QStringLiteral("\\x") + cifras.rightJustified(2, QLatin1Char('0'));
    return QStringLiteral("\\u{") + cifras.rightJustified(4, QLatin1Char('0')) + QLatin1Char('}');
}

} // namespace

QString nombreEnLinea(const QString &nombre) {
    // Whole code points, so a character outside the 16-bit range is not split.
    const QList<uint> letras = nombre.toUcs4();
    if (std::none_of(letras.begin(), letras.end(), [](uint c) { return esControl(c); }))
        return nombre;
    QString linea = QStringLiteral("\"");
    // Quotes and backslashes are escaped only in this quoted form; a name with them but no control
    // character was returned unchanged above.
    for (const uint c : letras)
        linea += esControl(c) || c == U'"' || c == U'\\'
                     ? escapado(c)
                     : QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
    return linea + QLatin1Char('"');
}

QString resumenOmitidas(const QList<Omitida> &omitidas, qsizetype cuantas) {
    QStringList partes;
    for (qsizetype i = 0; i < std::min(cuantas, omitidas.size()); ++i)
        partes.append(nombreEnLinea(omitidas[i].nombre) + QStringLiteral(": ") + omitidas[i].razon);
    // With 20 omitted and `cuantas` 8, eight are named and the last part reads "y 12 más".
    if (omitidas.size() > cuantas)
        partes.append(
            QStringLiteral("y %1 más").arg(QLocale(QLocale::Spanish).toString(omitidas.size() - cuantas)));
    return partes.join(QStringLiteral("; "));
}

} // namespace brivanta::fotos

namespace brivanta {

QString lineaOmitida(const Omitida &omitida) {
    // Both values go in with one arg call, so a "%2" inside a file name is not taken for a
    // placeholder.
    return QStringLiteral("se omite %1: %2").arg(fotos::nombreEnLinea(omitida.nombre), omitida.razon);
}

} // namespace brivanta
