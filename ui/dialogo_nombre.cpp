// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogo_nombre.h"

#include "controles.h"
#include "cp1252.h"
#include "fichero.h"
#include "ventana_principal.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QValidator>

using namespace brivanta;

Tplayer *player = nullptr;

namespace {

constexpr int kMaxNombre = 10;

// A name is one line of printable text: tabs, line breaks and other controls are dropped, so a
// name pasted from elsewhere neither reaches the file with them nor splits its row in the table.
QString sinControles(QString texto) {
    texto.removeIf([](QChar c) {
        return esControl(c.unicode()) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
    return texto;
}

// The last word on whatever way text gets into the box.
class ValidadorNombre : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &texto, int &pos) const override {
        const QString limpio = sinControles(texto);
        if (limpio.size() != texto.size()) {
            pos = static_cast<int>(sinControles(texto.left(pos)).size());
            texto = limpio;
        }
        return Acceptable;
    }
};

// The box drops controls from pasted, dropped and composed text before the length limit cuts
// it, so a pasted name of ten characters with a line break after it still arrives whole.
class CampoNombre : public QLineEdit {
public:
    explicit CampoNombre(const QString &texto, QWidget *padre) : QLineEdit(texto, padre) {
        setValidator(new ValidadorNombre(this));
    }

protected:
    void keyPressEvent(QKeyEvent *e) override {
        if (e->matches(QKeySequence::Paste) && !isReadOnly()) {
            pegar(QClipboard::Clipboard);
            e->accept();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }

    void contextMenuEvent(QContextMenuEvent *e) override {
        QMenu *menu = createStandardContextMenu();
        // The standard menu's paste is the action wired to QLineEdit::paste (by name in Qt 6.4, by
        // pointer in later versions); it gets the clean one instead.
        for (QAction *a : menu->actions()) {
            if (disconnect(a, SIGNAL(triggered()), this, SLOT(paste())) ||
                disconnect(a, &QAction::triggered, this, &QLineEdit::paste))
                connect(a, &QAction::triggered, this, [this] { pegar(QClipboard::Clipboard); });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(e->globalPos());
    }

    void mouseReleaseEvent(QMouseEvent *e) override {
        if (e->button() == Qt::MiddleButton && !isReadOnly() &&
            QGuiApplication::clipboard()->supportsSelection()) {
            deselect();
            pegar(QClipboard::Selection);
            e->accept();
            return;
        }
        QLineEdit::mouseReleaseEvent(e);
    }

    void dropEvent(QDropEvent *e) override {
        const QString texto = e->mimeData()->text();
        const QString limpio = sinControles(texto);
        if (limpio == texto) {
            QLineEdit::dropEvent(e);
            return;
        }
        QMimeData datos;
        datos.setText(limpio);
        QDropEvent copia(e->position(), e->possibleActions(), &datos, e->buttons(), e->modifiers());
        QLineEdit::dropEvent(&copia);
        e->setDropAction(copia.dropAction());
        e->setAccepted(copia.isAccepted());
    }

    void inputMethodEvent(QInputMethodEvent *e) override {
        const QString limpio = sinControles(e->commitString());
        if (limpio == e->commitString()) {
            QLineEdit::inputMethodEvent(e);
            return;
        }
        QInputMethodEvent copia(e->preeditString(), e->attributes());
        copia.setCommitString(limpio, e->replacementStart(), e->replacementLength());
        QLineEdit::inputMethodEvent(&copia);
        e->setAccepted(copia.isAccepted());
    }

private:
    void pegar(QClipboard::Mode modo) { insert(sinControles(QGuiApplication::clipboard()->text(modo))); }
};

} // namespace

Tplayer::Tplayer() : Dialogo(QStringLiteral("Nombre del Campeón"), QSize(266, 105), false) {
    setObjectName(QStringLiteral("player"));
    setFont(fuente(11));

    Panel1 = panel(this, QStringLiteral("Panel1"), {8, 15, 249, 50});

    Label1 = new QLabel(QStringLiteral("Nombre: "), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setFont(fuente(20));
    Label1->move(11, 11);
    Label1->adjustSize();

    // Created once and never reset: a later game offers the name typed last.
    Edit1 = new CampoNombre(QStringLiteral("Jugador"), Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFont(fuente(15));
    Edit1->setMaxLength(kMaxNombre);
    // The caption names the box for screen readers.
    Label1->setBuddy(Edit1);
    Edit1->setGeometry(98, 10, 135, 24);

    OKBtn = botonOK(this, QStringLiteral("OKBtn"), {94, 74, 76, 25});
    boton(OKBtn, Confirmar, [this] { OKBtnClick(); });
}

void Tplayer::FormActivate() {
    // As the edit box takes the focus, its text is selected, so typing replaces the old name.
    if (Edit1->hasFocus())
        Edit1->selectAll();
}

void Tplayer::OKBtnClick() {
    // Cut by characters, not UTF-16 units; the file holds code page 1252, '?' where it cannot.
    const std::u32string nombre = Edit1->text().toStdU32String().substr(0, kMaxNombre);
    Form1->jugador = aCp1252(nombre);
    cerrar();
}
