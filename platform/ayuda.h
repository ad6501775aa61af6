// SPDX-License-Identifier: GPL-3.0-or-later
// A small help viewer standing in for the platform's: it is asked for the contents of a help
// file by name and shows the help text the game ships under that name, in a window of its own
// beside the board, so the game can be played with the help open.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QTextBrowser;

namespace brivanta {

// The application's help file name: empty until the help command first sets it.
QString ficheroAyuda();
void ponerFicheroAyuda(const QString &nombre);

// The folder the help text is read from: the "help" folder beside the program until the program
// gives the one its build installed.
QString carpetaAyuda();
void ponerCarpetaAyuda(const QString &carpeta);

class VisorAyuda : public QWidget {
    Q_OBJECT
public:
    // The viewer's size, less where the screen is smaller.
    static constexpr QSize kTamano{520, 460};

    // Owned by `dueno` and gone with it, but not kept above it: it stands beside the board.
    explicit VisorAyuda(QWidget *dueno);
    // Shows the contents page of the named file, or says inside the viewer that it is missing. The
    // file already shown stays as it is, at the place the player had reached in it.
    void mostrarContenido(const QString &fichero);
    QString texto() const;
    bool encontrado() const { return encontrado_; }

private:
    QTextBrowser *texto_;
    QString fichero_;
    bool encontrado_ = false;
};

// The help text of a help file name ("ayuda.hlp" is shipped as "ayuda.html") in carpetaAyuda(),
// or empty when it is not there.
QString buscarAyuda(const QString &fichero);

// The least the help is narrowed to, to stand beside the board rather than over it.
inline constexpr QSize kMinimoAyuda{320, 240};

// Where the help's frame goes, of size `marco`, on the screen area `zona`, for a main window whose
// frame is `principal`: beside it at full size where there is room (right, left, below, above),
// else beside it narrowed to the room there, never below kMinimoAyuda; else at full size where it
// covers the main window least. `marco` is first bounded to `zona`.
QRect sitioAyuda(const QRect &zona, const QRect &principal, QSize marco);

// Opens (or raises) the viewer owned by `dueno` on the contents of the current help file; it does
// not block the game. A viewer that was closed opens again beside the owner, where the player
// left the text.
VisorAyuda *mostrarAyuda(QWidget *dueno);

} // namespace brivanta
