// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogo.h"

#include "error.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace brivanta {

QWidget *ventanaEncima(const QWidget *excepto) {
    // A window that was just hidden may still be reported as active for a moment.
    const auto vale = [excepto](QWidget *w) { return w && w != excepto && w->isVisible(); };
    if (QWidget *w = QApplication::activeModalWidget(); vale(w))
        return w;
    if (QWidget *w = QApplication::activeWindow(); vale(w))
        return w;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (vale(w) && w->isWindow() && qobject_cast<QDialog *>(w) == nullptr)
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

} // namespace

void nuncaMinimizada(QWidget *ventana) { ventana->installEventFilter(new Restaurador(ventana)); }

Dialogo::Dialogo(const QString &titulo, QSize cliente, bool cajaCerrar) : QDialog(nullptr) {
    Qt::WindowFlags f =
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    if (cajaCerrar)
        f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    setWindowFlags(f);
    setWindowTitle(titulo);
    setFixedSize(cliente);
    setModal(true);
    nuncaMinimizada(this);
}

int Dialogo::mostrarModal() {
    if (isVisible())
        throw ErrorPlataforma(QStringLiteral("Cannot make a visible window modal"));
    QWidget *debajo = ventanaEncima(this);
    resultado_ = Ninguno;
    if (veces_ == 0) {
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
    if (!(windowFlags() & Qt::WindowCloseButtonHint) && isVisible()) {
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
