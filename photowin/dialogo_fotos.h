// SPDX-License-Identifier: GPL-3.0-or-later
// The ground of the photo work's windows: laid out for their content in the system's fonts (a
// photo's name may be in any script), Esc clicks the cancel button, and an access letter, alone or
// with Alt, clicks its button at once. Only a key pressed here acts: the repeats of one held down
// since the window before do nothing.
#pragma once

#include <QDialog>
#include <QSet>

class QAbstractButton;
class QPushButton;

namespace brivanta {

// Break opportunities in words too long for a line (a path, "IMG_20240612_181502.jpg"): after
// their punctuation and inside any run of `largo` letters, so a window is never wider than its
// screen; never after a "/" with a space, which stays on its line.
QString partible(const QString &texto, int largo = 20);

class DialogoFotos : public QDialog {
    Q_OBJECT
public:
    explicit DialogoFotos(const QString &titulo, QWidget *padre = nullptr);

    // The button Esc and the close box press; without one Esc does nothing.
    void botonCancelar(QPushButton *b) { cancelar_ = b; }
    QPushButton *botonCancelar() const { return cancelar_; }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void reject() override;

private:
    // The button whose caption has `letra` as its access letter, when the key is one.
    QAbstractButton *botonDeTecla(const QKeyEvent *e) const;
    // Return, Enter, Esc or an access letter: a key that presses a button here.
    bool teclaQueActua(const QKeyEvent *e) const;

    QPushButton *cancelar_ = nullptr;
    // Keys first pressed in this window: only their repeats type.
    QSet<int> pulsadas_;
};

} // namespace brivanta
