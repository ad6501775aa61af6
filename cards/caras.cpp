// SPDX-License-Identifier: GPL-3.0-or-later
#include "caras.h"

#include "lectura.h"

#include <charconv>
#include <optional>

namespace brivanta::baraja {

namespace {

// The length of the UTF-8 sequence at the start of `s`, or 0 when it is not a valid one.
std::size_t largoUtf8(std::string_view s) {
    const auto b = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // Reads the first byte unchecked, so `s` must not be empty; the loop in nombreLimpio calls
    // this only while text remains.
    const unsigned char c = b(0);
    std::size_t n = 0;
    char32_t cp = 0;
    if (c < 0x80)
        return 1;
    // C0 and C1 could only begin overlong two-byte forms, so starting at C2 refuses them here and
    // the check at the end need not cover n == 2.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end of a sequence cut short.
    if (s.size() < n)
        return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 80 A8 goes 0x2, 0x80, 0x2028.
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode's end.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

bool esControl(std::string_view caracter) {
    const auto c = static_cast<unsigned char>(caracter[0]);
    if (caracter.size() == 1)
        return c < 0x20 || c == 0x7F;
    // C1 controls, U+0080 to U+009F, and the line and paragraph separators.
    if (caracter.size() == 2)
        return c == 0xC2 && static_cast<unsigned char>(caracter[1]) < 0xA0;
    return caracter == "\u2028" || caracter == "\u2029";
}

std::string_view sinEspacios(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// The whole text must be a number: "12a" and "" give nothing. A minus sign is accepted, so callers
// check the range themselves.
std::optional<int> numero(std::string_view s) {
    int n = 0;
    const auto [fin, error] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (error != std::errc() || fin != s.data() + s.size() || s.empty())
        return std::nullopt;
    return n;
}

} // namespace

std::string nombreLimpio(std::string_view nombre) {
    std::string limpio;
    while (!nombre.empty()) {
        const std::size_t n = largoUtf8(nombre);
        const std::string_view caracter = n == 0 ? std::string_view("\uFFFD") : nombre.substr(0, n);
        // A bad sequence gives up only its first byte and decoding resumes at the next: E2 80 41
        // becomes two U+FFFD and then "A".
        nombre.remove_prefix(n == 0 ? 1 : n);
        const std::string_view puesto = esControl(caracter) ? std::string_view(" ") : caracter;
        // The size tested is that of the replacement, three bytes for U+FFFD. At 119 bytes a
        // two-byte character ends the name, even if a shorter one follows. Leading spaces count
        // too, as trimming comes later.
        if (limpio.size() + puesto.size() > kLargoMaximoNombre)
            break;
        limpio += puesto;
    }
    return std::string(sinEspacios(limpio));
}

std::string textoCaras(const Caras &caras) {
    std::string texto = "# Brivanta Memory: las caras de esta baraja\n";
    switch (caras.origen) {
    case Caras::Origen::Juego:
        texto += "origen juego\n";
        break;
    case Caras::Origen::Fotos:
        texto += "origen fotos\n";
        break;
    case Caras::Origen::Desconocido:
        break;
    }
    texto += "propias " + std::to_string(caras.propias) + "\n";
    for (int k = 1; k <= kCaras; ++k) {
        // Cleaning turns a line break inside a name into a space, so a name cannot start a line
        // that leerTextoCaras would take for another fact.
        const std::string nombre = nombreLimpio(caras.nombres[static_cast<std::size_t>(k)]);
        if (nombre.empty())
            continue;
        texto += nombreCara(k).substr(0, 2);
        texto += ' ';
        texto += nombre;
        texto += '\n';
    }
    return texto;
}

Caras leerTextoCaras(std::string_view texto) {
    Caras caras;
    while (!texto.empty()) {
        const std::size_t fin = texto.find('\n');
        std::string_view linea = texto.substr(0, fin);
        // Without a final newline `fin` is npos: the last line is the whole rest, and removing all
        // of it ends the loop.
        texto.remove_prefix(fin == std::string_view::npos ? texto.size() : fin + 1);
        if (!linea.empty() && linea.back() == '\r')
            linea.remove_suffix(1);
        // Only the first space separates, so a name keeps its inner ones. The heading line yields
        // the key "#", which no branch takes.
        const std::size_t espacio = linea.find(' ');
        if (espacio == std::string_view::npos)
            continue;
        const std::string_view clave = linea.substr(0, espacio);
        const std::string_view valor = linea.substr(espacio + 1);
        if (clave == "origen") {
            if (sinEspacios(valor) == "juego")
                caras.origen = Caras::Origen::Juego;
            else if (sinEspacios(valor) == "fotos")
                caras.origen = Caras::Origen::Fotos;
        } else if (clave == "propias") {
            if (const auto n = numero(sinEspacios(valor)); n && *n >= 1 && *n <= kCaras)
                caras.propias = *n;
        } else if (clave.size() == 2) {
            // The key needs both digits: "01" names face 1, "1" is ignored. When a face is
            // repeated, the last line wins, even with an empty name.
            if (const auto k = numero(clave); k && *k >= 1 && *k <= kCaras)
                caras.nombres[static_cast<std::size_t>(*k)] = nombreLimpio(valor);
        }
    }
    return caras;
}

Caras cargarCaras(const std::string &carpeta) {
    std::string ruta = carpeta;
    // An empty folder gets no slash, which would turn the relative path into one from the root.
    if (!ruta.empty() && ruta.back() != '/')
        ruta += '/';
    ruta += kFicheroCaras;
    const Leido leido = leerFichero(ruta, static_cast<std::int64_t>(kTamMaximoCaras));
    if (!leido)
        return {};
    return leerTextoCaras(std::string_view(leido.bytes.data(), leido.bytes.size()));
}

} // namespace brivanta::baraja
