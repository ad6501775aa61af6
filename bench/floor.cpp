// SPDX-License-Identifier: GPL-3.0-or-later
// The floor: the least any Qt Widgets program of the game's size pays to put a window on screen.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QMainWindow ventana;
    ventana.setWindowTitle(QStringLiteral("Floor"));
    // The game's client area: outer 506 x 315 less frame and title bar.
    ventana.resize(498, 268);
    ventana.show();
    return QApplication::exec();
}
