// SPDX-License-Identifier: GPL-3.0-or-later
#include "acerca_de.h"

#include "controles.h"
#include "imagenes.h"
#include <QBitmap>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

using namespace brivanta;

brivanta::VentanaUnica<TAboutBox> AboutBox;

namespace {

// A picture whose bottom-left colour lets the panel show through, as picture areas do, drawn for
// the screen's density; an empty picture when it was not built.
QPixmap transparente(const QString &recurso) {
    QPixmap p = conDensa(QPixmap::fromImage(imagenPropia(recurso)), recurso);
    if (p.isNull())
        return {};
    const QImage imagen = p.toImage();
    p.setMask(p.createMaskFromColor(imagen.pixelColor(0, imagen.height() - 1), Qt::MaskInColor));
    return p;
}

} // namespace

TAboutBox::TAboutBox() : Dialogo(QStringLiteral("Acerca de ..."), QSize(320, 234), true) {
    setObjectName(QStringLiteral("AboutBox"));
    setFont(fuente(11));

    // A box frame drawn sunken is a lowered outer edge around a raised inner one.
    Panel1 = bisel(this, QStringLiteral("Panel1"), {12, 11, 296, 174});

    // The picture first, so the text lines lie above its area.
    Image1 = imagen(Panel1, QStringLiteral("Image1"), {120, 64, 89, 73});
    Image1->setPixmap(transparente(QStringLiteral(":/arte/acerca.bmp")));
    Image1->setAccessibleName(QStringLiteral("Dos cartas, una boca abajo y otra boca arriba"));

    ProductName = etiqueta(Panel1, QStringLiteral("ProductName"), QStringLiteral("Brivanta Memory"), 42, 10,
                           fuente(27, true));
    // Its box overlaps the title's, but not its ink; the label has no background of its own.
    Version = etiqueta(Panel1, "Version", QStringLiteral("Version 1.1"), 125, 37);
    Autor = etiqueta(Panel1, "Autor", QStringLiteral("© 2026 el equipo de Brivanta Memory"), 41, 124);
    Label3 = etiqueta(Panel1, "Label3", QStringLiteral("contacto@brivanta.example"), 81, 140);

    OKButton = botonOK(this, QStringLiteral("OKButton"), {110, 198, 99, 27});
    boton(OKButton, Confirmar);
}
