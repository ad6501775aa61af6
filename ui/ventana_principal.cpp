// SPDX-License-Identifier: GPL-3.0-or-later
#include "ventana_principal.h"

#include "baraja.h"
#include "caras.h"
#include "controles.h"
#include "dialogo.h"
#include "error.h"
#include "imagenes.h"
#include "rejilla.h"

#include "acerca_de.h"
#include "ayuda.h"
#include "dialogo_nivel.h"
#include "pregunta_nueva_partida.h"
#include "pregunta_salir.h"
#include "resumen_partida.h"
#include "tabla_records.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <string_view>

using namespace brivanta;

TForm1 *Form1 = nullptr;

namespace {

// The folder of the set's pictures, relative to the working folder.
constexpr const char *kCarpetaGraficos = "Graphics";

// "Graphics\\07.bmp": the way the loader takes a picture's name, and its error texts give it.
QString rutaGrafico(std::string_view nombre) {
    return QString::fromLatin1(kCarpetaGraficos) + QLatin1Char('\\') +
           QString::fromUtf8(nombre.data(), static_cast<qsizetype>(nombre.size()));
}

QString rutaFigura(int i) { return rutaGrafico(baraja::nombreCara(i)); }

// The picture, and on a high-density screen the one drawn for it: the button then shows whichever
// fits the screen it is on.
QIcon iconoDenso(const QPixmap &plano, const QString &ruta, qreal densidad) {
    QIcon icono(plano);
    if (const QPixmap densa = cargarDensa(ruta, plano.size(), densidad); !densa.isNull())
        icono.addPixmap(densa);
    return icono;
}

} // namespace

QIcon iconoJuego() {
    QIcon icono;
    for (const int densidad : baraja::kDensidades)
        if (const QImage img =
                imagenPropia(QStringLiteral(":/arte/") +
                             QString::fromStdString(baraja::conDensidad("icono.bmp", densidad)));
            !img.isNull())
            icono.addPixmap(QPixmap::fromImage(img));
    return icono;
}

QString TForm1::nombreAccesible(int k, Dibujo d) const {
    const QString carta = QStringLiteral("Carta %1, ").arg(k);
    switch (d.tipo) {
    case Dibujo::Tipo::Reverso:
        return carta + QStringLiteral("boca abajo");
    case Dibujo::Tipo::Acierto:
        return carta + QStringLiteral("emparejada");
    case Dibujo::Tipo::Fallo:
        return carta + QStringLiteral("perdida");
    case Dibujo::Tipo::Cara:
        if (d.figura >= 1 && d.figura <= kNumFiguras) {
            const QString &nombre = nombresCaras_[static_cast<std::size_t>(d.figura)];
            // A set that names no face (a folder made by hand) still tells its faces apart.
            return carta + QStringLiteral("boca arriba, ") +
                   (nombre.isEmpty() ? QStringLiteral("carta %1").arg(d.figura, 2, 10, QLatin1Char('0'))
                                     : nombre);
        }
        break;
    case Dibujo::Tipo::Vacio:
        break;
    }
    return QStringLiteral("Carta %1").arg(k);
}

TForm1::TForm1(Reloj reloj) : juego_(*this, std::move(reloj)) {
    setWindowTitle(kTituloAplicacion);
    setObjectName(QStringLiteral("Form1"));
    // Every dialog belongs to this window, or to the dialog beneath it.
    ponerVentanaPrincipal(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFont(fuente("Liberation Sans", 11));
    setWindowIcon(iconoJuego());
    crearControles();
    crearMenu();

    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, manejador([this] { Timer1Timer(); }));
    Timer1->start();
}

TForm1::~TForm1() = default;

