// SPDX-License-Identifier: GPL-3.0-or-later
#include "mensaje.h"

#include "error.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace brivanta {

namespace {

// Builds the message windows of the photo work. preguntar, avisar and mostrarError each make a
// Mensaje on the stack, give it its buttons and run it modally. The constructor lays out the icon,
// a scrolling column of texts and a button box still empty, then sizes the text area. The buttons
// come afterwards, through botonSi and botonNo, and must be there before exec(): a click on one
// ends the dialog, and the cancel button is set along with them.
QLabel *texto(QWidget *padre, const QString &nombre, const QString &t) {
    auto *l = new QLabel(t, padre);
    l->setObjectName(nombre);
    // Paths and file names are the player's: text, never markup.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// A path's "/" and the space after it stay on one line: "Mis fotos/ 2024" never breaks there; a
// path or a name longer than the line breaks inside.
QString sinCorteTrasBarra(const QString &t) {
    return partible(QString(t).replace(QLatin1String("/ "), QStringLiteral("/\u00A0")));
}

// Null until the constructor has named the box: botonSi and botonNo use the result unchecked, so
// the name here and there must match.
QDialogButtonBox *caja(QDialog *d) { return d->findChild<QDialogButtonBox *>(QStringLiteral("botones")); }

} // namespace

QString frase(const QString &linea) {
    if (linea.isEmpty())
        return linea;
    // Raises the first letter alone, so names further on keep their case: "no se puede leer a.JPG"
    // becomes "No se puede leer a.JPG" before textoConPunto.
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

    // The texts scroll when they are longer than the screen: the buttons stay on it.
    auto *textos = new QWidget;
    textos->setObjectName(QStringLiteral("textos"));
    auto *columna = new QVBoxLayout(textos);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->addWidget(texto(textos, QStringLiteral("texto"), sinCorteTrasBarra(t)));
    if (!detalle.isEmpty())
        columna->addWidget(texto(textos, QStringLiteral("detalle"), sinCorteTrasBarra(detalle)));
    columna->addStretch();
    auto *desplazar = new QScrollArea(this);
    desplazar->setObjectName(QStringLiteral("desplazar"));
    desplazar->setFrameShape(QFrame::NoFrame);
    // With no sideways scrolling the texts must fit the width, hence the breaks put into long
    // paths.
    desplazar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    desplazar->setWidgetResizable(true);
    // The area takes ownership of `textos`, made without a parent.
    desplazar->setWidget(textos);
    auto *arriba = new QHBoxLayout;
    arriba->addWidget(dibujo, 0, Qt::AlignTop);
    arriba->addWidget(desplazar, 1);

    auto *botones = new QDialogButtonBox(this);
    botones->setObjectName(QStringLiteral("botones"));
    auto *todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addWidget(botones);
    // The window follows its size hint, so it adapts by itself when the buttons are added later.
    todo->setSizeConstraint(QLayout::SetFixedSize);
    // Last, because it measures the filled column and looks the button box up by name.
    ajustarALaPantalla(desplazar, textos, lado);
}

// The texts' area as large as they need, within the screen's available area less the icon, the
// buttons, the margins and a title bar.
void Mensaje::ajustarALaPantalla(QScrollArea *desplazar, QWidget *textos, int lado) {
    const QScreen *pantalla = parentWidget() ? parentWidget()->screen() : screen();
    const QRect disponible = pantalla->availableGeometry();
    const int margen = 2 * style()->pixelMetric(QStyle::PM_LayoutLeftMargin) + fontMetrics().height() * 3;
    const int barra = desplazar->verticalScrollBar()->sizeHint().width();
    // Wide enough for a path in one or two lines.
    const int ancho =
        std::min(fontMetrics().averageCharWidth() * 50, disponible.width() - lado - barra - margen);
    // Wrapped text gets taller as it gets narrower, so the width is settled first.
    const int alto = textos->layout()->heightForWidth(ancho);
    const int botones = findChild<QDialogButtonBox *>(QStringLiteral("botones"))->sizeHint().height();
    const int maximo = disponible.height() - botones - margen - fontMetrics().height() * 2;
    // If the texts need 900 pixels and 700 are free, the area is 700 high and wider by the scroll
    // bar, so the text keeps the width it was measured at. If they need 120, it is 120 high with
    // no extra width. The floor of one text line holds even when `maximo` comes out negative.
    desplazar->setFixedSize(ancho + (alto > maximo ? barra : 0),
                            std::max(fontMetrics().height(), std::min(alto, maximo)));
}

QPushButton *Mensaje::botonSi(const QString &rotulo) {
    QPushButton *b = caja(this)->addButton(rotulo, QDialogButtonBox::AcceptRole);
    b->setObjectName(QStringLiteral("si"));
    b->setDefault(true);
    connect(b, &QPushButton::clicked, this, &QDialog::accept);
    // Esc falls to this button when it is alone, and then ends the window as accepted; botonNo,
    // called later, takes Esc over.
    if (!botonCancelar())
        botonCancelar(b);
    return b;
}

QPushButton *Mensaje::botonNo(const QString &rotulo) {
    QPushButton *b = caja(this)->addButton(rotulo, QDialogButtonBox::RejectRole);
    b->setObjectName(QStringLiteral("no"));
    // done() and not reject(): DialogoFotos overrides reject(), the way Esc and the close box come
    // to press this button.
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
