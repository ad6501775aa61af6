// SPDX-License-Identifier: GPL-3.0-or-later
// A small help viewer standing in for the platform's: it is asked for the contents of a help
// file by name and shows the help text the game ships under that name.
#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace brivanta {

// The application's help file name: empty until the help command first sets it.
QString ficheroAyuda();
void ponerFicheroAyuda(const QString &nombre);

class VisorAyuda : public QWidget {
    Q_OBJECT
public:
    explicit VisorAyuda(QWidget *dueno);
    // Shows the contents page of the named file, or says inside the viewer that it is missing.
    void mostrarContenido(const QString &fichero);
    QString texto() const;
    bool encontrado() const { return encontrado_; }

private:
    QTextBrowser *texto_;
    bool encontrado_ = false;
};

// Folders searched for help text: beside the executable, then the installed data folder.
QString buscarAyuda(const QString &fichero);

// Opens (or raises) the viewer owned by `dueno` on the contents of the current help file; it does
// not block the game.
VisorAyuda *mostrarAyuda(QWidget *dueno);

} // namespace brivanta
