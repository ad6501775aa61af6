// SPDX-License-Identifier: GPL-3.0-or-later
#include "ayuda.h"

#include "lectura.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>

#include <array>

namespace brivanta {

namespace {

QString &nombreAyuda() {
    static QString nombre;
    return nombre;
}

QString &carpeta() {
    static QString c;
    return c;
}

// The help text is a few pages; anything far larger is not it.
constexpr std::int64_t kMaximoAyuda = 1 << 20;

// Closes the viewer when its owner is closed or hidden by the program, so it never stays behind
// the game; a minimised owner (a hide from the window system) keeps it.
class FinConDueno : public QObject {
public:
    FinConDueno(QWidget *dueno, QWidget *visor) : QObject(visor), visor_(visor) {
        dueno->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Hide && !e->spontaneous())
            visor_->close();
        return false;
    }

private:
    QWidget *visor_;
};

QFont letraAyuda() {
    // The windows' face, but at the size the desktop reads body text in: the windows' 11 pixels
    // are a label's size, too small for pages of text.
    const QFont sistema = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    QFont f = QApplication::font();
    if (sistema.pointSizeF() > 0)
        f.setPointSizeF(sistema.pointSizeF());
    else
        f.setPixelSize(sistema.pixelSize());
    f.setKerning(true);
    f.setStyleStrategy(QFont::PreferDefault);
    return f;
}

} // namespace

QString ficheroAyuda() { return nombreAyuda(); }
void ponerFicheroAyuda(const QString &nombre) { nombreAyuda() = nombre; }

QString carpetaAyuda() {
    if (carpeta().isEmpty())
        return QCoreApplication::applicationDirPath() + QStringLiteral("/help");
    return carpeta();
}
void ponerCarpetaAyuda(const QString &c) { carpeta() = c; }

VisorAyuda::VisorAyuda(QWidget *dueno) : QWidget(dueno, Qt::Window) {
    setObjectName(QStringLiteral("VisorAyuda"));
    setWindowTitle(QStringLiteral("Ayuda de Brivanta Memory"));
    resize(kTamano);
    texto_ = new QTextBrowser(this);
    texto_->setObjectName(QStringLiteral("textoAyuda"));
    texto_->setOpenExternalLinks(false);
    texto_->setFont(letraAyuda());
    auto *caja = new QVBoxLayout(this);
    caja->setContentsMargins(0, 0, 0, 0);
    caja->addWidget(texto_);
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QWidget::close);
    new FinConDueno(dueno, this);
    // A window with a parent is made a transient of it, which window managers keep above the
    // board: the help is a window of its own, beside it.
    winId();
    if (QWindow *w = windowHandle())
        w->setTransientParent(nullptr);
}

QString buscarAyuda(const QString &fichero) {
    // "ayuda.hlp" names the help; the text itself is shipped as "ayuda.html".
    const QString base = QFileInfo(fichero).completeBaseName();
    if (base.isEmpty() || base.contains(u'/') || base.contains(u'\\'))
        return {};
    const QString ruta = QDir::cleanPath(carpetaAyuda() + u'/' + base + QStringLiteral(".html"));
    return QFileInfo(ruta).isFile() ? ruta : QString();
}

void VisorAyuda::mostrarContenido(const QString &fichero) {
    if (encontrado_ && fichero == fichero_)
        return;
    fichero_ = fichero;
    const QString ruta = buscarAyuda(fichero);
    baraja::Leido leido;
    if (!ruta.isEmpty())
        leido = baraja::leerFichero(QFile::encodeName(ruta).toStdString(), kMaximoAyuda);
    encontrado_ = !ruta.isEmpty() && leido;
    if (!encontrado_) {
        texto_->setPlainText(QStringLiteral("No se encuentra el archivo de ayuda \"%1\".").arg(fichero));
        return;
    }
    texto_->setHtml(QString::fromUtf8(leido.bytes.data(), static_cast<qsizetype>(leido.bytes.size())));
}

QString VisorAyuda::texto() const { return texto_->toPlainText(); }

