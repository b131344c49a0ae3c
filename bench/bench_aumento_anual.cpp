// The yearly rise over many lists of 200 quantity thresholds x 16 destinations (3,200 bands
// each): choosing every list, the preview (every list read and summed up) and the rise itself
// (each list in its own transaction, with its history record), through the real operator's
// progress display. Lists from VQ_BANCO_LISTAS (default 500). Engine from VQ_MOTOR (sqlite or
// pg, as the tests).
#include "ApoyoBanco.h"
#include "tariffs/AumentoAnual.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

namespace {

// Sixteen destinations times the 200 thresholds gives the 3,200 bands of each list.
constexpr int kDestinos = 16;
constexpr int kUmbralesLista = 200;
// This figure is only printed next to the total. The exit code depends on the two count checks in
// main, not on this figure.
constexpr double kTopeSegundos = 30.0;

// Pads the number with leading spaces to four characters, so 1 becomes "   1" and 12 becomes "
// 12". That is the form the code columns are matched by, as in IdTarea = '   1'.
QString codigo(int i) {
    return QString::number(i).rightJustified(4, u' ');
}

// Fills the tables in three multi-row INSERTs: destinations, lists, and list 1's bands. Every
// other list's bands are then copied from list 1 in SQL, all in one transaction.
void poblar(BaseDePrueba& base, int listas) {
    QSqlDatabase db = base.directa();
    // The BEGIN here and the COMMIT at the end make the whole load one transaction rather than one
    // per statement.
    banco::ejecutar(db, QStringLiteral("BEGIN"));
    QStringList filas;
    for (int d = 1; d <= kDestinos; ++d)
        filas << QStringLiteral("('%1', 'DESTINO %2')").arg(codigo(d)).arg(d);
    banco::ejecutar(db, QStringLiteral("INSERT INTO v_ta_unidadnegocio (Codigo, Descripcion) "
                                       "VALUES ") +
                            filas.join(QLatin1Char(',')));
    filas.clear();
    // Every list gets the same fixed column values. Only its code and its description change with
    // l.
    for (int l = 1; l <= listas; ++l)
        filas << QStringLiteral("('%1', 'LISTA %2', 21, 'VT', 0, 0, 1, 60, 0, 0, 0, 0, 0)")
                     .arg(codigo(l))
                     .arg(l);
    banco::ejecutar(db, QStringLiteral("INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, TasaIVA, "
                                       "HabilitarPara, ADomicilio, RetDomicilio, PorUd, "
                                       "HorasEstimadas, SEGUNDOS, PIDEFHPRESENTACION, "
                                       "PIDEFHEMISION, PIDENROEXP, PIDEFHENTREGA) VALUES ") +
                            filas.join(QLatin1Char(',')));
    filas.clear();
    // List 1 gets 200 x 16 = 3,200 rows, sent as a single INSERT.
    for (int u = 1; u <= kUmbralesLista; ++u)
        for (int d = 1; d <= kDestinos; ++d) {
            // For example, u = 1 and d = 1 gives 100 + 3.25 + 0.5 = 103.75. Amounts rise with both
            // the threshold and the destination.
            const double importe = 100.0 + u * 3.25 + d * 0.5;
            // The amount goes into Banda when esAforo(u) holds and into Valor otherwise. The other
            // column is 0, which the CASE in the copy below keeps at 0.
            const bool aforo = banco::esAforo(u);
            filas << QStringLiteral("('%1','KG','   1','%2',%3,%4,%5)")
                         .arg(codigo(1), codigo(d))
                         .arg(banco::cantidad(u))
                         .arg(aforo ? importe : 0)
                         .arg(aforo ? 0 : importe);
        }
    banco::ejecutar(db, QStringLiteral("INSERT INTO PORTEZONAENCO (IdTarea, UnidadMedida, "
                                       "IdUnegOrigen, IdUnegDestino, Cantidad, Banda, Valor) "
                                       "VALUES ") +
                            filas.join(QLatin1Char(',')));
    // The other lists: the first one's bands, a little dearer each.
    for (int l = 2; l <= listas; ++l)
        banco::ejecutar(db, QStringLiteral("INSERT INTO PORTEZONAENCO (IdTarea, UnidadMedida, "
                                           "IdUnegOrigen, IdUnegDestino, Cantidad, Banda, Valor) "
                                           "SELECT '%1', UnidadMedida, IdUnegOrigen, "
                                           "IdUnegDestino, Cantidad, CASE WHEN Banda > 0 THEN "
                                           "Banda + %2 ELSE 0 END, CASE WHEN Valor > 0 THEN "
                                           "Valor + %2 ELSE 0 END FROM PORTEZONAENCO WHERE "
                                           "IdTarea = '   1'")
                                .arg(codigo(l))
                                .arg(l));
    banco::ejecutar(db, QStringLiteral("COMMIT"));
    // On PostgreSQL the freshly loaded tables are analysed so the planner has statistics before
    // anything is timed.
    if (base.esPostgres()) banco::ejecutar(db, QStringLiteral("ANALYZE"));
}

} // namespace

