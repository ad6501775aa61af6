// SPDX-License-Identifier: GPL-3.0-or-later
// The name box: one line of at most ten characters without controls, all of them characters the
// table stores, whichever way the text comes in. Run on the offscreen platform and once more on X11, where
// the selection clipboard (middle-click paste) exists.
#include "entorno.h"

#include "dialogo_nombre.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <memory>

namespace {

// Types text into an edit box key by key, characters outside Latin-1 included.
void teclear(QWidget *w, const QString &texto) {
    for (const QChar c : texto)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class PruebaDialogoNombre : public QObject {
    Q_OBJECT
private slots:
    // One window set for every case: each starts from an empty box of its own making.
    void initTestCase() { env_ = std::make_unique<prueba::Entorno>(); }
    void cleanupTestCase() { env_.reset(); }
    void cleanup() { QVERIFY(prueba::ningunModalAbierto()); }

    void campoSinControles_data();
    void campoSinControles();
    void teclasConControles();
    void diezComoMucho_data();
    void diezComoMucho();

private:
    std::unique_ptr<prueba::Entorno> env_;
};

// Every way text is pasted, dropped or composed into the name box: controls are dropped before the
// ten-character limit counts, so "\tMaximilian\n" arrives whole.
void PruebaDialogoNombre::campoSinControles_data() {
    QTest::addColumn<QString>("via");
    QTest::addColumn<QString>("dado");
    QTest::addColumn<QString>("esperado");
    const std::pair<const char *, QString> textos[][2] = {
        {{"tab, line feed, SOH", QStringLiteral("a\tb\nc\x01"
                                                "d")},
         {"", QStringLiteral("abcd")}},
        {{"ten with controls around", QStringLiteral("\tMaximilian\r\n")},
         {"", QStringLiteral("Maximilian")}},
        {{"DEL, C1, line separator", QStringLiteral("\x7F\u0085Zo\u00EB\u2028Ana\u2029")},
         {"", QStringLiteral("Zo\u00EB"
                             "Ana")}},
        {{"twelve printable, cut", QStringLiteral("ABCDEFGHIJKL")}, {"", QStringLiteral("ABCDEFGHIJ")}},
        // The table stores code page 1252: what it lacks is refused, what it has (€, Š) is kept.
        {{"outside code page 1252", QStringLiteral("Café 東京 Ω€\U0001F600Š")},
         {"", QStringLiteral("Café  €Š")}},
    };
    for (const char *via :
         {"ctrl+v", "shift+insert", "context menu", "middle button", "drop", "input method"})
        for (const auto &t : textos)
            QTest::addRow("%s, %s", via, t[0].first)
                << QString::fromLatin1(via) << t[0].second << t[1].second;
}

void PruebaDialogoNombre::campoSinControles() {
    QFETCH(QString, via);
    QFETCH(QString, dado);
    QFETCH(QString, esperado);
    QLineEdit *e = player->Edit1;
    e->clear();
    QClipboard *portapapeles = QGuiApplication::clipboard();

    if (via == u"ctrl+v" || via == u"shift+insert") {
        portapapeles->setText(dado);
        if (via == u"ctrl+v")
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        else
            QTest::keyClick(e, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (via == u"context menu") {
        portapapeles->setText(dado);
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(5, 5), e->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(e, &menu);
        // The menu just opened; one closed by an earlier case may not be deleted yet.
        QMenu *m = nullptr;
        for (QMenu *abierto : e->findChildren<QMenu *>())
            if (abierto->isVisible())
                m = abierto;
        QVERIFY(m);
        QAction *pegar = nullptr;
        for (QAction *a : m->actions())
            if (a->text().startsWith(QLineEdit::tr("&Paste")))
                pegar = a;
        QVERIFY(pegar);
        pegar->trigger();
        m->close();
    } else if (via == u"middle button") {
        if (!portapapeles->supportsSelection())
            QSKIP("no selection clipboard on this platform");
        portapapeles->setText(dado, QClipboard::Selection);
        QTest::mouseClick(e, Qt::MiddleButton);
    } else if (via == u"drop") {
        QMimeData datos;
        datos.setText(dado);
        QDropEvent soltar(QPointF(5, 5), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        // Straight to the box: the application passes on no drop without a drag under way.
        e->event(&soltar);
        QVERIFY(soltar.isAccepted());
    } else {
        QInputMethodEvent componer;
        componer.setCommitString(dado);
        QApplication::sendEvent(e, &componer);
    }
    QCOMPARE(e->text(), esperado);
}

// Typed keys: a control key types nothing, and a key whose text carries a control (a compose
// sequence, an input tool) loses it.
void PruebaDialogoNombre::teclasConControles() {
    QLineEdit *e = player->Edit1;
    e->clear();
    teclear(e, QStringLiteral("a\tb\nc\x01"
                              "d\x7F"));
    QCOMPARE(e->text(), QStringLiteral("abcd"));
    QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QStringLiteral("x\ty\u0085"), Qt::NoModifier);
    QCOMPARE(e->text(), QStringLiteral("abcdxy"));
}

// A full box takes no more: what comes in beyond ten characters is what is dropped, wherever the
// cursor stands, and the text around it stays as it was.
void PruebaDialogoNombre::diezComoMucho_data() {
    QTest::addColumn<QString>("antes");
    QTest::addColumn<int>("desde");
    QTest::addColumn<int>("marcados");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("pegado");
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<int>("cursor");
    QTest::newRow("eleven typed") << QString() << 0 << 0 << QStringLiteral("ABCDEFGHIJK") << QString()
                                  << QStringLiteral("ABCDEFGHIJ") << 10;
    QTest::newRow("typed outside the code page") << QString() << 0 << 0 << QStringLiteral("Zoë€ΩXXXXXXX")
                                                 << QString() << QStringLiteral("Zoë€XXXXXX") << 10;
    QTest::newRow("typed into a full box") << QStringLiteral("ABCDEFGHIJ") << 4 << 0 << QStringLiteral("x")
                                           << QString() << QStringLiteral("ABCDEFGHIJ") << 4;
    QTest::newRow("pasted over a selection") << QStringLiteral("ABCDEFGHIJ") << 2 << 3 << QString()
                                             << QStringLiteral("xyz12") << QStringLiteral("ABxyzFGHIJ") << 5;
    QTest::newRow("pasted into the middle") << QStringLiteral("ABCDEFGH") << 3 << 0 << QString()
                                            << QStringLiteral("\txyz\n") << QStringLiteral("ABCxyDEFGH") << 5;
}

void PruebaDialogoNombre::diezComoMucho() {
    QFETCH(QString, antes);
    QFETCH(int, desde);
    QFETCH(int, marcados);
    QFETCH(QString, tecleado);
    QFETCH(QString, pegado);
    QFETCH(QString, esperado);
    QFETCH(int, cursor);
    QLineEdit *e = player->Edit1;
    e->setText(antes);
    e->setSelection(desde, marcados);
    if (marcados == 0)
        e->setCursorPosition(desde);
    teclear(e, tecleado);
    if (!pegado.isEmpty()) {
        QGuiApplication::clipboard()->setText(pegado);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(e->text(), esperado);
    QCOMPARE(e->cursorPosition(), cursor);
}

QTEST_MAIN(PruebaDialogoNombre)
#include "test_dialogo_nombre.moc"
