// SPDX-License-Identifier: GPL-3.0-or-later
#include "cartas_con_fotos.h"

#include "mensaje.h"
#include "ventana_progreso.h"
#include "vista_previa.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <memory>
#include <new>
#include <utility>

namespace brivanta {

namespace {

// Carries the photo flow through its windows: cartasConFotos takes the faces from
// leerFotosConVentanas, the name from pedirNombreBaraja, and hands both to ponerSinParar, whose
// worker thread calls ponerCartas. An empty folder, an empty name or an empty optional means the
// player stopped, and ends the flow quietly. Failures arrive as exceptions and become windows
// here, their wording chosen by what ErrorCartas::cambios() reports. volverConVentanas is a
// separate entry that reads the same AjustesCartas.
const QString kTitulo = QStringLiteral("Cartas con mis fotos");
const QString kTituloVuelta = QStringLiteral("Volver a las cartas del juego");

} // namespace

// Treats e.error() as an errno value, but only once cambios() is Ninguno. EROFS with nothing
// changed gives the sentence naming the data folder; the same EROFS after a change gives the
// error's own text.
QString textoNoSePone(const ErrorCartas &e, const QString &datos) {
    // The window's own sentences say that nothing changed: only for a step that changed nothing.
    if (e.cambios() != Cambios::Ninguno)
        return frase(e.texto());
    switch (e.error()) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral(
                   "El disco está lleno: no caben las cartas nuevas en %1. Libere espacio y vuelva "
                   "a intentarlo; no se ha cambiado nada.")
            .arg(QDir::toNativeSeparators(datos));
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOTDIR:
    case ENOENT:
        return QStringLiteral("No se puede escribir en la carpeta de datos del juego, %1. Permita escribir "
                              "en ella y vuelva a intentarlo; no se ha cambiado nada.")
            .arg(QDir::toNativeSeparators(datos));
    default:
        return frase(e.texto());
    }
}

// Compares against the very string textoNoSePone falls back to, so both must build it as
// frase(e.texto()); if one differed, the window would show the same line twice.
QString detalleNoSePone(const ErrorCartas &e, const QString &datos) {
    const QString linea = frase(e.texto());
    return textoNoSePone(e, datos) == linea ? QString() : linea;
}

QString pedirNombreConDialogo(QWidget *padre, const QString &titulo, const QString &texto,
                              const QString &sugerido) {
    // A photo window of its own, not QInputDialog: a key held down since the preview neither
    // types into the name nor answers it.
    DialogoFotos d(titulo, padre);
    d.setObjectName(QStringLiteral("nombreBaraja"));
    auto *etiqueta = new QLabel(texto, &d);
    // The set's name in it is the player's: text, never markup.
    etiqueta->setTextFormat(Qt::PlainText);
    auto *linea = new QLineEdit(sugerido, &d);
    linea->setObjectName(QStringLiteral("nombre"));
    // "&Nombre de la baraja:" is read out as "Nombre de la baraja"; the label itself keeps its
    // marks.
    linea->setAccessibleName(QString(texto).remove(u'&').remove(u':'));
    linea->selectAll();
    // With a buddy set, the label's & becomes an access key that moves the focus to the line edit;
    // without one it would show as a plain ampersand.
    etiqueta->setBuddy(linea);
    auto *botones = new QDialogButtonBox(&d);
    QPushButton *aceptar = botones->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
    aceptar->setObjectName(QStringLiteral("si"));
    aceptar->setDefault(true);
    QPushButton *cancelar = botones->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("no"));
    d.botonCancelar(cancelar);
    // An emptied name is no answer: Return waits for one, Esc gives up.
    QObject::connect(linea, &QLineEdit::textChanged, aceptar,
                     [aceptar](const QString &t) { aceptar->setEnabled(!t.trimmed().isEmpty()); });
    // The line edit got its text before the connection was made, so textChanged has not run for
    // it; a blank suggestion must disable the button here.
    aceptar->setEnabled(!sugerido.trimmed().isEmpty());
    QObject::connect(aceptar, &QPushButton::clicked, &d, &QDialog::accept);
    // Must be done(), not reject(): DialogoFotos::reject() answers by clicking this same button,
    // so the click would lead back to itself.
    QObject::connect(cancelar, &QPushButton::clicked, &d, [&d] { d.done(QDialog::Rejected); });
    auto *todo = new QVBoxLayout(&d);
    todo->addWidget(etiqueta);
    todo->addWidget(linea);
    todo->addWidget(botones);
    // Without a parent the dialog's own screen is measured. With characters 8 pixels wide the line
    // asks for 360, but on a screen 640 wide it gets 320.
    const QRect disponible = (padre ? padre->screen() : d.screen())->availableGeometry();
    linea->setMinimumWidth(std::min(d.fontMetrics().averageCharWidth() * 45, disponible.width() / 2));
    linea->setFocus();
    // The text comes back as typed, spaces included; Aceptar is disabled for a blank one, so an
    // empty result means cancelled.
    return d.exec() == QDialog::Accepted ? linea->text() : QString();
}

