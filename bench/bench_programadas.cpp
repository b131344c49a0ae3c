// Scheduled versions on the list of 200 quantity thresholds x 300 destinations (60,000 bands):
// applying N due versions (each with its history record, the bands copied by the engine) against
// saving the list N times through the window (also with its history record). N from
// VQ_BANCO_PROGRAMADAS (default 10). Engine from VQ_MOTOR (sqlite or pg, as the tests).
#include "ApoyoBanco.h"
#include "data/DB_Dll.h"
#include "tariffs/FrmTarifas.h"
#include "tariffs/HistorialListas.h"
#include "tariffs/ListasProgramadas.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

namespace {

void fallar(const char* que, const QString& detalle) {
    std::fprintf(stderr, "%s: %s\n", que, qPrintable(detalle));
    std::exit(1);
}

} // namespace

int main(int argc, char** argv) {
    banco::dibujarFueraDePantalla();
    QApplication app(argc, argv);
    const int n = qEnvironmentVariableIntValue("VQ_BANCO_PROGRAMADAS") > 0
                      ? qEnvironmentVariableIntValue("VQ_BANCO_PROGRAMADAS")
                      : 10;
    banco::Escenario escenario;
    if (const auto salida = escenario.salidaSinPreparar("programadas")) return *salida;
    BaseDePrueba& base = escenario.base;
    FrmTarifas& ventana = *escenario.ventana;
    const auto limpiar = [&] {
        if (base.esPostgres()) {
            banco::ejecutar(base.directa(), QStringLiteral("VACUUM ANALYZE portezonaenco"));
            banco::ejecutar(base.directa(), QStringLiteral("VACUUM ANALYZE ta_historial_bandas"));
        }
    };
    std::printf("Versiones programadas de una lista de %d x %d bandas, %d veces (%s)\n",
                banco::kUmbrales, banco::kUnidades, n, qPrintable(base.motor()));

    // N saves, each from the list loaded (the loading is not timed).
    double grabar = 0;
    for (int i = 0; i < n; ++i) {
        limpiar();
        ventana.Inicializa();
        escenario.abrirLista(banco::kCodigo);
        ventana.EnGrabacion = true;
        ventana.CampoValida(ventana.txtFields[0]);
        ventana.EnGrabacion = false;
        QElapsedTimer t;
        t.start();
        ventana.ActualizarDatos();
        grabar += t.nsecsElapsed() / 1e9;
        if (ventana.CampoInvalido) fallar("ActualizarDatos", QStringLiteral("la grabación falló"));
    }

    // N versions due, each the list with every amount one more than the one before.
    for (int i = 1; i <= n; ++i) {
        banco::ejecutar(base.directa(),
                        QStringLiteral("INSERT INTO TA_HISTORIAL_PROGRAMADAS (IdTarea, Vigencia, "
                                       "Estado, Momento, Descripcion, HabilitarPara) VALUES ('%1', "
                                       "'2026-01-01 00:00:00', 'PENDIENTE', '2026-01-01 00:00:00', "
                                       "'VERSION %2', 'VT')")
                            .arg(banco::kCodigo)
                            .arg(i));
        banco::ejecutar(base.directa(),
                        QStringLiteral("INSERT INTO TA_HISTORIAL_PROG_BANDAS (IdProgramada, "
                                       "UnidadMedida, IdUnegOrigen, IdUnegDestino, Cantidad, "
                                       "Banda, Valor) SELECT (SELECT MAX(Id) FROM "
                                       "TA_HISTORIAL_PROGRAMADAS), UnidadMedida, IdUnegOrigen, "
                                       "IdUnegDestino, Cantidad, Banda + %1, Valor + %1 FROM "
                                       "PORTEZONAENCO WHERE IdTarea = '%2'")
                            .arg(i)
                            .arg(banco::kCodigo));
    }
    limpiar();
    QElapsedTimer t;
    t.start();
    const AplicacionProgramadas r = AplicarProgramadasVencidas(*escenario.ctx, nullptr);
    const double aplicar = t.nsecsElapsed() / 1e9;
    if (!r.fallas.isEmpty() || !r.errorLectura.isEmpty() ||
        static_cast<int>(r.aplicadas.size()) != n)
        fallar("AplicarProgramadasVencidas",
               r.errorLectura + r.fallas.join(QLatin1Char(' ')) +
                   QStringLiteral(" (%1 aplicadas)").arg(r.aplicadas.size()));

    banco::informar("programa: grabar la lista N veces (con su historial)", grabar);
    banco::informar("programa: aplicar N versiones programadas (con su historial)", aplicar);
    std::printf("  razon aplicar / grabar:               %6.2f  (tope 1.5)\n", aplicar / grabar);
    return 0;
}
