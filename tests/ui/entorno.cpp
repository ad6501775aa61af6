// SPDX-License-Identifier: GPL-3.0-or-later
#include "entorno.h"

#include "acerca_de.h"
#include "aviso_record.h"
#include "dialogo_nivel.h"
#include "dialogo_nombre.h"
#include "pregunta_nueva_partida.h"
#include "pregunta_reintentar.h"
#include "pregunta_resetear.h"
#include "pregunta_salir.h"
#include "resumen_partida.h"
#include "tabla_records.h"
#include "ventana_principal.h"
#include "ventanas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace prueba {

// Gives each window test a scratch folder, a fresh window set and a clock that doesn't follow real
// time. Entorno copies the pictures, makes the folder current and creates the windows, and its
// destructor takes this down again. A modal dialog can hold its caller in a nested event loop, so
// alAparecerModal is armed before the call that opens one, while esperarModal and cerrarCajaError
// deal with one on its way or already up. comprobarSitio compares a control with its expected
// place and caption.
brivanta::Reloj relojGuionado(int inicioMs) {
    // Copies of the returned function share this counter, so a copied clock goes on from the last
    // reading instead of starting over.
    auto ms = std::make_shared<long long>(inicioMs);
    return [ms] { return brivanta::horaDe((*ms)++); };
}

QWidget *ventanaLlamada(const QString &nombre) {
    // The entries hold functions rather than pointers, so only the window asked for is touched;
    // listing the pointers themselves would make every dialog at once.
    const std::pair<const char *, std::function<QWidget *()>> ventanas[] = {
        {"Form1", [] { return Form1; }},
        {"AboutBox", [] { return AboutBox.get(); }},
        {"OKBottomDlg", [] { return OKBottomDlg.get(); }},
        {"player", [] { return player.get(); }},
        {"fingame", [] { return fingame.get(); }},
        {"salida", [] { return salida.get(); }},
        {"Ganadores", [] { return Ganadores.get(); }},
        {"nueva_partida", [] { return nueva_partida.get(); }},
        {"Nuevo_record", [] { return Nuevo_record.get(); }},
        {"reseteador", [] { return reseteador.get(); }},
        {"reintento", [] { return reintento.get(); }},
    };
    for (const auto &[n, ventana] : ventanas)
        if (nombre == QLatin1String(n))
            return ventana();
    return nullptr;
}

Entorno::Entorno(const QString &sinFichero, const QString &graficos) {
    anterior_ = QDir::currentPath();
    QDir().mkpath(dir_.filePath(QStringLiteral("Graphics")));
    QDirIterator it(graficos.isEmpty() ? QStringLiteral(BRIVANTA_GRAPHICS_DIR) : graficos, QDir::Files);
    while (it.hasNext()) {
        it.next();
        if (it.fileName() == sinFichero)
            continue;
        QFile::copy(it.filePath(), dir_.filePath(QStringLiteral("Graphics/") + it.fileName()));
    }
    // Entered before the windows are created, so relative paths they use resolve inside the copy.
    QDir::setCurrent(dir_.path());
    brivanta::crearVentanas(relojGuionado());
}

Entorno::~Entorno() {
    // Close whatever a failed test left open, innermost first.
    for (int i = 0; i < 20 && QApplication::activeModalWidget(); ++i)
        QApplication::activeModalWidget()->hide();
    // The windows go first, then the current folder is restored. dir_ removes the temporary folder
    // after this body, when it is no longer the current one.
    brivanta::destruirVentanas();
    QDir::setCurrent(anterior_);
}

void Entorno::arrancar(int nivel) {
    // Armed before show(), because the dialog comes up during the waits below. Level 2 clicks
    // RadioButton2 and then OKBtn; a control that isn't found is skipped.
    alAparecerModal([nivel](QWidget *w) {
        if (auto *radio = w->findChild<QRadioButton *>(QStringLiteral("RadioButton%1").arg(nivel)))
            radio->click();
        if (auto *ok = w->findChild<QAbstractButton *>(QStringLiteral("OKBtn")))
            ok->click();
    });
    Form1->show();
    Form1->activateWindow();
    // The activation step is queued behind the activation itself: wait for its dialog, not the flag.
    QTRY_VERIFY_WITH_TIMEOUT(OKBottomDlg->vecesMostrado() > 0 && !QApplication::activeModalWidget(), 5000);
    // The closed dialog hands the activation back asynchronously, and keys and focus reach only the
    // active window: wait for it, so a test starts from the game as the player sees it.
    Form1->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == Form1, 5000);
}

void alAparecerModal(std::function<void(QWidget *)> respuesta) {
    // Polls from the event loop, so it also runs inside a nested modal wait.
    auto *t = new QTimer(qApp);
    t->setInterval(5);
    auto visto = std::make_shared<bool>(false);
    QObject::connect(t, &QTimer::timeout, t, [t, respuesta = std::move(respuesta), visto] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || *visto)
            return;
        *visto = true;
        // Stopped before respuesta runs: a dialog opened by the answer may spin its own event
        // loop, and this timer must not answer that one too. It is deleted later because it is
        // still emitting its signal.
        t->stop();
        t->deleteLater();
        respuesta(w);
    });
    t->start();
}

QWidget *esperarModal(int ms) {
    QWidget *w = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            w = QApplication::activeModalWidget();
            return w && w->isVisible();
        },
        ms);
    // After a timeout w may hold a modal window that isn't visible, so it is tested again.
    return w && w->isVisible() ? w : nullptr;
}

QString cerrarCajaError() {
    auto *caja = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!caja)
        return {};
    QString texto = caja->text();
    caja->button(QMessageBox::Ok)->click();
    return texto;
}

bool ningunModalAbierto() { return QApplication::activeModalWidget() == nullptr; }

QAbstractButton *botonConTexto(QWidget *ventana, const QString &texto) {
    // The match is exact, so an access-key '&' in the caption has to be part of texto.
    for (auto *b : ventana->findChildren<QAbstractButton *>())
        if (b->text() == texto)
            return b;
    return nullptr;
}

QString textoDe(const QWidget *c) {
    if (const auto *l = qobject_cast<const QLabel *>(c))
        return l->text();
    if (const auto *b = qobject_cast<const QAbstractButton *>(c))
        return b->text();
    if (const auto *g = qobject_cast<const QGroupBox *>(c))
        return g->title();
    if (const auto *e = qobject_cast<const QLineEdit *>(c))
        return e->text();
    return {};
}

QString comprobarSitio(const Sitio &s) {
    const QString donde = s.ventana->objectName() + u'.' + s.control;
    const auto *c = s.ventana->findChild<QWidget *>(s.control);
    if (!c)
        return donde + QStringLiteral(" is missing");
    // pos() counts from the parent, so a control inside a group box is measured from that box, not
    // from the window.
    if (c->pos() != s.zona.topLeft())
        return QStringLiteral("%1 at %2,%3").arg(donde).arg(c->x()).arg(c->y());
    if (s.zona.width() >= 0 && c->size() != s.zona.size())
        return QStringLiteral("%1 sized %2x%3").arg(donde).arg(c->width()).arg(c->height());
    // Both strings go into one arg call, so a %1 inside the caption isn't replaced in turn.
    if (!s.rotulo.isEmpty() && textoDe(c) != s.rotulo)
        return QStringLiteral("%1 reads \"%2\"").arg(donde, textoDe(c));
    return {};
}

} // namespace prueba
