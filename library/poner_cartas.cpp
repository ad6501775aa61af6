// SPDX-License-Identifier: GPL-3.0-or-later
#include "poner_cartas.h"

#include "informe_fotos.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace brivanta {

// Turns a folder of photos into a card set in the player's library, puts it in use and words the
// outcome. hacerCartas checks the folder and the name, has the photos read and passes the result
// to ponerCartas, which also takes cards prepared earlier. ponerCartas tidies the library, adds
// the set and only then chooses it, gathering names, folder and warnings in an InformeCartas.
// lineasInforme turns that record into the printed lines and touches no disk.
QString nombreParaFotos(const QString &fotos) {
    // The path is made absolute and cleaned first, so "." or a trailing slash still ends in a real
    // folder name.
    QString nombre = QFileInfo(QDir::cleanPath(QDir(fotos).absolutePath())).fileName();
    QString limpio;
    for (const char32_t c : nombre.toUcs4())
        limpio += c < 0x20 || c == 0x7F || c == u'/' ? QStringLiteral(" ") : QString::fromUcs4(&c, 1);
    while (limpio.startsWith(u'.'))
        limpio.remove(0, 1);
    // Counted in code points, not UTF-16 units, so the cut at 60 cannot halve a surrogate pair.
    const QList<uint> letras = limpio.toUcs4();
    if (letras.size() > 60)
        limpio = QString::fromUcs4(reinterpret_cast<const char32_t *>(letras.constData()), 60);
    // Trimmed after the cut, which may itself end on a space, as may a control character replaced
    // above.
    limpio = limpio.trimmed();
    return razonNombre(limpio).isEmpty() ? limpio : QStringLiteral("Mis fotos");
}

InformeCartas hacerCartas(const QString &fotos, const QString &datos, const QString &instaladas,
                          const SistemaCartas &sf, const AvanceCartas &avance, const QString &nombre) {
    comprobarCarpetaFotos(fotos);
    const QString elegido = nombre.isEmpty() ? nombreParaFotos(fotos) : nombre;
    // A name refused is told before the photos are read.
    if (const QString razon = razonNombre(elegido); !razon.isEmpty())
        throw ErrorCartas(QStringLiteral("no se puede llamar «%1» a una baraja: %2; no se ha cambiado nada")
                              .arg(elegido, razon),
                          0, Cambios::Ninguno);
    // Reading comes before any library call: a cancel or a folder with no usable photo throws
    // while the data folder is still untouched.
    return ponerCartas(prepararCartas(fotos, avance), datos, instaladas, sf, elegido);
}

InformeCartas ponerCartas(const CartasPreparadas &preparadas, const QString &datos, const QString &instaladas,
                          const SistemaCartas &sf, const QString &nombre) {
    Biblioteca biblioteca(datos, instaladas, sf);
    InformeCartas informe;
    // Tidying goes first, so Graphics is already a link when the new set is chosen.
    informe.adoptadas = biblioteca.ordenar();
    // avisos() holds only the last call's warnings, so they are collected after each step.
    informe.avisos = biblioteca.avisos();
    // The name returned may differ from the one asked for: a taken "Playa" comes back as "Playa
    // (2)". Everything below uses the returned one.
    informe.nombre =
        biblioteca.anadir(preparadas, nombre.isEmpty() ? nombreParaFotos(preparadas.fotos) : nombre);
    informe.avisos += biblioteca.avisos();
    informe.carpeta = QDir(biblioteca.carpetaCartas()).filePath(informe.nombre);
    try {
        biblioteca.usar(informe.nombre);
    } catch (const ErrorCartas &e) {
        // Zero means there is no system error to explain, so the library's own message goes on
        // unchanged.
        if (e.error() == 0)
            throw;
        // The set is in the library already: said as it is.
        throw ErrorCartas(
            QStringLiteral("la baraja «%1» está en Mis cartas, pero no se ha podido elegir (%2); "
                           "elíjala en Mis cartas")
                .arg(informe.nombre, QString::fromLocal8Bit(std::strerror(e.error()))),
            e.error(), Cambios::Algunos);
    }
    informe.avisos += biblioteca.avisos();
    informe.enUso = biblioteca.enUso();
    informe.usadas = preparadas.usadas;
    informe.sobran = preparadas.sobran;
    informe.omitidas = preparadas.omitidas;
    return informe;
}

QStringList lineasInforme(const InformeCartas &informe) {
    QStringList lineas = informe.adoptadas;
    // Faces count from 1 in two digits: k = 0 prints "carta 01".
    for (qsizetype k = 0; k < informe.usadas.size(); ++k)
        lineas.append(QStringLiteral("carta %1: %2")
                          .arg(k + 1, 2, 10, QLatin1Char('0'))
                          .arg(fotos::nombreEnLinea(informe.usadas[k])));
    if (informe.sobran)
        lineas.append(QStringLiteral("hay más de %1 fotos: se han usado las %1 primeras").arg(kCarasBaraja));
    const auto n = informe.usadas.size();
    // Faces after the last photo stay the game's own: 5 photos leave 06 up to kCarasBaraja, and a
    // single one left gets the singular wording.
    if (n < kCarasBaraja)
        lineas.append(n + 1 == kCarasBaraja ? QStringLiteral("la carta %1 es la del juego").arg(kCarasBaraja)
                                            : QStringLiteral("las cartas %1 a %2 son las del juego")
                                                  .arg(n + 1, 2, 10, QLatin1Char('0'))
                                                  .arg(kCarasBaraja));
    lineas.append(informe.avisos);
    lineas.append(
        QStringLiteral("baraja nueva «%1» en Mis cartas (%2)").arg(informe.nombre, informe.carpeta));
    // Another run may have chosen after this one: what is in use is read back, not assumed.
    if (informe.enUso == informe.nombre)
        lineas.append(QStringLiteral("se juega con «%1»; para volver a las del juego: brivanta-memory "
                                     "--cartas-del-juego")
                          .arg(informe.nombre));
    else
        lineas.append(QStringLiteral("otra ejecución del juego ha elegido después «%1»; para usar esta: "
                                     "brivanta-memory --usar-cartas \"%2\"")
                          .arg(informe.enUso, informe.nombre));
    return lineas;
}

} // namespace brivanta
