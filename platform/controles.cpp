#include "controles.h"

#include <QLabel>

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

void ponerTexto(QLabel *l, const QString &texto) {
    l->setText(texto);
    l->adjustSize();
}

} // namespace brivanta
