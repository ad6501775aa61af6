// SPDX-License-Identifier: GPL-3.0-or-later
#include "poner_cartas.h"

#include "bmp.h"
#include "caras.h"
#include "lectura.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <span>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace brivanta {

namespace {

QString sistema(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
QString sistema() { return sistema(errno); }

std::string ruta8(const QString &ruta) { return QFile::encodeName(ruta).toStdString(); }

QString desde(const std::string &nombre) { return QString::fromStdString(nombre); }

// ---- Writing --------------------------------------------------------------------------------------

std::string bmp(const QImage &imagen) {
    const QImage img = imagen.convertToFormat(QImage::Format_RGB32);
    const auto paso = static_cast<std::size_t>(img.bytesPerLine()) / 4;
    const std::span pixeles(reinterpret_cast<const std::uint32_t *>(img.constBits()),
                            paso * static_cast<std::size_t>(img.height()));
    const std::vector<std::uint8_t> b = baraja::bmp24(img.width(), img.height(), pixeles, paso);
    return {b.begin(), b.end()};
}

// Marks a building folder while it is one: only a folder holding it is a leftover a later run
// may remove.
constexpr std::string_view kMarcaEnObra{".brivanta-en-obra"};

// The set being built, in a hidden folder of its own beside where it goes; removed, with the files
// written into it, unless it was handed over.
class CarpetaNueva {
public:
    CarpetaNueva(const SistemaCartas &sf, QString ruta) : sf_(sf), ruta_(std::move(ruta)) {
        if (sf_.mkdir(ruta8(ruta_), 0777) == -1) {
            const int error = errno;
            throw ErrorCartas(QStringLiteral("no se puede crear %1 (%2); no se ha cambiado nada")
                                  .arg(ruta_, sistema(error)),
                              error);
        }
        escribir(std::string(kMarcaEnObra), {});
    }
    ~CarpetaNueva() {
        if (ruta_.isEmpty())
            return;
        for (const std::string &f : ficheros_)
            sf_.unlink(f);
        sf_.rmdir(ruta8(ruta_));
    }
    CarpetaNueva(const CarpetaNueva &) = delete;
    CarpetaNueva &operator=(const CarpetaNueva &) = delete;

    const QString &ruta() const { return ruta_; }
    void escribir(const std::string &nombre, std::string_view datos) {
        const std::string f = ruta8(QDir(ruta_).filePath(desde(nombre)));
        if (sf_.escribirNuevo(f, datos) == -1) {
            const int error = errno;
            // A partly written file is removed too.
            ficheros_.push_back(f);
            throw ErrorCartas(QStringLiteral("no se puede escribir %1 (%2); no se ha cambiado nada")
                                  .arg(QFile::decodeName(f.c_str()), sistema(error)),
                              error);
        }
        ficheros_.push_back(f);
    }
    // The set on disk before it replaces anything: one flush of its file system, instead of one
    // per file, which on a journaling file system costs a commit each.
    void guardar() {
        if (sf_.syncfs(ruta8(ruta_)) == -1) {
            const int error = errno;
            throw ErrorCartas(
                QStringLiteral("no se pueden guardar las cartas nuevas en %1 (%2); no se ha cambiado nada")
                    .arg(ruta_, sistema(error)),
                error);
        }
    }
    // The mark goes before the set is put in place: a folder that holds a set in use, or an
    // earlier set stuck under this name, is never a leftover to sweep.
    void terminarObra() {
        const std::string marca = ruta8(QDir(ruta_).filePath(desde(std::string(kMarcaEnObra))));
        if (sf_.unlink(marca) == -1) {
            const int error = errno;
            throw ErrorCartas(QStringLiteral("no se puede quitar %1 (%2); no se ha cambiado nada")
                                  .arg(QFile::decodeName(marca.c_str()), sistema(error)),
                              error);
        }
        std::erase(ficheros_, marca);
    }
    // In place: the folder is no longer this command's to remove.
    void entregar() { ruta_.clear(); }

private:
    const SistemaCartas &sf_;
    QString ruta_;
    std::vector<std::string> ficheros_;
};

struct Copia {
    std::string nombre;
    std::vector<char> datos;
};

// The rest of the set, from the installed pictures; the plain ones must be there.
std::vector<Copia> copiasInstaladas(const QString &instaladas, int propias) {
    std::vector<std::string> resto;
    for (int k = propias + 1; k <= kCarasBaraja; ++k)
        resto.push_back(baraja::nombreCara(k));
    for (const std::string_view m : baraja::kMarcas)
        resto.emplace_back(m);
    for (const std::string_view i : baraja::kIconosNivel)
        resto.emplace_back(i);
    std::vector<Copia> copias;
    for (const int d : baraja::kDensidades)
        for (const std::string &nombre : resto) {
            const std::string denso = baraja::conDensidad(nombre, d);
            const QString ruta = QDir(instaladas).filePath(desde(denso));
            baraja::Leido leido = baraja::leerFichero(ruta8(ruta), kTamMaximoFoto);
            if (!leido && d == 1)
                throw ErrorCartas(
                    QStringLiteral(
                        "no se puede leer %1 de las imágenes del juego; vuelva a instalar el juego")
                        .arg(ruta));
            if (leido)
                copias.push_back({denso, std::move(leido.bytes)});
        }
    return copias;
}

// Faces 1..k named from the photos' files, the rest as the installed set names them.
std::string textoDeLaBaraja(const QStringList &fotos, const QString &instaladas) {
    baraja::Caras caras;
    const baraja::Caras delJuego = baraja::cargarCaras(ruta8(instaladas));
    caras.origen = baraja::Caras::Origen::Fotos;
    caras.propias = static_cast<int>(fotos.size());
    for (int k = 1; k <= kCarasBaraja; ++k) {
        const auto i = static_cast<std::size_t>(k);
        caras.nombres[i] = k <= fotos.size() ? QFileInfo(fotos[k - 1]).completeBaseName().toStdString()
                                             : delJuego.nombres[i];
    }
    return baraja::textoCaras(caras);
}

// ---- Putting in place -----------------------------------------------------------------------------

bool sinIntercambio(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

// A rename that never replaces; where the file system takes no flags at all (NFS, sshfs), a plain
// rename to a name just seen free, or a folder's that takes no other.
int renombrarSinPisar(const SistemaCartas &sf, const std::string &de, const std::string &a) {
    if (sf.renombrar(de, a, RENAME_NOREPLACE) == 0)
        return 0;
    if (!sinIntercambio(errno))
        return -1;
    struct stat st {};
    if (::lstat(a.c_str(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return sf.renombrar(de, a, 0);
}

// A free name beside `graficos` that says what it holds: Graphics.anterior-2026-12-16, then -2...
QString nombreAparte(const QString &graficos) {
    const QString base =
        graficos + QStringLiteral(".anterior-") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QString nombre = base;
    struct stat st {};
    for (int n = 2; ::lstat(ruta8(nombre).c_str(), &st) == 0; ++n)
        nombre = base + QStringLiteral("-%1").arg(n);
    return nombre;
}

// The installed pictures, whatever folder they stand in: their caras.txt says so.
bool sonLasDelJuego(const QString &graficos) {
    return baraja::cargarCaras(ruta8(graficos)).origen == baraja::Caras::Origen::Juego;
}

const QRegularExpression &patronNuevas() {
    static const QRegularExpression p(QStringLiteral("^\\.Graphics\\.nuevas-([0-9]{1,9})$"));
    return p;
}

// Building folders of earlier runs that ended before they were done: only the user's own, only
// of a process that is gone, only holding files.
void barrerRestos(const QString &datos, const SistemaCartas &sf) {
    const QDir carpeta(datos);
    for (const QString &nombre :
         carpeta.entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch m = patronNuevas().match(nombre);
        if (!m.hasMatch())
            continue;
        const pid_t pid = m.captured(1).toInt();
        const QString ruta = carpeta.filePath(nombre);
        struct stat st {};
        if (pid <= 0 || pid == ::getpid() || ::lstat(ruta8(ruta).c_str(), &st) == -1 ||
            !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        const QDir resto(ruta);
        QStringList ficheros;
        bool soloFicheros = true;
        for (const QString &f :
             resto.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            struct stat de {};
            soloFicheros =
                soloFicheros && ::lstat(ruta8(resto.filePath(f)).c_str(), &de) == 0 && S_ISREG(de.st_mode);
            ficheros.append(f);
        }
        struct stat marca {};
        if (!soloFicheros ||
            ::lstat(ruta8(resto.filePath(desde(std::string(kMarcaEnObra)))).c_str(), &marca) == -1 ||
            !S_ISREG(marca.st_mode))
            continue;
        for (const QString &f : ficheros)
            sf.unlink(ruta8(resto.filePath(f)));
        sf.rmdir(ruta8(ruta));
    }
}

// What Graphics is now.
enum class Actual { Nada, Enlace, Propia, DelJuego };

Actual queHay(const QString &graficos) {
    struct stat st {};
    if (::lstat(ruta8(graficos).c_str(), &st) == -1)
        return Actual::Nada;
    if (S_ISLNK(st.st_mode))
        return Actual::Enlace;
    if (S_ISDIR(st.st_mode) && sonLasDelJuego(graficos))
        return Actual::DelJuego;
    return Actual::Propia;
}

ErrorCartas lasDelJuego(const QString &graficos) {
    return ErrorCartas(QStringLiteral("%1 son las imágenes del juego; haga las cartas con el juego "
                                      "instalado o en otra carpeta. No se ha cambiado nada")
                           .arg(graficos));
}

// Puts `nueva` in place as `graficos`; returns where the player's earlier set went. The link or
// the earlier set is never removed before the new set stands in its place.
QString ponerEnSuSitio(CarpetaNueva &nueva, const QString &graficos, Actual actual, const SistemaCartas &sf,
                       QStringList &avisos) {
    const std::string n8 = ruta8(nueva.ruta());
    const std::string g8 = ruta8(graficos);
    const auto noSePone = [&](int error) {
        return ErrorCartas(
            QStringLiteral("no se pueden poner las cartas nuevas en %1 (%2); no se ha cambiado nada")
                .arg(graficos, sistema(error)),
            error);
    };
    if (actual == Actual::Nada) {
        if (renombrarSinPisar(sf, n8, g8) == -1)
            throw noSePone(errno);
        nueva.entregar();
        return {};
    }
    const bool propia = actual == Actual::Propia;
    QString aparte =
        propia ? nombreAparte(graficos)
               : QFileInfo(graficos).dir().filePath(QStringLiteral(".Graphics.enlace-%1").arg(::getpid()));
    const std::string a8 = ruta8(aparte);
    // One exchange puts the new set in place; the old one, or the link, is then left under the
    // building folder's name.
    if (sf.renombrar(n8, g8, RENAME_EXCHANGE) == 0) {
        if (!propia) {
            nueva.entregar();
            if (sf.unlink(n8) == -1)
                avisos.append(QStringLiteral("el enlace a las imágenes del juego ha quedado en %1 (%2)")
                                  .arg(QFile::decodeName(n8.c_str()), sistema()));
            return {};
        }
        if (renombrarSinPisar(sf, n8, a8) == 0) {
            nueva.entregar();
            return aparte;
        }
        const int error = errno;
        // The earlier set must not stay under a building folder's name: back as it was.
        if (sf.renombrar(n8, g8, RENAME_EXCHANGE) == 0)
            throw noSePone(error);
        nueva.entregar();
        throw ErrorCartas(
            QStringLiteral("las cartas nuevas están en %1, pero las que había se han quedado en %2 "
                           "(%3); cámbiele el nombre para no perderlas")
                .arg(graficos, QFile::decodeName(n8.c_str()), sistema(error)));
    }
    if (!sinIntercambio(errno))
        throw noSePone(errno);
    // No exchange here (NFS, sshfs): the old one aside first, the new one in, and only then the
    // link removed; on failure the old one goes back.
    if (renombrarSinPisar(sf, g8, a8) == -1)
        throw noSePone(errno);
    if (renombrarSinPisar(sf, n8, g8) == -1) {
        const int error = errno;
        if (renombrarSinPisar(sf, a8, g8) == 0)
            throw noSePone(error);
        throw ErrorCartas(
            QStringLiteral("no se pueden poner las cartas nuevas en %1 (%2), y %3 ha quedado en %4")
                .arg(graficos, sistema(error),
                     propia ? QStringLiteral("la baraja que había")
                            : QStringLiteral("el enlace a las imágenes del juego"),
                     aparte));
    }
    nueva.entregar();
    if (propia)
        return aparte;
    if (sf.unlink(a8) == -1)
        avisos.append(QStringLiteral("el enlace a las imágenes del juego ha quedado en %1 (%2)")
                          .arg(aparte, sistema()));
    return {};
}

} // namespace

namespace {

// The set's place, refused when it holds the installed pictures; leftovers of earlier runs swept.
Actual prepararSitio(const QString &datos, const QString &graficos, const SistemaCartas &sf) {
    const Actual actual = queHay(graficos);
    if (actual == Actual::DelJuego)
        throw lasDelJuego(graficos);
    barrerRestos(QDir(datos).absolutePath(), sf);
    return actual;
}

// List and decode: every face in every size, before anything is written.
InformeCartas escribirYPoner(const CartasPreparadas &p, const QString &datos, const QString &graficos,
                             Actual actual, const QString &instaladas, const SistemaCartas &sf) {
    const auto propias = static_cast<int>(p.caras.size());
    const std::vector<Copia> copias = copiasInstaladas(instaladas, propias);
    const std::string texto = textoDeLaBaraja(p.usadas, instaladas);

    CarpetaNueva nueva(sf,
                       QDir(datos).absoluteFilePath(QStringLiteral(".Graphics.nuevas-%1").arg(::getpid())));
    for (int k = 1; k <= propias; ++k)
        for (std::size_t i = 0; i < baraja::kDensidades.size(); ++i)
            nueva.escribir(baraja::conDensidad(baraja::nombreCara(k), baraja::kDensidades[i]),
                           bmp(p.caras[static_cast<std::size_t>(k - 1)][i]));
    for (const Copia &c : copias)
        nueva.escribir(c.nombre, std::string_view(c.datos.data(), c.datos.size()));
    nueva.escribir(std::string(baraja::kFicheroCaras), texto);
    nueva.guardar();
    nueva.terminarObra();

    InformeCartas informe;
    informe.anterior = ponerEnSuSitio(nueva, graficos, actual, sf, informe.avisos);
    // The rename lasts only once its folder is on disk too.
    if (sf.fsyncCarpeta(ruta8(QDir(datos).absolutePath())) == -1)
        informe.avisos.append(QStringLiteral("no se ha podido guardar en el disco la carpeta %1 (%2)")
                                  .arg(QDir(datos).absolutePath(), sistema()));
    informe.usadas = p.usadas;
    informe.sobran = p.sobran;
    informe.omitidas = p.omitidas;
    informe.graficos = graficos;
    return informe;
}

} // namespace

InformeCartas hacerCartas(const QString &fotos, const QString &datos, const QString &instaladas,
                          const SistemaCartas &sf, const AvanceCartas &avance) {
    comprobarCarpetaFotos(fotos);
    const QString graficos = QDir(datos).absoluteFilePath(QStringLiteral("Graphics"));
    const Actual actual = prepararSitio(datos, graficos, sf);
    const CartasPreparadas preparadas = prepararCartas(fotos, avance);
    return escribirYPoner(preparadas, datos, graficos, actual, instaladas, sf);
}

InformeCartas ponerCartas(const CartasPreparadas &preparadas, const QString &datos, const QString &instaladas,
                          const SistemaCartas &sf) {
    if (preparadas.caras.empty() || std::ssize(preparadas.caras) > kCarasBaraja ||
        preparadas.usadas.size() != std::ssize(preparadas.caras))
        throw std::invalid_argument("ponerCartas: a set of 1 to 45 faces, each with its photo's name");
    const QString graficos = QDir(datos).absoluteFilePath(QStringLiteral("Graphics"));
    // What stands there now, not when the photos were read: the player may have taken long.
    const Actual actual = prepararSitio(datos, graficos, sf);
    return escribirYPoner(preparadas, datos, graficos, actual, instaladas, sf);
}

QStringList lineasInforme(const InformeCartas &informe) {
    QStringList lineas;
    for (qsizetype k = 0; k < informe.usadas.size(); ++k)
        lineas.append(
            QStringLiteral("carta %1: %2").arg(k + 1, 2, 10, QLatin1Char('0')).arg(informe.usadas[k]));
    if (informe.sobran)
        lineas.append(QStringLiteral("hay más de %1 fotos: se han usado las %1 primeras").arg(kCarasBaraja));
    const auto n = informe.usadas.size();
    if (n < kCarasBaraja)
        lineas.append(n + 1 == kCarasBaraja ? QStringLiteral("la carta %1 es la del juego").arg(kCarasBaraja)
                                            : QStringLiteral("las cartas %1 a %2 son las del juego")
                                                  .arg(n + 1, 2, 10, QLatin1Char('0'))
                                                  .arg(kCarasBaraja));
    if (!informe.anterior.isEmpty())
        lineas.append(QStringLiteral("las cartas que había están ahora en %1").arg(informe.anterior));
    lineas.append(informe.avisos);
    lineas.append(QStringLiteral("cartas nuevas en %1; para volver a las del juego: brivanta-memory "
                                 "--cartas-del-juego")
                      .arg(informe.graficos));
    return lineas;
}

QString volverALasDelJuego(const QString &datos, const QString &instaladas, const SistemaCartas &sf) {
    const QString graficos = QDir(datos).absoluteFilePath(QStringLiteral("Graphics"));
    const Actual actual = queHay(graficos);
    if (actual != Actual::Propia)
        return {};
    struct stat st {};
    if (::lstat(ruta8(graficos).c_str(), &st) == -1 || !S_ISDIR(st.st_mode))
        throw ErrorCartas(
            QStringLiteral("%1 no es una carpeta de cartas; no se ha cambiado nada").arg(graficos));
    QString aparte = nombreAparte(graficos);
    const QString enlace =
        QDir(datos).absoluteFilePath(QStringLiteral(".Graphics.enlace-%1").arg(::getpid()));
    const std::string g8 = ruta8(graficos);
    const std::string a8 = ruta8(aparte);
    const std::string e8 = ruta8(enlace);
    const auto noSeVuelve = [&](int error) {
        return ErrorCartas(
            QStringLiteral("no se pueden poner las cartas del juego en %1 (%2); no se ha cambiado nada")
                .arg(graficos, sistema(error)));
    };
    if (sf.symlink(ruta8(QDir(instaladas).absolutePath()), e8) == -1)
        throw noSeVuelve(errno);
    if (sf.renombrar(e8, g8, RENAME_EXCHANGE) == 0) {
        // The player's set now stands under the link's name: given its own.
        if (renombrarSinPisar(sf, e8, a8) == -1) {
            const int error = errno;
            if (sf.renombrar(e8, g8, RENAME_EXCHANGE) == 0 && sf.unlink(e8) == 0)
                throw noSeVuelve(error);
            throw ErrorCartas(QStringLiteral("las cartas del juego están en %1, pero la baraja propia se ha "
                                             "quedado en %2 (%3)")
                                  .arg(graficos, enlace, sistema(error)));
        }
    } else {
        const int error = errno;
        if (!sinIntercambio(error)) {
            sf.unlink(e8);
            throw noSeVuelve(error);
        }
        if (renombrarSinPisar(sf, g8, a8) == -1) {
            const int e = errno;
            sf.unlink(e8);
            throw noSeVuelve(e);
        }
        if (renombrarSinPisar(sf, e8, g8) == -1) {
            const int e = errno;
            sf.unlink(e8);
            if (renombrarSinPisar(sf, a8, g8) == 0)
                throw noSeVuelve(e);
            throw ErrorCartas(QStringLiteral("no se pueden poner las cartas del juego en %1 (%2); la baraja "
                                             "propia está en %3")
                                  .arg(graficos, sistema(e), aparte));
        }
    }
    sf.fsyncCarpeta(ruta8(QDir(datos).absolutePath()));
    return aparte;
}

bool hayBarajaPropia(const QString &datos) {
    return queHay(QDir(datos).absoluteFilePath(QStringLiteral("Graphics"))) == Actual::Propia;
}

QString lineaVuelta(const QString &datos, const QString &aparte) {
    const QString graficos = QDir(datos).absoluteFilePath(QStringLiteral("Graphics"));
    if (aparte.isEmpty())
        return QStringLiteral("no hay ninguna baraja propia en %1; no se ha cambiado nada").arg(graficos);
    return QStringLiteral("vuelven las cartas del juego; la baraja propia está ahora en %1").arg(aparte);
}

} // namespace brivanta
