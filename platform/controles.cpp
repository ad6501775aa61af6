#include "controles.h"

#include <QLabel>
#include <QPushButton>

namespace brivanta {

QFont fuente(const char *familia, int pixeles, bool negrita) {
    QFont f{QString::fromLatin1(familia)};
    f.setPixelSize(pixeles);
    f.setBold(negrita);
    return f;
}

QLabel *etiqueta(QWidget *padre, const QString &nombre, const QString &texto, int x, int y) {
    auto *l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    l->setTextFormat(Qt::PlainText);
    l->move(x, y);
    l->adjustSize();
    return l;
}

QLabel *etiqueta(QWidget *padre, const QString &nombre, const QString &texto, int x, int y, const QFont &f) {
    auto *l = etiqueta(padre, nombre, texto, x, y);
    l->setFont(f);
    l->adjustSize();
    return l;
}

QPushButton *botonEn(QWidget *padre, const QString &nombre, const QString &texto, const QRect &zona) {
    auto *b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    b->setGeometry(zona);
    return b;
}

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
    l->adjustSize();
}

} // namespace brivanta
