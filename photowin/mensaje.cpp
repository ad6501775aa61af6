// SPDX-License-Identifier: GPL-3.0-or-later
#include "mensaje.h"

#include "error.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace brivanta {

namespace {

QLabel *texto(QWidget *padre, const QString &nombre, const QString &t) {
    auto *l = new QLabel(t, padre);
    l->setObjectName(nombre);
    // Paths and file names are the player's: text, never markup.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QDialogButtonBox *caja(QDialog *d) { return d->findChild<QDialogButtonBox *>(QStringLiteral("botones")); }

} // namespace

QString frase(const QString &linea) {
    if (linea.isEmpty())
        return linea;
    return textoConPunto(linea.front().toUpper() + linea.mid(1));
}

Mensaje::Mensaje(Tipo tipo, const QString &titulo, const QString &t, const QString &detalle, QWidget *padre)
    : DialogoFotos(titulo, padre) {
    setObjectName(tipo == Tipo::Error ? QStringLiteral("errorFotos") : QStringLiteral("mensajeFotos"));
    const QStyle::StandardPixmap icono = tipo == Tipo::Error      ? QStyle::SP_MessageBoxCritical
                                         : tipo == Tipo::Pregunta ? QStyle::SP_MessageBoxQuestion
                                                                  : QStyle::SP_MessageBoxInformation;
    auto *dibujo = new QLabel(this);
    dibujo->setObjectName(QStringLiteral("dibujo"));
    const int lado = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    dibujo->setPixmap(style()->standardIcon(icono, nullptr, this).pixmap(lado, lado));
    dibujo->setAlignment(Qt::AlignTop);
    dibujo->setAccessibleName(tipo == Tipo::Error      ? QStringLiteral("Error")
                              : tipo == Tipo::Pregunta ? QStringLiteral("Pregunta")
                                                       : QStringLiteral("Información"));

    auto *textos = new QVBoxLayout;
    textos->addWidget(texto(this, QStringLiteral("texto"), t));
    if (!detalle.isEmpty())
        textos->addWidget(texto(this, QStringLiteral("detalle"), detalle));
    auto *arriba = new QHBoxLayout;
    arriba->addWidget(dibujo);
    arriba->addLayout(textos, 1);

    auto *botones = new QDialogButtonBox(this);
    botones->setObjectName(QStringLiteral("botones"));
    auto *todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addWidget(botones);
    todo->setSizeConstraint(QLayout::SetFixedSize);
    // Wide enough for a path in one or two lines.
    for (QLabel *l : findChildren<QLabel *>())
        if (l->wordWrap())
            l->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
}

QPushButton *Mensaje::botonSi(const QString &rotulo) {
    QPushButton *b = caja(this)->addButton(rotulo, QDialogButtonBox::AcceptRole);
    b->setObjectName(QStringLiteral("si"));
    b->setDefault(true);
    connect(b, &QPushButton::clicked, this, &QDialog::accept);
    if (!botonCancelar())
        botonCancelar(b);
    return b;
}

QPushButton *Mensaje::botonNo(const QString &rotulo) {
    QPushButton *b = caja(this)->addButton(rotulo, QDialogButtonBox::RejectRole);
    b->setObjectName(QStringLiteral("no"));
    connect(b, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    botonCancelar(b);
    return b;
}

bool preguntar(QWidget *padre, const QString &titulo, const QString &t, const QString &si,
               const QString &no) {
    Mensaje m(Mensaje::Tipo::Pregunta, titulo, t, {}, padre);
    m.botonSi(si);
    m.botonNo(no);
    return m.exec() == QDialog::Accepted;
}

void avisar(QWidget *padre, const QString &titulo, const QString &t, const QString &detalle) {
    Mensaje m(Mensaje::Tipo::Aviso, titulo, t, detalle, padre);
    m.botonSi(QStringLiteral("&Aceptar"));
    m.exec();
}

void mostrarError(QWidget *padre, const QString &titulo, const QString &t, const QString &detalle) {
    Mensaje m(Mensaje::Tipo::Error, titulo, t, detalle, padre);
    m.botonSi(QStringLiteral("&Aceptar"));
    m.exec();
}

} // namespace brivanta