void TForm1::crearControles() {
    central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);

    for (int k = 1; k <= kMaxCartas; ++k) {
        auto *b = new QToolButton(central);
        b->setObjectName(QStringLiteral("SpeedButton%1").arg(k));
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(false);
        b->setIconSize(QSize(32, 32));
        const auto celda = celdaDeBoton(k);
        b->resize(anchoDeColumna(celda.columna), kAltoBoton);
        b->setAccessibleName(nombreAccesible(k, {}));
        connect(b, &QToolButton::clicked, this, manejador([this, k] { SpeedButtonClick(k); }));
        SpeedButton[static_cast<std::size_t>(k)] = b;
    }

    Panel1 = new QFrame(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    Panel1->resize(178, 249);

    Button1 = new QPushButton(QStringLiteral("Nuevo Juego"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(16, 176, 145, 25);
    Button1->setAutoDefault(true);
    connect(Button1, &QPushButton::clicked, this, manejador([this] { Button1Click(); }));

    Button2 = new QPushButton(QStringLiteral("Salir del Juego"), Panel1);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(16, 208, 145, 25);
    Button2->setAutoDefault(true);
    connect(Button2, &QPushButton::clicked, this, manejador([this] { Button2Click(); }));

    // A sibling created after the panel, so it lies above it.
    // Font before title: the title is measured when set, in bold, and an earlier font would
    // load a face nothing draws with.
    GroupBox1 = new QGroupBox(central);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setFont(fuente("Liberation Sans", 12));
    GroupBox1->setTitle(QStringLiteral("PUNTUACIÓN"));
    GroupBox1->resize(157, 140);

    Label2 = etiqueta(GroupBox1, QStringLiteral("Label2"), QStringLiteral("NIVEL:"), 13, 24);
    Label3 = etiqueta(GroupBox1, QStringLiteral("Label3"), QStringLiteral("Fácil"), 63, 24);
    Label1 = etiqueta(GroupBox1, QStringLiteral("Label1"), QStringLiteral("PUNTOS:"), 13, 48);
    score = etiqueta(GroupBox1, QStringLiteral("score"), QStringLiteral("0"), 73, 48);
    Label4 = etiqueta(GroupBox1, QStringLiteral("Label4"), QStringLiteral("TOTAL BONUS:"), 13, 72);
    Label5 = etiqueta(GroupBox1, QStringLiteral("Label5"), QStringLiteral("0"), 111, 72);
    Label6 = etiqueta(GroupBox1, QStringLiteral("Label6"), QStringLiteral("Bonus:"), 104, 98);

    ProgressBar1 = new QProgressBar(GroupBox1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(18, 115, 126, 17);
    ProgressBar1->setRange(0, Juego::kBarraMax);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setAccessibleName(QStringLiteral("Bonus"));

    // Tab order: "Nuevo Juego" first; it holds the focus when the window opens.
    setTabOrder(Button1, Button2);
    Button1->setFocus(Qt::OtherFocusReason);
}

void TForm1::crearMenu() {
    QMenuBar *barra = menuBar();
    barra->setNativeMenuBar(false);
    barra->setObjectName(QStringLiteral("MainMenu1"));

    Archivo1 = barra->addMenu(QStringLiteral("&Juego"));
    Nuevapartida1 = Archivo1->addAction(QStringLiteral("&Nueva partida"));
    N1 = Archivo1->addSeparator();
    Salir1 = Archivo1->addAction(QStringLiteral("&Salir"));

    Opciones1 = barra->addMenu(QStringLiteral("&Opciones"));
    Niveldedificultad1 = Opciones1->addAction(QStringLiteral("&Nivel de dificultad"));

    // A command on the bar itself, with no drop-down.
    Records1 = barra->addAction(QStringLiteral("&Records..."));

    Ayuda1 = barra->addMenu(QStringLiteral("&Ayuda"));
    Acercade1 = Ayuda1->addAction(QStringLiteral("&Acerca de ..."));
    Ayuda2 = Ayuda1->addAction(QStringLiteral("A&yuda"));

    barra->installEventFilter(this);

    connect(Nuevapartida1, &QAction::triggered, this, manejador([this] { Nuevapartida1Click(); }));
    connect(Salir1, &QAction::triggered, this, manejador([this] { Salir1Click(); }));
    connect(Niveldedificultad1, &QAction::triggered, this, manejador([this] { Niveldedificultad1Click(); }));
    connect(Records1, &QAction::triggered, this, manejador([this] { Records1Click(); }));
    connect(Acercade1, &QAction::triggered, this, manejador([this] { Acercade1Click(); }));
    connect(Ayuda2, &QAction::triggered, this, manejador([this] { Ayuda2Click(); }));
}

namespace {

// The command on the bar itself whose access letter the key types, if that letter is its alone.
QAction *ordenDeLaBarra(const QMenuBar *barra, const QKeyEvent *k) {
    const auto mods = k->modifiers() & ~Qt::KeypadModifier;
    if ((mods != Qt::NoModifier && mods != Qt::AltModifier) || k->text().size() != 1)
        return nullptr;
    const QChar letra = k->text().front().toUpper();
    QAction *elegida = nullptr;
    int iguales = 0;
    for (QAction *a : barra->actions()) {
        if (!esLetraDeAcceso(a->text(), letra) || !a->isVisible())
            continue;
        ++iguales;
        elegida = a;
    }
    return iguales == 1 && !elegida->menu() && elegida->isEnabled() ? elegida : nullptr;
}

} // namespace

bool TForm1::eventFilter(QObject *obj, QEvent *e) {
    // With the bar entered by a tap of Alt, a letter only lights up a command that has no
    // drop-down; it runs it here, as Alt+letter and a click do.
    if (obj == menuBar() && e->type() == QEvent::KeyPress && menuBar()->hasFocus()) {
        if (QAction *orden = ordenDeLaBarra(menuBar(), static_cast<QKeyEvent *>(e))) {
            // Leave the bar first, so the focus is back where it was before the command runs.
            QKeyEvent salir(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(menuBar(), &salir);
            orden->trigger();
            return true;
        }
    }
    return QMainWindow::eventFilter(obj, e);
}

void TForm1::FormCreate() { FormResize(); }

void TForm1::coloca_botones(int paso) {
    // Row 1 chains from button 1; every other row takes its columns from row 1 and its top
    // from the row above.
    auto *primero = SpeedButton[1];
    primero->move(kOrigen, kOrigen);
    for (int c = 1; c < kColumnas; ++c) {
        auto *anterior = SpeedButton[static_cast<std::size_t>(kRejilla[0][static_cast<std::size_t>(c - 1)])];
        auto *b = SpeedButton[static_cast<std::size_t>(kRejilla[0][static_cast<std::size_t>(c)])];
        b->move(anterior->x() + paso, primero->y());
    }
    for (int r = 1; r < kFilas; ++r) {
        const auto &fila = kRejilla[static_cast<std::size_t>(r)];
        const auto &encima = kRejilla[static_cast<std::size_t>(r - 1)];
        const int top = SpeedButton[static_cast<std::size_t>(encima[0])]->y() + paso;
        for (int c = 0; c < kColumnas; ++c) {
            auto *arriba = SpeedButton[static_cast<std::size_t>(kRejilla[0][static_cast<std::size_t>(c)])];
            SpeedButton[static_cast<std::size_t>(fila[static_cast<std::size_t>(c)])]->move(arriba->x(), top);
        }
    }
}

void TForm1::FormResize() {
    // A size change below may report a resize that re-enters; two levels are enough to settle.
    if (enResize_ >= 2)
        return;
    ++enResize_;
    coloca_botones(kPaso);
    anchoExterior_ = SpeedButton[42]->x() + SpeedButton[42]->width() + Panel1->width() + 30;
    altoExterior_ = SpeedButton[37]->y() + 100;
    // Qt fixes the client area only: the outer size less a typical frame, title bar and menu bar.
    const QSize cliente(anchoExterior_ - kMarcoAncho, altoExterior_ - kMarcoAlto);
    if (central->size() != cliente || central->minimumSize() != cliente || central->maximumSize() != cliente)
        central->setFixedSize(cliente);
    const QSize total(cliente.width(), cliente.height() + menuBar()->sizeHint().height());
    if (minimumSize() != total || maximumSize() != total)
        setFixedSize(total);
    coloca_panel();
    --enResize_;
}

void TForm1::coloca_panel() {
    Panel1->move(anchoExterior_ - (Panel1->width() + 15), 8);
    GroupBox1->move(Panel1->x() + 11, Panel1->y() + 12);
}

void TForm1::resizeEvent(QResizeEvent *e) {
    QMainWindow::resizeEvent(e);
    if (central)
        protegido([this] { FormResize(); });
}

bool TForm1::event(QEvent *e) {
    const bool r = QMainWindow::event(e);
    // A window started minimised is first activated when the player restores it.
    if ((e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowStateChange) && !activado_ &&
        isActiveWindow() && !isMinimized()) {
        // Set before the first step, so a failing sequence is never started again.
        activado_ = true;
        QMetaObject::invokeMethod(
            this, [this] { protegido([this] { FormActivate(); }); }, Qt::QueuedConnection);
    }
    return r;
}

void TForm1::closeEvent(QCloseEvent *e) {
    e->accept();
    QCoreApplication::exit(0);
}

void TForm1::FormActivate() {
    juego_.nivel(true, false, false);
    inibotones();
    juego_.ponerPuntos(0, 0);
    nuevo();
    OKBottomDlg->mostrarModal();
}

void TForm1::mostrarNivel(const QString &nombre) { ponerTexto(Label3, nombre); }

void TForm1::mostrarCartas(int n) {
    if (n == 0)
        return;
    // The easiest level's cards are always on the board; only the slots beyond them come and go.
    for (int k = cartasDeNivel(Nivel::Facil) + 1; k <= kMaxCartas; ++k)
        SpeedButton[static_cast<std::size_t>(k)]->setVisible(k <= n);
}

void TForm1::inibotones() {
    juego_.inibotones();
    for (int i = 1; i <= kNumFiguras; ++i)
        figuras_[static_cast<std::size_t>(i)] = QPixmap();
    const QString rutaReverso = rutaGrafico(baraja::kMarcas[0]);
    const QString rutaAcierto = rutaGrafico(baraja::kMarcas[1]);
    const QString rutaFallo = rutaGrafico(baraja::kMarcas[2]);
    reverso_.emplace();
    *reverso_ = cargarBmp(rutaReverso);
    acierto_.emplace();
    *acierto_ = cargarBmp(rutaAcierto);
    fallo_.emplace();
    *fallo_ = cargarBmp(rutaFallo);
    for (int i = 1; i <= kNumFiguras; ++i)
        figuras_[static_cast<std::size_t>(i)] = cargarBmp(rutaFigura(i));

    // Only once every picture the game requires is in: the denser ones are never an error.
    const qreal densidad = densidadPantalla();
    iconoReverso_ = iconoDenso(*reverso_, rutaReverso, densidad);
    iconoAcierto_ = iconoDenso(*acierto_, rutaAcierto, densidad);
    iconoFallo_ = iconoDenso(*fallo_, rutaFallo, densidad);
    for (int i = 1; i <= kNumFiguras; ++i)
        iconosCara_[static_cast<std::size_t>(i)] =
            iconoDenso(figuras_[static_cast<std::size_t>(i)], rutaFigura(i), densidad);

    // What the faces show and how many are the set's own. Never an error: a set without the file
    // (or with one that cannot be read) names no face and has 45 of its own.
    const baraja::Caras caras = baraja::cargarCaras(kCarpetaGraficos);
    for (int i = 1; i <= kNumFiguras; ++i)
        nombresCaras_[static_cast<std::size_t>(i)] =
            QString::fromStdString(caras.nombres[static_cast<std::size_t>(i)]);
    juego_.ponerPropias(caras.propias);
    juego_.imagenesListas();
}

QIcon TForm1::icono(Dibujo d) const {
    switch (d.tipo) {
    case Dibujo::Tipo::Reverso:
        return iconoReverso_;
    case Dibujo::Tipo::Acierto:
        return iconoAcierto_;
    case Dibujo::Tipo::Fallo:
        return iconoFallo_;
    case Dibujo::Tipo::Cara:
        if (d.figura >= 1 && d.figura <= kNumFiguras)
            return iconosCara_[static_cast<std::size_t>(d.figura)];
        return {};
    case Dibujo::Tipo::Vacio:
        break;
    }
    return {};
}

void TForm1::mostrar(int slot, Dibujo d) {
    if (slot < 1 || slot > kMaxCartas)
        return;
    if (juego_.dibujo(slot) == d)
        return; // nothing to repaint
    auto *b = SpeedButton[static_cast<std::size_t>(slot)];
    b->setIcon(icono(d));
    b->setAccessibleName(nombreAccesible(slot, d));
}

void TForm1::barra(int posicion) {
    if (ProgressBar1->value() != posicion)
        ProgressBar1->setValue(posicion);
}

void TForm1::puntuacion(std::uint32_t puntos, std::uint32_t bonus) {
    const QString p = QString::number(puntos);
    const QString b = QString::number(bonus);
    if (score->text() != p) {
        score->setText(p);
        score->adjustSize();
    }
    if (Label5->text() != b) {
        Label5->setText(b);
        Label5->adjustSize();
    }
}

void TForm1::finDeJuego() { fingame->mostrarModal(); }

void TForm1::Nuevapartida1Click() { nueva_partida->mostrarModal(); }
void TForm1::Salir1Click() { salida->mostrarModal(); }
void TForm1::Niveldedificultad1Click() { OKBottomDlg->mostrarModal(); }
void TForm1::Records1Click() { Ganadores->mostrarModal(); }
void TForm1::Acercade1Click() { AboutBox->mostrarModal(); }

void TForm1::Ayuda2Click() {
    ponerFicheroAyuda(QStringLiteral("ayuda.hlp"));
    mostrarAyuda(this);
}
