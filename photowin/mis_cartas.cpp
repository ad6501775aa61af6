// SPDX-License-Identifier: GPL-3.0-or-later
#include "mis_cartas.h"

#include "biblioteca.h"
#include "imagenes.h"
#include "lectura.h"
#include "mensaje.h"
#include "tablero.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <new>

namespace brivanta {

namespace {

// Lists the saved card sets and acts on the one selected. Each row keeps its set's name in
// Qt::UserRole; elegida() reads it back, and the slots work from that name, not from the text
// shown. A slot that changes the sets then calls recargar, which rebuilds the rows, the state of
// the buttons and the board size. Failures of the library come as ErrorCartas and are shown in a
// window. usar and nuevas end in ofrecerPartida, whose yes sets jugar_ and closes the window;
// misCartas turns that flag into its result.
const QString kTitulo = QStringLiteral("Mis cartas");
// Faces in a row's strip, each at 2x: 64 pixels.
constexpr int kCarasTira = 4;
constexpr int kLadoTira = 64;

// The first faces side by side, from the 2x files: never the photos.
QPixmap tira(const QString &carpeta) {
    // Four places of 64 pixels, each with a gap of 4 after it: 272 by 64. Face k starts at (k - 1)
    // * 68, that is at 0, 68, 136 and 204.
    QPixmap p(kCarasTira * (kLadoTira + 4), kLadoTira);
    // A new pixmap holds undefined pixels; cleared, the place of a face that cannot be shown stays
    // see-through.
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    for (int k = 1; k <= kCarasTira; ++k) {
        const std::string nombre = baraja::conDensidad(baraja::nombreCara(k), 2);
        const baraja::Leido leido = baraja::leerFichero(
            QFile::encodeName(QDir(carpeta).filePath(QString::fromStdString(nombre))).toStdString(),
            kTamMaximoImagen);
        // A missing or unreadable face leaves its place empty and the others keep theirs; the same
        // goes below for one that does not decode.
        if (!leido)
            continue;
        const QImage img =
            decodificarImagen(QByteArray(leido.bytes.data(), std::ssize(leido.bytes)), Formato::Bmp);
        if (!img.isNull())
            pintor.drawImage(QRect((k - 1) * (kLadoTira + 4), 0, kLadoTira, kLadoTira), img);
    }
    return p;
}

QString fotosEnTexto(int n) { return n == 1 ? QStringLiteral("1 foto") : QStringLiteral("%1 fotos").arg(n); }

} // namespace

MisCartas::MisCartas(AjustesCartas ajustes, QWidget *padre) : QDialog(padre), a_(std::move(ajustes)) {
    setObjectName(QStringLiteral("misCartas"));
    setWindowTitle(kTitulo);
    auto *texto = new QLabel(QStringLiteral("&Barajas:"), this);
    lista_ = new QListWidget(this);
    lista_->setObjectName(QStringLiteral("lista"));
    lista_->setAccessibleName(QStringLiteral("Barajas"));
    // The very size of the pixmap from tira(), so the strips are not scaled down.
    lista_->setIconSize(QSize(kCarasTira * (kLadoTira + 4), kLadoTira));
    lista_->setSpacing(2);
    texto->setBuddy(lista_);

    usar_ = new QPushButton(QStringLiteral("&Usar"), this);
    usar_->setObjectName(QStringLiteral("usar"));
    auto *nuevas = new QPushButton(QStringLiteral("&Nuevas con fotos…"), this);
    nuevas->setObjectName(QStringLiteral("nuevas"));
    renombrar_ = new QPushButton(QStringLiteral("&Cambiar nombre…"), this);
    renombrar_->setObjectName(QStringLiteral("cambiarNombre"));
    quitar_ = new QPushButton(QStringLiteral("&Quitar"), this);
    quitar_->setObjectName(QStringLiteral("quitar"));
    auto *cerrar = new QPushButton(QStringLiteral("Ce&rrar"), this);
    cerrar->setObjectName(QStringLiteral("cerrar"));
    // Push buttons in a dialog are auto-default, and Return in the list would click one of them;
    // without that, Return activates the row.
    for (QPushButton *b : {usar_, nuevas, renombrar_, quitar_, cerrar})
        b->setAutoDefault(false);

    auto *botones = new QVBoxLayout;
    for (QPushButton *b : {usar_, nuevas, renombrar_, quitar_})
        botones->addWidget(b);
    botones->addStretch();
    botones->addWidget(cerrar);
    auto *fila = new QHBoxLayout;
    fila->addWidget(lista_, 1);
    fila->addLayout(botones);
    auto *textoTamano = new QLabel(QStringLiteral("&Tamaño del tablero:"), this);
    tamano_ = new QComboBox(this);
    tamano_->setObjectName(QStringLiteral("tamano"));
    // The value travels as the item's data, so mostrarTamano and elegirTamano do not depend on the
    // order of the entries.
    for (const TamanoTablero t : {TamanoTablero::Normal, TamanoTablero::Doble, TamanoTablero::Triple})
        tamano_->addItem(brivanta::textoTamano(t), static_cast<int>(t));
    textoTamano->setBuddy(tamano_);
    auto *filaTamano = new QHBoxLayout;
    filaTamano->addWidget(textoTamano);
    filaTamano->addWidget(tamano_);
    filaTamano->addStretch();
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(texto);
    todo->addLayout(fila);
    todo->addLayout(filaTamano);
    // Within the screen's available area at any scale, a title bar allowed for: the list gives
    // way and scrolls.
    const QRect disponible = (padre ? padre->screen() : screen())->availableGeometry();
    const QSize marco(fontMetrics().height(), 3 * fontMetrics().height());
    const int resto = botones->sizeHint().width() + 2 * todo->contentsMargins().left() + fila->spacing();
    // The list asks for up to 272 + 260 = 532 pixels. With 600 available, 16 for the frame and 200
    // for the rest it asks for 384, and on a very narrow screen for 0, never a negative width.
    lista_->setMinimumWidth(
        std::clamp(disponible.width() - marco.width() - resto, 0, lista_->iconSize().width() + 260));
    setMaximumSize(disponible.size() - marco);

    connect(usar_, &QPushButton::clicked, this, &MisCartas::usar);
    connect(nuevas, &QPushButton::clicked, this, &MisCartas::nuevas);
    connect(renombrar_, &QPushButton::clicked, this, &MisCartas::cambiarNombre);
    connect(quitar_, &QPushButton::clicked, this, &MisCartas::quitar);
    connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
    // Return, or a double click, on a row uses it.
    connect(lista_, &QListWidget::itemActivated, this, &MisCartas::usar);
    // Also fires while recargar empties and fills the list, so the slot has to cope with no
    // current row.
    connect(lista_, &QListWidget::currentRowChanged, this, &MisCartas::actualizarBotones);
    // The player's act only: showing the default must not save it.
    connect(tamano_, &QComboBox::activated, this, &MisCartas::elegirTamano);

    // Done once, before the first listing. A failure is shown and the window goes on to list the
    // sets all the same.
    try {
        for (const QString &l : Biblioteca(a_.datos, a_.instaladas, a_.sistema).ordenar())
            qInfo("%s", qPrintable(l));
    } catch (const ErrorCartas &e) {
        mostrarError(this, kTitulo, frase(e.texto()));
    }
    // An empty name selects the set in use.
    recargar({});
    lista_->setFocus();
}

void MisCartas::recargar(const QString &elegida) {
    // A new Biblioteca for each reload; `elegida` is the name of the set to select once the rows
    // are rebuilt.
    const Biblioteca b(a_.datos, a_.instaladas, a_.sistema);
    lista_->clear();
    // Fixed, so the dates match the Spanish texts around them whatever the system's language.
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    int fila = -1;
    for (const BarajaGuardada &g : b.listar()) {
        QStringList partes;
        partes.append(g.delJuego ? QStringLiteral("dibujos del juego") : fotosEnTexto(g.fotos));
        if (g.fecha.isValid())
            partes.append(es.toString(g.fecha, QLocale::ShortFormat));
        if (g.enUso)
            partes.append(QStringLiteral("en uso"));
        // Given the list as its parent, the item is appended at once: that is why its row is
        // count() - 1 below. A set of 12 photos with no valid date, in use, has "12 fotos · en
        // uso" as its second line.
        auto *item = new QListWidgetItem(QIcon(tira(g.carpeta)),
                                         g.nombre + u'\n' + partes.join(QStringLiteral(" · ")), lista_);
        item->setData(Qt::UserRole, g.nombre);
        // Read once, in full: the strip shows only faces.
        QStringList leido{g.nombre};
        leido.append(g.delJuego ? QStringLiteral("dibujos del juego") : fotosEnTexto(g.fotos));
        if (g.fecha.isValid())
            leido.append(QStringLiteral("hecha el %1").arg(es.toString(g.fecha, QLocale::LongFormat)));
        if (g.enUso)
            leido.append(QStringLiteral("en uso"));
        item->setData(Qt::AccessibleTextRole, leido.join(QStringLiteral(", ")));
        if (g.enUso) {
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
        }
        // A name asked for wins over the set in use, which counts only when none was asked for.
        if (g.nombre == elegida || (elegida.isEmpty() && g.enUso))
            fila = lista_->count() - 1;
    }
    // Without a match the first row is selected. In an empty list row 0 does not exist, so nothing
    // is, and the buttons go off.
    lista_->setCurrentRow(fila < 0 ? 0 : fila);
    // Called directly too, so the buttons do not depend on the row number having changed.
    actualizarBotones();
    // Without a choice of the player's, the size shown follows the set in use.
    mostrarTamano();
}

void MisCartas::mostrarTamano() {
    // The box is locked but still filled in below, so it shows a size although it cannot be
    // changed.
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        tamano_->setEnabled(false);
        tamano_->setToolTip(QStringLiteral("El tamaño lo fija la variable QT_SCALE_FACTOR."));
    }
    const QScreen *pantalla = screen();
    // A saved size wins. The default is worked out from whether the set in use has photos and from
    // the screen's available size, empty when there is no screen.
    const TamanoTablero t = tamanoGuardado(a_.datos).value_or(
        tamanoPorDefecto(enUsoConFotos(a_.datos), pantalla ? pantalla->availableGeometry().size() : QSize()));
    // Setting the index from code does not emit activated, so elegirTamano does not run and
    // nothing is saved.
    tamano_->setCurrentIndex(tamano_->findData(static_cast<int>(t)));
}

