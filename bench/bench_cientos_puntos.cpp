// Replicating a saved list to 200 points of sale (see ApoyoCientosPuntos.h: SQLite files, one in
// eight a PostgreSQL database with the throwaway server, one in ten unreachable, half of those
// silent). Each reachable point of sale is first served alone, to find the slowest; then all 200
// at once on the bounded pool. The bound to meet: time-out + 2 x the slowest reachable target x
// ceil(200 / targets served at once).
// Time-out: VQ_PUNTOS_VENTA_TIEMPO_CONEXION, 4 s here unless given.
#include "ApoyoBanco.h"
#include "ApoyoCientosPuntos.h"
#include "replication/ConexionPuntoVenta.h"
#include <QApplication>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kPuntos = 200;

// VmRSS or VmHWM of this process in kB.
qint64 memoria(const char* campo) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
    const QByteArray prefijo = QByteArray(campo) + ':';
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(prefijo))
            return l.mid(prefijo.size()).trimmed().split(' ').first().toLongLong();
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    banco::dibujarFueraDePantalla();
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("VQ_PUNTOS_VENTA_TIEMPO_CONEXION"))
        qputenv("VQ_PUNTOS_VENTA_TIEMPO_CONEXION", "4");
    EscenarioReplicacion r;
    if (!r.base.disponible() || !r.listo) {
        std::printf("replicación: %s\n", qPrintable(r.base.motivo()));
        return 0;
    }
    r.base.ejecutar(QStringLiteral("DELETE FROM V_TA_TPV"));
    EscuchaMuda muda;
    QElapsedTimer preparacion;
    preparacion.start();
    const puntos::Puntos p = puntos::preparar(r, kPuntos, 8, muda, PuertoCerrado());
    if (!p.error.isEmpty()) {
        std::printf("preparación: %s\n", qPrintable(p.error));
        return 1;
    }
    const int tiempo = TiempoConexionPuntosVenta();
    const int simultaneos = PuntosVentaSimultaneos();
    std::printf("Replicación de una lista guardada a %d puntos de venta (%d SQLite, %d PostgreSQL, "
                "%d inalcanzables; preparados en %.1f s), principal %s, tiempo de conexión %d s, "
                "%d a la vez:\n",
                kPuntos, int(p.alcanzables.size()) - p.postgres, p.postgres,
                int(p.inalcanzables.size()), preparacion.elapsed() / 1000.0,
                qPrintable(r.base.motor()), tiempo, simultaneos);

    int cambio = 0;
    const auto guardarYReplicar = [&] {
        return banco::medir(1, [&] {
            r.base.ejecutar(QStringLiteral("UPDATE V_TA_TAREAS SET Descripcion = 'CAMBIO %1' "
                                           "WHERE IdTarea = '   1'")
                                .arg(++cambio));
            r.mod->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 1, QStringLiteral("'   1'"));
        });
    };
    double masLento = 0;
    for (const auto& a : p.alcanzables) {
        r.base.ejecutar(
            QStringLiteral("UPDATE V_TA_TPV SET BAJA = CASE WHEN CODIGO = '%1' THEN 0 ELSE 1 END")
                .arg(a.first));
        masLento = std::max(masLento, guardarYReplicar());
    }
    r.base.ejecutar(QStringLiteral("UPDATE V_TA_TPV SET BAJA = 0"));
    const qint64 rss = memoria("VmRSS");
    const double todos = guardarYReplicar();
    const qint64 hwm = memoria("VmHWM");
    const double cota =
        tiempo + 2 * masLento * std::ceil(double(kPuntos) / std::max(1, simultaneos));
    banco::informar("el punto de venta alcanzable más lento, solo", masLento);
    banco::informar("200 puntos de venta, a la vez", todos);
    banco::informar("cota: tiempo + 2 x el más lento x ceil(200 / a la vez)", cota);
    std::printf("  a la vez / cota: %.2f (%s); VmRSS antes %lld kB, VmHWM después %lld kB\n",
                todos / cota, todos <= cota ? "dentro de la cota" : "FUERA DE LA COTA", rss, hwm);
    // Every reachable point of sale has the last change.
    const QString sql =
        QStringLiteral("SELECT Descripcion FROM V_TA_TAREAS WHERE IdTarea = '   1'");
    int iguales = 0;
    for (const auto& a : p.alcanzables)
        if (a.second->valor(sql) == QStringLiteral("CAMBIO %1").arg(cambio)) ++iguales;
    std::printf("  puntos alcanzables con el último cambio: %d de %d\n", iguales,
                int(p.alcanzables.size()));
    return todos <= cota && iguales == int(p.alcanzables.size()) ? 0 : 1;
}
