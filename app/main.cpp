#include "ayuda.h"
#include "controles.h"
#include "error.h"
#include "estilo.h"
#include "fuentes.h"
#include "ventana_principal.h"
#include "ventanas.h"

#include <QApplication>
#include <QFont>
#include <QScreen>

namespace {

// Backstop: an error that escapes a handler is reported, never left to unwind through Qt.
class Aplicacion : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receptor, QEvent *evento) override {
        try {
            return QApplication::notify(receptor, evento);
        } catch (const std::exception &e) {
            brivanta::reportarExcepcion(e);
        } catch (...) {
            brivanta::reportarError(QStringLiteral("Unknown error"));
        }
        return false;
    }
};

} // namespace

int main(int argc, char *argv[]) {
    // The layout is in fixed pixels and dialogs keep their place, which Wayland does not allow.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    brivanta::usarFuentesPropias();
    Aplicacion app(argc, argv);
    QApplication::setApplicationName(brivanta::kTituloAplicacion);
    QApplication::setStyle(brivanta::crearEstilo());
    // The windows' own font is the default too: a control lays out its text once before its font
    // is set, and any other default would load one more face at start-up for nothing.
    QApplication::setFont(brivanta::fuente(11));
    brivanta::ponerFicheroAyuda(QString());

    brivanta::crearVentanas();
    // Centred on the screen at its first showing.
    if (const QScreen *pantalla = QGuiApplication::primaryScreen()) {
        const QRect zona = pantalla->availableGeometry();
        const QSize exterior(Form1->anchoExterior(), Form1->altoExterior());
        Form1->move(zona.center() - QPoint(exterior.width() / 2, exterior.height() / 2));
    }
    Form1->show();
    Form1->activateWindow();
    const int estado = QApplication::exec();
    brivanta::destruirVentanas();
    return estado;
}
