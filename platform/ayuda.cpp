// SPDX-License-Identifier: GPL-3.0-or-later
#include "ayuda.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace brivanta {

namespace {
QString &nombreAyuda() {
    static QString nombre;
    return nombre;
}
} // namespace

QString ficheroAyuda() { return nombreAyuda(); }
void ponerFicheroAyuda(const QString &nombre) { nombreAyuda() = nombre; }

VisorAyuda::VisorAyuda(QWidget *dueno) : QWidget(dueno, Qt::Window) {
    setObjectName(QStringLiteral("VisorAyuda"));
    setWindowTitle(QStringLiteral("Ayuda de Brivanta Memory"));
    resize(520, 460);
    texto_ = new QTextBrowser(this);
    texto_->setOpenExternalLinks(false);
    auto *caja = new QVBoxLayout(this);
    caja->setContentsMargins(0, 0, 0, 0);
    caja->addWidget(texto_);
}

QString buscarAyuda(const QString &fichero) {
    // "ayuda.hlp" names the help; the text itself is shipped as "ayuda.html".
    const QString base = QFileInfo(fichero).completeBaseName();
    if (base.isEmpty() || base.contains(u'/') || base.contains(u'\\'))
        return {};
    const QString nombre = base + QStringLiteral(".html");
    const QString dir = QCoreApplication::applicationDirPath();
    // Beside the program (build folder), then the installed layouts: <prefix>/bin and
    // <prefix>/libexec/brivanta-memory.
    const QStringList candidatos{dir + QStringLiteral("/help/") + nombre,
                                 dir + QStringLiteral("/../share/brivanta-memory/help/") + nombre,
                                 dir + QStringLiteral("/../../share/brivanta-memory/help/") + nombre};
    for (const QString &c : candidatos)
        if (QFileInfo(c).isFile())
            return QDir::cleanPath(c);
    return {};
}

void VisorAyuda::mostrarContenido(const QString &fichero) {
    const QString ruta = buscarAyuda(fichero);
    QFile f(ruta);
    if (ruta.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        encontrado_ = false;
        texto_->setPlainText(QStringLiteral("No se encuentra el archivo de ayuda \"%1\".").arg(fichero));
        return;
    }
    encontrado_ = true;
    texto_->setHtml(QString::fromUtf8(f.readAll()));
}

QString VisorAyuda::texto() const { return texto_->toPlainText(); }

VisorAyuda *mostrarAyuda(QWidget *dueno) {
    auto *visor = dueno->findChild<VisorAyuda *>(QString(), Qt::FindDirectChildrenOnly);
    if (!visor) {
        visor = new VisorAyuda(dueno);
        // Centred on the owner's screen the first time, so it is never opened partly off it.
        if (const QScreen *pantalla = dueno->screen()) {
            const QRect zona = pantalla->availableGeometry();
            visor->resize(visor->size().boundedTo(zona.size() - QSize(40, 60)));
            visor->move(zona.center() - QPoint(visor->width() / 2, visor->height() / 2));
        }
    }
    visor->mostrarContenido(ficheroAyuda());
    visor->show();
    visor->raise();
    visor->activateWindow();
    return visor;
}

} // namespace brivanta
