// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogo.h"

#include "error.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <xcb/xcb.h>

namespace brivanta {

namespace {
QPointer<QWidget> &principal() {
    static QPointer<QWidget> ventana;
    return ventana;
}
} // namespace

void ponerVentanaPrincipal(QWidget *ventana) { principal() = ventana; }

QWidget *ventanaEncima(const QWidget *excepto) {
    // The modal windows open, newest first, as Qt keeps them; else the main window. Never the
    // window that happens to be active: right after a dialog closes there may be none, or the
    // window manager may have handed the focus to the help.
    if (QWidget *w = QApplication::activeModalWidget(); w && w != excepto && w->isVisible())
        return w;
    if (QWidget *w = principal(); w && w != excepto)
        return w;
    return nullptr;
}

bool esLetraDeAcceso(const QString &rotulo, QChar letra) {
    const QKeySequence propia = QKeySequence::mnemonic(rotulo);
    return !propia.isEmpty() && propia == QKeySequence(Qt::ALT | letra.toUpper().unicode());
}

namespace {

class Restaurador : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *obj, QEvent *e) override {
        if (e->type() == QEvent::WindowStateChange && obj->isWidgetType()) {
            auto *w = static_cast<QWidget *>(obj);
            if (w->isMinimized() && w->isVisible())
                // Queued: the window system is still taking the window down.
                QMetaObject::invokeMethod(
                    w,
                    [w] {
                        if (!w->isVisible() || !w->isMinimized())
                            return;
                        w->showNormal();
                        w->raise();
                        w->activateWindow();
                    },
                    Qt::QueuedConnection);
        }
        return false;
    }
};

// The title bar a window draws where the platform draws none: the title, a close box where the
// window has one, and a drag that moves the window. It spans the window's width; a window laid out
// by hand keeps its controls in `contenido`, which starts below the bar and follows the window's
// size, so no later change of size or place brings a control under the bar.
class BarraTitulo : public QWidget {
public:
    static constexpr int kAlto = 24;

    BarraTitulo(QWidget *ventana, bool cajaCerrar, QWidget *contenido)
        : QWidget(ventana), contenido_(contenido) {
        setObjectName(QStringLiteral("barraTitulo"));
        if (cajaCerrar) {
            cerrar_ = new QToolButton(this);
            cerrar_->setObjectName(QStringLiteral("cajaCerrar"));
            cerrar_->setText(QStringLiteral("\u00D7"));
            // Read by its role: the drawn sign alone is "multiplication sign" to a screen reader.
            cerrar_->setAccessibleName(QStringLiteral("Cerrar"));
            cerrar_->setToolTip(QStringLiteral("Cerrar"));
            QFont f = font();
            f.setPixelSize(18);
            f.setBold(true);
            cerrar_->setFont(f);
            QPalette p = cerrar_->palette();
            p.setColor(QPalette::ButtonText, p.color(QPalette::HighlightedText));
            cerrar_->setPalette(p);
            cerrar_->setFocusPolicy(Qt::NoFocus);
            cerrar_->setAutoRaise(true);
            connect(cerrar_, &QToolButton::clicked, ventana, &QWidget::close);
        }
        ventana->installEventFilter(this);
        ajustar();
    }

protected:
    bool eventFilter(QObject *obj, QEvent *e) override {
        if (obj == parent() && e->type() == QEvent::Resize)
            ajustar();
        return false;
    }
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Highlight));
        p.setPen(palette().color(QPalette::HighlightedText));
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        const QRect texto = rect().adjusted(6, 0, cerrar_ ? -kAlto : -6, 0);
        p.drawText(texto, Qt::AlignVCenter | Qt::AlignLeft,
                   p.fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, texto.width()));
    }
    void mousePressEvent(QMouseEvent *e) override {
        if (e->button() == Qt::LeftButton && window()->windowHandle())
            window()->windowHandle()->startSystemMove();
    }

public:
    // Also called straight after a new size, which a hidden window gets only when shown.
    void ajustar() {
        const QWidget *ventana = parentWidget();
        setGeometry(0, 0, ventana->width(), kAlto);
        if (contenido_)
            contenido_->setGeometry(0, kAlto, ventana->width(), std::max(0, ventana->height() - kAlto));
        if (cerrar_)
            cerrar_->setGeometry(width() - kAlto, 1, kAlto - 2, kAlto - 2);
    }

private:
    QWidget *contenido_;
    QToolButton *cerrar_ = nullptr;
};

