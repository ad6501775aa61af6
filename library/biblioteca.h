// SPDX-License-Identifier: GPL-3.0-or-later
// The player's card sets as a library, the one room that changes what the game shows. Each set
// lives in a folder of its own, <datos>/cartas/<nombre>/, made under a marked building name and
// renamed into place whole; after that only "Cambiar nombre" and "Quitar" touch it. The set in use
// is where <datos>/Graphics points: always a link, replaced by a new link renamed over it in one
// step. Every change goes through the seam (sistema_cartas.h).
#pragma once

#include "cartas_preparadas.h"
#include "error_cartas.h"
#include "sistema_cartas.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace brivanta {

// One set as the library lists it.
struct BarajaGuardada {
    QString nombre;
    QString carpeta; // absolute
    bool delJuego = false;
    int fotos = 0; // faces that are photos
    QDate fecha;   // invalid for the game's own
    bool enUso = false;
};

// Why `nombre` cannot name a set, in one line; empty when it can. Any script is fine.
QString razonNombre(const QString &nombre);

class Biblioteca {
public:
    // `instaladas` is the game's own pictures: the installed ones, or those beside the program in
    // a run from its own folder.
    Biblioteca(const QString &datos, const QString &instaladas, SistemaCartas sf = SistemaCartas::posix());

    static QString nombreDelJuego() { return QStringLiteral("Cartas del juego"); }
    // "Graphics" and "cartas" in the data folder.
    QString graficos() const;
    QString carpetaCartas() const;

    // Adopts what earlier versions and stopped runs left (a real-folder Graphics, Graphics.anterior-*,
    // building folders) and makes Graphics a link when it is none. Safe against a second start:
    // the other waits, then finds nothing to do. Returns one line per set adopted.
    QStringList ordenar();

    // "Cartas del juego" first, then the player's sets by name.
    QList<BarajaGuardada> listar() const;
    // The name of the set in use; empty when Graphics leads nowhere the library knows.
    QString enUso() const;

    // Writes the set and renames it into place; a name taken gets " (2)", " (3)". Returns the
    // name it got. Throws ErrorCartas; a failure leaves nothing listed and nothing hidden.
    QString anadir(const CartasPreparadas &preparadas, const QString &nombre);
    // Makes `nombre` (nombreDelJuego() for the game's own) the set in use. Throws ErrorCartas.
    void usar(const QString &nombre);
    // Returns the name it got. Throws ErrorCartas.
    QString cambiarNombre(const QString &viejo, const QString &nuevo);
    // To the trash, never deleted; a set in use is first replaced by the game's own. A failure
    // keeps the set and says so. Throws ErrorCartas.
    void quitar(const QString &nombre);

    // What the last call left half-done although it worked (a folder not flushed).
    const QStringList &avisos() const { return avisos_; }

private:
    QString datos_;
    QString instaladas_;
    SistemaCartas sf_;
    QStringList avisos_;

    void asegurarCarpeta();
    void enlazar(const std::string &destino);
    QString ponerEnLaBiblioteca(const QString &obra, const QString &nombre);
    QString adoptar(const QString &carpeta, const QString &sugerido, bool graficos);
    QString renombrarEnUso(const QString &carpeta, const QString &nuevo);
    bool esLaDelJuego(const QString &carpeta) const;
};

// Chooses the game's own pictures; moves nothing. Returns the set that was in use, empty when it
// already was the game's own. Throws ErrorCartas.
QString volverALasDelJuego(const QString &datos, const QString &instaladas,
                           const SistemaCartas &sf = SistemaCartas::posix());
// Whether a set of the player's is in use in `datos`.
bool hayBarajaPropia(const QString &datos, const QString &instaladas);
// What "--cartas-del-juego" prints for volverALasDelJuego's answer.
QString lineaVuelta(const QString &anterior);

} // namespace brivanta
