// SPDX-License-Identifier: GPL-3.0-or-later
#include "cartas_propias.h"

#include "carpeta_fotos.h"
#include "informe_fotos.h"

#include <QDir>
#include <QHash>
#include <QImageReader>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <span>

namespace brivanta {

using fotos::Entrada;
using fotos::Leida;
using fotos::Tamanos;

namespace {

// ---- Decoding side by side ------------------------------------------------------------------------

// Threads kept for the photos, apart from Qt's global pool (which waits for its work at exit: a
// decode left behind by a cancel must not hold the program open). Never destroyed.
QThreadPool &hilosFotos() {
    static QThreadPool *const pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(16);
        p->setExpiryTimeout(30'000);
        return p;
    }();
    return *pool;
}

// What a run's reading tasks share: it lives on while a task does, also after a cancel returned.
struct Ronda {
    fotos::Decodificando decodificando;
    fotos::Presupuesto presupuesto;
    fotos::Lectura lectura;
    int hilos;
    std::atomic<bool> parar{false};

    Ronda(qint64 bytes, int hilos) : presupuesto(bytes), hilos(hilos) {
        for (const QByteArray &f : QImageReader::supportedImageFormats())
            lectura.formatos.insert(f);
        lectura.presupuesto = &presupuesto;
    }
};

// One batch of photos: each a result or the exception its reading threw.
struct Tanda {
    std::vector<std::string> rutas;
    std::vector<std::optional<Leida>> hechas;
    std::exception_ptr error;
    std::atomic<std::size_t> siguiente{0};
    std::mutex m;
    std::condition_variable cv;
    std::size_t terminadas = 0;
};

void trabajar(const std::shared_ptr<Ronda> &ronda, const std::shared_ptr<Tanda> &tanda) {
    for (std::size_t i = tanda->siguiente++; i < tanda->rutas.size(); i = tanda->siguiente++) {
        std::optional<Leida> leida;
        std::exception_ptr error;
        if (!ronda->parar) {
            try {
                leida = fotos::leerFoto(tanda->rutas[i], ronda->lectura);
            } catch (...) {
                error = std::current_exception();
            }
        }
        {
            const std::lock_guard l(tanda->m);
            tanda->hechas[i] = std::move(leida);
            if (error && !tanda->error)
                tanda->error = error;
            ++tanda->terminadas;
        }
        tanda->cv.notify_all();
    }
}

// A phone's photo takes tens of milliseconds even at an eighth of its size: the photos are decoded
// side by side while this thread reports the progress, and returns at once on a cancel.
std::vector<Leida> leerEnParalelo(const std::shared_ptr<Ronda> &ronda, std::vector<std::string> rutas,
                                  const AvanceCartas &avance, int vistasAntes, int total) {
    auto tanda = std::make_shared<Tanda>();
    tanda->rutas = std::move(rutas);
    const std::size_t n = tanda->rutas.size();
    tanda->hechas.resize(n);
    const auto hilos = std::min<std::size_t>(static_cast<std::size_t>(ronda->hilos), n);
    for (std::size_t h = 0; h < hilos; ++h)
        hilosFotos().start([ronda, tanda] { trabajar(ronda, tanda); });
    std::size_t vistas = 0;
    std::unique_lock l(tanda->m);
    while (vistas < n && !tanda->error) {
        tanda->cv.wait_for(l, std::chrono::milliseconds(50), [&] { return tanda->terminadas != vistas; });
        vistas = tanda->terminadas;
        l.unlock();
        if (avance && !avance(vistasAntes + static_cast<int>(vistas), total)) {
            ronda->parar = true;
            throw CartasCanceladas(QStringLiteral("se ha cancelado; no se ha cambiado nada"), 0,
                                   Cambios::Ninguno);
        }
        l.lock();
    }
    if (tanda->error) {
        ronda->parar = true;
        std::rethrow_exception(tanda->error);
    }
    std::vector<Leida> hechas;
    for (auto &h : tanda->hechas)
        hechas.push_back(std::move(*h));
    return hechas;
}

// ---- Choosing -------------------------------------------------------------------------------------

struct Elegidas {
    std::vector<Tamanos> caras;
    QStringList nombres;
    QList<Omitida> omitidas;
    bool sobran = false;
};

QByteArray clave(const QImage &cara32) {
    return {reinterpret_cast<const char *>(cara32.constBits()), static_cast<qsizetype>(cara32.sizeInBytes())};
}

// Photo after photo in the folder's order until the set is full: one that cannot be read is left
// out with its reason, one that looks the same on the board (32 × 32) as an earlier one too, and
// the next takes its place.
class Eleccion {
public:
    explicit Eleccion(Elegidas &e) : e_(e) {}

