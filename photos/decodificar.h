// SPDX-License-Identifier: GPL-3.0-or-later
// One photo made into a face, within a memory budget shared by the whole run: read bounded, its
// structure checked, decoded at about the size the card needs, turned upright, in sRGB, cut to its
// centred square. Whatever a decoder says is caught here and becomes the reason, never printed.
#pragma once

#include "baraja.h"

#include <QByteArray>
#include <QImage>
#include <QSet>
#include <QString>

#include <array>
#include <condition_variable>
#include <mutex>
#include <string>

namespace brivanta::fotos {

// Largest photo file read; a phone's are a few megabytes.
constexpr qint64 kTamMaximoFoto = qint64{64} * 1024 * 1024;
// Largest picture decoded, by the pixels its header declares: a phone's are 12 to 50 megapixels.
constexpr qint64 kPixelesMaximos = 100'000'000;

// Bytes the decoders may hold at once, shared by the run's reading threads. A photo that needs
// more than the whole budget is still read, alone.
class Presupuesto {
public:
    explicit Presupuesto(qint64 total) : total_(total) {}
    void tomar(qint64 n);
    void soltar(qint64 n);
    // The most photos that held memory at once, and the most bytes held.
    int picoALaVez() const;
    qint64 picoBytes() const;

private:
    mutable std::mutex m_;
    std::condition_variable cv_;
    qint64 total_;
    qint64 enUso_ = 0;
    int aLaVez_ = 0;
    int picoALaVez_ = 0;
    qint64 picoBytes_ = 0;
};

// This machine's budget: a share of the memory free now, never more than a few hundred
// megabytes, whatever the number of cores.
qint64 presupuestoDelEquipo();

using Tamanos = std::array<QImage, baraja::kDensidades.size()>;

// A photo made into a face, or why not.
struct Leida {
    Tamanos tamanos;
    QString razon;
    bool vale() const { return razon.isEmpty(); }
};

// What every reading of a run shares.
struct Lectura {
    QSet<QByteArray> formatos; // the formats this machine's Qt reads
    Presupuesto *presupuesto = nullptr;
};

// The photo at `ruta`, a path in the system's encoding. Call only while a Decodificando is alive.
Leida leerFoto(const std::string &ruta, const Lectura &lectura);

// While one lives, Qt's allocation limit allows a 100-megapixel picture, and the decoders'
// messages on reading threads are caught. Any thread; any number at once.
class Decodificando {
public:
    Decodificando();
    ~Decodificando();
    Decodificando(const Decodificando &) = delete;
    Decodificando &operator=(const Decodificando &) = delete;
};

QString demasiadosPixeles(qint64 ancho, qint64 alto);

} // namespace brivanta::fotos
