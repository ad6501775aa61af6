// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up messages as Qt sends them, from several threads at once while the main thread reads
// them and hands them on: none lost, none twice, each thread's in its order, and every copy read
// meanwhile a whole state of the list.
#include "avisos.h"

#include <QStringList>
#include <QTest>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr char kCategoria[] = "qt.qpa.prueba";

struct Recibido {
    QtMsgType tipo;
    const char *categoria;
    QString texto;
};

// Where the messages go once handed on; called from any thread.
struct Destino {
    std::mutex cerrojo;
    std::vector<Recibido> recibidos;
    void operator()(QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto) {
        const std::lock_guard<std::mutex> bloqueo(cerrojo);
        recibidos.push_back({tipo, contexto.category, texto});
    }
};

QString texto(int hilo, int n) { return QStringLiteral("hilo %1 aviso %2").arg(hilo).arg(n); }

// Empty when `lista` holds, for each thread, its first messages in order and nothing else, all
// with their type and category; `cuantos[h]` is then how many thread h has in it.
template <typename Lista> QString comprobarOrden(const Lista &lista, int hilos, std::vector<int> &cuantos) {
    cuantos.assign(static_cast<std::size_t>(hilos), 0);
    for (const auto &a : lista) {
        const QStringList partes = a.texto.split(u' ');
        const int h = partes.value(1).toInt();
        if (partes.size() != 4 || h < 0 || h >= hilos)
            return QStringLiteral("a message nobody sent: \"%1\"").arg(a.texto);
        int &n = cuantos[static_cast<std::size_t>(h)];
        if (a.texto != texto(h, n))
            return QStringLiteral("\"%1\" where \"%2\" was due").arg(a.texto, texto(h, n));
        if (a.tipo != (n % 2 ? QtWarningMsg : QtCriticalMsg) || qstrcmp(a.categoria, kCategoria) != 0)
            return QStringLiteral("\"%1\" lost its type or category").arg(a.texto);
        ++n;
    }
    return {};
}

} // namespace

class PruebaAvisos : public QObject {
    Q_OBJECT
private slots:
    void nadaSePierdeEntreHilos_data();
    void nadaSePierdeEntreHilos();
};

void PruebaAvisos::nadaSePierdeEntreHilos_data() {
    QTest::addColumn<int>("hilos");
    QTest::addColumn<int>("porHilo");
    QTest::addColumn<bool>("entregar"); // handed on while the second half is being sent
    QTest::newRow("guardados, 4 hilos") << 4 << 5000 << false;
    QTest::newRow("guardados, 8 hilos") << 8 << 2000 << false;
    QTest::newRow("entregados a mitad, 4 hilos") << 4 << 5000 << true;
    QTest::newRow("entregados a mitad, 8 hilos") << 8 << 2000 << true;
}

void PruebaAvisos::nadaSePierdeEntreHilos() {
    QFETCH(int, hilos);
    QFETCH(int, porHilo);
    QFETCH(bool, entregar);
    brivanta::AvisosDeArranque avisos;
    Destino destino;
    const QMessageLogContext contexto(__FILE__, __LINE__, Q_FUNC_INFO, kCategoria);
    const int mitad = porHilo / 2;

    std::atomic<bool> salida{false};
    std::atomic<bool> segundaMitad{false};
    std::atomic<int> enMitad{0};
    std::atomic<int> terminados{0};
    std::vector<std::thread> trabajo;
    trabajo.reserve(static_cast<std::size_t>(hilos));
    for (int h = 0; h < hilos; ++h)
        trabajo.emplace_back([&, h] {
            while (!salida.load())
                std::this_thread::yield();
            for (int n = 0; n < porHilo; ++n) {
                if (n == mitad) {
                    ++enMitad;
                    while (!segundaMitad.load())
                        std::this_thread::yield();
                }
                avisos.recibir(n % 2 ? QtWarningMsg : QtCriticalMsg, contexto, texto(h, n));
            }
            ++terminados;
        });

    // Read while they write: every copy is a whole state, and later copies only grow.
    QStringList fallos;
    qsizetype antes = 0;
    std::vector<int> cuantos;
    const auto leer = [&] {
        const QList<brivanta::AvisosDeArranque::Aviso> copia = avisos.copia();
        if (const QString f = comprobarOrden(copia, hilos, cuantos); !f.isEmpty())
            fallos << f;
        if (!entregar || !segundaMitad.load()) {
            if (copia.size() < antes)
                fallos << QStringLiteral("a copy of %1 after one of %2").arg(copia.size()).arg(antes);
            antes = copia.size();
        }
    };
    salida = true;
    while (enMitad.load() < hilos && fallos.size() < 10)
        leer();
    // Every thread waits at its half: the second half is sent while the list is handed on.
    segundaMitad = true;
    if (entregar)
        avisos.entregar(std::ref(destino));
    while (terminados.load() < hilos && fallos.size() < 10)
        leer();
    for (std::thread &t : trabajo)
        t.join();
    QVERIFY2(fallos.isEmpty(), qPrintable(fallos.join(u'\n')));

    const QList<brivanta::AvisosDeArranque::Aviso> quedan = avisos.copia();
    std::vector<int> guardados;
    std::vector<int> entregados;
    QCOMPARE(comprobarOrden(quedan, hilos, guardados), QString());
    QCOMPARE(comprobarOrden(destino.recibidos, hilos, entregados), QString());
    for (int h = 0; h < hilos; ++h) {
        const auto k = static_cast<std::size_t>(h);
        QCOMPARE(guardados[k], entregar ? 0 : porHilo);
        QCOMPARE(entregados[k], entregar ? porHilo : 0);
    }
    if (entregar) {
        // Those held came first, in the order they came: every first half before any second one.
        for (std::size_t i = 0; i < destino.recibidos.size(); ++i) {
            const int n = destino.recibidos[i].texto.section(u' ', 3, 3).toInt();
            QVERIFY2((i < static_cast<std::size_t>(hilos * mitad)) == (n < mitad),
                     qPrintable(destino.recibidos[i].texto));
        }
    }
}

QTEST_GUILESS_MAIN(PruebaAvisos)
#include "test_avisos.moc"
