// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers the windows share to build their controls at fixed places.
#pragma once

#include <QFont>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QRect;
class QWidget;

namespace brivanta {

// Fonts by pixel size; "Liberation Sans" stands in for the game's sans-serif faces.
QFont fuente(const char *familia, int pixeles, bool negrita = false);
inline QFont fuente(int pixeles, bool negrita = false) { return fuente("Liberation Sans", pixeles, negrita); }

// A plain-text label at (x, y) sized to its text, in its parent's font or the one given.
QLabel *etiqueta(QWidget *padre, const QString &nombre, const QString &texto, int x, int y);
QLabel *etiqueta(QWidget *padre, const QString &nombre, const QString &texto, int x, int y, const QFont &f);
// A label at (x, y) with the text, font and measured size of `modelo`: rows that show the same
// text measure it once.
QLabel *etiquetaComo(const QLabel *modelo, QWidget *padre, const QString &nombre, int x, int y);
inline QLabel *etiqueta(QWidget *padre, const QString &nombre, const QString &texto, int x, int y,
                        int pixeles) {
    return etiqueta(padre, nombre, texto, x, y, fuente(pixeles));
}
// A push button at a fixed place.
QPushButton *botonEn(QWidget *padre, const QString &nombre, const QString &texto, const QRect &zona);
// The dialog's confirming button: "OK", the default for Return.
QPushButton *botonOK(QWidget *padre, const QString &nombre, const QRect &zona);
// A raised panel with a one-pixel edge, the ground of most dialogs.
QFrame *panel(QWidget *padre, const QString &nombre, const QRect &zona);
// A sunken box drawn inside a panel.
QFrame *bisel(QWidget *padre, const QString &nombre, const QRect &zona);
// A picture area: what it shows sits at its top-left corner, as the design's picture control has it.
QLabel *imagen(QWidget *padre, const QString &nombre, const QRect &zona);
// Red text, for the figures a dialog wants noticed.
void enRojo(QLabel *l);
// The raised panel that states a dialog's question, centred in 15 px.
QLabel *panelPregunta(QWidget *padre, const QString &texto, const QRect &zona);
// Labels size themselves to their text.
void ponerTexto(QLabel *l, const QString &texto);

} // namespace brivanta
