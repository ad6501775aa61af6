#include "error.h"

#include <QApplication>
#include <QMessageBox>

namespace brivanta {

QString textoConPunto(const QString &texto) {
    if (!texto.isEmpty() && texto.back() > QChar(u'.'))
        return texto + u'.';
    return texto;
}

void reportarError(const QString &texto) {
    QWidget *encima = QApplication::activeModalWidget();
    if (!encima)
        encima = QApplication::activeWindow();
    QMessageBox caja(QMessageBox::Critical, kTituloAplicacion, textoConPunto(texto), QMessageBox::Ok, encima);
    caja.setObjectName(QStringLiteral("cajaError"));
    caja.exec();
}

void reportarExcepcion(const std::exception &e) { reportarError(QString::fromUtf8(e.what())); }

} // namespace brivanta
