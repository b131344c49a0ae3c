// Saving a service and replicating it to 20 points of sale: SQLite files and (with the throwaway
// server, VQ_PG_HOST) PostgreSQL databases, two of them refusing the connection and one a
// listener that takes it and never answers, so only the connection time-out ends its wait.
// Served on the bounded pool (as the program does) beside the family's serial way (one target
// after another), in the same run; and the same for the 17 reachable targets alone. The bound
// to meet: pool time <= time-out + 2 x the slowest reachable target served alone.
// Time-out: VQ_PUNTOS_VENTA_TIEMPO_CONEXION, 5 s here unless given.
#include "../tests/replication/ApoyoReplicacion.h"
#include "ApoyoBanco.h"
#include "replication/ConexionPuntoVenta.h"
#include <QApplication>

namespace {

constexpr int kPuntos = 20;
const QString kCodigo = QStringLiteral("   1");

QString codigo(int i) {
    return QString::number(i).rightJustified(4, u' ');
}

} // namespace

int main(int argc, char** argv) {
    banco::dibujarFueraDePantalla();
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("VQ_PUNTOS_VENTA_TIEMPO_CONEXION"))
        qputenv("VQ_PUNTOS_VENTA_TIEMPO_CONEXION", "5");
    const int veces = banco::vecesPedidas(3);
    EscenarioReplicacion r;
    if (!r.base.disponible() || !r.listo) {
        std::printf("replicación: %s\n", qPrintable(r.base.motivo()));
        return 0;
    }
    r.base.ejecutar(QStringLiteral("DELETE FROM V_TA_TPV"));
    EscuchaMuda muda;
    const int mudo = 3;
    const int rechazan[] = {8, 14};
    int sqlite = 0;
    int postgres = 0;
    std::vector<int> alcanzables;
    for (int i = 1; i <= kPuntos; ++i) {
        const QString nombre = QStringLiteral("PUNTO %1").arg(i);
        if (i == mudo) {
            r.puntoDeVenta(codigo(i), nombre, QStringLiteral("pg/127.0.0.1:%1").arg(muda.puerto()),
                           QStringLiteral("pv_mudo"));
        } else if (i == rechazan[0] || i == rechazan[1]) {
            r.puntoDeVenta(codigo(i), nombre,
                           QStringLiteral("pg/127.0.0.1:%1").arg(PuertoCerrado()),
                           QStringLiteral("pv_rechaza"));
        } else {
            BaseDestino* pg = i % 2 == 0 ? r.postgres() : nullptr;
            BaseDestino& d = pg ? *pg : r.sqlite(QStringLiteral("pv_%1").arg(i));
            (pg ? postgres : sqlite)++;
            r.puntoDeVenta(codigo(i), nombre, d);
            alcanzables.push_back(i);
        }
    }
    const int tiempo = TiempoConexionPuntosVenta();
    std::printf("Replicación de una lista guardada a %d puntos de venta (%d SQLite, %d PostgreSQL, "
                "2 rechazan, 1 no contesta), principal %s, tiempo de conexión %d s, %d veces:\n",
                kPuntos, sqlite, postgres, qPrintable(r.base.motor()), tiempo, veces);

    int cambio = 0;
    const auto guardarYReplicar = [&](int simultaneos) {
        return banco::medir(veces, [&] {
            r.base.ejecutar(QStringLiteral("UPDATE V_TA_TAREAS SET Descripcion = 'CAMBIO %1' WHERE "
                                           "IdTarea = '%2'")
                                .arg(++cambio)
                                .arg(kCodigo));
            r.mod->simultaneos = simultaneos;
            r.mod->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 1,
                                 QLatin1Char('\'') + kCodigo + QLatin1Char('\''));
        });
    };
    const auto soloActivos = [&](const QString& condicion) {
        r.base.ejecutar(QStringLiteral("UPDATE V_TA_TPV SET BAJA = CASE WHEN %1 THEN 0 ELSE 1 END")
                            .arg(condicion));
    };

    // Each reachable target served alone.
    double masLento = 0;
    for (int i : alcanzables) {
        soloActivos(QStringLiteral("CODIGO = '%1'").arg(codigo(i)));
        masLento = std::max(masLento, guardarYReplicar(1));
    }
    soloActivos(QStringLiteral("1 = 1"));
    const size_t mensajes = r.sesion->operador.mostrados.size();
    const double pool = guardarYReplicar(0);
    const double serie = guardarYReplicar(1);
    const bool avisos =
        r.sesion->operador.mostrados.size() - mensajes == static_cast<size_t>(2 * veces * 3);
    QStringList alcanzablesTexto;
    for (int i : alcanzables)
        alcanzablesTexto << QStringLiteral("'%1'").arg(codigo(i));
    soloActivos(QStringLiteral("CODIGO IN (%1)").arg(alcanzablesTexto.join(QLatin1Char(','))));
    const double poolAlcanzables = guardarYReplicar(0);
    const double serieAlcanzables = guardarYReplicar(1);

    const double cota = tiempo + 2 * masLento;
    banco::informar("el punto de venta más lento, solo", masLento);
    banco::informar("20 puntos de venta, a la vez (hasta 8)", pool);
    banco::informar("20 puntos de venta, uno tras otro (la forma de la familia)", serie);
    banco::informar("cota: tiempo de conexión + 2 x el más lento", cota);
    std::printf("  uno tras otro / a la vez: %.2f; a la vez / cota: %.2f (%s)\n", serie / pool,
                pool / cota, pool <= cota ? "dentro de la cota" : "FUERA DE LA COTA");
    banco::informar("17 alcanzables, a la vez", poolAlcanzables);
    banco::informar("17 alcanzables, uno tras otro", serieAlcanzables);
    std::printf("  uno tras otro / a la vez: %.2f\n", serieAlcanzables / poolAlcanzables);
    if (!avisos) std::printf("  AVISO: no se mostró un mensaje por cada punto inalcanzable\n");
    return pool <= cota && avisos ? 0 : 1;
}
