// Saving a list of 200 quantity thresholds x 300 destinations (60,000 bands) from the editor,
// against the engine's own bulk path for the same rows in one transaction with the delete: COPY
// through libpq on PostgreSQL, one prepared INSERT through the sqlite3 C API on SQLite. Engine
// from VQ_MOTOR (sqlite or pg, as the tests).
#include "ApoyoBanco.h"
#include "data/DB_Dll.h"
#include "platform/OperadorQt.h"
#include "tariffs/EscrituraBandas.h"
#include "tariffs/FrmTarifas.h"
#include "tariffs/GrillaTarifas.h"
#include <QApplication>
#include <QLineEdit>
#include <QSqlDriver>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

// Any failure prints what failed and ends the whole process with code 1. No transaction is rolled
// back first.
void fallar(const char* que, const char* detalle) {
    std::fprintf(stderr, "%s: %s\n", que, detalle);
    std::exit(1);
}

// On failure sqlite3_exec's error text is passed straight to fallar, which exits.
void sqliteExec(sqlite3* s, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(s, sql, nullptr, nullptr, &error) != SQLITE_OK) fallar(sql, error);
}

// SQLite's own bulk path: one transaction, the delete, one prepared INSERT stepped per row.
void masivoSqlite(sqlite3* s, const ListaBandas& b) {
    sqliteExec(s, "BEGIN");
    sqliteExec(s, "DELETE FROM PORTEZONAENCO WHERE IdTarea = '   1'");
    sqlite3_stmt* st = nullptr;
    // Prepared once, then bound and stepped for each of the rows, with a reset after each step.
    if (sqlite3_prepare_v2(s,
                           "INSERT INTO PORTEZONAENCO (IdTarea, UnidadMedida, IdUnegOrigen, "
                           "IdUnegDestino, Cantidad, Banda, Valor) VALUES (?, ?, ?, ?, ?, ?, ?)",
                           -1, &st, nullptr) != SQLITE_OK)
        fallar("prepare", sqlite3_errmsg(s));
    // The destination codes are converted to UTF-8 once and kept alive in this vector.
    // SQLITE_STATIC binding needs its text to outlive each step. f.destino indexes this vector in
    // the same order as b.destinos.
    std::vector<QByteArray> destinos;
    for (const QString& d : b.destinos)
        destinos.push_back(d.toUtf8());
    for (const FilaBanda& f : b.filas) {
        // The constant columns are rebound on every row. The literals are static, so SQLITE_STATIC
        // holds for them too.
        sqlite3_bind_text(st, 1, "   1", 4, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, "KG", 2, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, "   1", 4, SQLITE_STATIC);
        const QByteArray& d = destinos[static_cast<size_t>(f.destino)];
        sqlite3_bind_text(st, 4, d.constData(), static_cast<int>(d.size()), SQLITE_STATIC);
        sqlite3_bind_double(st, 5, f.cantidad);
        sqlite3_bind_double(st, 6, f.banda);
        sqlite3_bind_double(st, 7, f.valor);
        // Any step that does not finish with SQLITE_DONE aborts the benchmark.
        if (sqlite3_step(st) != SQLITE_DONE) fallar("step", sqlite3_errmsg(s));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqliteExec(s, "COMMIT");
}

// Plain commands must end in PGRES_COMMAND_OK. The COPY statement passes PGRES_COPY_IN, the status
// libpq returns when it is ready for data.
void pgExec(PGconn* pg, const char* sql, ExecStatusType esperado = PGRES_COMMAND_OK) {
    PGresult* r = PQexec(pg, sql);
    if (PQresultStatus(r) != esperado) fallar(sql, PQerrorMessage(pg));
    PQclear(r);
}

// PostgreSQL's own bulk path: one transaction, the delete, COPY of the rows in text format.
void masivoPostgres(PGconn* pg, const ListaBandas& b) {
    pgExec(pg, "BEGIN");
    pgExec(pg, "DELETE FROM portezonaenco WHERE idtarea = '   1'");
    pgExec(pg,
           "COPY portezonaenco (idtarea, unidadmedida, idunegorigen, idunegdestino, cantidad, "
           "banda, valor) FROM STDIN",
           PGRES_COPY_IN);
    // Rows are accumulated as tab-separated, newline-ended text. The buffer is sent whenever it
    // passes 1 << 18 = 262,144 bytes, so memory stays bounded across the 60,000 rows.
    QByteArray datos;
    for (const FilaBanda& f : b.filas) {
        datos += "   1\tKG\t   1\t";
        datos += b.destinos.at(f.destino).toUtf8();
        datos += '\t';
        // Numbers are written with four decimals, so 12.5 becomes "12.5000".
        datos += QByteArray::number(f.cantidad, 'f', 4);
        datos += '\t';
        datos += QByteArray::number(f.banda, 'f', 4);
        datos += '\t';
        datos += QByteArray::number(f.valor, 'f', 4);
        datos += '\n';
        if (datos.size() > (1 << 18)) {
            if (PQputCopyData(pg, datos.constData(), static_cast<int>(datos.size())) != 1)
                fallar("COPY", PQerrorMessage(pg));
            datos.clear();
        }
    }
    // Whatever is left below the threshold after the loop is sent here.
    if (!datos.isEmpty() &&
        PQputCopyData(pg, datos.constData(), static_cast<int>(datos.size())) != 1)
        fallar("COPY", PQerrorMessage(pg));
    // After the end of data, every pending result is drained until PQgetResult returns null. Any
    // result that is not PGRES_COMMAND_OK means the COPY failed.
    if (PQputCopyEnd(pg, nullptr) != 1) fallar("COPY", PQerrorMessage(pg));
    while (PGresult* r = PQgetResult(pg)) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK) fallar("COPY", PQresultErrorMessage(r));
        PQclear(r);
    }
    pgExec(pg, "COMMIT");
}

} // namespace

