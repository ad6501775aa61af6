// SPDX-License-Identifier: GPL-3.0-or-later
#include "biblioteca.h"

#include "bmp.h"
#include "caras.h"
#include "lectura.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <span>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace brivanta {

namespace {

// Keeps a player's card sets as folders in a library and picks the one the game plays with through
// a single link, Graphics. A new set is rendered and read into memory, written and flushed in a
// locked, marked hidden folder, then renamed into the library in one step. Renames and removals
// also work by whole-folder moves, and callers must use the name they get back, since a taken one
// gains a number. The sweep at start takes the data folder's lock exclusively, while switching,
// renaming and starting a build share it. It finishes or clears what stopped runs left, relying on
// the hidden names the other steps choose.
constexpr int kLargoMaximo = 60;
// Marks a building folder while it is one; the folder's name starts with kPrefijoObra.
constexpr std::string_view kMarcaEnObra{".brivanta-en-obra"};
const QString kPrefijoObra = QStringLiteral(".obra-");
const QString kCarpetaCartas = QStringLiteral("cartas");

QString sistema(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
std::string ruta8(const QString &ruta) { return QFile::encodeName(ruta).toStdString(); }
QString desde(std::string_view nombre) { return QString::fromUtf8(nombre.data(), std::ssize(nombre)); }
QString graficosEn(const QString &datos) { return QDir(datos).filePath(desde(baraja::kCarpetaGraficos)); }

// A name of this process's own, for a building folder or a new link.
QString nombrePropio(const QString &prefijo) {
    // The process id keeps running processes apart and the counter keeps calls within one apart,
    // also across threads: process 4321 gets ".obra-4321-1", then ".obra-4321-2".
    static std::atomic<int> contador{0};
    return prefijo + QStringLiteral("%1-%2").arg(::getpid()).arg(++contador);
}

// What a path is in itself. When nothing can be read there every flag stays false, so testing one
// kind also tests that the path exists.
struct Tipo {
    bool existe = false, enlace = false, carpeta = false, fichero = false;
    uid_t dueno = 0;
};
Tipo tipoDe(const QString &ruta) {
    struct stat st {};
    Tipo t;
    // lstat does not follow links, so a link to a folder counts as a link and not as a folder. The
    // sweep depends on this to tell a linked Graphics from a real one.
    if (::lstat(ruta8(ruta).c_str(), &st) == -1)
        return t;
    t.existe = true;
    t.enlace = S_ISLNK(st.st_mode);
    t.carpeta = S_ISDIR(st.st_mode);
    t.fichero = S_ISREG(st.st_mode);
    t.dueno = st.st_uid;
    return t;
}

// Hidden is needed for the dot-named building folders and spare links, and System for links whose
// target is gone; without them the sweep would miss its own leftovers.
QStringList entradas(const QString &carpeta) {
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                   QDir::Name);
}

// An advisory lock on a folder, held while the object lives; closing the folder, or the process
// ending however it ends, releases it.
class Cerrojo {
public:
    // Blocks until the lock is free, unless the mode carries LOCK_NB; then a lock held elsewhere
    // leaves tomado() false at once.
    Cerrojo(const QString &carpeta, int modo) {
        fd_ = ::open(ruta8(carpeta).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ == -1)
            return;
        while (::flock(fd_, modo) == -1) {
            // A signal can interrupt the wait without the lock having failed, so it is asked for
            // again. Any other error closes the folder and leaves the object empty.
            if (errno == EINTR)
                continue;
            ::close(fd_);
            fd_ = -1;
            return;
        }
        tomado_ = true;
    }
    ~Cerrojo() {
        if (fd_ != -1)
            ::close(fd_);
    }
    // A copy would share the descriptor, and the first of the two to go would release the lock for
    // both.
    Cerrojo(const Cerrojo &) = delete;
    Cerrojo &operator=(const Cerrojo &) = delete;
    bool tomado() const { return tomado_; }

private:
    int fd_ = -1;
    bool tomado_ = false;
};

// The errors that mean the rename's flags were not understood, as against a rename that was really
// refused.
bool sinBanderas(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

// A rename that never replaces; where the file system takes no flags at all (NFS, sshfs), a plain
// rename to a name just seen free.
int renombrarSinPisar(const SistemaCartas &sf, const std::string &de, const std::string &a) {
    if (sf.renombrar(de, a, RENAME_NOREPLACE) == 0)
        return 0;
    if (!sinBanderas(errno))
        return -1;
    // lstat makes a dangling link count as a taken name too. Setting EEXIST gives callers the same
    // answer as the flagged rename, so they try the next number either way.
    struct stat st {};
    if (::lstat(a.c_str(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    // A plain rename can still answer ENOTEMPTY when a filled folder holds the name, which is why
    // callers treat that error like EEXIST.
    return sf.renombrar(de, a, 0);
}

// The files every whole set holds at 1x, caras.txt last: it is written last.
std::vector<std::string> ficherosNecesarios() {
    // Only the plain pictures are listed. Denser versions are optional, so a set without them
    // still counts as whole.
    std::vector<std::string> f;
    for (int k = 1; k <= baraja::kCaras; ++k)
        f.push_back(baraja::nombreCara(k));
    for (const std::string_view m : baraja::kMarcas)
        f.emplace_back(m);
    for (const std::string_view i : baraja::kIconosNivel)
        f.emplace_back(i);
    f.emplace_back(baraja::kFicheroCaras);
    return f;
}

// Tests that each needed name is a regular file, not what it contains; a link in place of a
// picture makes the set incomplete. Because caras.txt is written last, a build stopped halfway
// lacks it.
bool esEntera(const QString &carpeta) {
    for (const std::string &f : ficherosNecesarios())
        if (!tipoDe(QDir(carpeta).filePath(desde(f))).fichero)
            return false;
    return true;
}

// caras.txt's lines the library adds: "nombre" and "fecha".
QString valorEnCaras(const QString &carpeta, std::string_view clave) {
    // The read is capped at the size limit, and a file that cannot be read gives the same empty
    // answer as a missing line.
    const baraja::Leido leido =
        baraja::leerFichero(ruta8(QDir(carpeta).filePath(desde(baraja::kFicheroCaras))),
                            static_cast<std::int64_t>(baraja::kTamMaximoCaras));
    if (!leido)
        return {};
    const QString texto = QString::fromUtf8(leido.bytes.data(), std::ssize(leido.bytes));
    // The space is part of the match, so a longer word that begins with the key is not taken for
    // it. The first match wins: "nombre Verano" gives "Verano".
    const QString prefijo = desde(clave) + u' ';
    for (const QString &linea : texto.split(u'\n'))
        if (linea.startsWith(prefijo))
            return linea.mid(prefijo.size()).trimmed();
    return {};
}

// Sets without a valid "fecha" line take the day caras.txt was last changed, or the folder's own
// when there is no such file.
QDate fechaDe(const QString &carpeta) {
    const QDate escrita = QDate::fromString(valorEnCaras(carpeta, "fecha"), Qt::ISODate);
    if (escrita.isValid())
        return escrita;
    const QFileInfo caras(QDir(carpeta).filePath(desde(baraja::kFicheroCaras)));
    return (caras.exists() ? caras : QFileInfo(carpeta)).lastModified().date();
}

// A name an adopted set can take: its date, and its first face's name where it is a photo's.
QString nombreSugerido(const QString &carpeta) {
    QString nombre = valorEnCaras(carpeta, "nombre");
    // The name stored in the set wins if it passes the same rules as a typed one. Otherwise one is
    // made from the date, plus the first face's name when the faces are photos.
    if (nombre.isEmpty() || !razonNombre(nombre).isEmpty()) {
        nombre = fechaDe(carpeta).toString(Qt::ISODate);
        const baraja::Caras caras = baraja::cargarCaras(ruta8(carpeta));
        if (caras.origen == baraja::Caras::Origen::Fotos && !caras.nombres[1].empty())
            nombre += u' ' + QString::fromStdString(caras.nombres[1]);
    }
    // A photo's name can hold characters a folder name may not. A slash would point into another
    // folder and a leading dot would hide the set from the list.
    nombre.replace(u'/', u'-');
    while (nombre.startsWith(u'.'))
        nombre.remove(0, 1);
    // Trimming comes after the cut, which may end on a space. If the result still breaks a rule,
    // the fixed name is used, so what is returned passes razonNombre.
    nombre = nombre.left(kLargoMaximo).trimmed();
    return razonNombre(nombre).isEmpty() ? nombre : QStringLiteral("Mis cartas");
}

// ---- Writing a set --------------------------------------------------------------------------------

std::string bmp(const QImage &imagen) {
    // RGB32 stores one pixel in each 32-bit word, which is what lets the buffer be viewed as
    // uint32_t below.
    const QImage img = imagen.convertToFormat(QImage::Format_RGB32);
    // The row length in pixels, from the bytes a row really takes. It goes to bmp24 beside the
    // width, since rows may be longer than the visible picture.
    const auto paso = static_cast<std::size_t>(img.bytesPerLine()) / 4;
    const std::span pixeles(reinterpret_cast<const std::uint32_t *>(img.constBits()),
                            paso * static_cast<std::size_t>(img.height()));
    const std::vector<std::uint8_t> b = baraja::bmp24(img.width(), img.height(), pixeles, paso);
    return {b.begin(), b.end()};
}

// One file of the set, held whole in memory until the building folder exists.
struct Fichero {
    std::string nombre;
    std::string datos;
};

// Every file of the set, caras.txt last; the rest of the set from the game's pictures, whose
// plain ones must be there. Reads only.
std::vector<Fichero> ficherosDeLaBaraja(const CartasPreparadas &p, const QString &instaladas,
                                        const QString &nombre) {
    // The first faces come from the player's photos and the others from the game: with 3 photos,
    // faces 1 to 3 are rendered here and 4 onwards are copied.
    const auto propias = static_cast<int>(p.caras.size());
    std::vector<Fichero> ficheros;
    for (int k = 1; k <= propias; ++k)
        for (std::size_t i = 0; i < baraja::kDensidades.size(); ++i)
            ficheros.push_back({baraja::conDensidad(baraja::nombreCara(k), baraja::kDensidades[i]),
                                bmp(p.caras[static_cast<std::size_t>(k - 1)][i])});
    std::vector<std::string> resto;
    for (int k = propias + 1; k <= kCarasBaraja; ++k)
        resto.push_back(baraja::nombreCara(k));
    for (const std::string_view m : baraja::kMarcas)
        resto.emplace_back(m);
    for (const std::string_view i : baraja::kIconosNivel)
        resto.emplace_back(i);
    for (const int d : baraja::kDensidades)
        for (const std::string &n : resto) {
            const std::string denso = baraja::conDensidad(n, d);
            const QString ruta = QDir(instaladas).filePath(QString::fromStdString(denso));
            baraja::Leido leido = baraja::leerFichero(ruta8(ruta), baraja::kTamMaximoImagen);
            // Only a missing plain picture stops the set. A denser one the game does not have is
            // left out, and esEntera does not ask for it.
            if (!leido && d == 1)
                throw ErrorCartas(
                    QStringLiteral(
                        "no se puede leer %1 de las imágenes del juego; vuelva a instalar el juego")
                        .arg(ruta));
            if (leido)
                ficheros.push_back({denso, std::string(leido.bytes.begin(), leido.bytes.end())});
        }
    baraja::Caras caras;
    const baraja::Caras delJuego = baraja::cargarCaras(ruta8(instaladas));
    caras.origen = baraja::Caras::Origen::Fotos;
    caras.propias = propias;
    for (int k = 1; k <= kCarasBaraja; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // Faces count from 1 and the photo list from 0, so face 1 takes usadas[0]. Only the last
        // extension goes: "playa.norte.jpg" becomes "playa.norte".
        caras.nombres[i] = k <= p.usadas.size() ? QFileInfo(p.usadas[k - 1]).completeBaseName().toStdString()
                                                : delJuego.nombres[i];
    }
    std::string texto = baraja::textoCaras(caras);
    // These two lines go after the text the game's own writer produces, in the "key value" form
    // valorEnCaras looks for. They let a set found after a stopped run recover its name and date.
    texto += "nombre " + baraja::nombreLimpio(nombre.toStdString()) + "\n";
    texto += "fecha " + QDate::currentDate().toString(Qt::ISODate).toStdString() + "\n";
    ficheros.push_back({std::string(baraja::kFicheroCaras), std::move(texto)});
    return ficheros;
}

// The set being built under a marked name of its own, locked while it is built; removed, with the
// files written into it, unless it was handed over.
class Obra {
public:
    Obra(const SistemaCartas &sf, const QString &cartas, const QString &datos) : sf_(sf) {
        const QString ruta = QDir(cartas).filePath(nombrePropio(kPrefijoObra));
        {
            // A start that sweeps leftovers waits until this one holds its lock.
            const Cerrojo compartido(datos, LOCK_SH);
            if (sf_.mkdir(ruta8(ruta), 0777) == -1) {
                // errno is copied first because building the message may make calls that change
                // it.
                const int error = errno;
                throw ErrorCartas(QStringLiteral("no se puede crear %1 (%2); no se ha cambiado nada")
                                      .arg(ruta, sistema(error)),
                                  error, Cambios::Ninguno);
            }
            // Set only once the folder exists, since a non-empty path is what tells the destructor
            // there is something to remove.
            ruta_ = ruta;
            // Held through the whole build. The sweep tries this lock without waiting and leaves
            // the folder alone while it is taken.
            cerrojo_ = std::make_unique<Cerrojo>(ruta_, LOCK_EX);
        }
        // The mark goes in before any picture, so a folder stopped at any later point can be
        // recognised by it.
        escribir(std::string(kMarcaEnObra), {});
    }
    ~Obra() {
        cerrojo_.reset();
        if (ruta_.isEmpty())
            return;
        // Only files this object wrote are deleted, and rmdir refuses a folder that is not empty,
        // so anything else put there stays with its folder.
        for (const std::string &f : ficheros_)
            sf_.unlink(f);
        sf_.rmdir(ruta8(ruta_));
    }
    Obra(const Obra &) = delete;
    Obra &operator=(const Obra &) = delete;

    const QString &ruta() const { return ruta_; }
    void escribir(const std::string &nombre, std::string_view datos) {
        const std::string f = ruta8(QDir(ruta_).filePath(QString::fromStdString(nombre)));
        // A partly written file is removed too.
        ficheros_.push_back(f);
        if (sf_.escribirNuevo(f, datos) == -1) {
            const int error = errno;
            throw ErrorCartas(QStringLiteral("no se puede escribir %1 (%2); no se ha cambiado nada")
                                  .arg(QFile::decodeName(f.c_str()), sistema(error)),
                              error, Cambios::Ninguno);
        }
    }
    // One flush of the file system instead of one per file.
    void guardar() {
        // Runs before the rename into the library, so the set does not take its final name while
        // its pictures are only in memory.
        if (sf_.syncfs(ruta8(ruta_)) == -1) {
            const int error = errno;
            throw ErrorCartas(
                QStringLiteral("no se pueden guardar las cartas nuevas en %1 (%2); no se ha cambiado nada")
                    .arg(ruta_, sistema(error)),
                error, Cambios::Ninguno);
        }
    }
    // Call it once the folder has been renamed. The empty path turns the destructor into a no-op,
    // and the lock is let go; if the rename throws instead, the destructor still cleans up.
    void entregar() {
        ruta_.clear();
        cerrojo_.reset();
    }

private:
    // A reference, so the object passed in must outlive the build.
    const SistemaCartas &sf_;
    QString ruta_;
    std::unique_ptr<Cerrojo> cerrojo_;
    std::vector<std::string> ficheros_;
};

const QRegularExpression &patronNuevasAntiguas() {
    // The captured digits are used as a process id. Nine at most keeps the number within an int:
    // 999999999 fits.
    static const QRegularExpression p(QStringLiteral("^\\.Graphics\\.nuevas-([0-9]{1,9})$"));
    return p;
}

// Holds only regular files of this user's, `marca` among them when it is given.
bool soloFicherosPropios(const QString &carpeta, bool conMarca) {
    bool marca = false;
    for (const QString &f : entradas(carpeta)) {
        const Tipo t = tipoDe(QDir(carpeta).filePath(f));
        // A subfolder, a link or another user's file is enough to refuse. Callers delete files
        // only after this test, so a folder holding anything unexpected is not emptied.
        if (!t.fichero || t.dueno != ::geteuid())
            return false;
        marca = marca || f == desde(kMarcaEnObra);
    }
    // Without conMarca an empty folder passes, as when a build stopped before writing its mark.
    return marca || !conMarca;
}

} // namespace

// Returns the reason a name is refused, or an empty string when it is fine. The name becomes both
// a folder name and one line of caras.txt, and the rules follow from that.
QString razonNombre(const QString &nombre) {
    if (nombre.trimmed().isEmpty())
        return QStringLiteral("el nombre está vacío");
    if (nombre.contains(u'/'))
        return QStringLiteral("un nombre no puede llevar «/»");
    if (nombre.startsWith(u'.'))
        return QStringLiteral("un nombre no puede empezar por un punto");
    // Covers the control ranges, DEL and the Unicode line and paragraph separators. A line break
    // in the name would split its line in caras.txt.
    for (const char32_t c : nombre.toUcs4())
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029)
            return QStringLiteral("un nombre no puede llevar caracteres de control");
    // Counts code points, not UTF-16 units, so an emoji stored as a surrogate pair uses one of the
    // 60.
    if (nombre.toUcs4().size() > kLargoMaximo)
        return QStringLiteral("un nombre no puede pasar de %1 caracteres").arg(kLargoMaximo);
    // This name is how callers ask for the game's own set, so a player's set using it could not be
    // chosen.
    if (nombre == Biblioteca::nombreDelJuego())
        return QStringLiteral("«%1» es el nombre de las cartas del juego").arg(nombre);
    return {};
}

// Both paths are made absolute here, so a later change of working directory does not move the
// library.
Biblioteca::Biblioteca(const QString &datos, const QString &instaladas, SistemaCartas sf)
    : datos_(QDir(datos).absolutePath()), instaladas_(QDir(instaladas).absolutePath()), sf_(std::move(sf)) {}

QString Biblioteca::graficos() const { return graficosEn(datos_); }
QString Biblioteca::carpetaCartas() const { return QDir(datos_).filePath(kCarpetaCartas); }

bool Biblioteca::esLaDelJuego(const QString &carpeta) const {
    // Links are resolved on both sides before comparing. A path that does not exist resolves to an
    // empty string, which must not match another missing one.
    const QString a = QFileInfo(carpeta).canonicalFilePath();
    return !a.isEmpty() && a == QFileInfo(instaladas_).canonicalFilePath();
}

void Biblioteca::asegurarCarpeta() {
    // A folder that is already there is the usual case and not an error.
    if (sf_.mkdir(ruta8(carpetaCartas()), 0777) == -1 && errno != EEXIST) {
        const int error = errno;
        throw ErrorCartas(QStringLiteral("no se puede crear %1 (%2); no se ha cambiado nada")
                              .arg(carpetaCartas(), sistema(error)),
                          error, Cambios::Ninguno);
    }
}

// A new link under a name of its own, renamed over Graphics in one step.
void Biblioteca::enlazar(const std::string &destino) {
    // The name begins the way the sweep expects, so a link left by a stop before the rename is
    // found at the next start.
    const std::string nuevo = ruta8(QDir(datos_).filePath(nombrePropio(QStringLiteral(".Graphics.enlace-"))));
    const auto noSePone = [this](int error) {
        return ErrorCartas(QStringLiteral("no se puede cambiar el enlace %1 (%2); no se ha cambiado nada")
                               .arg(graficos(), sistema(error)),
                           error, Cambios::Ninguno);
    };
    if (sf_.symlink(destino, nuevo) == -1)
        throw noSePone(errno);
    // The rename replaces an old link in one step, leaving no moment without Graphics. It cannot
    // replace a real folder, so those have to be adopted first.
    if (sf_.renombrar(nuevo, ruta8(graficos()), 0) == -1) {
        const int error = errno;
        sf_.unlink(nuevo);
        throw noSePone(error);
    }
    // The rename lasts only once its folder is on disk too.
    if (sf_.fsyncCarpeta(ruta8(datos_)) == -1)
        avisos_.append(QStringLiteral("no se ha podido guardar en el disco la carpeta %1 (%2)")
                           .arg(datos_, sistema(errno)));
}

QString Biblioteca::ponerEnLaBiblioteca(const QString &obra, const QString &nombre) {
    asegurarCarpeta();
    const std::string de = ruta8(obra);
    // Tries "Verano", then "Verano (2)", up to "Verano (999)". The return value is the name really
    // given, which links and messages must use.
    for (int n = 1; n < 1000; ++n) {
        QString puesto = n == 1 ? nombre : QStringLiteral("%1 (%2)").arg(nombre).arg(n);
        if (renombrarSinPisar(sf_, de, ruta8(QDir(carpetaCartas()).filePath(puesto))) == 0)
            return puesto;
        // Only a taken name leads to the next number. Any other error would repeat for each one,
        // so it ends the search.
        if (errno != EEXIST && errno != ENOTEMPTY) {
            const int error = errno;
            throw ErrorCartas(
                QStringLiteral("no se pueden poner las cartas en %1 (%2); no se ha cambiado nada")
                    .arg(carpetaCartas(), sistema(error)),
                error, Cambios::Ninguno);
        }
    }
    throw ErrorCartas(QStringLiteral("hay demasiadas barajas llamadas «%1»; elija otro nombre").arg(nombre));
}

// `carpeta` into the library whole, by one rename; Graphics's set keeps being the one in use.
QString Biblioteca::adoptar(const QString &carpeta, const QString &sugerido, bool esGraficos) {
    if (!esGraficos)
        return ponerEnLaBiblioteca(carpeta, sugerido);
    // Exchanged with a new link first: Graphics never stands empty, and a stop between the two
    // steps leaves the set under a hidden name the next start adopts, by the same name.
    const QString nuevo = QDir(datos_).filePath(nombrePropio(QStringLiteral(".Graphics.enlace-")));
    // The target is relative, such as "cartas/Verano", and is read from the data folder where the
    // link lives, so the link survives that folder being moved.
    const std::string destino = ruta8(kCarpetaCartas + u'/' + sugerido);
    // Nothing has been moved yet, so an empty name is returned and ordenar reports no adoption.
    if (sf_.symlink(destino, ruta8(nuevo)) == -1)
        return {};
    // After the exchange Graphics is the link and the hidden name holds the set's folder, which is
    // then moved to where the link already points.
    if (sf_.renombrar(ruta8(nuevo), ruta8(carpeta), RENAME_EXCHANGE) == 0) {
        QString puesto = ponerEnLaBiblioteca(nuevo, sugerido);
        // The link was made for the suggested name; if that was taken and the set became "Verano
        // (2)", it has to be pointed there.
        if (puesto != sugerido)
            enlazar(ruta8(kCarpetaCartas + u'/' + puesto));
        return puesto;
    }
    sf_.unlink(ruta8(nuevo));
    // Without an exchange the folder must leave first, because a link cannot be renamed over a
    // folder.
    QString puesto = ponerEnLaBiblioteca(carpeta, sugerido);
    enlazar(ruta8(kCarpetaCartas + u'/' + puesto));
    return puesto;
}

// Puts the data folder in order and returns one line for each set adopted. Building folders come
// first, then leftovers beside Graphics, and Graphics itself last, once any pending link has been
// put in place.
QStringList Biblioteca::ordenar() {
    avisos_.clear();
    QStringList hecho;
    // Waits for running switches and renames to end and holds new ones back, so a spare link found
    // below cannot belong to a step still under way.
    const Cerrojo solo(datos_, LOCK_EX);
    const QDir cartas(carpetaCartas());
    const auto adoptada = [&hecho](const QString &de, const QString &nombre) {
        if (!nombre.isEmpty())
            hecho.append(QStringLiteral("%1 es ahora la baraja «%2» de Mis cartas").arg(de, nombre));
    };
    // Building folders of runs that stopped: a whole one is finished, the rest removed.
    for (const QString &n : entradas(carpetaCartas())) {
        const QString ruta = cartas.filePath(n);
        if (!n.startsWith(kPrefijoObra) || !tipoDe(ruta).carpeta)
            continue;
        // Not getting the lock at once means another run is still building here, so the folder is
        // skipped.
        const Cerrojo suyo(ruta, LOCK_EX | LOCK_NB);
        if (!suyo.tomado() || !soloFicherosPropios(ruta, false))
            continue;
        if (esEntera(ruta)) {
            // Moved first and unmarked afterwards: a stop in between leaves a complete set in the
            // library with one extra file.
            QString puesto = ponerEnLaBiblioteca(ruta, nombreSugerido(ruta));
            sf_.unlink(ruta8(cartas.filePath(puesto + u'/' + desde(kMarcaEnObra))));
            adoptada(ruta, puesto);
            continue;
        }
        for (const QString &f : entradas(ruta))
            sf_.unlink(ruta8(QDir(ruta).filePath(f)));
        sf_.rmdir(ruta8(ruta));
    }
    // What earlier versions and stopped runs left beside Graphics.
    const QDir datos(datos_);
    const QString nombreGraficos = desde(baraja::kCarpetaGraficos);
    // A rename of the set in use stopped before its new link took Graphics's place: finished.
    bool colgado = tipoDe(graficos()).enlace && !QFileInfo(graficos()).exists();
    for (const QString &n : entradas(datos_)) {
        const QString ruta = datos.filePath(n);
        const Tipo t = tipoDe(ruta);
        if (n.startsWith(u'.' + nombreGraficos + u'.')) {
            if (t.enlace) {
                // A new link a stopped run never renamed: no run is between its two steps now.
                const QFileInfo destino(QFileInfo(ruta).canonicalFilePath());
                // The spare link is used only if its target exists directly inside the library.
                // The first one that fits repairs Graphics; the others are deleted.
                if (colgado && destino.exists() &&
                    destino.dir().canonicalPath() == QFileInfo(carpetaCartas()).canonicalFilePath() &&
                    sf_.renombrar(ruta8(ruta), ruta8(graficos()), 0) == 0) {
                    colgado = false;
                    continue;
                }
                sf_.unlink(ruta8(ruta));
            } else if (t.carpeta && t.dueno == ::geteuid() && !esLaDelJuego(ruta)) {
                const QRegularExpressionMatch m = patronNuevasAntiguas().match(n);
                // Signal 0 sends nothing and only asks whether the process exists. Any failure but
                // ESRCH, such as lacking permission, still means it does, so its folder is left
                // alone.
                if (m.hasMatch() && (::kill(m.captured(1).toInt(), 0) == 0 || errno != ESRCH))
                    continue;
                // Only an incomplete folder holding nothing but this user's marked files is
                // deleted. A whole set, or one with anything unexpected in it, is kept by moving
                // it into the library.
                if (esEntera(ruta) || !soloFicherosPropios(ruta, true)) {
                    adoptada(ruta, adoptar(ruta, nombreSugerido(ruta), false));
                } else {
                    for (const QString &f : entradas(ruta))
                        sf_.unlink(ruta8(QDir(ruta).filePath(f)));
                    sf_.rmdir(ruta8(ruta));
                }
            }
        } else if (n.startsWith(nombreGraficos + QStringLiteral(".anterior-")) && t.carpeta) {
            adoptada(ruta, adoptar(ruta, nombreSugerido(ruta), false));
        }
    }
    // Read again here, since the loop may have given Graphics a new link.
    const Tipo g = tipoDe(graficos());
    // With no Graphics, or a link that leads nowhere, the game's own pictures are the fallback.
    if (!g.existe || (g.enlace && !QFileInfo(graficos()).exists())) {
        enlazar(ruta8(instaladas_));
    } else if (g.carpeta && !esLaDelJuego(graficos())) {
        adoptada(graficos(), adoptar(graficos(), nombreSugerido(graficos()), true));
    }
    // Adoptions are renames inside the library's folder, so that folder is flushed once for all of
    // them; a failure is only a warning, as the sets are already in place.
    if (!hecho.isEmpty() && sf_.fsyncCarpeta(ruta8(carpetaCartas())) == -1)
        avisos_.append(QStringLiteral("no se ha podido guardar en el disco la carpeta %1 (%2)")
                           .arg(carpetaCartas(), sistema(errno)));
    return hecho;
}

// Returns the name of the set Graphics leads to, or an empty string when it is neither the game's
// nor one in the library, as with a dangling link or a plain folder of other pictures.
QString Biblioteca::enUso() const {
    const QFileInfo g(graficos());
    if (!g.isSymLink())
        return g.isDir() && esLaDelJuego(graficos()) ? nombreDelJuego() : QString();
    const QString destino = g.canonicalFilePath();
    if (destino.isEmpty())
        return {};
    if (esLaDelJuego(destino))
        return nombreDelJuego();
    const QFileInfo d(destino);
    // The target must sit directly in the library, and a hidden name is refused because building
    // folders live there too.
    if (d.dir().canonicalPath() == QFileInfo(carpetaCartas()).canonicalFilePath() &&
        !d.fileName().startsWith(u'.'))
        return d.fileName();
    return {};
}

QList<BarajaGuardada> Biblioteca::listar() const {
    const QString uso = enUso();
    QList<BarajaGuardada> lista;
    BarajaGuardada delJuego;
    delJuego.nombre = nombreDelJuego();
    delJuego.carpeta = instaladas_;
    delJuego.delJuego = true;
    delJuego.enUso = uso == delJuego.nombre;
    lista.append(delJuego);
    QList<BarajaGuardada> propias;
    for (const QString &n : entradas(carpetaCartas())) {
        const QString ruta = QDir(carpetaCartas()).filePath(n);
        // Leaves out building folders, loose files and links, so what is listed matches what
        // carpetaDeBaraja accepts as a folder.
        if (n.startsWith(u'.') || !tipoDe(ruta).carpeta)
            continue;
        BarajaGuardada b;
        b.nombre = n;
        b.carpeta = ruta;
        const baraja::Caras caras = baraja::cargarCaras(ruta8(ruta));
        b.fotos = caras.origen == baraja::Caras::Origen::Fotos ? caras.propias : 0;
        b.fecha = fechaDe(ruta);
        b.enUso = n == uso;
        propias.append(b);
    }
    // As a Spanish file manager orders them: accents and case aside, numbers by value.
    QCollator orden(QLocale(QLocale::Spanish, QLocale::Spain));
    // Puts "Playa 2" before "Playa 10", which plain text order would reverse.
    orden.setNumericMode(true);
    orden.setCaseSensitivity(Qt::CaseInsensitive);
    // Names the collator finds equal, such as two differing only in case, keep the order in which
    // the folder was read.
    std::stable_sort(propias.begin(), propias.end(),
                     [&orden](const BarajaGuardada &a, const BarajaGuardada &b) {
                         return orden.compare(a.nombre, b.nombre) < 0;
                     });
    lista.append(propias);
    return lista;
}

// Adds a set without putting it in use and returns the name it got. The name and the pictures are
// checked and read before anything is created on disk.
QString Biblioteca::anadir(const CartasPreparadas &p, const QString &nombre) {
    avisos_.clear();
    if (const QString razon = razonNombre(nombre); !razon.isEmpty())
        throw ErrorCartas(QStringLiteral("no se puede llamar «%1» a una baraja: %2; no se ha cambiado nada")
                              .arg(nombre, razon),
                          0, Cambios::Ninguno);
    // A bad count is the calling code's mistake and not the player's, hence a different exception
    // from the one that carries a message to show.
    if (p.caras.empty() || std::ssize(p.caras) > kCarasBaraja || p.usadas.size() != std::ssize(p.caras))
        throw std::invalid_argument("anadir: a set of 1 to 45 faces, each with its photo's name");
    const std::vector<Fichero> ficheros = ficherosDeLaBaraja(p, instaladas_, nombre);
    // Noted before the folder is made, so a failure removes it only if this call created it.
    const bool nueva = !tipoDe(carpetaCartas()).existe;
    asegurarCarpeta();
    QString puesto;
    try {
        Obra obra(sf_, carpetaCartas(), datos_);
        for (const Fichero &f : ficheros)
            obra.escribir(f.nombre, f.datos);
        obra.guardar();
        // The move happens while the build's lock is still held, so a sweep cannot take the folder
        // in the meantime.
        puesto = ponerEnLaBiblioteca(obra.ruta(), nombre);
        obra.entregar();
    } catch (const ErrorCartas &) {
        // Nothing was changed: not even the library's folder stays, when this call made it.
        if (nueva)
            sf_.rmdir(ruta8(carpetaCartas()));
        throw;
    }
    // The mark stays until the set is in place: a stop before leaves a folder the next start finishes.
    sf_.unlink(ruta8(QDir(carpetaCartas()).filePath(puesto + u'/' + desde(kMarcaEnObra))));
    if (sf_.fsyncCarpeta(ruta8(carpetaCartas())) == -1)
        avisos_.append(QStringLiteral("no se ha podido guardar en el disco la carpeta %1 (%2)")
                           .arg(carpetaCartas(), sistema(errno)));
    return puesto;
}

namespace {

// The folder of the player's set `nombre` in `cartas`; a name no set could have, or one with no
// folder, is refused.
QString carpetaDeBaraja(const QString &cartas, const QString &nombre) {
    QString carpeta = QDir(cartas).filePath(nombre);
    // The name is checked as well as the folder, so "../x" is refused even where such a folder
    // exists.
    if (!razonNombre(nombre).isEmpty() || !tipoDe(carpeta).carpeta)
        throw ErrorCartas(
            QStringLiteral("no hay ninguna baraja llamada «%1» en Mis cartas; no se ha cambiado nada")
                .arg(nombre),
            0, Cambios::Ninguno);
    return carpeta;
}

} // namespace

void Biblioteca::usar(const QString &nombre) {
    avisos_.clear();
    const bool delJuego = nombre == nombreDelJuego();
    // Called only for its check; the path it returns is not needed.
    if (!delJuego)
        carpetaDeBaraja(carpetaCartas(), nombre);
    const Tipo g = tipoDe(graficos());
    // Graphics can be the installed folder itself rather than a link. That one must not be moved
    // or replaced, so choosing another set is refused.
    if (g.carpeta && esLaDelJuego(graficos())) {
        if (delJuego)
            return;
        throw ErrorCartas(
            QStringLiteral("%1 son las imágenes del juego, junto al programa: aquí solo se juega "
                           "con ellas. Use el juego instalado para elegir otras cartas; no se ha "
                           "cambiado nada")
                .arg(graficos()),
            0, Cambios::Ninguno);
    }
    // A real folder here holds a set that would stand in the link's way, so it is adopted first.
    // This must come before the shared lock: ordenar wants the exclusive one and would wait on its
    // own process.
    if (g.carpeta)
        ordenar();
    const Cerrojo compartido(datos_, LOCK_SH);
    // The game's set is linked by absolute path, as it lives outside the data folder; the player's
    // by a relative one.
    enlazar(delJuego ? ruta8(instaladas_) : ruta8(kCarpetaCartas + u'/' + nombre));
}

QString Biblioteca::cambiarNombre(const QString &viejo, const QString &nuevo) {
    avisos_.clear();
    if (viejo == nombreDelJuego())
        throw ErrorCartas(QStringLiteral("las cartas del juego no cambian de nombre"));
    const QString carpeta = carpetaDeBaraja(carpetaCartas(), viejo);
    if (const QString razon = razonNombre(nuevo); !razon.isEmpty())
        throw ErrorCartas(QStringLiteral("no se puede llamar «%1» a una baraja: %2; no se ha cambiado nada")
                              .arg(nuevo, razon),
                          0, Cambios::Ninguno);
    if (nuevo == viejo)
        return viejo;
    // Asked before the folder moves, because afterwards the link would lead nowhere and the set
    // could no longer be recognised as the one in use.
    const bool enUsoAntes = enUso() == viejo;
    const Cerrojo compartido(datos_, LOCK_SH);
    if (enUsoAntes)
        return renombrarEnUso(carpeta, nuevo);
    QString puesto = ponerEnLaBiblioteca(carpeta, nuevo);
    if (sf_.fsyncCarpeta(ruta8(carpetaCartas())) == -1)
        avisos_.append(QStringLiteral("no se ha podido guardar en el disco la carpeta %1 (%2)")
                           .arg(carpetaCartas(), sistema(errno)));
    if (enUsoAntes)
        enlazar(ruta8(kCarpetaCartas + u'/' + puesto));
    return puesto;
}

// The set in use renamed: its new link is made first, to the name it will take, so a stop between
// the steps leaves a link the next start puts in place.
QString Biblioteca::renombrarEnUso(const QString &carpeta, const QString &nuevo) {
    for (int n = 1; n < 1000; ++n) {
        QString puesto = n == 1 ? nuevo : QStringLiteral("%1 (%2)").arg(nuevo).arg(n);
        const QString destino = QDir(carpetaCartas()).filePath(puesto);
        // The link has to name the final folder in advance, so a free name is looked for before it
        // is made.
        if (tipoDe(destino).existe)
            continue;
        const std::string enlace =
            ruta8(QDir(datos_).filePath(nombrePropio(QStringLiteral(".Graphics.enlace-"))));
        if (sf_.symlink(ruta8(kCarpetaCartas + u'/' + puesto), enlace) == -1)
            break;
        if (renombrarSinPisar(sf_, ruta8(carpeta), ruta8(destino)) == -1) {
            const int error = errno;
            // The link points to a name this set did not get. It is removed before the next number
            // is tried, or the sweep would find it.
            sf_.unlink(enlace);
            if (error == EEXIST || error == ENOTEMPTY)
                continue;
            throw ErrorCartas(
                QStringLiteral("no se puede cambiar el nombre de %1 (%2); no se ha cambiado nada")
                    .arg(carpeta, sistema(error)),
                error, Cambios::Ninguno);
        }
        // From here on the folder has its new name, so a failure is reported as a partial change
        // and not as nothing changed.
        if (sf_.renombrar(enlace, ruta8(graficos()), 0) == -1) {
            const int error = errno;
            sf_.unlink(enlace);
            throw ErrorCartas(
                QStringLiteral("la baraja se llama ahora «%1», pero no se puede cambiar el enlace %2 "
                               "(%3)")
                    .arg(puesto, graficos(), sistema(error)),
                error, Cambios::Algunos);
        }
        if (sf_.fsyncCarpeta(ruta8(datos_)) == -1 || sf_.fsyncCarpeta(ruta8(carpetaCartas())) == -1)
            avisos_.append(QStringLiteral("no se ha podido guardar en el disco la carpeta %1 (%2)")
                               .arg(datos_, sistema(errno)));
        return puesto;
    }
    const int error = errno;
    throw ErrorCartas(QStringLiteral("no se puede cambiar el nombre de %1 (%2); no se ha cambiado nada")
                          .arg(carpeta, sistema(error)),
                      error, Cambios::Ninguno);
}

void Biblioteca::quitar(const QString &nombre) {
    avisos_.clear();
    if (nombre == nombreDelJuego())
        throw ErrorCartas(QStringLiteral("las cartas del juego no se pueden quitar"));
    const QString carpeta = carpetaDeBaraja(carpetaCartas(), nombre);
    // The game's cards go in before the folder leaves, so Graphics does not point to a set in the
    // bin. If the bin then fails, the set stays in the library but is no longer in use.
    if (enUso() == nombre)
        usar(nombreDelJuego());
    if (sf_.papelera(ruta8(carpeta)) == -1) {
        const int error = errno;
        throw ErrorCartas(
            QStringLiteral("no se puede llevar «%1» a la papelera (%2); la baraja sigue en Mis cartas")
                .arg(nombre, sistema(error)),
            error);
    }
}

// Returns the name of the set that was in use, or an empty string when it was already the game's.
// Tidying first lets a set still lying in Graphics as a folder be adopted and named.
QString volverALasDelJuego(const QString &datos, const QString &instaladas, const SistemaCartas &sf) {
    Biblioteca biblioteca(datos, instaladas, sf);
    biblioteca.ordenar();
    const QString antes = biblioteca.enUso();
    if (antes == Biblioteca::nombreDelJuego())
        return {};
    biblioteca.usar(Biblioteca::nombreDelJuego());
    // An empty answer already means no change, so a set that cannot be named is given as "?".
    return antes.isEmpty() ? QStringLiteral("?") : antes;
}

bool hayBarajaPropia(const QString &datos, const QString &instaladas) {
    // Changes nothing on disk. It is also true when the set in use cannot be named, as with a
    // missing or dangling Graphics.
    return Biblioteca(datos, instaladas).enUso() != Biblioteca::nombreDelJuego();
}

// Takes what volverALasDelJuego returned, where an empty string means there was nothing to switch
// back from.
QString lineaVuelta(const QString &anterior) {
    if (anterior.isEmpty())
        return QStringLiteral("ya se juega con las cartas del juego; no se ha cambiado nada");
    return QStringLiteral("vuelven las cartas del juego; sus barajas siguen en Mis cartas "
                          "(brivanta-memory --lista-cartas)");
}

} // namespace brivanta
