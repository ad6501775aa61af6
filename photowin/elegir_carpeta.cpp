// SPDX-License-Identifier: GPL-3.0-or-later
#include "elegir_carpeta.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QStandardPaths>

namespace brivanta {

namespace {

// Qt's chooser names its kinds of entry in English ("Folder", "jpg File") whatever the language:
// the type column in Spanish.
class TiposEnEspanol : public QFileIconProvider {
public:
    QString type(const QFileInfo &info) const override { return tipoEnEspanol(info); }
};

} // namespace

QString tipoEnEspanol(const QFileInfo &info) {
    if (info.isDir())
        return QStringLiteral("Carpeta");
    const QString extension = info.suffix().toUpper();
    if (QMimeDatabase()
            .mimeTypeForFile(info, QMimeDatabase::MatchExtension)
            .name()
            .startsWith(QLatin1String("image/")))
        return extension.isEmpty() ? QStringLiteral("Imagen") : QStringLiteral("Imagen %1").arg(extension);
    return extension.isEmpty() ? QStringLiteral("Fichero") : QStringLiteral("Fichero %1").arg(extension);
}

QString carpetaInicial() {
    QString imagenes = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!imagenes.isEmpty() && QDir(imagenes).exists())
        return imagenes;
    return QDir::homePath();
}

void prepararSelector(QFileDialog &d) {
    d.setWindowTitle(QStringLiteral("Elija la carpeta de las fotos"));
    d.setFileMode(QFileDialog::Directory);
    // Not ShowDirsOnly: the photos in a folder show, dimmed and not choosable, so a photo folder
    // never looks empty.
    d.setOption(QFileDialog::ShowDirsOnly, false);
    // A filter no file passes: files show disabled (dimmed), folders stay choosable.
    d.setOption(QFileDialog::HideNameFilterDetails, true);
    d.setNameFilter(QStringLiteral("Carpetas (*.brivanta-solo-carpetas)"));
    if (auto *modelo = d.findChild<QFileSystemModel *>())
        modelo->setNameFilterDisables(true);
    d.setDirectory(carpetaInicial());
    d.setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
    d.setLabelText(QFileDialog::FileName, QStringLiteral("Carpeta:"));
    d.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    d.setLabelText(QFileDialog::Accept, QStringLiteral("&Elegir"));
    d.setLabelText(QFileDialog::Reject, QStringLiteral("&Cancelar"));
    // Kept for good: the dialog does not own it, and a chooser may outlive this call.
    static TiposEnEspanol *const tipos = new TiposEnEspanol;
    d.setIconProvider(tipos);
}

QString elegirCarpetaDelSistema(QWidget *padre) {
    // Qt asks the platform theme for its native dialog first; the settings above are for its own.
    QFileDialog d(padre);
    prepararSelector(d);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    return d.selectedFiles().constFirst();
}

} // namespace brivanta