void MisCartas::elegirTamano(int indice) {
    const auto t = static_cast<TamanoTablero>(tamano_->itemData(indice).toInt());
    // Here a failure comes back as text, not as an exception; empty means saved. After one, the
    // box returns to the size that holds, not the one just picked.
    if (const QString fallo = guardarTamano(a_.datos, t); !fallo.isEmpty()) {
        mostrarError(this, kTitulo, frase(fallo));
        mostrarTamano();
    }
}

QString MisCartas::elegida() const {
    const QListWidgetItem *item = lista_->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void MisCartas::actualizarBotones() {
    // The game's own set can be used but neither renamed nor removed.
    const bool propia = !elegida().isEmpty() && elegida() != Biblioteca::nombreDelJuego();
    renombrar_->setEnabled(propia);
    quitar_->setEnabled(propia);
    usar_->setEnabled(!elegida().isEmpty());
}

void MisCartas::ofrecerPartida(const QString &nombre) {
    if (preguntar(this, kTitulo,
                  QStringLiteral("Se juega con «%1». ¿Quiere empezar una partida?").arg(nombre),
                  QStringLiteral("&Jugar"), QStringLiteral("&Ahora no"))) {
        // The flag carries the answer, since misCartas does not look at the dialog's result. With
        // a no, the window stays open.
        jugar_ = true;
        accept();
    }
}

void MisCartas::usar() {
    // A copy, which outlives the row: recargar deletes every item in the list.
    const QString nombre = elegida();
    if (nombre.isEmpty())
        return;
    Biblioteca b(a_.datos, a_.instaladas, a_.sistema);
    try {
        b.usar(nombre);
    } catch (const ErrorCartas &e) {
        mostrarError(this, kTitulo, frase(e.texto()));
        recargar(nombre);
        return;
    }
    // Before the check, so the rows behind the notice already mark the set really in use.
    recargar(nombre);
    // Read back: another window or command may have chosen meanwhile.
    if (b.enUso() != nombre) {
        avisar(
            this, kTitulo,
            QStringLiteral("Otra ventana del juego ha elegido después «%1»; elija otra vez si quiere «%2».")
                .arg(b.enUso(), nombre));
        return;
    }
    ofrecerPartida(nombre);
}

void MisCartas::nuevas() {
    // Leaving the photo reading or the name question without a result ends here, before
    // ponerSinParar is called.
    const std::optional<CartasPreparadas> p = leerFotosConVentanas(a_, this);
    if (!p)
        return;
    const QString nombre = pedirNombreBaraja(a_, this, kTitulo, p->fotos);
    if (nombre.isEmpty())
        return;
    InformeCartas informe;
    try {
        // The window takes no input while the cards are put in place. Each path below enables it
        // again before it reloads or shows a message; a new way out must do the same.
        setEnabled(false);
        informe = ponerSinParar(a_, *p, nombre);
        setEnabled(true);
    } catch (const ErrorCartas &e) {
        setEnabled(true);
        mostrarError(this, kTitulo, textoNoSePone(e, a_.datos), detalleNoSePone(e, a_.datos));
        // The new name may not exist after a failure, so the set in use is selected.
        recargar({});
        return;
    } catch (const std::bad_alloc &) {
        setEnabled(true);
        mostrarError(
            this, kTitulo,
            QStringLiteral("No hay memoria suficiente para guardar las cartas; no se ha cambiado nada."));
        return;
    }
    // The name in the report, not the one typed, is what the rows are searched for.
    recargar(informe.nombre);
    if (informe.enUso != informe.nombre) {
        avisar(this, kTitulo,
               QStringLiteral(
                   "Las cartas nuevas están en Mis cartas con el nombre «%1», pero otra ventana del juego "
                   "ha elegido después «%2».")
                   .arg(informe.nombre, informe.enUso));
        return;
    }
    ofrecerPartida(informe.nombre);
}

void MisCartas::cambiarNombre() {
    const QString viejo = elegida();
    // The button is off in these cases, but the method is public and can be called without it.
    if (viejo.isEmpty() || viejo == Biblioteca::nombreDelJuego())
        return;
    const QString nuevo = a_.pedirNombre(this, QStringLiteral("Cambiar nombre"),
                                         QStringLiteral("&Nuevo nombre de «%1»:").arg(viejo), viejo);
    if (nuevo.isEmpty() || nuevo == viejo)
        return;
    try {
        // Selects the name the library returns. If the renaming throws, this reload does not
        // happen and the handler selects the old name again.
        recargar(Biblioteca(a_.datos, a_.instaladas, a_.sistema).cambiarNombre(viejo, nuevo));
    } catch (const ErrorCartas &e) {
        mostrarError(this, kTitulo, frase(e.texto()));
        recargar(viejo);
    }
}

void MisCartas::quitar() {
    const QString nombre = elegida();
    if (nombre.isEmpty() || nombre == Biblioteca::nombreDelJuego())
        return;
    Biblioteca b(a_.datos, a_.instaladas, a_.sistema);
    // Read before asking, because the question warns that play will go on with the game's cards.
    const bool enUso = b.enUso() == nombre;
    QString pregunta =
        QStringLiteral("¿Llevar «%1» a la papelera? Podrá recuperarla desde la papelera del escritorio.")
            .arg(nombre);
    if (enUso)
        pregunta += QStringLiteral(" Ahora se juega con ella: se jugará con las cartas del juego.");
    if (!preguntar(this, kTitulo, pregunta, QStringLiteral("&Quitar"), QStringLiteral("&Cancelar")))
        return;
    try {
        b.quitar(nombre);
    } catch (const ErrorCartas &e) {
        mostrarError(this, kTitulo, frase(e.texto()));
    }
    // Runs after a failure too, so the list shows what is really there; the removed name can no
    // longer be selected, hence the set in use.
    recargar({});
}

FinCartas misCartas(const AjustesCartas &a) {
    MisCartas ventana(a);
    ventana.exec();
    return ventana.jugar() ? FinCartas::Jugar : FinCartas::Nada;
}

} // namespace brivanta
