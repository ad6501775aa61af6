// SPDX-License-Identifier: GPL-3.0-or-later
// The screen a window test was set up for (BRIVANTA_PANTALLA, "640x480@2"), so a run meant to be
// at scale 2 is: compared in each test's initTestCase.
#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace prueba {

inline void comprobarPantalla() {
    const QString esperada = qEnvironmentVariable("BRIVANTA_PANTALLA");
    const QScreen *s = QGuiApplication::primaryScreen();
    const QString real = QStringLiteral("%1x%2@%3")
                             .arg(s->geometry().width())
                             .arg(s->geometry().height())
                             .arg(s->devicePixelRatio());
    if (!esperada.isEmpty())
        QCOMPARE(real, esperada);
}

} // namespace prueba
