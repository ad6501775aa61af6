// SPDX-License-Identifier: GPL-3.0-or-later
#include "error.h"

#include "dialogo.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>

namespace brivanta {

namespace {

// How wide a window must be for the window manager to show all of its title: a title-bar face a
// little larger than most desktops use, and room for an icon and three buttons beside it.
int anchoParaTitulo(const QString &titulo) {
    QFont letra = QApplication::font();
    letra.setPixelSize(15);
    letra.setBold(true);
    return QFontMetrics(letra).horizontalAdvance(titulo) + 4 * 24;
}

} // namespace

QString textoConPunto(const QString &texto) {
    if (!texto.isEmpty() && texto.back() > QChar(u'.'))
        return texto + u'.';
    return texto;
}

void reportarError(const QString &texto) {
    // Above the window on top of the game's, never the help: an error between two dialogs of a
    // chain comes when no window is active, or the help is.
    QWidget *encima = ventanaEncima();
    if (!encima) // the photo windows: no main window
        encima = QApplication::activeWindow();
    QMessageBox caja(QMessageBox::Critical, kTituloAplicacion, textoConPunto(texto), QMessageBox::Ok, encima);
    caja.setObjectName(QStringLiteral("cajaError"));
    // The stop sign is a picture without text: named, a screen reader says what kind of box it is.
    if (auto *icono = caja.findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label")))
        icono->setAccessibleName(QStringLiteral("Error"));
    // Wide enough for its title: the window manager draws it in a bold face beside its buttons,
    // and a short message alone would leave it cut.
    if (auto *rejilla = qobject_cast<QGridLayout *>(caja.layout()))
        rejilla->addItem(new QSpacerItem(anchoParaTitulo(kTituloAplicacion), 0), rejilla->rowCount(), 0, 1,
                         rejilla->columnCount());
    if (barraPropia(QGuiApplication::platformName())) {
        caja.setWindowFlags(marcoDialogo(true, QGuiApplication::platformName()));
        ponerBarraTitulo(&caja, true);
    }
    nuncaMinimizada(&caja);
    caja.exec();
}

void reportarExcepcion(const std::exception &e) { reportarError(QString::fromUtf8(e.what())); }

} // namespace brivanta
