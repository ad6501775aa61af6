// SPDX-License-Identifier: GPL-3.0-or-later
#include "cartas_propias.h"

#include "bmp.h"
#include "caras.h"
#include "lectura.h"

#include <QBuffer>
#include <QCollator>
#include <QColorSpace>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <signal.h>
#include <span>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace brivanta {

namespace {

// Photos are decoded at about this many pixels on their short side: enough for the 96-pixel face,
// and a JPEG decoded at a fraction of its size takes a fraction of the time.
constexpr int kLadoLectura = 3 * 96;
// What is read of a file to tell what it is.
constexpr std::size_t kPrincipio = 512;

QString sistema(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
std::string ruta8(const QString &ruta) { return QFile::encodeName(ruta).toStdString(); }

// ---- What a file is, from its first bytes -------------------------------------------------------

enum class Tipo { Nada, Jpeg, Png, Gif, Bmp, Webp, Tiff, Heic, Avif, Video, Svg };

struct Formato {
    Tipo tipo = Tipo::Nada;
    const char *lector = nullptr; // QImageReader's name for it; null when it is no picture
    const char *nombre = nullptr; // as a player knows it
};

bool empieza(std::span<const char> b, std::string_view firma, std::size_t en = 0) {
    return b.size() >= en + firma.size() && std::string_view(b.data() + en, firma.size()) == firma;
}

Formato olfatear(std::span<const char> b) {
    using namespace std::string_view_literals;
    if (empieza(b, "\xFF\xD8\xFF"sv))
        return {Tipo::Jpeg, "jpeg", "JPEG"};
    if (empieza(b, "\x89PNG\r\n\x1A\n"sv))
        return {Tipo::Png, "png", "PNG"};
    if (empieza(b, "GIF87a"sv) || empieza(b, "GIF89a"sv))
        return {Tipo::Gif, "gif", "GIF"};
    // "BM" alone starts many a text; the header's own size says it is a bitmap.
    if (empieza(b, "BM"sv) && b.size() >= 18) {
        const auto cabecera = static_cast<unsigned char>(b[14]) | static_cast<unsigned char>(b[15]) << 8;
        if (b[16] == 0 && b[17] == 0 &&
            (cabecera == 12 || cabecera == 40 || cabecera == 52 || cabecera == 56 || cabecera == 64 ||
             cabecera == 108 || cabecera == 124))
            return {Tipo::Bmp, "bmp", "BMP"};
    }
    if (empieza(b, "RIFF"sv) && empieza(b, "WEBP"sv, 8))
        return {Tipo::Webp, "webp", "WebP"};
    if (empieza(b, "II*\0"sv) || empieza(b, "MM\0*"sv))
        return {Tipo::Tiff, "tiff", "TIFF"};
    // ISO media files: a phone's HEIC and AVIF photos, and its clips.
    if (empieza(b, "ftyp"sv, 4) && b.size() >= 12) {
        const std::string_view marca(b.data() + 8, 4);
        for (const std::string_view m :
             {"heic"sv, "heix"sv, "hevc"sv, "hevx"sv, "heim"sv, "heis"sv, "mif1"sv, "msf1"sv})
            if (marca == m)
                return {Tipo::Heic, "heif", "HEIC"};
        if (marca == "avif"sv || marca == "avis"sv)
            return {Tipo::Avif, "avif", "AVIF"};
        return {Tipo::Video, nullptr, nullptr};
    }
    // A drawing: Qt's reader would lay out its text through the font database, which needs a
    // display. Never decoded.
    std::string_view texto(b.data(), b.size());
    if (texto.starts_with("\xEF\xBB\xBF"sv))
        texto.remove_prefix(3);
    while (!texto.empty() &&
           (texto.front() == ' ' || texto.front() == '\n' || texto.front() == '\r' || texto.front() == '\t'))
        texto.remove_prefix(1);
    if (texto.starts_with("<svg"sv) || (texto.starts_with("<?xml"sv) && texto.find("<svg"sv) != texto.npos))
        return {Tipo::Svg, nullptr, "SVG"};
    return {};
}

// ---- Memory ---------------------------------------------------------------------------------------

// Bytes the decoders may hold at once, shared by the reading threads: one picture larger than it
// all is still read, alone.
class Presupuesto {
public:
    explicit Presupuesto(qint64 total) : total_(total) {}
    void tomar(qint64 n) {
        std::unique_lock l(m_);
        cv_.wait(l, [&] { return enUso_ == 0 || enUso_ + n <= total_; });
        enUso_ += n;
    }
    void soltar(qint64 n) {
        {
            const std::lock_guard l(m_);
            enUso_ -= n;
        }
        cv_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    qint64 total_;
    qint64 enUso_ = 0;
};

class Reserva {
public:
    Reserva(Presupuesto &p, qint64 n) : p_(p), n_(n) { p_.tomar(n_); }
    ~Reserva() { p_.soltar(n_); }
    Reserva(const Reserva &) = delete;
    Reserva &operator=(const Reserva &) = delete;
    // Never waits while holding: two readers growing at once would wait on each other.
    void cambiar(qint64 n) {
        p_.soltar(n_);
        n_ = 0;
        p_.tomar(n);
        n_ = n;
    }

private:
    Presupuesto &p_;
    qint64 n_;
};

qint64 memoriaLibre() {
    std::ifstream f("/proc/meminfo");
    std::string clave;
    qint64 kb = 0;
    std::string unidad;
    while (f >> clave >> kb >> unidad)
        if (clave == "MemAvailable:")
            return kb * 1024;
    const long paginas = ::sysconf(_SC_AVPHYS_PAGES);
    const long pagina = ::sysconf(_SC_PAGESIZE);
    return paginas > 0 && pagina > 0 ? qint64{paginas} * pagina : qint64{1} << 30;
}

std::uint16_t be16(std::span<const char> d, std::size_t i) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(d[i]) << 8 |
                                      static_cast<unsigned char>(d[i + 1]));
}

// What libjpeg holds beyond the picture it hands out: a progressive JPEG keeps every DCT
// coefficient of the whole picture, two bytes a sample, whatever the scale it is read at.
qint64 coeficientesProgresivos(std::span<const char> d) {
    std::size_t i = 2;
    while (i + 4 <= d.size()) {
        if (static_cast<unsigned char>(d[i]) != 0xFF) {
            ++i;
            continue;
        }
        const auto m = static_cast<unsigned char>(d[i + 1]);
        if (m == 0xFF || m == 0x01 || m == 0xD8 || (m >= 0xD0 && m <= 0xD7)) {
            i += m == 0xFF ? 1 : 2;
            continue;
        }
        if (m == 0xDA || m == 0xD9)
            return 0;
        const std::size_t largo = be16(d, i + 2);
        const bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (sof) {
            const bool progresivo = m == 0xC2 || m == 0xC6 || m == 0xCA || m == 0xCE;
            if (!progresivo || i + 10 > d.size())
                return 0;
            const qint64 alto = be16(d, i + 5);
            const qint64 ancho = be16(d, i + 7);
            const std::size_t n = static_cast<unsigned char>(d[i + 9]);
            int hMax = 1;
            int vMax = 1;
            for (std::size_t c = 0; c < n && i + 12 + 3 * c < d.size(); ++c) {
                const auto hv = static_cast<unsigned char>(d[i + 11 + 3 * c]);
                hMax = std::max(hMax, hv >> 4);
                vMax = std::max(vMax, hv & 15);
            }
            qint64 bytes = 0;
            for (std::size_t c = 0; c < n && i + 12 + 3 * c < d.size(); ++c) {
                const auto hv = static_cast<unsigned char>(d[i + 11 + 3 * c]);
                const qint64 w = (ancho * std::max(1, hv >> 4) + hMax - 1) / hMax;
                const qint64 h = (alto * std::max(1, hv & 15) + vMax - 1) / vMax;
                bytes += (w + 7) / 8 * 8 * ((h + 7) / 8 * 8) * 2;
            }
            return bytes;
        }
        i += 2 + largo;
    }
    return 0;
}

// ---- Decoding -------------------------------------------------------------------------------------

// Set by the message handler when libjpeg, on this thread, found the photo being read damaged: it
// decodes what it has and only warns.
thread_local bool tDanada = false;

// The handler before ours; a message handler has no context of its own.
std::atomic<QtMessageHandler> gAnterior{nullptr};

void alDecodificar(QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto) {
    const QByteArrayView categoria(contexto.category ? contexto.category : "");
    if (categoria.startsWith("qt.gui.imageio")) {
        // The decoders' complaints become one line of the command's own: never shown.
        if (categoria == "qt.gui.imageio.jpeg" && tipo != QtDebugMsg && tipo != QtInfoMsg &&
            (texto.contains(QLatin1String("Premature end")) || texto.contains(QLatin1String("Corrupt")) ||
             texto.contains(QLatin1String("Huffman")) || texto.contains(QLatin1String("resync"))))
            tDanada = true;
        return;
    }
    if (const QtMessageHandler anterior = gAnterior.load())
        anterior(tipo, contexto, texto);
}

// The handler in place while the photos are read, and the earlier one back after.
class AvisosDecodificadores {
public:
    AvisosDecodificadores() { gAnterior = qInstallMessageHandler(alDecodificar); }
    ~AvisosDecodificadores() { qInstallMessageHandler(gAnterior.load()); }
    AvisosDecodificadores(const AvisosDecodificadores &) = delete;
    AvisosDecodificadores &operator=(const AvisosDecodificadores &) = delete;
};

using Tamanos = std::array<QImage, baraja::kDensidades.size()>;

// A photo made into a face, or why not.
struct Leida {
    Tamanos tamanos;
    QString razon;
    bool vale() const { return razon.isEmpty(); }
};

Leida fallo(QString razon) {
    Leida l;
    l.razon = std::move(razon);
    return l;
}

QString razonLectura(const baraja::Leido &leido) {
    switch (leido.fallo) {
    case baraja::Leido::Fallo::NoSeAbre:
        if (leido.error == EACCES || leido.error == EPERM)
            return QStringLiteral("no hay permiso para leerlo");
        return QStringLiteral("no se puede leer (%1)").arg(sistema(leido.error));
    case baraja::Leido::Fallo::NoRegular:
        return QStringLiteral("no es un fichero normal");
    case baraja::Leido::Fallo::Grande:
        return QStringLiteral("es demasiado grande (más de %1 MiB)")
            .arg(kTamMaximoFoto / (qint64{1024} * 1024));
    case baraja::Leido::Fallo::Ninguno:
        break;
    }
    return {};
}

QString demasiadosPixeles(QSize s) {
    return QStringLiteral("es demasiado grande (%1 × %2 píxeles; como mucho se leen %3 megapíxeles)")
        .arg(s.width())
        .arg(s.height())
        .arg(kPixelesMaximos / 1'000'000);
}

struct Lectura {
    QSet<QByteArray> formatos; // the formats this machine's Qt reads
    Presupuesto *presupuesto;
};

// The photo upright (as its EXIF orientation says), in sRGB, cut to its centred square, without
// transparency.
Leida leerFoto(const QString &ruta, const Lectura &lectura) {
    const std::string ruta8_ = ruta8(ruta);
    const baraja::Leido principio = baraja::leerFichero(ruta8_, kTamMaximoFoto, kPrincipio);
    if (!principio)
        return fallo(razonLectura(principio));
    if (principio.tamano == 0)
        return fallo(QStringLiteral("está vacío"));
    const Formato formato = olfatear(principio.bytes);
    switch (formato.tipo) {
    case Tipo::Nada:
        return fallo(QStringLiteral("no es una imagen"));
    case Tipo::Video:
        return fallo(QStringLiteral("es un vídeo, no una foto"));
    case Tipo::Svg:
        return fallo(QStringLiteral("es un dibujo SVG, no una foto"));
    default:
        break;
    }
    if (!lectura.formatos.contains(QByteArray(formato.lector)))
        return fallo(QStringLiteral("es una imagen %1, un formato que este equipo no sabe leer")
                         .arg(QLatin1String(formato.nombre)));

    // Only pictures are read whole, and no more of them at once than memory allows.
    Reserva reserva(*lectura.presupuesto, principio.tamano);
    const baraja::Leido todo = baraja::leerFichero(ruta8_, kTamMaximoFoto);
    if (!todo)
        return fallo(razonLectura(todo));
    const QByteArray bytes =
        QByteArray::fromRawData(todo.bytes.data(), static_cast<qsizetype>(todo.bytes.size()));
    QBuffer origen;
    origen.setData(bytes);
    if (!origen.open(QIODevice::ReadOnly))
        return fallo(QStringLiteral("no se puede leer"));
    QImageReader lector(&origen, formato.lector);
    // No plugin is asked to guess: the format is the one the bytes say.
    lector.setAutoDetectImageFormat(false);
    lector.setDecideFormatFromContent(false);
    lector.setAutoTransform(true);
    // The size as stored, before turning (only the header is read): the scaled size is asked in
    // the same terms.
    const QSize tamano = lector.size();
    if (!tamano.isValid() || tamano.isEmpty())
        return fallo(QStringLiteral("está dañada"));
    const qint64 pixeles = qint64{tamano.width()} * tamano.height();
    if (pixeles > kPixelesMaximos)
        return fallo(demasiadosPixeles(tamano));
    const int corto = std::min(tamano.width(), tamano.height());
    qint64 coste = pixeles * 4;
    if (formato.tipo == Tipo::Jpeg) {
        // libjpeg decodes at 1/2, 1/4 or 1/8 of the size, but a progressive picture's
        // coefficients are kept whole.
        int escala = 1;
        while (escala < 8 && corto / (escala * 2) >= kLadoLectura)
            escala *= 2;
        coste = pixeles * 4 / (qint64{escala} * escala) + coeficientesProgresivos(todo.bytes);
    } else if (pixeles * 4 > qint64{QImageReader::allocationLimit()} * 1024 * 1024) {
        // Decoded whole: Qt would refuse it past its limit all the same.
        return fallo(demasiadosPixeles(tamano));
    }
    reserva.cambiar(principio.tamano + coste);

    if (corto > kLadoLectura) {
        const double f = double(kLadoLectura) / corto;
        lector.setScaledSize(QSize(std::max(1, int(std::lround(tamano.width() * f))),
                                   std::max(1, int(std::lround(tamano.height() * f)))));
    }
    tDanada = false;
    QImage leida = lector.read();
    if (leida.isNull() || tDanada) {
        tDanada = false;
        if (lector.error() == QImageReader::UnsupportedFormatError)
            return fallo(QStringLiteral("es una imagen %1, un formato que este equipo no sabe leer")
                             .arg(QLatin1String(formato.nombre)));
        return fallo(QStringLiteral("está dañada"));
    }
    // The colours the camera meant: a phone's wide-gamut profile shown as sRGB would look dull.
    if (leida.colorSpace().isValid() && leida.colorSpace() != QColorSpace(QColorSpace::SRgb))
        leida.convertToColorSpace(QColorSpace::SRgb);
    const int lado = std::min(leida.width(), leida.height());
    const QImage cuadro = leida.copy((leida.width() - lado) / 2, (leida.height() - lado) / 2, lado, lado);
    // Transparent parts show white, as on paper.
    QImage plano(lado, lado, QImage::Format_RGB32);
    plano.fill(Qt::white);
    QPainter p(&plano);
    p.drawImage(0, 0, cuadro);
    p.end();
    Leida hecha;
    // Each size from the photo itself, not from the next one: the sharpest scaling.
    for (std::size_t i = 0; i < baraja::kDensidades.size(); ++i) {
        const int l = baraja::kLado * baraja::kDensidades[i];
        hecha.tamanos[i] = plano.scaled(l, l, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_RGB32);
    }
    return hecha;
}

// A phone's photo takes tens of milliseconds to decode even at an eighth of its size: the photos
// are decoded side by side, one thread a core, while this thread reports the progress. An
// exception on a reading thread is carried here.
std::vector<Leida> leerEnParalelo(const QStringList &rutas, const Lectura &lectura,
                                  const AvanceCartas &avance, int vistasAntes, int total) {
    const auto n = static_cast<std::size_t>(rutas.size());
    std::vector<Leida> hechas(n);
    std::mutex m;
    std::condition_variable cv;
    std::size_t terminadas = 0;
    std::exception_ptr error;
    std::atomic<bool> parar{false};
    std::atomic<std::size_t> siguiente{0};
    const auto trabajar = [&] {
        for (std::size_t i = siguiente++; i < n && !parar; i = siguiente++) {
            try {
                hechas[i] = leerFoto(rutas[static_cast<qsizetype>(i)], lectura);
            } catch (...) {
                const std::lock_guard l(m);
                if (!error)
                    error = std::current_exception();
                parar = true;
            }
            {
                const std::lock_guard l(m);
                ++terminadas;
            }
            cv.notify_all();
        }
    };
    const std::size_t hilos =
        std::min<std::size_t>(std::clamp(std::thread::hardware_concurrency(), 1U, 8U), n);
    bool cancelado = false;
    {
        std::vector<std::jthread> otros;
        // Joined on the way out, whatever happens here.
        const struct Parar {
            std::atomic<bool> &p;
            ~Parar() { p = true; }
        } alSalir{parar};
        try {
            for (std::size_t h = 0; h < hilos; ++h)
                otros.emplace_back(trabajar);
        } catch (...) {
            // No thread for this one: the ones already started, or this thread, do the work.
            if (otros.empty())
                trabajar();
        }
        std::size_t vistas = 0;
        for (;;) {
            std::unique_lock l(m);
            cv.wait(l, [&] { return terminadas != vistas || terminadas == n || parar; });
            vistas = terminadas;
            const bool parado = parar;
            l.unlock();
            if (avance && !avance(vistasAntes + static_cast<int>(vistas), total)) {
                cancelado = true;
                parar = true;
            }
            if (vistas == n || parado || cancelado)
                break;
        }
    }
    if (error)
        std::rethrow_exception(error);
    if (cancelado)
        throw CartasCanceladas(QStringLiteral("se ha cancelado; no se ha cambiado nada"));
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
Elegidas elegirFotos(const QString &fotos, const QStringList &nombres, const AvanceCartas &avance) {
    const QDir carpeta(fotos);
    Lectura lectura;
    for (const QByteArray &f : QImageReader::supportedImageFormats())
        lectura.formatos.insert(f);
    Presupuesto presupuesto(std::max<qint64>(qint64{64} << 20, memoriaLibre() / 2));
    lectura.presupuesto = &presupuesto;

    Elegidas e;
    QHash<QByteArray, QString> vistas;
    const auto total = static_cast<int>(nombres.size());
    qsizetype proxima = 0;
    // A photo is usable when it reads and is no duplicate; false when it was left out.
    const auto tomar = [&](const QString &nombre, Leida &leida, bool guardar) {
        if (!leida.vale()) {
            if (guardar)
                e.omitidas.append({nombre, leida.razon});
            return false;
        }
        const QByteArray k = clave(leida.tamanos[0]);
        if (const auto it = vistas.constFind(k); it != vistas.cend()) {
            if (guardar)
                e.omitidas.append(
                    {nombre, QStringLiteral("sale igual que %1 a 32 × 32 píxeles, el tamaño de las cartas "
                                            "en el tablero")
                                 .arg(*it)});
            return false;
        }
        if (guardar) {
            vistas.insert(k, nombre);
            e.caras.push_back(std::move(leida.tamanos));
            e.nombres.append(nombre);
        }
        return true;
    };
    while (std::ssize(e.caras) < kCarasBaraja && proxima < nombres.size()) {
        const QStringList tanda = nombres.mid(proxima, kCarasBaraja - std::ssize(e.caras));
        QStringList rutas;
        for (const QString &nombre : tanda)
            rutas.append(carpeta.filePath(nombre));
        std::vector<Leida> hechas = leerEnParalelo(rutas, lectura, avance, static_cast<int>(proxima), total);
        proxima += tanda.size();
        for (qsizetype i = 0; i < tanda.size(); ++i)
            tomar(tanda[i], hechas[static_cast<std::size_t>(i)], true);
    }
    // One more usable picture is enough to say that some were left out.
    while (!e.sobran && proxima < nombres.size()) {
        std::vector<Leida> una = leerEnParalelo({carpeta.filePath(nombres[proxima])}, lectura, avance,
                                                static_cast<int>(proxima), total);
        e.sobran = tomar(nombres[proxima], una[0], false);
        ++proxima;
    }
    return e;
}

} // namespace

QStringList ordenarComoCarpeta(QStringList nombres) {
    QLocale idioma;
    // Under the C locale Qt's collator compares code units and ignores numeric mode.
    if (idioma.language() == QLocale::C)
        idioma = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator orden(idioma);
    orden.setNumericMode(true);
    orden.setCaseSensitivity(Qt::CaseInsensitive);
    // The name before its extension first, as file managers do: "IMG_1.jpg" before "IMG_1 (1).jpg".
    const auto partes = [](const QString &n) {
        const qsizetype punto = n.lastIndexOf(u'.');
        return punto > 0 ? std::pair{QStringView(n).left(punto), QStringView(n).mid(punto)}
                         : std::pair{QStringView(n), QStringView()};
    };
    std::sort(nombres.begin(), nombres.end(), [&](const QString &a, const QString &b) {
        const auto [baseA, extA] = partes(a);
        const auto [baseB, extB] = partes(b);
        int c = orden.compare(baseA, baseB);
        if (c == 0)
            c = orden.compare(extA, extB);
        // "foto01" and "foto1" are one number to the collator: still in a fixed order.
        return c != 0 ? c < 0 : a < b;
    });
    return nombres;
}

QStringList fotosEnOrden(const QString &carpeta) {
    return ordenarComoCarpeta(QDir(carpeta).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted));
}