BarraTitulo *barraDe(const QWidget *ventana) {
    return dynamic_cast<BarraTitulo *>(
        ventana->findChild<QWidget *>(QStringLiteral("barraTitulo"), Qt::FindDirectChildrenOnly));
}

} // namespace

void nuncaMinimizada(QWidget *ventana) { ventana->installEventFilter(new Restaurador(ventana)); }

bool barraPropia(QStringView plataforma) { return plataforma.startsWith(u"wayland"); }

Qt::WindowFlags marcoDialogo(bool cajaCerrar, QStringView plataforma) {
    // Customised, so the platform adds no button of its own; fixed size, which X11 window managers
    // learn from equal minimum and maximum sizes and Motif hints without resize or maximise.
    Qt::WindowFlags f =
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    // Qt on Wayland draws its frame, buttons and all, for a window with a close box even when told
    // to draw none: there the dialog's own bar has the close box.
    if (barraPropia(plataforma))
        f |= Qt::FramelessWindowHint;
    else if (cajaCerrar)
        f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return f;
}

std::array<quint32, 5> pistasMotif(bool cajaCerrar) {
    constexpr quint32 kFunciones = 1, kDecoraciones = 2;   // which fields count
    constexpr quint32 kMover = 4, kCerrar = 32;            // functions
    constexpr quint32 kBorde = 2, kTitulo = 8, kMenu = 16; // decorations
    const quint32 cierre = cajaCerrar ? 1 : 0;
    return {kFunciones | kDecoraciones, kMover | cierre * kCerrar, kBorde | kTitulo | cierre * kMenu, 0, 0};
}

namespace {

// Replaces the Motif hints Qt gave the window, before it is first shown: window managers read
// them when they map it.
void ponerPistasMotif(QWidget *ventana, bool cajaCerrar) {
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *c = x11->connection();
    static constexpr char kNombre[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t *r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof kNombre - 1, kNombre), nullptr);
    if (!r)
        return;
    const xcb_atom_t atomo = r->atom;
    std::free(r);
    const auto pistas = pistasMotif(cajaCerrar);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(ventana->winId()), atomo, atomo,
                        32, static_cast<quint32>(pistas.size()), pistas.data());
    xcb_flush(c);
}

} // namespace

Dialogo::Dialogo(const QString &titulo, QSize cliente, bool cajaCerrar)
    : QDialog(nullptr), cajaCerrar_(cajaCerrar) {
    setWindowFlags(marcoDialogo(cajaCerrar, QGuiApplication::platformName()));
    setWindowTitle(titulo);
    setFixedSize(cliente);
    setModal(true);
    nuncaMinimizada(this);
}

void ponerBarraTitulo(QWidget *ventana, bool cajaCerrar) {
    if (barraDe(ventana))
        return;
    QWidget *contenido = nullptr;
    if (QLayout *l = ventana->layout()) {
        QMargins m = l->contentsMargins();
        m.setTop(m.top() + BarraTitulo::kAlto);
        l->setContentsMargins(m);
    } else {
        // The controls keep the places they are given, counted from below the bar: they move into
        // a container there (same window, so neither their tab order nor their focus changes).
        const QList<QWidget *> controles = ventana->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        contenido = new QWidget(ventana);
        contenido->setObjectName(QStringLiteral("bajoBarra"));
        contenido->setGeometry(0, BarraTitulo::kAlto, ventana->width(), ventana->height());
        for (QWidget *w : controles) {
            if (w->isWindow())
                continue;
            const QPoint sitio = w->pos();
            const bool oculto = w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
            w->setParent(contenido);
            w->move(sitio);
            if (!oculto)
                w->show();
        }
        contenido->show();
        ventana->setFixedSize(ventana->width(), ventana->height() + BarraTitulo::kAlto);
    }
    (new BarraTitulo(ventana, cajaCerrar, contenido))->show();
}

void fijarCliente(QWidget *ventana, QSize cliente) {
    BarraTitulo *barra = barraDe(ventana);
    ventana->setFixedSize(cliente.width(), cliente.height() + (barra ? BarraTitulo::kAlto : 0));
    if (barra)
        barra->ajustar();
}

void Dialogo::ponerBarraPropia() {
    // Once every control is in place, at the first showing.
    if (barraPropia(QGuiApplication::platformName()))
        ponerBarraTitulo(this, cajaCerrar_);
}

