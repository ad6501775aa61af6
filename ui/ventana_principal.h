// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the board of 42 card buttons, the side panel with the score box, the menu,
// and the 200 ms timer. The rules are in the engine; this window only shows and forwards.
#pragma once

#include "juego.h"

#include <QIcon>
#include <QMainWindow>
#include <QPixmap>
#include <QString>

#include <array>
#include <optional>
#include <string>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;

class TForm1 : public QMainWindow, public brivanta::VistaJuego {
    Q_OBJECT
public:
    // Outer window size the layout asks for, and the frame that Qt leaves out of it.
    static constexpr int kMarcoAncho = 8;
    static constexpr int kMarcoAlto = 47;

    explicit TForm1(brivanta::Reloj reloj = brivanta::horaDelSistema);
    ~TForm1() override;

    brivanta::Juego &juego() { return juego_; }

    // The last name given in the name dialog, in code page 1252 (at most 10 bytes); kept for the run.
    std::string jugador;

    // Lays out the board and sizes the window once, before the first showing.
    void FormCreate();
    void FormResize();
    void coloca_botones(int paso);
    void coloca_panel();

    // The first-activation sequence.
    void FormActivate();
    bool activado() const { return activado_; }

    void inibotones();
    // The level's name in the side panel.
    void mostrarNivel(const QString &nombre);
    // Shows the first n card slots and hides the rest; 0 leaves the board as it is.
    void mostrarCartas(int n);
    void nuevo() { juego_.nuevo(); }
    void SpeedButtonClick(int k) { juego_.SpeedButtonClick(k); }
    void Timer1Timer() { juego_.Timer1Timer(); }

    // Menu and side-panel commands.
    void Nuevapartida1Click();
    void Salir1Click();
    void Niveldedificultad1Click();
    void Records1Click();
    void Acercade1Click();
    void Ayuda2Click();
    void Button1Click() { Nuevapartida1Click(); }
    void Button2Click() { Salir1Click(); }

    // VistaJuego
    void mostrar(int slot, brivanta::Dibujo dibujo) override;
    void barra(int posicion) override;
    void puntuacion(std::uint32_t puntos, std::uint32_t bonus) override;
    void finDeJuego() override;

    int anchoExterior() const { return anchoExterior_; }
    int altoExterior() const { return altoExterior_; }
    // Which pictures exist: a mark is created just before its file is read.
    bool reversoCreado() const { return reverso_.has_value(); }
    bool aciertoCreado() const { return acierto_.has_value(); }
    bool falloCreado() const { return fallo_.has_value(); }
    const QPixmap &figura(int i) const { return figuras_.at(static_cast<std::size_t>(i)); }
    const QPixmap *reverso() const { return reverso_ ? &*reverso_ : nullptr; }
    const QPixmap *acierto() const { return acierto_ ? &*acierto_ : nullptr; }
    const QPixmap *fallo() const { return fallo_ ? &*fallo_ : nullptr; }

    std::array<QToolButton *, brivanta::kMaxCartas + 1> SpeedButton{}; // [0] unused
    QWidget *central = nullptr;
    QFrame *Panel1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *score = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QTimer *Timer1 = nullptr;

    QMenu *Archivo1 = nullptr;
    QAction *Nuevapartida1 = nullptr;
    QAction *N1 = nullptr;
    QAction *Salir1 = nullptr;
    QMenu *Opciones1 = nullptr;
    QAction *Niveldedificultad1 = nullptr;
    QAction *Records1 = nullptr;
    QMenu *Ayuda1 = nullptr;
    QAction *Acercade1 = nullptr;
    QAction *Ayuda2 = nullptr;

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void crearControles();
    void crearMenu();
    QIcon icono(brivanta::Dibujo d) const;
    // What a screen reader says for card k showing `d`.
    QString nombreAccesible(int k, brivanta::Dibujo d) const;

    brivanta::Juego juego_;
    bool activado_ = false;
    int enResize_ = 0;
    int anchoExterior_ = 0;
    int altoExterior_ = 0;

    std::array<QPixmap, brivanta::kNumFiguras + 1> figuras_{};
    std::optional<QPixmap> reverso_;
    std::optional<QPixmap> acierto_;
    std::optional<QPixmap> fallo_;
    // Icons made once from the pictures, so turning a card only swaps an icon.
    std::array<QIcon, brivanta::kNumFiguras + 1> iconosCara_{};
    QIcon iconoReverso_;
    QIcon iconoAcierto_;
    QIcon iconoFallo_;
    // Each face's name from the set's "caras.txt"; empty where it names none.
    std::array<QString, brivanta::kNumFiguras + 1> nombresCaras_{};
};

extern TForm1 *Form1;

// The game's icon at every size it is drawn at (32, 64 and 96 pixels), for every window: a window
// manager or task bar picks the size it shows.
QIcon iconoJuego();
