// SPDX-License-Identifier: GPL-3.0-or-later
#include "estilo.h"

#include <QGroupBox>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <qdrawutil.h>

#include <algorithm>
#include <optional>

namespace brivanta {

namespace {

// An icon that asks the style for its picture the first time anything needs it.
class IconoDiferido : public QIconEngine {
public:
    IconoDiferido(QStyle *estilo, QStyle::StandardPixmap cual) : estilo_(estilo), cual_(cual) {}

    void paint(QPainter *pintor, const QRect &zona, QIcon::Mode modo, QIcon::State estado) override {
        real().paint(pintor, zona, Qt::AlignCenter, modo, estado);
    }
    QPixmap pixmap(const QSize &tamano, QIcon::Mode modo, QIcon::State estado) override {
        return real().pixmap(tamano, modo, estado);
    }
    QSize actualSize(const QSize &tamano, QIcon::Mode modo, QIcon::State estado) override {
        return real().actualSize(tamano, modo, estado);
    }
    QList<QSize> availableSizes(QIcon::Mode modo, QIcon::State estado) override {
        return real().availableSizes(modo, estado);
    }
    // The copy carries the icon along if it is already loaded; a copy made earlier loads its own
    // on first use.
    QIconEngine *clone() const override { return new IconoDiferido(*this); }
    QString key() const override { return QStringLiteral("brivanta-diferido"); }

private:
    QIcon &real() {
        // Asked once: the optional tells "not asked yet" from an empty icon, so an empty answer is
        // kept too.
        if (!icono_)
            icono_ = estilo_ ? estilo_->standardIcon(cual_) : QIcon();
        return *icono_;
    }

    // An icon can outlive the style; the pointer then turns null and real() gives an empty icon.
    QPointer<QStyle> estilo_;
    QStyle::StandardPixmap cual_;
    std::optional<QIcon> icono_;
};

// Fusion's group box frame, a nine-patch picture in Qt's resources.
const char *const kMarcoGrupo = ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";

class Estilo : public QProxyStyle {
public:
    Estilo() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement elemento, const QStyleOption *opcion, QPainter *pintor,
                       const QWidget *widget) const override {
        // When the frame picture can't be read, nothing has been drawn yet and Fusion's own
        // drawing takes over.
        if (elemento == PE_FrameGroupBox && opcion && dibujarMarcoGrupo(*opcion, pintor, widget))
            return;
        QProxyStyle::drawPrimitive(elemento, opcion, pintor, widget);
    }

    QIcon standardIcon(StandardPixmap cual, const QStyleOption *opcion,
                       const QWidget *widget) const override {
        // The deferred icon asks the base style, not this one, which would answer with another
        // deferred icon and so on without end.
        if (cual == SP_ToolBarHorizontalExtensionButton || cual == SP_ToolBarVerticalExtensionButton)
            return QIcon(new IconoDiferido(baseStyle(), cual));
        return QProxyStyle::standardIcon(cual, opcion, widget);
    }

private:
    // The frame where Fusion puts it: below the title's line, or just below the top edge of a
    // group box that has neither title nor check box.
    bool dibujarMarcoGrupo(const QStyleOption &opcion, QPainter *pintor, const QWidget *widget) const {
        const QPixmap &marco = marcoGrupo();
        if (marco.isNull())
            return false;
        constexpr int kMargenSuperior = 3;
        const auto *grupo = qobject_cast<const QGroupBox *>(widget);
        // With a title, an indicator 14 high and a font 17 high give 17 + 3 = 20; with neither
        // title nor check box, 3. A widget that is no QGroupBox counts as titled.
        const int arriba = grupo && !grupo->isCheckable() && grupo->title().isEmpty()
                               ? kMargenSuperior
                               : std::max(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight),
                                          opcion.fontMetrics.height()) +
                                     kMargenSuperior;
        // The 6-pixel corners keep their size while the edges and centre stretch. Only the top
        // moves: a box 100 high with arriba 20 gets a frame 80 high.
        qDrawBorderPixmap(pintor, opcion.rect.adjusted(0, arriba, 0, 0), QMargins(6, 6, 6, 6), marco);
        return true;
    }

    const QPixmap &marcoGrupo() const {
        if (!marcoGrupo_) {
            QImageReader lector(QString::fromLatin1(kMarcoGrupo), "png");
            // With both detections off, the reader goes by the "png" given above and neither tries
            // other formats nor looks at the content.
            lector.setAutoDetectImageFormat(false);
            lector.setDecideFormatFromContent(false);
            // A failed read gives a null pixmap, which is stored as well, so the file is not tried
            // again at each repaint.
            marcoGrupo_ = QPixmap::fromImage(lector.read());
        }
        return *marcoGrupo_;
    }

    // Mutable because the drawing functions are const and fill it at the first group box.
    mutable std::optional<QPixmap> marcoGrupo_;
};

} // namespace

QStyle *crearEstilo() { return new Estilo; }

} // namespace brivanta