int Dialogo::mostrarModal() {
    if (isVisible())
        throw ErrorPlataforma(QStringLiteral("Cannot make a visible window modal"));
    QWidget *debajo = ventanaEncima(this);
    resultado_ = Ninguno;
    if (veces_ == 0) {
        ponerBarraPropia();
        // Centred on the screen the first time; later showings keep the last place.
        const QScreen *pantalla = debajo ? debajo->screen() : QGuiApplication::primaryScreen();
        if (pantalla) {
            const QRect zona = pantalla->availableGeometry();
            move(zona.center() - QPoint(width() / 2, height() / 2));
        }
        if (QWidget *primero = nextInFocusChain(); primero && primero != this) {
            // The first control in the tab order takes the focus at the first showing.
            QWidget *w = primero;
            while (w != this && !((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden()))
                w = w->nextInFocusChain();
            if (w != this)
                w->setFocus(Qt::TabFocusReason);
        }
    }
    ++veces_;
    // Access letters are caught before any control sees them, wherever the focus is.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    winId();
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        ponerPistasMotif(this, cajaCerrar_);
    if (windowHandle())
        windowHandle()->setTransientParent(
            debajo && debajo->window()->windowHandle() ? debajo->window()->windowHandle() : nullptr);
    // The activation step runs inside the modal wait, once the dialog is visible.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            protegido([this] { FormActivate(); });
    });
    exec();
    if (isVisible()) {
        // The wait was ended by an end request.
        if (resultado_ == Ninguno)
            resultado_ = Cancelar;
        hide();
    }
    if (resultado_ == Ninguno)
        resultado_ = Cancelar;
    // The window beneath takes input again, without the window manager's help.
    if (debajo && debajo->isVisible() && !QCoreApplication::closingDown())
        debajo->window()->activateWindow();
    return resultado_;
}

void Dialogo::cerrar() {
    resultado_ = Cancelar;
    if (!enManejador_)
        terminarSiHayResultado();
}

void Dialogo::terminarSiHayResultado() {
    if (resultado_ != Ninguno && isVisible())
        done(resultado_);
}

void Dialogo::boton(QAbstractButton *b, int res, std::function<void()> manejador) {
    botones_.push_back(b);
    connect(b, &QAbstractButton::clicked, this, [this, res, manejador = std::move(manejador)] {
        if (res != Ninguno)
            resultado_ = res;
        enManejador_ = true;
        if (manejador)
            protegido(manejador);
        enManejador_ = false;
        terminarSiHayResultado();
    });
}

void Dialogo::reject() {
    // The close box; Esc is handled in keyPressEvent and never gets here.
    resultado_ = Cancelar;
    terminarSiHayResultado();
}

void Dialogo::closeEvent(QCloseEvent *e) {
    if (!cajaCerrar_ && isVisible()) {
        // No close box: a window-manager close is ignored.
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

bool Dialogo::event(QEvent *e) {
    if (e->type() == QEvent::ShortcutOverride && teclaDeAcceso(static_cast<QKeyEvent *>(e))) {
        e->accept();
        return true;
    }
    return QDialog::event(e);
}

QAbstractButton *Dialogo::botonDeLetra(QChar letra) const {
    for (QAbstractButton *b : botones_) {
        if (esLetraDeAcceso(b->text(), letra) && b->isVisible() && b->isEnabled())
            return b;
    }
    return nullptr;
}

bool Dialogo::teclaDeAcceso(QKeyEvent *e) {
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier && mods != Qt::AltModifier && mods != Qt::ShiftModifier)
        return false;
    if (mods != Qt::AltModifier && qobject_cast<QLineEdit *>(focusWidget()))
        return false; // in an edit box the bare letter types
    const QString texto = e->text();
    QChar letra;
    if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        letra = QChar(u'A' + (e->key() - Qt::Key_A));
    else if (!texto.isEmpty())
        letra = texto[0];
    if (letra.isNull())
        return false;
    QAbstractButton *b = botonDeLetra(letra);
    if (!b)
        return false;
    if (e->type() == QEvent::KeyPress)
        b->click();
    return true;
}

bool Dialogo::eventFilter(QObject *obj, QEvent *e) {
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (teclaDeAcceso(k)) {
            // Taken here, so Qt's own mnemonic (a delayed click) never fires.
            e->accept();
            return true;
        }
    }
    return QDialog::eventFilter(obj, e);
}

void Dialogo::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        if (cancelar_ && cancelar_->isVisible() && cancelar_->isEnabled())
            cancelar_->click();
        return; // without a cancel button Esc does nothing
    }
    if (teclaDeAcceso(e))
        return;
    QDialog::keyPressEvent(e);
}

} // namespace brivanta
