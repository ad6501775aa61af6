// SPDX-License-Identifier: GPL-3.0-or-later
#include "decodificar.h"

#include "cmyk.h"
#include "lectura.h"
#include "tipo_foto.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QPainter>
#include <QTransform>

#include <tiffio.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace brivanta::fotos {

void Presupuesto::tomar(qint64 n) {
    std::unique_lock l(m_);
    cv_.wait(l, [&] { return enUso_ == 0 || enUso_ + n <= total_; });
    enUso_ += n;
    ++aLaVez_;
    picoALaVez_ = std::max(picoALaVez_, aLaVez_);
    picoBytes_ = std::max(picoBytes_, enUso_);
}

void Presupuesto::soltar(qint64 n) {
    {
        const std::lock_guard l(m_);
        enUso_ -= n;
        --aLaVez_;
    }
    cv_.notify_all();
}

int Presupuesto::picoALaVez() const {
    const std::lock_guard l(m_);
    return picoALaVez_;
}

qint64 Presupuesto::picoBytes() const {
    const std::lock_guard l(m_);
    return picoBytes_;
}

qint64 presupuestoDelEquipo() {
    qint64 libre = 0;
    std::ifstream f("/proc/meminfo");
    std::string clave;
    qint64 kb = 0;
    std::string unidad;
    while (libre == 0 && f >> clave >> kb >> unidad)
        if (clave == "MemAvailable:")
            libre = kb * 1024;
    if (libre == 0) {
        const long paginas = ::sysconf(_SC_AVPHYS_PAGES);
        const long pagina = ::sysconf(_SC_PAGESIZE);
        libre = paginas > 0 && pagina > 0 ? qint64{paginas} * pagina : qint64{1} << 30;
    }
    // A phone photo read at an eighth costs some 10 MB: 256 MB keeps every core of a big machine
    // busy, and a small machine keeps most of its memory.
    return std::clamp(libre / 8, qint64{64} << 20, qint64{256} << 20);
}

