// Replication to two hundred points of sale: SQLite files and PostgreSQL databases (on the
// throwaway server, VQ_PG_HOST), one in ten unreachable (a refused port, or a listener that never
// answers). Every reachable point of sale ends equal to the source and marked connected, every
// unreachable one is told once and marked not connected, the window's event loop keeps turning
// throughout (the longest gap between ticks of a timer stays far below the connection time-out)
// and the memory the process holds grows by no more than 100 MB.
// VQ_PRUEBA_LARGA (minutes: started before the short tests)
#include "../../bench/ApoyoCientosPuntos.h"
#include "Sanitizadores.h"
#include "replication/ConexionPuntoVenta.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

namespace {

// Two hundred points of sale (fifty under the sanitizers), as ApoyoCientosPuntos.h makes them,
// one in twelve a PostgreSQL database (creating them is what takes the test's time).
constexpr int kPuntos = kSanitizadores ? 50 : 200;
// Growth of the memory held allowed: 100 MB; the address sanitizer keeps freed memory aside
// (up to 256 MB) before reusing it.
constexpr qint64 kCrecimientoMaximoKb = (kSanitizadores ? 356 : 100) * 1024;

const QString kColumnas = QStringLiteral(
    "IdTarea,Descripcion,TasaIVA,HabilitarPara,ADomicilio,RetDomicilio,PorUd,HorasEstimadas,"
    "SEGUNDOS,PIDEFHPRESENTACION,PIDEFHEMISION,PIDENROEXP,PIDEFHENTREGA");

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when unreadable.
qint64 memoria(const char* campo) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
    const QByteArray prefijo = QByteArray(campo) + ':';
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(prefijo))
            return l.mid(prefijo.size()).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Starts the peak of VmHWM again from the present VmRSS; false when the kernel does not allow it.
bool reiniciarPico() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

} // namespace

class PruebaCientosPuntos : public QObject {
    Q_OBJECT

private slots:
    void doscientosPuntosDeVenta() {
        EscenarioReplicacion r;
        PREPARAR(r);
        qputenv("VQ_PUNTOS_VENTA_TIEMPO_CONEXION", "4");
        const int tiempo = TiempoConexionPuntosVenta();
        r.base.ejecutar(QStringLiteral("DELETE FROM V_TA_TPV"));

        EscuchaMuda muda;
        QVERIFY(muda.puerto() > 0);
        const puntos::Puntos p = puntos::preparar(r, kPuntos, 12, muda, PuertoCerrado());
        QVERIFY2(p.error.isEmpty(), qPrintable(p.error));
        const int postgres = p.postgres;
        const QStringList& inalcanzables = p.inalcanzables;
        std::vector<const BaseDestino*> alcanzables;
        for (const auto& a : p.alcanzables)
            alcanzables.push_back(a.second);
        qInfo("%d puntos de venta: %d SQLite, %d PostgreSQL, %d inalcanzables", kPuntos,
              int(alcanzables.size()) - postgres, postgres, int(inalcanzables.size()));

        // The source: list 1 changed, a new service.
        r.base.ejecutar(QStringLiteral("UPDATE V_TA_TAREAS SET Descripcion = 'CAMBIADA', TasaIVA "
                                       "= 10.5 WHERE IdTarea = '   1'"));
        r.base.ejecutar(QStringLiteral("INSERT INTO V_TA_TAREAS (%1) VALUES ('  20', 'NUEVO', 21, "
                                       "'VT', 0, 0, 0, 60, 0, 0, 0, 0, 0)")
                            .arg(kColumnas));

        // A timer of the window's thread: the longest gap between its ticks.
        QElapsedTimer reloj;
        qint64 ultimo = 0, mayorHueco = 0, ticks = 0;
        QTimer timer;
        timer.setInterval(20);
        connect(&timer, &QTimer::timeout, [&] {
            const qint64 ahora = reloj.elapsed();
            mayorHueco = std::max(mayorHueco, ahora - ultimo);
            ultimo = ahora;
            ++ticks;
        });
        r.sesion->operador.servirEventos = true;
        const size_t mensajesAntes = r.sesion->operador.mostrados.size();
        const qint64 rssAntes = memoria("VmRSS");
        const bool pico = reiniciarPico();
        reloj.start();
        timer.start();
        for (const QString& c : {QStringLiteral("'   1'"), QStringLiteral("'  20'")})
            r.mod->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 1, c);
        const qint64 duracion = reloj.elapsed();
        mayorHueco = std::max(mayorHueco, duracion - ultimo);
        timer.stop();
        const qint64 rssDespues = memoria("VmRSS");
        const qint64 hwm = memoria("VmHWM");
        qInfo("replicado en %lld ms; hueco más largo del bucle de eventos %lld ms (%lld ticks); "
              "VmRSS %lld -> %lld kB, VmHWM %lld kB%s",
              duracion, mayorHueco, ticks, rssAntes, rssDespues, hwm,
              pico ? "" : " (pico sin reiniciar)");

        // Every reachable point of sale is equal to the source.
        QStringList distintos;
        for (const QString& c : {QStringLiteral("   1"), QStringLiteral("  20")}) {
            const QString sql =
                QStringLiteral("SELECT %1 FROM V_TA_TAREAS WHERE IdTarea = '%2'").arg(kColumnas, c);
            const QString fuente = FilaTexto(r.base.directa(), sql);
            QVERIFY(fuente.startsWith(c));
            for (const BaseDestino* d : alcanzables)
                if (d->fila(sql) != fuente)
                    distintos << d->nombre + QStringLiteral(": ") + d->fila(sql);
        }
        QVERIFY2(distintos.isEmpty(), qPrintable(distintos.mid(0, 10).join(QLatin1Char('\n'))));
        // Each unreachable one told once per replication, and the statuses written.
        QCOMPARE(r.sesion->operador.mostrados.size() - mensajesAntes,
                 size_t(2 * inalcanzables.size()));
        const QString lista = inalcanzables.join(QLatin1Char(','));
        QCOMPARE(r.valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_TPV WHERE CONECTADO = 1 AND "
                                        "CODIGO NOT IN (%1)")
                             .arg(lista))
                     .toInt(),
                 int(alcanzables.size()));
        QCOMPARE(r.valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_TPV WHERE CONECTADO = 0 AND "
                                        "CODIGO IN (%1)")
                             .arg(lista))
                     .toInt(),
                 int(inalcanzables.size()));

        // The window kept turning: no gap near the connection time-out a silent point of sale
        // waits for.
        QVERIFY2(ticks > 0 && mayorHueco < tiempo * 1000 / 2,
                 qPrintable(QStringLiteral("hueco de %1 ms").arg(mayorHueco)));
        // Memory: the peak during the replication (or, without a way to restart the peak, what
        // is held afterwards) at most 100 MB above what was held before.
        const qint64 crecimiento = (pico ? hwm : rssDespues) - rssAntes;
        QVERIFY2(rssAntes > 0 && crecimiento <= kCrecimientoMaximoKb,
                 qPrintable(QStringLiteral("la memoria creció %1 kB").arg(crecimiento)));
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "580000");
    QApplication app(argc, argv);
    PruebaCientosPuntos prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "test_cientos_puntos.moc"
