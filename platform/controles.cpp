// SPDX-License-Identifier: GPL-3.0-or-later
#include "controles.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace brivanta {

// Makes the fonts, labels, buttons and frames that windows place by coordinates, without layouts.
// Each control is created as a child of `padre`, which owns it, and gets an object name. Some
// labels take their size from their text, so font and text must be set before they are measured,
// and ponerTexto measures again after a change. The other controls are given a rectangle and keep
// it whatever they hold.
QFont fuente(const char *familia, int pixeles, bool negrita) {
    QFont f{QString::fromLatin1(familia)};
    f.setPixelSize(pixeles);
    f.setBold(negrita);
    // Set as the original design sets its text, without kerning or ligatures: Latin text then
    // takes the font's own advances and skips the shaper, the dearest step in measuring a label.
    f.setKerning(false);
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

namespace {

// Measured once, in its final font: the size of a text is the dearest part of a label.
QLabel *nuevaEtiqueta(QWidget *padre, const QString &nombre, const QString &texto, int x, int y,
                      const QFont *f) {
    auto *l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setTextFormat(Qt::PlainText);
    // Null leaves the font the label inherits from its parent.
    if (f)
        l->setFont(*f);
    l->setText(texto);
    l->move(x, y);
    // Last, since the size follows from both font and text.
    l->adjustSize();
    return l;
}

} // namespace

QLabel *etiqueta(QWidget *padre, const QString &nombre, const QString &texto, int x, int y) {
    return nuevaEtiqueta(padre, nombre, texto, x, y, nullptr);
}

// The address of `f` is used only during the call; the label keeps its own copy of the font.
QLabel *etiqueta(QWidget *padre, const QString &nombre, const QString &texto, int x, int y, const QFont &f) {
    return nuevaEtiqueta(padre, nombre, texto, x, y, &f);
}

// `modelo` must already have its final text and size: both are copied once, and later changes to
// it do not reach this label.
QLabel *etiquetaComo(const QLabel *modelo, QWidget *padre, const QString &nombre, int x, int y) {
    auto *l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setTextFormat(Qt::PlainText);
    l->setFont(modelo->font());
    l->setText(modelo->text());
    l->setGeometry(x, y, modelo->width(), modelo->height());
    return l;
}

QPushButton *botonEn(QWidget *padre, const QString &nombre, const QString &texto, const QRect &zona) {
    auto *b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    b->setGeometry(zona);
    return b;
}

QPushButton *botonOK(QWidget *padre, const QString &nombre, const QRect &zona) {
    QPushButton *b = botonEn(padre, nombre, QStringLiteral("OK"), zona);
    b->setDefault(true);
    return b;
}

namespace {

// `estilo` joins a frame shape and a shadow, as panel() and bisel() pass them.
QFrame *marco(QWidget *padre, const QString &nombre, const QRect &zona, int estilo) {
    auto *f = new QFrame(padre);
    f->setObjectName(nombre);
    f->setFrameStyle(estilo);
    f->setLineWidth(1);
    f->setGeometry(zona);
    return f;
}

} // namespace

QFrame *panel(QWidget *padre, const QString &nombre, const QRect &zona) {
    return marco(padre, nombre, zona, QFrame::Panel | QFrame::Raised);
}

QFrame *bisel(QWidget *padre, const QString &nombre, const QRect &zona) {
    return marco(padre, nombre, zona, QFrame::Box | QFrame::Sunken);
}

QLabel *imagen(QWidget *padre, const QString &nombre, const QRect &zona) {
    auto *l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setGeometry(zona);
    return l;
}

void enRojo(QLabel *l) {
    // Starts from the label's own palette, so only the text colour changes.
    QPalette rojo = l->palette();
    rojo.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(rojo);
}

// A QLabel is itself a QFrame, so one widget serves as panel and text. The text is neither wrapped
// nor measured, so it has to fit in `zona`.
QLabel *panelPregunta(QWidget *padre, const QString &texto, const QRect &zona) {
    auto *p = new QLabel(texto, padre);
    p->setObjectName(QStringLiteral("Panel1"));
    p->setFrameStyle(QFrame::Panel | QFrame::Raised);
    p->setAlignment(Qt::AlignCenter);
    p->setTextFormat(Qt::PlainText);
    p->setFont(fuente(15));
    p->setGeometry(zona);
    return p;
}

void ponerTexto(QLabel *l, const QString &texto) {
    l->setText(texto);
    // No layout resizes these labels: without this a longer text would be cut at the old width.
    // The top-left corner stays in place.
    l->adjustSize();
}

} // namespace brivanta