    // Whether the photo is usable: it reads and is no duplicate. With `guardar`, it is taken or
    // left out with its reason.
    bool tomar(const Entrada &entrada, Leida &leida, bool guardar) {
        if (!leida.vale()) {
            if (guardar)
                e_.omitidas.append({entrada.nombre, leida.razon});
            return false;
        }
        const QByteArray k = clave(leida.tamanos[0]);
        if (const auto it = vistas_.constFind(k); it != vistas_.cend()) {
            if (guardar)
                e_.omitidas.append(
                    {entrada.nombre, QStringLiteral("sale igual que %1 a 32 × 32 píxeles, el tamaño "
                                                    "de las cartas en el tablero")
                                         .arg(fotos::nombreEnLinea(*it))});
            return false;
        }
        if (guardar) {
            vistas_.insert(k, entrada.nombre);
            e_.caras.push_back(std::move(leida.tamanos));
            e_.nombres.append(entrada.nombre);
        }
        return true;
    }

private:
    Elegidas &e_;
    QHash<QByteArray, QString> vistas_;
};

// The reading of each entry, hidden ones answered here without reading them.
std::vector<Leida> leerEntradas(const std::shared_ptr<Ronda> &ronda, const QString &carpeta,
                                std::span<const Entrada> entradas, const AvanceCartas &avance, int antes,
                                int total) {
    std::vector<std::string> rutas;
    for (const Entrada &e : entradas)
        if (!e.oculta())
            rutas.push_back(fotos::rutaDe(carpeta, e));
    std::vector<Leida> leidas = leerEnParalelo(ronda, std::move(rutas), avance, antes, total);
    std::vector<Leida> todas;
    auto siguiente = leidas.begin();
    for (const Entrada &e : entradas) {
        if (e.oculta()) {
            Leida oculta;
            oculta.razon = QStringLiteral("es un fichero oculto");
            todas.push_back(std::move(oculta));
        } else {
            todas.push_back(std::move(*siguiente++));
        }
    }
    return todas;
}

Elegidas elegirFotos(const std::shared_ptr<Ronda> &ronda, const QString &carpeta,
                     const std::vector<Entrada> &entradas, const AvanceCartas &avance) {
    Elegidas e;
    Eleccion eleccion(e);
    const auto total = static_cast<int>(entradas.size());
    std::size_t proxima = 0;
    while (std::ssize(e.caras) < kCarasBaraja && proxima < entradas.size()) {
        const std::size_t cuantas =
            std::min(entradas.size() - proxima, static_cast<std::size_t>(kCarasBaraja - std::ssize(e.caras)));
        const std::span<const Entrada> tanda(entradas.data() + proxima, cuantas);
        std::vector<Leida> hechas =
            leerEntradas(ronda, carpeta, tanda, avance, static_cast<int>(proxima), total);
        for (std::size_t i = 0; i < cuantas; ++i)
            eleccion.tomar(tanda[i], hechas[i], true);
        proxima += cuantas;
    }
    // One more usable picture is enough to say that some were left out.
    while (!e.sobran && proxima < entradas.size()) {
        const std::span<const Entrada> una(entradas.data() + proxima, 1);
        std::vector<Leida> leida =
            leerEntradas(ronda, carpeta, una, avance, static_cast<int>(proxima), total);
        e.sobran = eleccion.tomar(una[0], leida[0], false);
        ++proxima;
    }
    return e;
}

int hilosDelEquipo() { return std::clamp(QThread::idealThreadCount(), 1, 8); }

} // namespace

QStringList ordenarComoCarpeta(QStringList nombres) {
    std::sort(nombres.begin(), nombres.end(), fotos::antesEnCarpeta);
    return nombres;
}

QStringList fotosEnOrden(const QString &carpeta) {
    QStringList nombres;
    for (const Entrada &e : fotos::entradasEnOrden(carpeta))
        if (!e.oculta())
            nombres.append(e.nombre);
    return nombres;
}

void comprobarCarpetaFotos(const QString &fotos) {
    const QDir carpeta(fotos);
    if (!carpeta.exists() || !carpeta.isReadable())
        throw ErrorCartas(
            QStringLiteral("no se puede leer la carpeta de fotos %1; no se ha cambiado nada").arg(fotos), 0,
            Cambios::Ninguno);
}

CartasPreparadas prepararCartas(const QString &fotos, const AvanceCartas &avance,
                                const AjustesLectura &ajustes) {
    comprobarCarpetaFotos(fotos);
    const std::vector<Entrada> entradas = fotos::entradasEnOrden(fotos);
    const auto ronda =
        std::make_shared<Ronda>(ajustes.presupuesto > 0 ? ajustes.presupuesto : fotos::presupuestoDelEquipo(),
                                ajustes.hilos > 0 ? ajustes.hilos : hilosDelEquipo());
    Elegidas elegidas = elegirFotos(ronda, fotos, entradas, avance);
    if (ajustes.medida)
        *ajustes.medida = {ronda->presupuesto.picoALaVez(), ronda->presupuesto.picoBytes()};
    if (elegidas.caras.empty()) {
        if (elegidas.omitidas.isEmpty())
            throw ErrorCartas(
                QStringLiteral("no hay ningún fichero en %1; no se ha cambiado nada").arg(fotos), 0,
                Cambios::Ninguno);
        throw ErrorCartas(QStringLiteral("ningún fichero de %1 es una foto que se pueda usar (%2); no se ha "
                                         "cambiado nada")
                              .arg(fotos, fotos::resumenOmitidas(elegidas.omitidas)),
                          0, Cambios::Ninguno);
    }
    CartasPreparadas p;
    p.fotos = fotos;
    p.caras = std::move(elegidas.caras);
    p.usadas = std::move(elegidas.nombres);
    p.omitidas = std::move(elegidas.omitidas);
    p.sobran = elegidas.sobran;
    return p;
}

} // namespace brivanta
