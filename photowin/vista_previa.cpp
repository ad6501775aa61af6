// SPDX-License-Identifier: GPL-3.0-or-later
#include "vista_previa.h"

#include "informe_fotos.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace brivanta {

namespace {

// Builds the dialog that shows a prepared set of cards before it is used, together with the texts
// and pictures in it. The constructor stacks a heading, the scrolling grid of faces, the sentence
// on the game's own cards, the photos left out if there are some, and the two buttons. Sizes are
// worked out from the screen and the font before the dialog is laid out, so the grid must have its
// width before the texts get their heights. Faces are numbered from 1, the lists behind them from
// 0. The set is only read; the answer is the dialog's result.
constexpr int kColumnas = 6;

// Plain text, so a folder name holding something like "<b>" shows as it is instead of being taken
// for markup.
QLabel *texto(QWidget *padre, const QString &nombre, const QString &t) {
    auto *l = new QLabel(t, padre);
    l->setObjectName(nombre);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

// A name under a face: shown whole over as many lines as it needs, never cut. A screen reader
// skips it, having read the face by the same name.
class NombreBajoCara : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
};

// What a screen reader gets for a NombreBajoCara: marked invisible and without text, while the
// label itself stays on the screen.
class NombreOculto : public QAccessibleWidget {
public:
    explicit NombreOculto(QWidget *w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
    QString text(QAccessible::Text) const override { return {}; }
};

// Qt asks by class name, from an object's own class up through its bases. The match needs the
// Q_OBJECT in NombreBajoCara, without which the label would report itself as a QLabel. Null leaves
// the object to the other factories and Qt's own interfaces.
QAccessibleInterface *fabricaNombres(const QString &clase, QObject *o) {
    if (clase == QLatin1String("brivanta::NombreBajoCara") && o->isWidgetType())
        return new NombreOculto(static_cast<QWidget *>(o));
    return nullptr;
}

} // namespace

QString nombreAccesible(int, const QString &foto) {
    // Cuts at the last dot only: "abuela.2.jpg" gives "abuela.2". A name like ".jpg" leaves
    // nothing, so it is returned whole.
    const QString sinExtension = QFileInfo(foto).completeBaseName();
    return sinExtension.isEmpty() ? foto : sinExtension;
}

// The faces made from photos come first and the game's follow. With 7 made and several left to the
// game, the range starts at 7 + 1, padded to "08", and ends at kCarasBaraja; a single card left to
// the game is therefore kCarasBaraja itself.
QString textoDelJuego(const CartasPreparadas &p) {
    const int n = static_cast<int>(p.caras.size());
    const int delJuego = p.delJuego();
    QString t;
    if (delJuego == 0)
        t = QStringLiteral("Las %1 cartas son de sus fotos; ninguna es del juego.").arg(kCarasBaraja);
    else if (delJuego == 1)
        t = QStringLiteral("%1 cartas son de sus fotos; 1 es del juego (la carta %2).")
                .arg(n)
                .arg(kCarasBaraja);
    else
        t = QStringLiteral("%1 %2 de sus fotos; %3 son del juego (las cartas %4 a %5).")
                .arg(n)
                .arg(n == 1 ? QStringLiteral("carta es") : QStringLiteral("cartas son"))
                .arg(delJuego)
                .arg(n + 1, 2, 10, QLatin1Char('0'))
                .arg(kCarasBaraja);
    // The one arg() fills both %1.
    if (p.sobran)
        t += QStringLiteral(" Hay más de %1 fotos: se usan las %1 primeras.").arg(kCarasBaraja);
    return t;
}

// `cara` counts from 1; at() throws for a number outside the set.
QImage imagenVista(const CartasPreparadas &p, int cara, qreal escala) {
    const auto &tamanos = p.caras.at(static_cast<std::size_t>(cara - 1));
    // 64 pixels is the @2x picture; a denser screen gets the @3x one, at 1.5 device pixels each.
    QImage i = escala > 1.25 ? tamanos[2] : tamanos[1];
    // Set on this copy, so the set's own picture keeps its ratio. A picture 96 pixels wide gets 96
    // / 64 = 1.5 and so takes up 64 window pixels, just the label's side.
    i.setDevicePixelRatio(qreal(i.width()) / kLadoVista);
    return i;
}

namespace {

// Face k above its photo's name, in cell k of a grid `columnas` wide.
void ponerCara(QGridLayout *celdas, const CartasPreparadas &p, int k, int columnas, int ancho, qreal escala) {
    // The grid layout must already be installed on its widget, which becomes the parent of both
    // labels.
    QWidget *rejilla = celdas->parentWidget();
    // `usadas` runs parallel to `caras`: entry k - 1 names the photo of face k.
    const QString &foto = p.usadas.at(k - 1);
    auto *cara = new QLabel(rejilla);
    cara->setObjectName(QStringLiteral("cara%1").arg(k, 2, 10, QLatin1Char('0')));
    cara->setPixmap(QPixmap::fromImage(imagenVista(p, k, escala)));
    cara->setFixedSize(kLadoVista, kLadoVista);
    cara->setAccessibleName(nombreAccesible(k, foto));
    cara->setAccessibleDescription(QStringLiteral("Carta %1").arg(k, 2, 10, QLatin1Char('0')));
    cara->setToolTip(foto);
    auto *nombre = new NombreBajoCara(rejilla);
    nombre->setObjectName(QStringLiteral("nombre%1").arg(k, 2, 10, QLatin1Char('0')));
    nombre->setTextFormat(Qt::PlainText);
    nombre->setWordWrap(true);
    nombre->setText(partible(fotos::nombreEnLinea(foto), 8));
    nombre->setToolTip(foto);
    nombre->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    nombre->setFixedWidth(ancho);
    // Each line of faces takes two grid rows, pictures above names. With 6 columns, face 8 has 7 /
    // 6 * 2 = 2 and 7 % 6 = 1: picture in row 2, name in row 3, column 1.
    const int fila = (k - 1) / columnas * 2;
    const int columna = (k - 1) % columnas;
    celdas->addWidget(cara, fila, columna, Qt::AlignHCenter | Qt::AlignBottom);
    celdas->addWidget(nombre, fila + 1, columna, Qt::AlignHCenter | Qt::AlignTop);
}

} // namespace

VistaPrevia::VistaPrevia(const CartasPreparadas &p, QWidget *padre)
    : DialogoFotos(QStringLiteral("Cartas con mis fotos"), padre) {
    setObjectName(QStringLiteral("vistaPrevia"));
    // Runs once, on the first preview, before the labels it serves are created.
    static const bool fabrica = [] {
        QAccessible::installFactory(fabricaNombres);
        return true;
    }();
    (void)fabrica;
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(
        texto(this, QStringLiteral("cabecera"),
              partible(QStringLiteral("Estas son las cartas hechas con las fotos de %1. Todavía no "
                                      "se ha cambiado nada.")
                           .arg(QDir::toNativeSeparators(p.fotos)))));
    // caras() fixes the width, so width() is already right when the texts are measured against it
    // below, with no layout run yet.
    QScrollArea *vista = caras(p);
    todo->addWidget(vista, 1);
    todo->addWidget(texto(this, QStringLiteral("delJuego"), textoDelJuego(p)));
    if (!p.omitidas.isEmpty())
        ponerOmitidas(todo, p.omitidas);

    auto *botones = new QDialogButtonBox(this);
    usar_ = botones->addButton(QStringLiteral("&Usar estas cartas"), QDialogButtonBox::AcceptRole);
    usar_->setObjectName(QStringLiteral("usar"));
    usar_->setDefault(true);
    QPushButton *cancelar = botones->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("cancelar"));
    botonCancelar(cancelar);
    connect(usar_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    todo->addWidget(botones);
    // The texts wrap at the faces' width and keep the height that takes: a window laid out by
    // their one-line height drew the faces' frame over them.
    for (QLabel *l : findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        l->setMinimumHeight(l->heightForWidth(vista->width()));
    // With the focus starting here, both Return and Space take the cards.
    usar_->setFocus();
}

// With a parent, its screen counts: the dialog is not shown yet and may still be assigned to
// another.
QRect VistaPrevia::disponible() const {
    return (parentWidget() ? parentWidget()->screen() : screen())->availableGeometry();
}

// An allowance for margins and frames, not a measure, taken off both width and height: margins of
// 9 and a font 16 high give 18 + 64 = 82.
int VistaPrevia::marcos() const {
    return 2 * style()->pixelMetric(QStyle::PM_LayoutLeftMargin) + 4 * fontMetrics().height();
}

// The faces in a grid, face 01 first, as many columns as the screen holds (up to six) and up to
// three rows in view, fewer when the screen is short: the texts, the list of photos left out and
// the buttons keep their place on it.
QScrollArea *VistaPrevia::caras(const CartasPreparadas &p) {
    auto *rejilla = new QWidget;
    rejilla->setObjectName(QStringLiteral("caras"));
    auto *celdas = new QGridLayout(rejilla);
    const int ancho = kLadoVista + 2 * fontMetrics().averageCharWidth() * 3;
    // With `ancho` 106, spacing 6 and marcos() 82, a screen 480 wide gives 398 / 118 = 3 columns.
    // At least one is kept however narrow the screen.
    const int columnas = std::clamp(
        (disponible().width() - marcos()) / (ancho + celdas->horizontalSpacing() + 6), 1, kColumnas);
    for (int k = 1; k <= static_cast<int>(p.caras.size()); ++k)
        ponerCara(celdas, p, k, columnas, ancho, devicePixelRatioF());
    auto *desplazar = new QScrollArea(this);
    desplazar->setObjectName(QStringLiteral("desplazar"));
    desplazar->setAccessibleName(QStringLiteral("Cartas hechas con las fotos"));
    desplazar->setWidget(rejilla);
    desplazar->setWidgetResizable(true);
    desplazar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Height kept for the rest of the dialog, in text lines; the 8 extra make room for the title
    // and list of photos left out.
    const int resto = fontMetrics().height() * (p.omitidas.isEmpty() ? 12 : 20) + marcos();
    const int porFila = kLadoVista + 2 * fontMetrics().height() + celdas->verticalSpacing();
    // With a font 16 high and spacing 6 a row takes 64 + 32 + 6 = 102. On a height of 600 with
    // photos left out, (600 - 402) / 102 gives 1 row; without them, (600 - 274) / 102 gives 3.
    const int filas = std::clamp((disponible().height() - resto) / porFila, 1, 3);
    rejilla->adjustSize();
    const QSize natural = rejilla->sizeHint();
    // Room for the vertical bar is added because the horizontal one is off: otherwise the bar
    // would hide part of the last column with no way to scroll to it.
    desplazar->setFixedWidth(std::min(natural.width() + desplazar->verticalScrollBar()->sizeHint().width() +
                                          2 * desplazar->frameWidth(),
                                      disponible().width() - marcos()));
    desplazar->setMinimumHeight(std::min(natural.height(), filas * porFila) + 2 * desplazar->frameWidth());
    // On a very short screen the height left can be less than the one row always kept; the max()
    // stops the maximum from falling below the minimum.
    desplazar->setMaximumHeight(std::max(desplazar->minimumHeight(), disponible().height() - resto));
    return desplazar;
}

void VistaPrevia::ponerOmitidas(QVBoxLayout *todo, const QList<Omitida> &omitidas) {
    auto *titulo = texto(this, QStringLiteral("tituloOmitidas"),
                         omitidas.size() == 1
                             ? QStringLiteral("Esta foto se ha dejado fuera:")
                             : QStringLiteral("Estas %1 fotos se han dejado fuera:").arg(omitidas.size()));
    auto *lista = new QListWidget(this);
    lista->setObjectName(QStringLiteral("omitidas"));
    lista->setAccessibleName(titulo->text());
    // Both values go in with one arg() call, so a "%2" inside a photo's name is not replaced by
    // the reason.
    for (const Omitida &o : omitidas)
        lista->addItem(QStringLiteral("%1: %2").arg(fotos::nombreEnLinea(o.nombre), o.razon));
    // About six lines; a longer list scrolls instead of pushing the faces off the screen.
    lista->setMaximumHeight(fontMetrics().height() * 6);
    titulo->setBuddy(lista);
    todo->addWidget(titulo);
    todo->addWidget(lista);
}

} // namespace brivanta

#include "vista_previa.moc"