QRect sitioAyuda(const QRect &zona, const QRect &principal, QSize marco) {
    marco = marco.boundedTo(zona.size());
    // A place pushed back onto the screen.
    const auto dentro = [&zona](QRect r) {
        r.moveLeft(qMax(zona.left(), qMin(r.left(), zona.right() + 1 - r.width())));
        r.moveTop(qMax(zona.top(), qMin(r.top(), zona.bottom() + 1 - r.height())));
        return r;
    };
    // Right of, left of, below and above the main window, along its top or its left edge.
    const auto lados = [&](QSize t) {
        return std::array<QRect, 4>{dentro({QPoint(principal.right() + 1, principal.top()), t}),
                                    dentro({QPoint(principal.left() - t.width(), principal.top()), t}),
                                    dentro({QPoint(principal.left(), principal.bottom() + 1), t}),
                                    dentro({QPoint(principal.left(), principal.top() - t.height()), t})};
    };
    const std::array<QRect, 4> completos = lados(marco);
    for (const QRect &r : completos)
        if (!r.intersects(principal))
            return r;
    // Narrowed to the room on one side: a narrower text still reads, a covered board does not play.
    const std::array<QSize, 4> estrechos{
        QSize(qMin(marco.width(), zona.right() - principal.right()), marco.height()),
        QSize(qMin(marco.width(), principal.left() - zona.left()), marco.height()),
        QSize(marco.width(), qMin(marco.height(), zona.bottom() - principal.bottom())),
        QSize(marco.width(), qMin(marco.height(), principal.top() - zona.top()))};
    for (std::size_t i = 0; i < estrechos.size(); ++i) {
        if (estrechos[i].width() < kMinimoAyuda.width() || estrechos[i].height() < kMinimoAyuda.height())
            continue;
        if (const QRect r = lados(estrechos[i])[i]; !r.intersects(principal))
            return r;
    }
    // Covering least. How much of the main window's width the help covers depends on its left edge
    // alone, and of its height on its top alone; each is least at one end of the screen, where the
    // places pushed back onto it stand.
    const auto ancho = [&principal](const QRect &r) {
        return qMax(0, qMin(r.right(), principal.right()) - qMax(r.left(), principal.left()) + 1);
    };
    const auto alto = [&principal](const QRect &r) {
        return qMax(0, qMin(r.bottom(), principal.bottom()) - qMax(r.top(), principal.top()) + 1);
    };
    const int x = ancho(completos[1]) < ancho(completos[0]) ? completos[1].left() : completos[0].left();
    const int y = alto(completos[3]) < alto(completos[2]) ? completos[3].top() : completos[2].top();
    return {QPoint(x, y), marco};
}

namespace {

// Beside the owner on the owner's screen, at the viewer's full size.
void colocar(VisorAyuda *visor, const QWidget *dueno) {
    const QWidget *principal = dueno->window();
    const QScreen *pantalla = principal->screen();
    if (!pantalla)
        return;
    // The viewer's frame is not known before it is shown: the window manager gives it the one it
    // gave the main window.
    const QRect exterior = principal->frameGeometry();
    const QRect interior = principal->geometry();
    const QSize marco(exterior.width() - interior.width(), exterior.height() - interior.height());
    const QRect sitio = sitioAyuda(pantalla->availableGeometry(), exterior, VisorAyuda::kTamano + marco);
    visor->resize(sitio.size() - marco);
    visor->move(sitio.topLeft());
}

} // namespace

VisorAyuda *mostrarAyuda(QWidget *dueno) {
    auto *visor = dueno->findChild<VisorAyuda *>(QString(), Qt::FindDirectChildrenOnly);
    if (!visor)
        visor = new VisorAyuda(dueno);
    visor->mostrarContenido(ficheroAyuda());
    if (!visor->isVisible())
        colocar(visor, dueno);
    else if (visor->isMinimized())
        visor->showNormal();
    visor->show();
    visor->raise();
    visor->activateWindow();
    return visor;
}

} // namespace brivanta
