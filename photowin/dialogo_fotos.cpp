// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogo_fotos.h"

#include "dialogo.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace brivanta {

namespace {

// The last key let go anywhere in the program, with the window system's time of it. A key held
// down repeats as a release and a press at one same moment; Qt marks the pair as a repeat only when
// the press is already queued as the release is handled, so the moment tells the pair apart too.
class UltimaSuelta : public QObject {
public:
    using QObject::QObject;
    int tecla = 0;
    quint64 cuando = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::KeyRelease) {
            const auto *k = static_cast<QKeyEvent *>(e);
            tecla = k->key();
            cuando = k->timestamp();
        }
        return false;
    }
};

const UltimaSuelta *ultimaSuelta() {
    static QPointer<UltimaSuelta> u;
    if (!u && QCoreApplication::instance()) {
        u = new UltimaSuelta(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(u);
    }
    return u;
}

// A press that only repeats a key held down (a test's key has no time: never a repeat).
bool repetida(const QKeyEvent *e) {
    if (e->isAutoRepeat())
        return true;
    const UltimaSuelta *u = ultimaSuelta();
    return u && e->timestamp() != 0 && u->tecla == e->key() && u->cuando == e->timestamp();
}

} // namespace

QString partible(const QString &texto, int largo) {
    QString t;
    int seguidas = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        t += c;
        seguidas = c.isSpace() ? 0 : seguidas + 1;
        const QChar siguiente = i + 1 < texto.size() ? texto[i + 1] : QChar();
        if (siguiente.isNull() || siguiente.isSpace())
            continue;
        if (c == u'/' || c == u'_' || c == u'-' || c == u'.' || seguidas >= largo) {
            t += QChar(0x200B);
            seguidas = 0;
        }
    }
    return t;
}

DialogoFotos::DialogoFotos(const QString &titulo, QWidget *padre) : QDialog(padre) {
    setWindowTitle(titulo);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Comes back from a minimise at once: nothing else of the program is on screen to answer.
    nuncaMinimizada(this);
    // Watching from the first window on, so the releases before this one's keys are known.
    ultimaSuelta();
}

QAbstractButton *DialogoFotos::botonDeTecla(const QKeyEvent *e) const {
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier && mods != Qt::AltModifier && mods != Qt::ShiftModifier)
        return nullptr;
    if (mods != Qt::AltModifier && qobject_cast<QLineEdit *>(focusWidget()))
        return nullptr;
    QChar letra;
    if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        letra = QChar(u'A' + (e->key() - Qt::Key_A));
    else if (!e->text().isEmpty())
        letra = e->text().front();
    if (letra.isNull())
        return nullptr;
    for (QAbstractButton *b : findChildren<QAbstractButton *>())
        if (b->isVisible() && b->isEnabled() && esLetraDeAcceso(b->text(), letra))
            return b;
    return nullptr;
}

void DialogoFotos::showEvent(QShowEvent *e) {
    // The keys reach the control with the focus first (a list would take a letter to search).
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    // The dialog too: it has the keys itself when no control has the focus.
    installEventFilter(this);
    QDialog::showEvent(e);
}

bool DialogoFotos::teclaQueActua(const QKeyEvent *e) const {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Space: // a button pressed down by the repeat clicks on the release after it
        return true;
    default:
        return botonDeTecla(e) != nullptr;
    }
}

bool DialogoFotos::eventFilter(QObject *obj, QEvent *e) {
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // A key held down since the window before repeats here: one Return that chose the folder
        // must not use the set and start a game too. (An access letter's ShortcutOverride is
        // taken below whatever it is, so Qt's mnemonic never clicks.)
        if (e->type() == QEvent::KeyPress && repetida(k) &&
            (teclaQueActua(k) || !pulsadas_.contains(k->key()))) {
            e->accept();
            return true;
        }
        if (e->type() == QEvent::KeyPress && !repetida(k))
            pulsadas_.insert(k->key());
        if (QAbstractButton *b = botonDeTecla(k)) {
            // Taken before Qt's own mnemonic, which clicks a moment later: the click is at once.
            if (e->type() == QEvent::KeyPress)
                b->click();
            e->accept();
            return true;
        }
    }
    return QDialog::eventFilter(obj, e);
}

void DialogoFotos::keyPressEvent(QKeyEvent *e) {
    if (repetida(e) && teclaQueActua(e))
        return;
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        if (cancelar_ && cancelar_->isVisible() && cancelar_->isEnabled())
            cancelar_->click();
        return;
    }
    if (QAbstractButton *b = botonDeTecla(e)) {
        b->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void DialogoFotos::reject() {
    // The close box answers as the cancel button does.
    if (cancelar_ && cancelar_->isEnabled())
        cancelar_->click();
    else if (!cancelar_)
        QDialog::reject();
}

} // namespace brivanta
