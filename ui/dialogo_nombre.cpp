#include "dialogo_nombre.h"

#include "controles.h"
#include "cp1252.h"
#include "fichero.h"
#include "ventana_principal.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace brivanta;

Tplayer *player = nullptr;

namespace {

constexpr int kMaxNombre = 10;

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