namespace {

// A reservation that changes size; it never waits while holding, or two readers growing at once
// would wait on each other.
class Reserva {
public:
    Reserva(Presupuesto &p, qint64 n) : p_(p), n_(n) { p_.tomar(n_); }
    ~Reserva() { p_.soltar(n_); }
    Reserva(const Reserva &) = delete;
    Reserva &operator=(const Reserva &) = delete;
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

// ---- The decoders' messages -----------------------------------------------------------------------

// Set on a thread while it decodes; `tDanada` when a decoder there said the photo is damaged
// (libjpeg decodes what it has and only warns; libtiff reports through its own handler).
thread_local bool tLeyendo = false;
thread_local bool tDanada = false;

std::atomic<QtMessageHandler> gAnterior{nullptr};

bool dicenDano(const QString &t) {
    return t.contains(QLatin1String("Premature end")) || t.contains(QLatin1String("Corrupt")) ||
           t.contains(QLatin1String("Huffman")) || t.contains(QLatin1String("resync")) ||
           t.contains(QLatin1String("Bogus")) || t.contains(QLatin1String("Invalid"));
}

void alDecodificar(QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto) {
    if (tLeyendo) {
        if (tipo != QtDebugMsg && tipo != QtInfoMsg && dicenDano(texto))
            tDanada = true;
        return;
    }
    if (const QtMessageHandler anterior = gAnterior.load())
        anterior(tipo, contexto, texto);
}

extern "C" void errorTiff(const char *, const char *, va_list) {
    if (tLeyendo)
        tDanada = true;
}
extern "C" void avisoTiff(const char *, const char *, va_list) {}

// Qt's own limit for one picture, in MB: a 100-megapixel one of 16 bits a channel.
constexpr int kLimiteQt = static_cast<int>(kPixelesMaximos * 8 / (qint64{1024} * 1024)) + 1;

std::mutex gLimite;
int gVivos = 0;
int gLimiteAnterior = 0;

} // namespace

Decodificando::Decodificando() {
    // Installed once for good: a decode left running after a cancel may still speak.
    static const bool instalado = [] {
        gAnterior = qInstallMessageHandler(alDecodificar);
        TIFFSetErrorHandler(errorTiff);
        TIFFSetWarningHandler(avisoTiff);
        return true;
    }();
    (void)instalado;
    const std::lock_guard l(gLimite);
    if (gVivos++ == 0) {
        gLimiteAnterior = QImageReader::allocationLimit();
        if (gLimiteAnterior > 0 && gLimiteAnterior < kLimiteQt)
            QImageReader::setAllocationLimit(kLimiteQt);
    }
}

Decodificando::~Decodificando() {
    const std::lock_guard l(gLimite);
    if (--gVivos == 0)
        QImageReader::setAllocationLimit(gLimiteAnterior);
}

QString demasiadosPixeles(qint64 ancho, qint64 alto) {
    return QStringLiteral("es demasiado grande (%1 × %2 píxeles; como mucho se leen %3 megapíxeles)")
        .arg(ancho)
        .arg(alto)
        .arg(kPixelesMaximos / 1'000'000);
}

namespace {

// Photos are decoded at about this many pixels on their short side: enough for the 96-pixel face,
// and a JPEG decoded at a fraction of its size takes a fraction of the time.
constexpr int kLadoLectura = 3 * 96;

Leida fallo(QString razon) {
    Leida l;
    l.razon = std::move(razon);
    return l;
}

QString sistema(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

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

QString noSeSabeLeer(const Formato &formato) {
    return QStringLiteral("es una imagen %1, un formato que este equipo no sabe leer")
        .arg(QLatin1String(formato.nombre));
}

bool esCarpeta(const std::string &ruta) {
    struct stat st {};
    return ::stat(ruta.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Empty when the bytes are a picture this machine decodes.
QString razonFormato(const Formato &formato, const Lectura &lectura) {
    switch (formato.tipo) {
    case Tipo::Nada:
        return QStringLiteral("no es una imagen");
    case Tipo::Video:
        return QStringLiteral("es un vídeo, no una foto");
    case Tipo::Svg:
        return QStringLiteral("es un dibujo SVG, no una foto");
    default:
        break;
    }
    if (!lectura.formatos.contains(QByteArray(formato.lector)))
        return noSeSabeLeer(formato);
    return {};
}

// The size the decoder is asked for, and the memory the decode holds.
struct Plan {
    QSize escala;
    qint64 coste = 0;
};

Plan planear(QSize tamano, const Formato &formato, const Estructura &estructura, std::span<const char> todo) {
    const qint64 pixeles = qint64{tamano.width()} * tamano.height();
    const int corto = std::min(tamano.width(), tamano.height());
    Plan plan;
    if (corto > kLadoLectura) {
        const double f = double(kLadoLectura) / corto;
        plan.escala = QSize(std::max(1, int(std::lround(tamano.width() * f))),
                            std::max(1, int(std::lround(tamano.height() * f))));
    }
    const qint64 escalados =
        plan.escala.isValid() ? qint64{plan.escala.width()} * plan.escala.height() : pixeles;
    if (formato.tipo == Tipo::Jpeg) {
        // libjpeg decodes at 1/2, 1/4 or 1/8 of the size; a progressive picture's coefficients
        // are kept whole all the same.
        int escala = 1;
        while (escala < 8 && corto / (escala * 2) >= kLadoLectura)
            escala *= 2;
        plan.coste = pixeles * 4 / (qint64{escala} * escala);
    } else if (formato.tipo == Tipo::Webp) {
        plan.coste = escalados * 4; // libwebp scales as it decodes
    } else {
        // Decoded whole, then scaled; Qt reads 16-bit PNG and TIFF at 16 bits a channel.
        const bool dieciseis =
            formato.tipo == Tipo::Tiff || (formato.tipo == Tipo::Png && todo.size() > 24 && todo[24] == 16);
        plan.coste = pixeles * (dieciseis ? 8 : 4) + escalados * 4;
    }
    plan.coste += estructura.memoriaExtra;
    return plan;
}

struct Decodificada {
    QImage imagen;
    QString razon;
};

// A picture turned as its EXIF orientation says, as Qt's reader turns the ones it decodes.
QImage girada(QImage img, QImageIOHandler::Transformations t) {
    if (t & QImageIOHandler::TransformationMirror)
        img = img.mirrored(true, false);
    if (t & QImageIOHandler::TransformationFlip)
        img = img.mirrored(false, true);
    if (t & QImageIOHandler::TransformationRotate90)
        img = img.transformed(QTransform().rotate(90));
    return img;
}

// A CMYK JPEG with its own profile, converted through it; null for any other JPEG (Qt's reader
// does those), or when the profile cannot be used.
QImage jpegCmyk(std::span<const char> todo, QImageReader &lector, QSize tamano) {
    const QByteArray perfil = perfilCmyk(todo);
    if (perfil.isEmpty())
        return {};
    int denominador = 1;
    while (denominador < 8 && std::min(tamano.width(), tamano.height()) / (denominador * 2) >= kLadoLectura)
        denominador *= 2;
    const QImage hecha = cmykConPerfil(todo, perfil, denominador);
    return hecha.isNull() ? hecha : girada(hecha, lector.transformation());
}

// Ends a decode's watch on the decoders' messages, whatever way it ends.
struct Escucha {
    Escucha() {
        tLeyendo = true;
        tDanada = false;
    }
    ~Escucha() { tLeyendo = false; }
    Escucha(const Escucha &) = delete;
    Escucha &operator=(const Escucha &) = delete;
};

Decodificada decodificar(std::span<const char> todo, const Formato &formato, Reserva &reserva) {
    const Escucha escucha;
    QBuffer origen;
    origen.setData(QByteArray::fromRawData(todo.data(), static_cast<qsizetype>(todo.size())));
    if (!origen.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("no se puede leer")};
    QImageReader lector(&origen, formato.lector);
    // No plugin is asked to guess: the format is the one the bytes say.
    lector.setAutoDetectImageFormat(false);
    lector.setDecideFormatFromContent(false);
    lector.setAutoTransform(true);
    // The size as stored, before turning (only the header is read): the scaled size is asked in
    // the same terms. The bound comes first, so a huge picture says its true size.
    if (revisarCabecera(formato.tipo, todo).estado != Estructura::Estado::Sana)
        return {{}, QStringLiteral("está dañada")};
    const QSize tamano = lector.size();
    if (!tamano.isValid() || tamano.isEmpty() || tDanada)
        return {{}, QStringLiteral("está dañada")};
    if (qint64{tamano.width()} * tamano.height() > kPixelesMaximos)
        return {{}, demasiadosPixeles(tamano.width(), tamano.height())};
    const Estructura estructura = revisar(formato.tipo, todo);
    if (estructura.estado == Estructura::Estado::Danada)
        return {{}, QStringLiteral("está dañada")};
    if (estructura.estado == Estructura::Estado::Compleja)
        return {{}, QStringLiteral("es demasiado compleja para leerla")};
    const Plan plan = planear(tamano, formato, estructura, todo);
    reserva.cambiar(static_cast<qint64>(todo.size()) + plan.coste);
    if (formato.tipo == Tipo::Jpeg)
        if (QImage conPerfil = jpegCmyk(todo, lector, tamano); !conPerfil.isNull())
            return {std::move(conPerfil), {}};
    if (plan.escala.isValid())
        lector.setScaledSize(plan.escala);
    QImage leida = lector.read();
    if (!leida.isNull() && !tDanada)
        return {std::move(leida), {}};
    if (lector.error() == QImageReader::UnsupportedFormatError)
        return {{}, noSeSabeLeer(formato)};
    return {{}, QStringLiteral("está dañada")};
}

// Upright and in sRGB already; cut to its centred square, transparent parts white as on paper,
// and each size from the photo itself, not from the next one: the sharpest scaling.
Tamanos hacerCaras(QImage leida) {
    // The colours the camera meant: a phone's wide-gamut profile shown as sRGB would look dull.
    if (leida.colorSpace().isValid() && leida.colorSpace() != QColorSpace(QColorSpace::SRgb))
        leida.convertToColorSpace(QColorSpace::SRgb);
    const int lado = std::min(leida.width(), leida.height());
    const QImage cuadro = leida.copy((leida.width() - lado) / 2, (leida.height() - lado) / 2, lado, lado);
    QImage plano(lado, lado, QImage::Format_RGB32);
    plano.fill(Qt::white);
    QPainter p(&plano);
    p.drawImage(0, 0, cuadro);
    p.end();
    Tamanos tamanos;
    for (std::size_t i = 0; i < baraja::kDensidades.size(); ++i) {
        const int l = baraja::kLado * baraja::kDensidades[i];
        tamanos[i] = plano.scaled(l, l, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    }
    return tamanos;
}

} // namespace

Leida leerFoto(const std::string &ruta, const Lectura &lectura) {
    const baraja::Leido principio = baraja::leerFichero(ruta, kTamMaximoFoto, kPrincipio);
    if (!principio)
        return fallo(esCarpeta(ruta) ? QStringLiteral("es una carpeta") : razonLectura(principio));
    if (principio.tamano == 0)
        return fallo(QStringLiteral("está vacío"));
    const Formato formato = olfatear(principio.bytes);
    if (QString razon = razonFormato(formato, lectura); !razon.isEmpty())
        return fallo(std::move(razon));
    // Only pictures are read whole, and no more of them at once than the budget allows.
    Reserva reserva(*lectura.presupuesto, principio.tamano);
    const baraja::Leido todo = baraja::leerFichero(ruta, kTamMaximoFoto);
    if (!todo)
        return fallo(razonLectura(todo));
    Decodificada d = decodificar(todo.bytes, formato, reserva);
    if (!d.razon.isEmpty())
        return fallo(std::move(d.razon));
    Leida hecha;
    hecha.tamanos = hacerCaras(std::move(d.imagen));
    return hecha;
}

} // namespace brivanta::fotos
