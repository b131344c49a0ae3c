// The price history on the list of 200 quantity thresholds x 300 destinations (60,000 bands):
// a save with its history record against the same save less the recording (the recording's
// statements timed alone, in a transaction rolled back), and opening "Historial…" on a list with
// 1,000 recorded versions. Engine from VQ_MOTOR (sqlite or pg, as the tests).
#include "ApoyoBanco.h"
#include "data/DB_Dll.h"
#include "tariffs/EscrituraBandas.h"
#include "tariffs/FrmTarifas.h"
#include "tariffs/HistorialListas.h"
#include "tariffs/VentanaHistorial.h"
#include <QApplication>
#include <QLineEdit>
#include <QTableView>

namespace {

// Prints which step failed and why, then ends the whole program with status 1, so a failure inside
// a timed lambda stops the run before anything is reported.
void fallar(const char* que, const char* detalle) {
    std::fprintf(stderr, "%s: %s\n", que, detalle);
    std::exit(1);
}

} // namespace

int main(int argc, char** argv) {
    banco::dibujarFueraDePantalla();
    QApplication app(argc, argv);
    const int veces = banco::vecesPedidas(3);
    banco::Escenario escenario;
    if (const auto salida = escenario.salidaSinPreparar("historial")) return *salida;
    BaseDePrueba& base = escenario.base;
    DB_Dll& db = escenario.ctx->Principal();
    FrmTarifas& ventana = *escenario.ventana;
    // The main session's connection, on which the recording's transaction is opened and rolled
    // back below.
    Conexion& cn = db.gCnn();
    // On PostgreSQL, vacuums and analyzes the bands table and the history-bands table before each
    // timed run, so dead rows and stale statistics left by earlier saves weigh the same on every
    // repetition; on sqlite it does nothing.
    const auto limpiar = [&] {
        if (base.esPostgres()) {
            banco::ejecutar(base.directa(), QStringLiteral("VACUUM ANALYZE portezonaenco"));
            banco::ejecutar(base.directa(), QStringLiteral("VACUUM ANALYZE ta_historial_bandas"));
        }
    };
    // Preparation for each timed save: it clears the window, opens list 1, and runs CampoValida on
    // the code field with EnGrabacion raised, lowering the flag again before the save is timed.
    const auto cargar = [&] {
        limpiar();
        ventana.Inicializa();
        escenario.abrirLista(QStringLiteral("1"));
        ventana.EnGrabacion = true;
        ventana.CampoValida(ventana.txtFields[0]);
        ventana.EnGrabacion = false;
    };
    std::printf("Historial de una lista de %d x %d bandas (%s)\n", banco::kUmbrales,
                banco::kUnidades, qPrintable(base.motor()));

    const double conHistorial = banco::medir(
        veces,
        [&] {
            ventana.ActualizarDatos();
            // CampoInvalido is read after the save, so a failed save ends the benchmark rather
            // than being timed as a fast one.
            if (ventana.CampoInvalido) fallar("ActualizarDatos", "la grabación falló");
        },
        cargar);
    // Times only the history recording. The transaction is rolled back on every repetition, so the
    // history of list 1 does not grow between runs.
    const double registro = banco::medir(
        veces,
        [&] {
            cn.IniciarTransaccion();
            RegistrarVersion(db, RegistroDeSesion(*escenario.ctx, banco::kCodigo,
                                                  AccionHistorial::Grabar, true, {}));
            cn.RevertirTransaccion();
        },
        limpiar);

    // 1,000 versions of list 2 (summaries only: the window reads no bands).
    {
        QSqlQuery q(base.directa());
        // Each row is a summary of a 60,000-band list. The padded code '   2' is the same text
        // that is passed to VentanaHistorial below.
        q.prepare(QStringLiteral("INSERT INTO TA_HISTORIAL_LISTAS (IdTarea, Accion, Momento, "
                                 "Usuario, Maquina, Existia, Bandas, BandasCambiadas, "
                                 "CambioPromedio, CambioMayor, Descripcion) VALUES ('   2', "
                                 "'GRABAR', ?, 'ADMIN', 'PC-1', 1, 60000, 12, 1.5, 10, ?)"));
        QSqlDatabase directa = base.directa();
        // The 1,000 inserts go through the direct connection in one transaction and are committed
        // once.
        directa.transaction();
        const QDateTime inicio(QDate(2023, 1, 1), QTime(0, 0));
        for (int i = 0; i < 1000; ++i) {
            // Versions are an hour apart: version i is i * 3600 seconds after the first, so the
            // last is 999 hours later.
            q.addBindValue(TextoMomento(inicio.addSecs(i * 3600)));
            q.addBindValue(QStringLiteral("VERSION %1").arg(i));
            if (!q.exec()) fallar("versiones", qPrintable(q.lastError().text()));
        }
        directa.commit();
    }
    int filas = 0;
    const double abrirHistorial = banco::medir(veces, [&] {
        VentanaHistorial v(
            db, QStringLiteral("   2"), [] { return ListaBandas(); }, QStringList(), &ventana);
        v.show();
        // Lets the shown window run its pending events before its model's rows are counted.
        QCoreApplication::processEvents();
        filas = v.modelo->rowCount();
    });
    // The count expected is 1,001: the 1,000 versions inserted above and one more row.
    if (filas != 1001) {
        std::fprintf(stderr, "El historial muestra %d filas\n", filas);
        return 1;
    }

    // An estimate, not a measure. For example, 2.0 s for the save with history and 0.3 s for the
    // recording give 1.7 s, and a ratio of 2.0 / 1.7 = 1.18, under the 1.2 cap.
    const double sinHistorial = conHistorial - registro;
    banco::informar("programa: ActualizarDatos con su historial", conHistorial);
    banco::informar("solo el registro del historial (INSERT ... SELECT)", registro);
    banco::informar("ActualizarDatos sin el registro (estimado)", sinHistorial);
    banco::informar("abrir Historial con 1.000 versiones", abrirHistorial);
    std::printf("  razon con historial / sin historial:  %6.2f  (tope 1.2)\n",
                conHistorial / sinHistorial);
    // Divided by the 0.3 s cap, so any value above 1 means opening took longer than the cap.
    std::printf("  abrir Historial / tope 0,3 s:         %6.2f  (tope 1)\n", abrirHistorial / 0.3);
    return 0;
}