int main(int argc, char** argv) {
    banco::dibujarFueraDePantalla();
    QApplication app(argc, argv);
    const int veces = banco::vecesPedidas(3);
    banco::Escenario escenario;
    if (const auto salida = escenario.salidaSinPreparar("grabar lista")) return *salida;
    BaseDePrueba& base = escenario.base;
    DB_Dll& db = escenario.ctx->Principal();
    FrmTarifas& ventana = *escenario.ventana;

    // Resets the editor and opens list 1. This is used both before the first measurement and as
    // preparation for the program's timed saves.
    const auto cargar = [&] {
        ventana.Inicializa();
        escenario.abrirLista(QStringLiteral("1"));
    };
    // Counts list 1's rows directly, giving -1 when the query returns no row.
    const auto contar = [&] {
        QSqlQuery q(base.directa());
        q.exec(QStringLiteral("SELECT COUNT(*) FROM PORTEZONAENCO WHERE IdTarea = '   1'"));
        return q.next() ? q.value(0).toInt() : -1;
    };
    cargar();
    // Both bulk paths write exactly the bands read back from the loaded grid, so they store the
    // same rows as the program's save.
    const ListaBandas bandas =
        BandasDeGrilla(*ventana.MSFlexGrid1, banco::kCodigo, QStringLiteral("KG"), banco::kCodigo);
    // The grid must hold all 200 x 300 = 60,000 bands, or the comparison is meaningless.
    if (bandas.filas.size() != size_t(banco::kUmbrales) * banco::kUnidades) {
        std::fprintf(stderr, "La grilla no tiene la lista entera\n");
        return 1;
    }

    // Every run starts from a table without the dead rows of the run before (PostgreSQL keeps
    // them until a vacuum), so no run pays for another's.
    const auto limpiar = [&] {
        if (base.esPostgres())
            banco::ejecutar(base.directa(), QStringLiteral("VACUUM ANALYZE portezonaenco"));
    };
    std::printf("Grabar una lista de %d x %d bandas (%s)\n", banco::kUmbrales, banco::kUnidades,
                qPrintable(base.motor()));
    Conexion& cn = db.gCnn();
    // The driver's native handle is taken from the same connection the program uses, so both paths
    // write through one connection. Qt's handle() QVariant holds a pointer to the PGconn* or
    // sqlite3*, which is why constData is cast to a pointer to that pointer.
    const QVariant manejador = cn.bd().driver()->handle();
    // The engine's bulk path, and the program's save of the list as loaded (with its checks).
    const auto masivoUnaVez = [&] {
        if (cn.motor() == Motor::PostgreSQL)
            masivoPostgres(*static_cast<PGconn* const*>(manejador.constData()), bandas);
        else
            masivoSqlite(*static_cast<sqlite3* const*>(manejador.constData()), bandas);
    };
    const auto actualizarUnaVez = [&] {
        ventana.ActualizarDatos();
        // A set CampoInvalido after ActualizarDatos counts as a failed save and aborts the run.
        if (ventana.CampoInvalido) fallar("ActualizarDatos", "la grabación falló");
    };
    // Before each timed ActualizarDatos the table is cleaned and the list reloaded. CampoValida is
    // then run on the first field with EnGrabacion set, and the flag is cleared again.
    const auto prepararActualizar = [&] {
        limpiar();
        cargar();
        ventana.EnGrabacion = true;
        ventana.CampoValida(ventana.txtFields[0]);
        ventana.EnGrabacion = false;
    };
    // Each bulk run is preceded by limpiar, so a PostgreSQL run does not inherit the previous
    // run's dead rows.
    const double masivo = banco::medir(veces, masivoUnaVez, limpiar);
    const double actualizar = banco::medir(veces, actualizarUnaVez, prepararActualizar);
    // Counted after the ActualizarDatos runs, and compared below with the count after GRABAR.
    const int trasActualizar = contar();
    // GRABAR is timed as the full button press, with the same clean and reload before each run.
    const double grabar = banco::medir(
        veces, [&] { ventana.BotonClick(QStringLiteral("GRABAR")); },
        [&] {
            limpiar();
            cargar();
        });
    const int trasGrabar = contar();
    // Both saves must leave exactly 60,000 bands for list 1, or the times are not reported.
    if (trasActualizar != banco::kUmbrales * banco::kUnidades || trasGrabar != trasActualizar) {
        std::fprintf(stderr, "Se grabaron %d y %d bandas\n", trasActualizar, trasGrabar);
        return 1;
    }

    // What the search index's triggers on the bands cost the save: the bulk path and the
    // program's save again, with the triggers gone (the benchmark's database is thrown away).
    const QStringList disparadores =
        base.esPostgres()
            ? QStringList{QStringLiteral(
                              "DROP TRIGGER ta_busqueda_tarifas_banda_alta ON portezonaenco"),
                          QStringLiteral(
                              "DROP TRIGGER ta_busqueda_tarifas_banda_cambio ON portezonaenco"),
                          QStringLiteral(
                              "DROP TRIGGER ta_busqueda_tarifas_banda_baja ON portezonaenco"),
                          QStringLiteral(
                              "DROP TRIGGER ta_busqueda_tarifas_banda_vaciado ON portezonaenco")}
            : QStringList{QStringLiteral("DROP TRIGGER TA_BUSQUEDA_TARIFAS_BANDA_ALTA"),
                          QStringLiteral("DROP TRIGGER TA_BUSQUEDA_TARIFAS_BANDA_CAMBIO"),
                          QStringLiteral("DROP TRIGGER TA_BUSQUEDA_TARIFAS_BANDA_BAJA"),
                          QStringLiteral("DROP TABLE IF EXISTS TA_BUSQUEDA_TARIFAS_LOTE")};
    // On SQLite the fourth statement drops the TA_BUSQUEDA_TARIFAS_LOTE table rather than a fourth
    // trigger.
    for (const QString& s : disparadores)
        banco::ejecutar(base.directa(), s);
    // Both timings are repeated with the same preparation steps, now without the triggers.
    const double masivoSinIndice = banco::medir(veces, masivoUnaVez, limpiar);
    const double actualizarSinIndice = banco::medir(veces, actualizarUnaVez, prepararActualizar);

    banco::informar(cn.motor() == Motor::PostgreSQL
                        ? "camino masivo del motor: DELETE + COPY (libpq)"
                        : "camino masivo del motor: DELETE + INSERT preparado",
                    masivo);
    banco::informar("programa: ActualizarDatos (cabecera y bandas)", actualizar);
    banco::informar("programa: GRABAR completo (validar, grabar, reiniciar)", grabar);
    banco::informar("camino masivo sin los disparadores del indice de busqueda", masivoSinIndice);
    banco::informar("programa: ActualizarDatos sin esos disparadores", actualizarSinIndice);
    // The 1.15 cap is only printed; the return value does not depend on it.
    std::printf("  razon ActualizarDatos / masivo:       %6.2f  (tope 1.15)\n",
                actualizar / masivo);
    std::printf("  razon GRABAR completo / masivo:       %6.2f\n", grabar / masivo);
    std::printf("  razon masivo / masivo sin indice:     %6.2f\n", masivo / masivoSinIndice);
    std::printf("  razon ActualizarDatos sin indice / masivo sin indice: %6.2f\n",
                actualizarSinIndice / masivoSinIndice);
    return 0;
}
