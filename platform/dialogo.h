// SPDX-License-Identifier: GPL-3.0-or-later
// The modal dialog every window but the main one is built on: shown only modally, with result
// 1 (confirm) or 2 (cancel, close box, end request), an activation step on every showing,
// buttons that set the result before their handler runs, Esc only where a cancel button
// exists, and access letters that click at once, alone or with Alt.
#pragma once

#include <QDialog>
#include <QPoint>

#include <array>
#include <functional>
#include <vector>

class QPushButton;
class QAbstractButton;

namespace brivanta {

class Dialogo : public QDialog {
    Q_OBJECT
public:
    enum Resultado { Ninguno = 0, Confirmar = 1, Cancelar = 2 };

    // Fixed dialog frame of the given client size, with or without a close box.
    Dialogo(const QString &titulo, QSize cliente, bool cajaCerrar);

    // Shows the dialog modally and waits; returns 1 or 2. Refuses a dialog already visible.
    int mostrarModal();

    int resultado() const { return resultado_; }
    // What a handler does to close the dialog: result 2, the dialog goes when the handler returns.
    void cerrar();

    // A dialog button: a click sets `res` first, then runs the handler (errors reported), then
    // the dialog closes if a result is set.
    void boton(QAbstractButton *b, int res, std::function<void()> manejador = {});
    void botonCancelar(QPushButton *b) { cancelar_ = b; }

    int vecesMostrado() const { return veces_; }

protected:
    // Runs once on every showing, after the dialog is visible.
    virtual void FormActivate() {}

    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;
    void reject() override;
    void closeEvent(QCloseEvent *e) override;
    bool event(QEvent *e) override;

private:
    QAbstractButton *botonDeLetra(QChar letra) const;
    bool teclaDeAcceso(QKeyEvent *e);
    void terminarSiHayResultado();
    void ponerBarraPropia();

    int resultado_ = Ninguno;
    int veces_ = 0;
    bool enManejador_ = false;
    QPushButton *cancelar_ = nullptr;
    bool cajaCerrar_;
    std::vector<QAbstractButton *> botones_;
};

// Whether `letra` is the access letter of a caption ("&Si": S or s), as Qt reads the caption.
bool esLetraDeAcceso(const QString &rotulo, QChar letra);

// The frame hints of a fixed-size dialog on the Qt platform named ("xcb", "wayland", ...): a title
// and, where asked, a close box; no minimise or maximise button and no resizing, in every hint a
// window manager reads. Where Qt draws the title bar itself (Wayland), it would add minimise and
// maximise buttons anyway, and a dialog minimised there never comes back: the dialog then has no
// frame from the platform and draws a title bar of its own.
Qt::WindowFlags marcoDialogo(bool cajaCerrar, QStringView plataforma);
bool barraPropia(QStringView plataforma);
// The Motif hints of such a dialog on X11 (flags, functions, decorations, input mode, status): a
// window manager draws and offers only what they name, so a dialog that names no decorations would
// get them all, maximise included (weston's XWayland does so), and one that allows resizing can be
// resized whatever its size hints say.
std::array<quint32, 5> pistasMotif(bool cajaCerrar);

// That title bar, on a window whose controls are in place: above its layout, or above a container
// that takes its controls, their places unchanged, as the window grows by the bar's height. Once
// per window.
void ponerBarraTitulo(QWidget *ventana, bool cajaCerrar);
// A fixed size for a window whose controls stand where the design puts them: `cliente` below the
// bar, where the window draws one.
void fijarCliente(QWidget *ventana, QSize cliente);

// The window the next modal dialog or error box goes above and belongs to: the topmost modal
// window open, else the main window; never a window that is not modal, such as the help.
QWidget *ventanaEncima(const QWidget *excepto = nullptr);
// The main window, at the bottom of every chain of dialogs (null: none yet, or gone).
void ponerVentanaPrincipal(QWidget *ventana);

// A window that waits for an answer comes back at once when minimised: some window managers
// offer a minimise button on every window, and take the main window down with the dialog, which
// would leave the game hidden behind a question nobody can see.
void nuncaMinimizada(QWidget *ventana);

} // namespace brivanta
