// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogo_nombre.h"

#include "controles.h"
#include "cp1252.h"
#include "fichero.h"
#include "ventana_principal.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include <algorithm>
#include <string>

using namespace brivanta;

brivanta::VentanaUnica<Tplayer> player;

namespace {

constexpr int kMaxNombre = 10;

// A name is one line of printable text the table can store: tabs, line breaks and other controls
// are dropped, so a name pasted from elsewhere neither reaches the file with them nor splits its
// row in the table, and so is any character code page 1252 lacks, which the file could only keep
// as '?'.
QString sinControles(const QString &texto) {
    std::u32string puntos = texto.toStdU32String();
    std::erase_if(puntos, [](char32_t c) { return !enCp1252(c); });
    return QString::fromStdU32String(puntos);
}

// Every way text gets into the box (typing, paste, middle click, drop, input method) ends in
// this check, which may edit what it is given: controls go first, then whatever went in beyond
// ten characters, so a pasted name of ten with a line break after it still arrives whole and a
// full box takes no more, wherever the cursor stands.
class ValidadorNombre : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &texto, int &pos) const override {
        QString limpio = sinControles(texto);
        auto cursor = sinControles(texto.left(pos)).size();
        if (const auto sobra = limpio.size() - kMaxNombre; sobra > 0) {
            // The cursor stands just after what came in: that is what is cut.
            const auto desde = std::max<qsizetype>(0, cursor - sobra);
            limpio.remove(desde, cursor - desde);
            limpio.truncate(kMaxNombre);
            cursor = desde;
        }
        if (limpio != texto) {
            texto = limpio;
            pos = static_cast<int>(cursor);
        }
        return Acceptable;
    }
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
    Edit1 = new QLineEdit(QStringLiteral("Jugador"), Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFont(fuente(15));
    // The validator holds the length limit too: the edit box's own would cut a paste before its
    // controls are dropped.
    Edit1->setValidator(new ValidadorNombre(Edit1));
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