void comprobarCarpetaFotos(const QString &fotos) {
    const QDir carpeta(fotos);
    if (!carpeta.exists() || !carpeta.isReadable())
        throw ErrorCartas(QStringLiteral("no se puede leer la carpeta de fotos %1").arg(fotos));
}

namespace {

// List and decode: every face in every size, before anything is written.
CartasPreparadas leerYElegir(const QString &fotos, const AvanceCartas &avance) {
    const QStringList nombres = fotosEnOrden(fotos);
    Elegidas elegidas = [&] {
        const AvisosDecodificadores avisos;
        return elegirFotos(fotos, nombres, avance);
    }();
    if (elegidas.caras.empty()) {
        if (elegidas.omitidas.isEmpty())
            throw ErrorCartas(
                QStringLiteral("no hay ningún fichero en %1; no se ha cambiado nada").arg(fotos));
        QStringList razones;
        for (const Omitida &o : std::as_const(elegidas.omitidas))
            razones.append(o.nombre + QStringLiteral(": ") + o.razon);
        throw ErrorCartas(QStringLiteral("ningún fichero de %1 es una foto que se pueda usar (%2); no se ha "
                                         "cambiado nada")
                              .arg(fotos, razones.join(QStringLiteral("; "))));
    }
    CartasPreparadas p;
    p.fotos = fotos;
    p.caras = std::move(elegidas.caras);
    p.usadas = std::move(elegidas.nombres);
    p.omitidas = std::move(elegidas.omitidas);
    p.sobran = elegidas.sobran;
    return p;
}

// Write, flush, put in place.
} // namespace

CartasPreparadas prepararCartas(const QString &fotos, const AvanceCartas &avance) {
    comprobarCarpetaFotos(fotos);
    return leerYElegir(fotos, avance);
}

QString lineaOmitida(const Omitida &omitida) {
    return QStringLiteral("se omite %1: %2").arg(omitida.nombre, omitida.razon);
}

} // namespace brivanta