QString pedirNombreBaraja(const AjustesCartas &a, QWidget *padre, const QString &titulo,
                          const QString &fotos) {
    // Only the first suggestion comes from the photo folder; after a refusal it is the refused
    // name, so the player corrects it instead of starting over.
    QString sugerido = nombreParaFotos(fotos);
    for (;;) {
        QString nombre = a.pedirNombre(padre, QStringLiteral("Nuevas con fotos"),
                                       QStringLiteral("&Nombre de la baraja:"), sugerido);
        if (nombre.isEmpty())
            return {};
        const QString razon = razonNombre(nombre);
        if (razon.isEmpty())
            return nombre;
        // Said, then asked again with the name as typed: the photos read are not lost.
        mostrarError(padre, titulo,
                     frase(QStringLiteral("no se puede llamar «%1» a una baraja: %2").arg(nombre, razon)));
        sugerido = std::move(nombre);
    }
}

namespace {

// A folder that gave no set changed nothing: the player may choose another one.
bool elegirOtraCarpeta(QWidget *padre, const QString &texto) {
    Mensaje m(Mensaje::Tipo::Error, kTitulo, texto, {}, padre);
    m.botonSi(QStringLiteral("&Elegir otra carpeta"));
    m.botonNo(QStringLiteral("&Cancelar"));
    return m.exec() == QDialog::Accepted;
}

} // namespace

std::optional<CartasPreparadas> leerFotosConVentanas(const AjustesCartas &a, QWidget *padre) {
    for (;;) {
        const QString fotos = a.elegir(padre);
        if (fotos.isEmpty())
            return std::nullopt;
        CartasPreparadas preparadas;
        try {
            // The callback keeps its own copy of the folder but only a reference to the settings,
            // which must stay alive and unchanged while it runs. The window is local to the try
            // block, so it is gone before a handler below shows its message.
            VentanaProgreso progreso(
                [&a, fotos](const AvanceCartas &avance) { return a.preparar(fotos, avance); }, padre);
            preparadas = progreso.ejecutar();
        } catch (const CartasCanceladas &) {
            return std::nullopt;
        } catch (const ErrorCartas &e) {
            // Another folder is offered only when nothing changed; otherwise the error is shown
            // and the flow ends.
            if (e.cambios() == Cambios::Ninguno) {
                if (elegirOtraCarpeta(padre, frase(e.texto())))
                    continue;
            } else {
                mostrarError(padre, kTitulo, frase(e.texto()));
            }
            return std::nullopt;
        } catch (const std::bad_alloc &) {
            mostrarError(
                padre, kTitulo,
                QStringLiteral("No hay memoria suficiente para leer estas fotos; no se ha cambiado nada."));
            return std::nullopt;
        }
        // The folder is needed later, when pedirNombreBaraja derives the suggested name from it,
        // so a reader that left it empty gets the chosen one.
        if (preparadas.fotos.isEmpty())
            preparadas.fotos = fotos;
        VistaPrevia vista(preparadas, padre);
        if (vista.exec() != QDialog::Accepted)
            return std::nullopt;
        return preparadas;
    }
}

