// SPDX-License-Identifier: GPL-3.0-or-later
#include "estilo.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>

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
    QIconEngine *clone() const override { return new IconoDiferido(*this); }
    QString key() const override { return QStringLiteral("brivanta-diferido"); }

private:
    QIcon &real() {
        if (!icono_)
            icono_ = estilo_ ? estilo_->standardIcon(cual_) : QIcon();
        return *icono_;
    }

    QPointer<QStyle> estilo_;
    QStyle::StandardPixmap cual_;
    std::optional<QIcon> icono_;
};

class Estilo : public QProxyStyle {
public:
    Estilo() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    QIcon standardIcon(StandardPixmap cual, const QStyleOption *opcion,
                       const QWidget *widget) const override {
        if (cual == SP_ToolBarHorizontalExtensionButton || cual == SP_ToolBarVerticalExtensionButton)
            return QIcon(new IconoDiferido(baseStyle(), cual));
        return QProxyStyle::standardIcon(cual, opcion, widget);
    }
};

} // namespace

QStyle *crearEstilo() { return new Estilo; }

} // namespace brivanta
