// SPDX-License-Identifier: GPL-3.0-or-later
// The difficulty dialog "Nivel de Dificultad": a radio click switches the level at once, OK sets
// the card buttons of the level and always deals a new game. OK is the only way out.
#pragma once

#include "dialogo.h"
#include "juego.h"
#include "ventana_unica.h"

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

class TOKBottomDlg : public brivanta::Dialogo {
    Q_OBJECT
public:
    // Frame the window manager adds around the client area: the outer size less this is what Qt
    // can fix.
    static constexpr int kMarcoAncho = 6;
    static constexpr int kMarcoAlto = 29;

    TOKBottomDlg();

    // Sizes the dialog from its panel and its button.
    void FormCreate();
    int anchoExterior() const { return anchoExterior_; }
    int altoExterior() const { return altoExterior_; }

    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void OKBtnClick();

    QPushButton *OKBtn = nullptr;
    QFrame *Panel1 = nullptr;
    QLabel *Image14 = nullptr;
    QLabel *Image12 = nullptr;
    QLabel *Image13 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QRadioButton *RadioButton3 = nullptr;

protected:
    void FormActivate() override;

private:
    void elegir(brivanta::Nivel nivel, const QRadioButton *radio);

    int anchoExterior_ = 0;
    int altoExterior_ = 0;
};

extern brivanta::VentanaUnica<TOKBottomDlg> OKBottomDlg;