// The worker uses this function's locals and arguments by reference, so no path may leave before
// the thread has ended.
InformeCartas ponerSinParar(const AjustesCartas &a, const CartasPreparadas &p, const QString &nombre,
                            QWidget *padre) {
    InformeCartas informe;
    std::exception_ptr error;
    std::unique_ptr<QThread> hilo(QThread::create([&] {
        try {
            informe = ponerCartas(p, a.datos, a.instaladas, a.sistema, nombre);
        } catch (...) {
            // An exception may not leave the thread's function, as that would end the program; it
            // is kept here and thrown again on the calling thread.
            error = std::current_exception();
        }
    }));
    // A flush to a slow disk may take seconds: a window says what is going on meanwhile.
    DialogoFotos guardando(kTitulo, padre);
    guardando.setObjectName(QStringLiteral("guardandoFotos"));
    guardando.setWindowModality(Qt::ApplicationModal);
    auto *texto = new QLabel(QStringLiteral("Guardando las cartas nuevas en Mis cartas…"), &guardando);
    auto *barra = new QProgressBar(&guardando);
    // A range of 0 to 0 makes the bar a busy indicator: ponerCartas is given no progress callback.
    barra->setRange(0, 0);
    barra->setTextVisible(false);
    barra->setAccessibleName(texto->text());
    auto *todo = new QVBoxLayout(&guardando);
    todo->addWidget(texto);
    todo->addWidget(barra);
    todo->setSizeConstraint(QLayout::SetFixedSize);
    QEventLoop espera;
    // Connected before start(), so a very quick write cannot finish unnoticed. The signal comes
    // from the worker and is queued to this thread, where the loop below handles it.
    QObject::connect(hilo.get(), &QThread::finished, &espera, &QEventLoop::quit);
    hilo->start();
    guardando.show();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Input goes nowhere meanwhile: the windows only paint.
    espera.exec(QEventLoop::ExcludeUserInputEvents);
    QGuiApplication::restoreOverrideCursor();
    // finished is emitted just before the thread really ends. Waiting makes informe and error fit
    // to read and lets the QThread be destroyed.
    hilo->wait();
    guardando.hide();
    if (error)
        std::rethrow_exception(error);
    return informe;
}

FinCartas cartasConFotos(const AjustesCartas &a) {
    const std::optional<CartasPreparadas> preparadas = leerFotosConVentanas(a, nullptr);
    if (!preparadas)
        return FinCartas::Nada;
    const QString nombre = pedirNombreBaraja(a, nullptr, kTitulo, preparadas->fotos);
    if (nombre.isEmpty())
        return FinCartas::Nada;

    InformeCartas informe;
    try {
        informe = ponerSinParar(a, *preparadas, nombre);
    } catch (const ErrorCartas &e) {
        mostrarError(nullptr, kTitulo, textoNoSePone(e, a.datos), detalleNoSePone(e, a.datos));
        return FinCartas::Nada;
    } catch (const std::bad_alloc &) {
        mostrarError(
            nullptr, kTitulo,
            QStringLiteral("No hay memoria suficiente para poner las cartas; no se ha cambiado nada."));
        return FinCartas::Nada;
    }

    QStringList detalle;
    for (const QString &aviso : std::as_const(informe.avisos))
        detalle.append(frase(aviso));
    // Warnings are appended after arg() has run, so a "%1" inside one stays as it is.
    QString texto =
        QStringLiteral("Las cartas nuevas están en Mis cartas con el nombre «%1».").arg(informe.nombre);
    if (!detalle.isEmpty())
        texto += u' ' + detalle.join(u' ');
    // If this set was stored as "Verano" and the report says "Boda" is in use, the player is told
    // so and the result is still Puestas.
    if (informe.enUso != informe.nombre) {
        // Another window or command chose after this one: said as it is, no game offered.
        texto += QStringLiteral(" Otra ventana del juego ha elegido después «%1»; puede usar estas desde "
                                "Mis cartas.")
                     .arg(informe.enUso);
        avisar(nullptr, kTitulo, texto);
        return FinCartas::Puestas;
    }
    texto += QStringLiteral(" ¿Quiere empezar una partida con ellas?");
    // Declining still returns Puestas, since the set is already in place; starting the game is
    // left to the caller.
    return preguntar(nullptr, kTitulo, texto, QStringLiteral("&Jugar"), QStringLiteral("&Ahora no"))
               ? FinCartas::Jugar
               : FinCartas::Puestas;
}

void volverConVentanas(const AjustesCartas &a) {
    if (!hayBarajaPropia(a.datos, a.instaladas)) {
        avisar(nullptr, kTituloVuelta,
               QStringLiteral("Ya se juega con las cartas del juego. Sus barajas siguen en Mis cartas. No se "
                              "ha cambiado nada."));
        return;
    }
    if (!preguntar(nullptr, kTituloVuelta,
                   QStringLiteral("¿Volver a las cartas del juego? Sus barajas no se borran: siguen en Mis "
                                  "cartas, para elegirlas otra vez."),
                   QStringLiteral("&Volver"), QStringLiteral("&Cancelar")))
        return;
    try {
        // Runs on the calling thread, with no waiting window; the message after it is reached only
        // if nothing was thrown.
        volverALasDelJuego(a.datos, a.instaladas, a.sistema);
        avisar(nullptr, kTituloVuelta,
               QStringLiteral("Vuelven las cartas del juego. Sus barajas siguen en Mis cartas."));
    } catch (const ErrorCartas &e) {
        // textoNoSePone does not fit here: its full-disk sentence speaks of new cards that do not
        // fit.
        mostrarError(nullptr, kTituloVuelta, frase(e.texto()));
    }
}

} // namespace brivanta