int main(int argc, char** argv) {
    banco::dibujarFueraDePantalla();
    QApplication app(argc, argv);
    // An unset, non-numeric, zero or negative VQ_BANCO_LISTAS falls back to 500, since
    // qEnvironmentVariableIntValue yields 0 when it cannot parse.
    const int listas = qEnvironmentVariableIntValue("VQ_BANCO_LISTAS") > 0
                           ? qEnvironmentVariableIntValue("VQ_BANCO_LISTAS")
                           : 500;
    BaseDePrueba base(false);
    // An engine that is not available prints its reason and returns 0, so the run counts as
    // skipped rather than failed.
    if (!base.disponible()) {
        std::printf("aumento anual: %s\n", qPrintable(base.motivo()));
        return 0;
    }
    poblar(base, listas);
    OperadorQt operador;
    QWidget ventana;
    ventana.resize(800, 500);
    ventana.show();
    // The operator gets this shown window, so its progress display has a real window during the
    // preview and the rise.
    operador.AsignarVentana(&ventana);
    EntornoFijo entorno;
    banco::prepararEntorno(entorno, base);
    Contexto ctx(operador, entorno);
    if (!banco::abrirSesion(ctx, base)) return 1;
    std::printf("Aumento anual de %d listas de %d x %d bandas (%s)\n", listas, kUmbralesLista,
                kDestinos, qPrintable(base.motor()));

    // One timer covers both choosing the lists and the preview. It is restarted only before the
    // rise.
    QElapsedTimer t;
    t.start();
    const std::vector<ListaElegida> elegidas = ListasElegidas(ctx.Principal(), {});
    const VistaPreviaAumento vista = PreverAumento(ctx, elegidas, 8, {});
    const double prever = t.nsecsElapsed() / 1e9;
    // The rise is not timed unless the preview returned exactly as many lists as were loaded and
    // was not cancelled.
    if (static_cast<int>(vista.listas.size()) != listas || vista.cancelada) {
        std::fprintf(stderr, "PreverAumento: %zu listas de %d\n", vista.listas.size(), listas);
        return 1;
    }
    t.restart();
    const ResultadoAumento r = AplicarAumento(ctx, nullptr, vista.listas, 8, {});
    const double aplicar = t.nsecsElapsed() / 1e9;
    // Success needs every list done and no failure recorded. The summary is flattened onto one
    // line with simplified() before printing.
    if (r.hechas != listas || !r.fallas.isEmpty()) {
        std::fprintf(stderr, "AplicarAumento: %s\n", qPrintable(r.resumen().simplified()));
        return 1;
    }
    banco::informar("aumento: elegir y vista previa", prever);
    banco::informar("aumento: aplicar (una transacción y un registro por lista)", aplicar);
    // The total is the preview time plus the rise time.
    std::printf("  %-58s %9.3f s  (tope %.0f s)\n", "aumento: total con vista previa",
                prever + aplicar, kTopeSegundos);
    return 0;
}
