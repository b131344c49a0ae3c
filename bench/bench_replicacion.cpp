// Saving a service and replicating it to 20 points of sale: SQLite files and (with the throwaway
// server, VQ_PG_HOST) PostgreSQL databases, three of them silent (a listener that takes the
// connection and never answers, so only the connection time-out ends the wait). Before each run
// every status of V_TA_TPV is set to the opposite of what the run finds, so every CONECTADO (and
// every ULTIMA_DETECCION) changes and is written. Served on the bounded pool (as the program
// does) beside the family's serial way (one target after another), in the same run; and the same
// for the 17 reachable targets alone. The bound to meet: pool time <= time-out + 2 x the slowest
// reachable target served alone.
// Time-out: VQ_PUNTOS_VENTA_TIEMPO_CONEXION, 5 s here unless given.
#include "../tests/replication/ApoyoReplicacion.h"
#include "ApoyoBanco.h"
#include "replication/ConexionPuntoVenta.h"
#include <QApplication>
#include <algorithm>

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
    const std::vector<int> mudos{3, 8, 14};
    int sqlite = 0;
    int postgres = 0;
    std::vector<int> alcanzables;
    QStringList codigosMudos;
    for (int i = 1; i <= kPuntos; ++i) {
        const QString nombre = QStringLiteral("PUNTO %1").arg(i);
        if (std::find(mudos.begin(), mudos.end(), i) != mudos.end()) {
            r.puntoDeVenta(codigo(i), nombre, QStringLiteral("pg/127.0.0.1:%1").arg(muda.puerto()),
                           QStringLiteral("pv_mudo"));
            codigosMudos << QStringLiteral("'%1'").arg(codigo(i));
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
                "3 no contestan, todos los estados cambian), principal %s, tiempo de conexión "
                "%d s, %d veces:\n",
                kPuntos, sqlite, postgres, qPrintable(r.base.motor()), tiempo, veces);

    int cambio = 0;
    // Every status the run will write differs from the one stored.
    const QString estadosOpuestos =
        QStringLiteral("UPDATE V_TA_TPV SET CONECTADO = CASE WHEN CODIGO IN (%1) THEN 1 ELSE 0 "
                       "END, ULTIMA_DETECCION = NULL")
            .arg(codigosMudos.join(QLatin1Char(',')));
    int estadosCambiados = 0;
    const auto guardarYReplicar = [&](int simultaneos) {
        return banco::medir(
            veces,
            [&] {
                r.base.ejecutar(QStringLiteral("UPDATE V_TA_TAREAS SET Descripcion = 'CAMBIO %1' "
                                               "WHERE IdTarea = '%2'")
                                    .arg(++cambio)
                                    .arg(kCodigo));
                r.mod->simultaneos = simultaneos;
                r.mod->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 1,
                                     QLatin1Char('\'') + kCodigo + QLatin1Char('\''));
            },
            [&] { r.base.ejecutar(estadosOpuestos); });
    };
    // The statuses the last run wrote as it should have: the reachable ones connected, the
    // silent ones not, with the date of detection.
    const auto estadosEscritos = [&] {
        return r
            .valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_TPV WHERE BAJA = 0 AND "
                                  "((CODIGO IN (%1) AND CONECTADO = 0 AND ULTIMA_DETECCION "
                                  "IS NOT NULL) OR (CODIGO NOT IN (%1) AND CONECTADO = 1))")
                       .arg(codigosMudos.join(QLatin1Char(','))))
            .toInt();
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
    estadosCambiados = estadosEscritos();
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
    std::printf("  estados de V_TA_TPV cambiados por la replicación a la vez: %d de %d\n",
                estadosCambiados, kPuntos);
    if (!avisos) std::printf("  AVISO: no se mostró un mensaje por cada punto inalcanzable\n");
    const bool estados = estadosCambiados == kPuntos;
    if (!estados) std::printf("  AVISO: no se escribieron todos los estados\n");
    return pool <= cota && avisos && estados ? 0 : 1;
}
