#include "salir.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

using namespace brivanta;

Tsalida *salida = nullptr;

Tsalida::Tsalida() : Dialogo(QStringLiteral("Salir del Juego"), QSize(323, 81), true) {
    setObjectName(QStringLiteral("salida"));
    QFont f{QStringLiteral("Liberation Sans")};
    f.setPixelSize(11);
    setFont(f);

    // Created first: first in the tab order, so Return at the first showing answers "SI".
    OKBtn = new QPushButton(QStringLiteral("SI"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(64, 53, 76, 24);
    OKBtn->setDefault(true);

    CancelBtn = new QPushButton(QStringLiteral("NO"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(185, 53, 75, 24);

    Panel1 = new QLabel(QStringLiteral("¿Está seguro que desea salir del juego?"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setTextFormat(Qt::PlainText);
    QFont pregunta{QStringLiteral("Liberation Sans")};
    pregunta.setPixelSize(15);
    Panel1->setFont(pregunta);
    Panel1->setGeometry(7, 7, 312, 39);

    boton(OKBtn, Confirmar, [this] { OKBtnClick(); });
    boton(CancelBtn, Cancelar);
    botonCancelar(CancelBtn);
}

// Every waiting loop ends, this dialog's and the program's; nothing is saved.
void Tsalida::OKBtnClick() {
    QCoreApplication::exit(0);
}
