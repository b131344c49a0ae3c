// Replication of a saved or deleted service to real point-of-sale and group databases (SQLite
// files and PostgreSQL databases made by the test), from a main database on SQLite and on
// PostgreSQL: what each target gets, what the person is told and what V_TA_TPV and AUX_ERR
// record.
// VQ_PRUEBA_AMBOS_MOTORES
#include "ApoyoReplicacion.h"
#include "replication/ConexionPuntoVenta.h"
#include "startup/ClavesConfiguracion.h"
#include "startup/InicioAplicacion.h"
#include <QFile>
#include <QRegularExpression>

namespace {

// One column list feeds the seed insert, every read-back query and the expected INSERT text, so
// its order must match the 21 values in servicioNuevo. The replicated statements repeat the
// columns in this order, so reordering it breaks the exact string comparisons below.
const QString kColumnas = QStringLiteral(
    "IdTarea,Descripcion,TasaIVA,CuentaContable,ComisionPorc,ComisionImporte,ComisionPorcDest,"
    "ComisionImporteDest,ModificaValor,Exento,PideDatosAdic,HabilitarPara,ADomicilio,"
    "RetDomicilio,PorUd,HorasEstimadas,SEGUNDOS,PIDEFHPRESENTACION,PIDEFHEMISION,PIDENROEXP,"
    "PIDEFHENTREGA");

// A service of the main database with an apostrophe, accents, decimals and a Null.
void servicioNuevo(EscenarioReplicacion& r, const QString& codigo) {
    // The code is spliced in raw, so callers pass it already padded (for example "  20") because
    // IdTarea is compared literally. The doubled apostrophe stores O'HIGGINS. TRUE/FALSE feed
    // three boolean columns, which the expected texts show as 1/0 on a SQLite target.
    r.base.ejecutar(
        QStringLiteral(
            "INSERT INTO V_TA_TAREAS (%1) VALUES ('%2', 'O''HIGGINS Ñandú', 10.5, NULL, 0.0125, "
            "0, 5, 0, TRUE, FALSE, FALSE, 'VT', 1, 0, 1, 60, 0, 0, 0, 0, 0)")
            .arg(kColumnas, codigo));
}

// The same select runs on the main database and on each target, so comparing the two rows checks
// every replicated column at once.
QString consultaServicio(const QString& codigo) {
    return QStringLiteral("SELECT %1 FROM V_TA_TAREAS WHERE IdTarea = '%2'").arg(kColumnas, codigo);
}

// The service as the main database holds it, in the form of BaseDestino::fila.
QString filaPrincipal(EscenarioReplicacion& r, const QString& codigo) {
    return FilaTexto(r.base.directa(), consultaServicio(codigo));
}

// The trigger "falla de prueba" on a target: refuses inserting the service `codigo`.
void crearFalla(const BaseDestino& d, const QString& codigo) {
    // PostgreSQL needs a trigger function before the trigger. The unquoted lower-case names fold,
    // so NEW.idtarea and v_ta_tareas reach the table created as V_TA_TAREAS. SQLite takes the
    // condition in a WHEN clause and aborts with RAISE. Both raise the text "falla de prueba",
    // which the messages and AUX_ERR are searched for.
    if (d.postgres) {
        d.ejecutar(QStringLiteral("CREATE FUNCTION falla_prueba() RETURNS trigger LANGUAGE plpgsql "
                                  "AS $$ BEGIN IF NEW.idtarea = '%1' THEN RAISE EXCEPTION 'falla "
                                  "de prueba'; END IF; RETURN NEW; END $$")
                       .arg(codigo));
        // Named like the function so that the drop in fallaEnMedioDeVariasFilas can remove it with
        // "ON v_ta_tareas".
        d.ejecutar(QStringLiteral("CREATE TRIGGER falla_prueba BEFORE INSERT ON v_ta_tareas FOR "
                                  "EACH ROW EXECUTE FUNCTION falla_prueba()"));
    } else {
        // Only inserts of `codigo` abort; any row before it in the same change goes in first and
        // is then undone along with the rest.
        d.ejecutar(QStringLiteral("CREATE TRIGGER falla_prueba BEFORE INSERT ON V_TA_TAREAS WHEN "
                                  "NEW.IdTarea = '%1' BEGIN SELECT RAISE(ABORT, 'falla de "
                                  "prueba'); END")
                       .arg(codigo));
    }
}

// Sets a site setting for the life of the object.
struct Ajuste {
    // The name gets the "VQ_" prefix, so Ajuste("PUNTOS_VENTA_CLAVE", …) sets
    // VQ_PUNTOS_VENTA_CLAVE.
    Ajuste(const char* nombre, const QByteArray& valor) : variable(QByteArray("VQ_") + nombre) {
        qputenv(variable.constData(), valor);
    }
    // Unsets rather than restoring the earlier value. With two Ajuste objects on one name, the
    // later object wins while both live, and the name is left unset once either one is destroyed.
    ~Ajuste() { qunsetenv(variable.constData()); }
    QByteArray variable;
};

// The rows of AUX_ERR, "Proceso|Error|Descripcion|SQL".
QStringList filasAuxErr(EscenarioReplicacion& r) {
    QSqlQuery q(r.base.directa());
    // Ordering by Id gives the rows in the order they were written, which
    // fallaEnMedioDeVariasFilas relies on (SQLite target first). If the query fails, next()
    // returns false and the list comes back empty.
    q.exec(QStringLiteral("SELECT Proceso, Error, Descripcion, SQL FROM AUX_ERR ORDER BY Id"));
    QStringList filas;
    while (q.next())
        filas << QStringLiteral("%1|%2|%3|%4")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                          q.value(3).toString());
    return filas;
}

} // namespace

// Each slot builds its own EscenarioReplicacion, so no database, point of sale or setting carries
// over between slots.
class PruebaReplicacion : public QObject {
    Q_OBJECT

private slots:
    // Two points of sale get the new service, then only its changed columns, then nothing when
    // nothing changed; every value arrives equal on both engines.
    void insercionYActualizacion() {
        EscenarioReplicacion r;
        // Every slot calls PREPARAR right after building the scenario and before adding any
        // target.
        PREPARAR(r);
        BaseDestino& a = r.sqlite(QStringLiteral("pv_a"));
        // The second target comes from r.otra, so it may be a PostgreSQL database; the b.postgres
        // branch below handles that case.
        BaseDestino& b = r.otra(QStringLiteral("pv_b"));
        r.puntoDeVenta(QStringLiteral("  10"), QStringLiteral("SUCURSAL A"), a);
        r.puntoDeVenta(QStringLiteral("  11"), QStringLiteral("SUCURSAL B"), b);
        servicioNuevo(r, QStringLiteral("  20"));

        // Operation 1 with the key already quoted; the key text lands verbatim after "WHERE
        // IDTarea = " in the statements sent.
        r.mod->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 1, QStringLiteral("'  20'"));
        QVERIFY2(r.textos().isEmpty(), qPrintable(r.textos().join(QLatin1Char('|'))));
        // Points of sale are contacted in CODIGO order: "  10", then "  11".
        QCOMPARE(r.orden, QStringList({"  10", "  11"}));
        // The SQL Server text, as the statement hook sees it before translation.
        QCOMPARE(r.enviadas[a.nombre],
                 QStringList({"SELECT * FROM V_TA_TAREAS WHERE IDTarea = '  20'",
                              "INSERT INTO V_TA_TAREAS(" + kColumnas +
                                  ")  VALUES ('  20','O''HIGGINS Ñandú',10.5,Null,0.0125,0,5,0,1,0,"
                                  "0,'VT',1,0,1,60,0,0,0,0,0)"}));
        // The PostgreSQL target records lower-case column names and TRUE/FALSE where the SQLite
        // target's text has 1/0, so its expected insert is written separately.
        if (b.postgres)
            QCOMPARE(r.cambios(b.nombre),
                     QStringList({"INSERT INTO V_TA_TAREAS(" + kColumnas.toLower() +
                                  ")  VALUES ('  20','O''HIGGINS Ñandú',10.5,Null,0.0125,0,5,0,"
                                  "TRUE,FALSE,FALSE,'VT',1,0,1,60,0,0,0,0,0)"}));
        // Reading the source back pins the expected form: booleans as 1/0 and NULL as <null>. The
        // two target rows must then equal this exact text.
        const QString fuente = filaPrincipal(r, QStringLiteral("  20"));
        QCOMPARE(fuente,
                 QStringLiteral("  20|O'HIGGINS Ñandú|10.5|<null>|0.0125|0|5|0|1|0|0|VT|1|0|"
                                "1|60|0|0|0|0|0"));
        QCOMPARE(a.fila(consultaServicio(QStringLiteral("  20"))), fuente);
        QCOMPARE(b.fila(consultaServicio(QStringLiteral("  20"))), fuente);
        // Both reached points of sale end with CONECTADO = 1, hence a count of "2".
        QCOMPARE(r.valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_TPV WHERE CONECTADO = 1")),
                 QStringLiteral("2"));

        // Only what changed, with the apostrophe kept; a Null replaces a value.
        r.enviadas.clear();
        r.base.ejecutar(QStringLiteral("UPDATE V_TA_TAREAS SET Descripcion = 'D''ARTAGNAN', "
                                       "TasaIVA = 21, CuentaContable = '4.1.01', Exento = TRUE "
                                       "WHERE IdTarea = '  20'"));
        // Only the four columns the UPDATE touched appear in the SET list. The spacing around the
        // commas is part of the generated text and is compared exactly.
        r.mod->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 1, QStringLiteral("'  20'"));
        QCOMPARE(r.cambios(a.nombre),
                 QStringList({"UPDATE V_TA_TAREAS SET Descripcion='D''ARTAGNAN'  , TasaIVA=21  , "
                              "CuentaContable='4.1.01'  , Exento=1   WHERE IDTarea = '  20'"}));
        // Only the count is checked on the second target, because its statement text depends on
        // its engine.
        QCOMPARE(r.cambios(b.nombre).size(), 1);
        r.enviadas.clear();
        r.base.ejecutar(QStringLiteral("UPDATE V_TA_TAREAS SET CuentaContable = NULL, ComisionPorc "
                                       "= 7.25 WHERE IdTarea = '  20'"));
        // Operation 2 also replicates an update: the NULL goes out as the literal Null.
        r.mod->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 2, QStringLiteral("'  20'"));
        QCOMPARE(r.cambios(a.nombre),
                 QStringList({"UPDATE V_TA_TAREAS SET CuentaContable=Null  , ComisionPorc=7.25   "
                              "WHERE IDTarea = '  20'"}));
        const QString cambiada = filaPrincipal(r, QStringLiteral("  20"));
        QCOMPARE(a.fila(consultaServicio(QStringLiteral("  20"))), cambiada);
        QCOMPARE(b.fila(consultaServicio(QStringLiteral("  20"))), cambiada);

        // Equal rows: the targets are read, nothing is sent.
        r.enviadas.clear();
        // Each target is still read with a SELECT, but when its row already matches nothing
        // follows, so enviadas holds only that read.
        r.mod->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 1, QStringLiteral("'  20'"));
        QCOMPARE(r.enviadas[a.nombre],
                 QStringList({"SELECT * FROM V_TA_TAREAS WHERE IDTarea = '  20'"}));
        QVERIFY(r.cambios(b.nombre).isEmpty());
        QVERIFY(r.textos().isEmpty());
        // The window was told which point of sale was being served.
        QVERIFY(r.sesion->operador.avances.contains(QStringLiteral("Punto de venta: SUCURSAL B")));
        // Every progress display that was opened during the three replications was also closed.
        QCOMPARE(r.sesion->operador.progresosAbiertos, r.sesion->operador.progresosCerrados);
    }

    // A point of sale that declines code tables gets no service (but the configuration table);
    // points of sale that are closed or reached over the internet are never contacted.
    void excepcionesYBajas() {
        EscenarioReplicacion r;
        PREPARAR(r);
        EscuchaMuda muda;
        // An address on a listener that never answers. It is shared by the INTERNET and BAJA
        // points of sale, so the r.orden check proves that neither was contacted.
        const QString nadie = QStringLiteral("pg/127.0.0.1:%1").arg(muda.puerto());
        BaseDestino& excepto = r.sqlite(QStringLiteral("pv_excepto"));
        BaseDestino& normal = r.sqlite(QStringLiteral("pv_normal"));
        // EXCEPTO starts at CONECTADO = 5. Since it is skipped for V_TA_TAREAS, that value stays
        // as it is.
        r.puntoDeVenta(QStringLiteral("  10"), QStringLiteral("EXCEPTO"), excepto,
                       QStringLiteral("OL_ExceptoTablas = TRUE, CONECTADO = 5"));
        r.puntoDeVenta(QStringLiteral("  11"), QStringLiteral("INTERNET"), nadie,
                       QStringLiteral("x"), QStringLiteral("INTERNET = 1, CONECTADO = 5"));
        r.puntoDeVenta(QStringLiteral("  12"), QStringLiteral("BAJA"), nadie, QStringLiteral("y"),
                       QStringLiteral("BAJA = 1, CONECTADO = 5"));
        r.puntoDeVenta(QStringLiteral("  13"), QStringLiteral("NORMAL"), normal);
        servicioNuevo(r, QStringLiteral("  20"));

        r.mod->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 1, QStringLiteral("'  20'"));
        QVERIFY2(r.textos().isEmpty(), qPrintable(r.textos().join(QLatin1Char('|'))));
        // Only NORMAL is contacted. EXCEPTO declines code tables, while INTERNET and BAJA are
        // excluded outright.
        QCOMPARE(r.orden, QStringList({"  13"}));
        QCOMPARE(excepto.valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_TAREAS WHERE IdTarea = "
                                              "'  20'")),
                 QStringLiteral("0"));
        QCOMPARE(normal.valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_TAREAS WHERE IdTarea = "
                                             "'  20'")),
                 QStringLiteral("1"));
        // "3" counts EXCEPTO, INTERNET and BAJA, which were not contacted and keep CONECTADO = 5;
        // NORMAL moves off 5.
        QCOMPARE(r.valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_TPV WHERE CONECTADO = 5")),
                 QStringLiteral("3"));

        // The configuration table goes to every active point of sale.
        r.orden.clear();
        r.base.ejecutar(QStringLiteral(
            "UPDATE TA_CONFIGURACION SET Valor = 'TRANSPORTES DEL NORTE' WHERE Clave = 'EMPRESA'"));
        // The "@Admin_" name is replicated even to EXCEPTO, but still not to the INTERNET or BAJA
        // points of sale.
        r.mod->ReplicarTabla(QStringLiteral("@Admin_TA_CONFIGURACION"), 1,
                             QStringLiteral("'EMPRESA'"));
        QCOMPARE(r.orden, QStringList({"  10", "  13"}));
        // The statement identifies the row by Clave, and EXCEPTO then holds the new Valor.
        QCOMPARE(r.cambios(excepto.nombre),
                 QStringList({"UPDATE TA_CONFIGURACION SET Valor='TRANSPORTES DEL NORTE'   WHERE "
                              "Clave = 'EMPRESA'"}));
        QCOMPARE(excepto.valor(QStringLiteral("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = "
                                              "'EMPRESA'")),
                 QStringLiteral("TRANSPORTES DEL NORTE"));
    }

    // Deleting a list reaches every point of sale that takes code tables; the band table never
    // reaches one.
    void borrado() {
        EscenarioReplicacion r;
        PREPARAR(r);
        BaseDestino& a = r.sqlite(QStringLiteral("pv_a"));
        BaseDestino& b = r.otra(QStringLiteral("pv_b"));
        BaseDestino& excepto = r.sqlite(QStringLiteral("pv_excepto"));
        r.puntoDeVenta(QStringLiteral("  10"), QStringLiteral("A"), a);
        r.puntoDeVenta(QStringLiteral("  11"), QStringLiteral("B"), b);
        r.puntoDeVenta(QStringLiteral("  12"), QStringLiteral("EXCEPTO"), excepto,
                       QStringLiteral("OL_ExceptoTablas = TRUE"));
        // The rows are deleted in the main database first; ReplicarTabla only propagates the
        // deletion.
        r.base.ejecutar(QStringLiteral("DELETE FROM V_TA_TAREAS WHERE IdTarea = '   5'"));
        r.base.ejecutar(QStringLiteral("DELETE FROM PORTEZONAENCO WHERE IdTarea = '   5'"));

        // Operation 3 is a delete. The text sent uses "DELETE V_TA_TAREAS" without FROM.
        r.mod->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 3, QStringLiteral("'   5'"));
        r.mod->ReplicarTabla(QStringLiteral("portezonaenco"), 3, QStringLiteral("'   5'"));
        QVERIFY2(r.textos().isEmpty(), qPrintable(r.textos().join(QLatin1Char('|'))));
        // Each of "  10" and "  11" appears once after two calls: the portezonaenco call contacts
        // no point of sale, and EXCEPTO is skipped for the service.
        QCOMPARE(r.orden, QStringList({"  10", "  11"}));
        for (BaseDestino* d : {&a, &b}) {
            QCOMPARE(r.enviadas[d->nombre],
                     QStringList({"DELETE V_TA_TAREAS WHERE IDTarea = '   5'"}));
            QCOMPARE(d->valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_TAREAS WHERE IdTarea = "
                                             "'   5'")),
                     QStringLiteral("0"));
            // The band rows on each target are untouched: enviadas holds only the V_TA_TAREAS
            // delete, and the seeded rows for "   5" remain.
            QCOMPARE(d->valor(QStringLiteral("SELECT COUNT(*) FROM PORTEZONAENCO WHERE IdTarea = "
                                             "'   5'")),
                     QStringLiteral("48"));
        }
        // EXCEPTO still holds the service row, because the delete never reached it.
        QCOMPARE(excepto.valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_TAREAS WHERE IdTarea = "
                                              "'   5'")),
                 QStringLiteral("1"));
    }

    // The company-group database: only when configured, only the operations "GRP_Tipos" allows,
    // and never a statement without a condition for a table without key columns.
    void baseDelGrupo() {
        EscenarioReplicacion r;
        PREPARAR(r);
        BaseDestino& g = r.otra(QStringLiteral("grupo"));
        servicioNuevo(r, QStringLiteral("  20"));
        // Clears enviadas before each call, so each check sees only the statements from that one
        // replication.
        const auto replicar = [&](const char* tabla, int operacion, const char* valor) {
            r.enviadas.clear();
            r.mod->ReplicarTabla(QString::fromLatin1(tabla), operacion, QString::fromLatin1(valor));
        };
        // No keys, then a disabled group: nothing.
        replicar("V_TA_TAREAS", 1, "'  20'");
        // Without any GRP_ keys, no statement goes anywhere.
        QVERIFY(r.enviadas.empty());
        r.clave(QStringLiteral("GRP_Server"), g.servidor);
        r.clave(QStringLiteral("GRP_Base"), g.nombre);
        r.clave(QStringLiteral("GRP_User"), QStringLiteral("otro"));
        r.clave(QStringLiteral("GRP_Tipos"), QStringLiteral("110"));
        // The value argument is empty; the table list ends in "|" and names the two tables the
        // group may receive.
        r.clave(QStringLiteral("GRP_Tablas"), QString(),
                QStringLiteral("V_TA_TAREAS|portezonaenco|"));
        // All keys are set but GRP_Deshabilitado is absent, and still nothing is sent.
        replicar("V_TA_TAREAS", 1, "'  20'");
        QVERIFY(r.enviadas.empty());
        r.clave(QStringLiteral("GRP_Deshabilitado"), QStringLiteral("1"));
        replicar("V_TA_TAREAS", 1, "'  20'");
        QVERIFY(r.enviadas.empty());

        // Only with GRP_Deshabilitado set to "0" is the group database reached.
        r.clave(QStringLiteral("GRP_Deshabilitado"), QStringLiteral("0"));
        replicar("V_TA_TAREAS", 1, "'  20'");
        QCOMPARE(r.cambios(g.nombre).size(), 1);
        QVERIFY(r.cambios(g.nombre).front().startsWith(QLatin1String("INSERT INTO V_TA_TAREAS(")));
        // After the insert, a change to one column produces a single statement, and the group row
        // then equals the source row.
        r.base.ejecutar(QStringLiteral("UPDATE V_TA_TAREAS SET PorUd = 0 WHERE IdTarea = '  20'"));
        replicar("V_TA_TAREAS", 1, "'  20'");
        QCOMPARE(r.cambios(g.nombre).size(), 1);
        QCOMPARE(g.fila(consultaServicio(QStringLiteral("  20"))),
                 filaPrincipal(r, QStringLiteral("  20")));
        // "110": no delete.
        replicar("V_TA_TAREAS", 3, "'  20'");
        // With "110" the group is still contacted for the delete, since it is last in r.orden, but
        // no statement is sent and the row stays.
        QCOMPARE(r.orden.last(), g.nombre);
        QVERIFY(r.enviadas[g.nombre].isEmpty());
        QCOMPARE(g.valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_TAREAS WHERE IdTarea = '  20'")),
                 QStringLiteral("1"));
        // The band table has no key columns: skipped with one line in the log.
        r.clave(QStringLiteral("GRP_Tipos"), QStringLiteral("111"));
        // A delete is allowed under "111", yet portezonaenco is not sent to the group; its seeded
        // rows for "   1" remain.
        replicar("portezonaenco", 3, "'   1'");
        QVERIFY(r.enviadas[g.nombre].isEmpty());
        QCOMPARE(
            g.valor(QStringLiteral("SELECT COUNT(*) FROM PORTEZONAENCO WHERE IdTarea = '   1'")),
            QStringLiteral("64"));
        const QStringList lineas =
            r.sesion->logAplicacion().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // The application log holds exactly one "\r\n"-separated line: the notice naming the table
        // and the group database. The person sees no message.
        QCOMPARE(lineas.size(), 1);
        QVERIFY2(lineas.front().contains(QStringLiteral("Rutina: - Replicar")) &&
                     lineas.front().contains(QStringLiteral("No se replica portezonaenco en la "
                                                            "base de datos ") +
                                             g.nombre),
                 qPrintable(lineas.front()));
        QVERIFY(r.textos().isEmpty());
        // With "111" the delete goes through.
        replicar("V_TA_TAREAS", 3, "'  20'");
        QCOMPARE(r.cambios(g.nombre), QStringList({"DELETE V_TA_TAREAS WHERE IDTarea = '  20'"}));
    }

    // Unreachable points of sale: refused, missing and never answering. Each gets its message in
    // CODIGO order, CONECTADO = 0 and the date; the others still receive the change.
    void puntosInalcanzables() {
        EscenarioReplicacion r;
        PREPARAR(r);
        // Sets VQ_PUNTOS_VENTA_TIEMPO_CONEXION to "2" while the test runs, which keeps the attempt
        // at the silent listener short.
        Ajuste espera("PUNTOS_VENTA_TIEMPO_CONEXION", "2");
        EscuchaMuda muda;
        BaseDestino& llega = r.sqlite(QStringLiteral("pv_llega"));
        // Codes "   7" to "  10" run MUDO, LLEGA, SIN ARCHIVO, RECHAZA, so the expected messages
        // follow that CODIGO order with LLEGA left out.
        r.puntoDeVenta(QStringLiteral("   7"), QStringLiteral("MUDO"),
                       QStringLiteral("pg/127.0.0.1:%1").arg(muda.puerto()),
                       QStringLiteral("pv_mudo"));
        r.puntoDeVenta(QStringLiteral("   8"), QStringLiteral("LLEGA"), llega);
        // A SQLite target named after a file that was never created.
        r.puntoDeVenta(QStringLiteral("   9"), QStringLiteral("SIN ARCHIVO"),
                       QStringLiteral("sqlite/local"), QStringLiteral("pv_no_existe"));
        // PuertoCerrado gives a port that refuses the connection, unlike the silent listener.
        r.puntoDeVenta(QStringLiteral("  10"), QStringLiteral("RECHAZA"),
                       QStringLiteral("pg/127.0.0.1:%1").arg(PuertoCerrado()),
                       QStringLiteral("pv_rechaza"));
        servicioNuevo(r, QStringLiteral("  20"));

        r.mod->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 1, QStringLiteral("'  20'"));
        // One message for each point of sale that could not be reached; LLEGA, which was reached,
        // gets none.
        QCOMPARE(r.textos(), QStringList({"No se pudo conectar al Punto de ventas MUDO",
                                          "No se pudo conectar al Punto de ventas SIN ARCHIVO",
                                          "No se pudo conectar al Punto de ventas RECHAZA"}));
        for (const auto& m : r.sesion->operador.mostrados) {
            QCOMPARE(m.titulo, QStringLiteral("Aviso al operador"));
            QCOMPARE(m.botones, Botones::Aceptar | Botones::Informacion);
        }
        // LLEGA receives the change even though the point of sale before it failed.
        QCOMPARE(llega.valor(QStringLiteral("SELECT Descripcion FROM V_TA_TAREAS WHERE IdTarea = "
                                            "'  20'")),
                 QStringLiteral("O'HIGGINS Ñandú"));
        QCOMPARE(r.valor(QStringLiteral("SELECT CONECTADO FROM V_TA_TPV WHERE CODIGO = '   8'")),
                 QStringLiteral("1"));
        // LLEGA keeps a null ULTIMA_DETECCION; only unreachable points of sale get a date.
        QCOMPARE(r.valor(QStringLiteral("SELECT ULTIMA_DETECCION FROM V_TA_TPV WHERE CODIGO = '   "
                                        "8'")),
                 QStringLiteral("<null>"));
        // The date is written as text "dd/MM/yyyy HH:mm:ss", so the pattern checks the format
        // before the day is parsed.
        const QRegularExpression fecha(
            QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"));
        for (const char* codigo : {"   7", "   9", "  10"}) {
            QCOMPARE(r.valor(QStringLiteral("SELECT CONECTADO FROM V_TA_TPV WHERE CODIGO = '%1'")
                                 .arg(QLatin1String(codigo))),
                     QStringLiteral("0"));
            const QString detectada =
                r.valor(QStringLiteral("SELECT ULTIMA_DETECCION FROM V_TA_TPV WHERE CODIGO = '%1'")
                            .arg(QLatin1String(codigo)));
            QVERIFY2(fecha.match(detectada).hasMatch(), qPrintable(detectada));
            const QDate dia = QDate::fromString(detectada.left(10), QStringLiteral("dd/MM/yyyy"));
            // Allowing one day either way keeps the check passing when the run crosses midnight.
            QVERIFY2(qAbs(dia.daysTo(QDate::currentDate())) <= 1, qPrintable(detectada));
        }
    }

    // A target that fails in the middle of a change of several rows keeps its rows as they were;
    // the error row and the message name the database and the server, never the password.
    void fallaEnMedioDeVariasFilas() {
        EscenarioReplicacion r;
        PREPARAR(r);
        // The process id makes the text unique to this run, so finding it anywhere can only mean
        // it leaked from this test.
        const QByteArray secreto =
            "clave-secreta-" + QByteArray::number(QCoreApplication::applicationPid());
        Ajuste clave("PUNTOS_VENTA_CLAVE", secreto);
        BaseDestino& a = r.sqlite(QStringLiteral("pv_a"));
        // May return null, and then only the SQLite target is tested. The secret is passed here as
        // well as being set in VQ_PUNTOS_VENTA_CLAVE.
        BaseDestino* b = r.postgres(QString::fromLatin1(secreto));
        r.puntoDeVenta(QStringLiteral("  10"), QStringLiteral("A"), a);
        if (b) r.puntoDeVenta(QStringLiteral("  11"), QStringLiteral("B"), *b);
        for (const char* c : {"  21", "  22", "  23"})
            servicioNuevo(r, QLatin1String(c));
        crearFalla(a, QStringLiteral("  22"));
        if (b) crearFalla(*b, QStringLiteral("  22"));
        const QString antes = a.fila(consultaServicio(QStringLiteral("   1")));

        // Empty key and empty optional arguments, with the rows chosen by the last argument, a
        // condition. The three rows go out in one change, and the trigger refuses "  22".
        r.mod->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 1, QString(), QString(), QString(),
                             QString(), QString(), QString(),
                             QStringLiteral("IdTarea IN ('  21', '  22', '  23')"));
        QList<BaseDestino*> destinos{&a};
        if (b) destinos << b;
        // One message per target, in the order of destinos, which lets entry i be paired with
        // target i.
        QCOMPARE(r.textos().size(), destinos.size());
        for (qsizetype i = 0; i < destinos.size(); ++i) {
            BaseDestino* d = destinos[i];
            // The seeded row count stays "9" because "  21", inserted before the failure, is not
            // kept either.
            QCOMPARE(d->valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_TAREAS")),
                     QStringLiteral("9"));
            const auto& m = r.sesion->operador.mostrados.at(static_cast<size_t>(i));
            const QString servidor =
                d->postgres ? QStringLiteral("127.0.0.1") : QStringLiteral("local");
            QVERIFY2(
                m.texto.startsWith(QLatin1String("Error en base de datos ")) &&
                    m.texto.contains(QLatin1String("falla de prueba")) &&
                    m.texto.endsWith(QStringLiteral("\r\nNo se pudo actualizar la base de datos ") +
                                     d->nombre + QStringLiteral(" Server: ") + servidor),
                qPrintable(m.texto));
            QCOMPARE(m.titulo, QStringLiteral("Atencion"));
            // The inserts stopped at the refused row, and none was kept.
            QVERIFY(r.cambios(d->nombre).last().contains(QLatin1String("VALUES ('  22'")));
        }
        // The seeded row "   1" on the SQLite target stays exactly as it was before the failed
        // change.
        QCOMPARE(a.fila(consultaServicio(QStringLiteral("   1"))), antes);
        const QStringList filas = filasAuxErr(r);
        QCOMPARE(filas.size(), destinos.size());
        // Proceso carries the database name and server ("TARIFAS/local"), and the SQL column holds
        // the refused insert.
        QVERIFY2(filas[0].startsWith(QLatin1String("TARIFAS/local|")) &&
                     filas[0].contains(QLatin1String("falla de prueba")) &&
                     filas[0].contains(QLatin1String("VALUES ('  22'")),
                 qPrintable(filas[0]));
        if (b)
            QVERIFY2(filas[1].startsWith(QLatin1String("TARIFAS/127.0.0.1|")),
                     qPrintable(filas[1]));
        // The password is nowhere: not in the error table, the log, the messages nor the
        // statements.
        QStringList todo = filas;
        // Gathers everything visible to the person or kept on disk: AUX_ERR, the log, every
        // message and every statement sent to each target.
        todo << r.sesion->logAplicacion() << r.sesion->operador.todo();
        for (const auto& [base, sentencias] : r.enviadas)
            todo << sentencias;
        for (const QString& t : todo) {
            QVERIFY2(!t.contains(QString::fromLatin1(secreto)), qPrintable(t));
            // "Pwd=" is checked case-insensitively as well, so no connection-string password field
            // leaks even when its value differs from the secret.
            QVERIFY2(!t.contains(QLatin1String("Pwd="), Qt::CaseInsensitive), qPrintable(t));
        }

        // Without the fault the same call brings the three rows.
        for (BaseDestino* d : destinos)
            d->ejecutar(d->postgres ? QStringLiteral("DROP TRIGGER falla_prueba ON v_ta_tareas")
                                    : QStringLiteral("DROP TRIGGER falla_prueba"));
        // The old messages are cleared so that r.textos() reflects only the second run.
        r.sesion->operador.mostrados.clear();
        r.mod->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 1, QString(), QString(), QString(),
                             QString(), QString(), QString(),
                             QStringLiteral("IdTarea IN ('  21', '  22', '  23')"));
        QVERIFY(r.textos().isEmpty());
        // With the trigger dropped, the same call adds all three rows: 9 + 3 = 12.
        for (BaseDestino* d : destinos)
            QCOMPARE(d->valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_TAREAS")),
                     QStringLiteral("12"));
    }

    // A target whose table has a column the source lacks is told, not guessed at.
    void columnaQueFalta() {
        EscenarioReplicacion r;
        PREPARAR(r);
        BaseDestino& b = r.otra(QStringLiteral("pv_b"));
        // The extra column exists only on the target, so the source has no value to send for it.
        b.ejecutar(QStringLiteral("ALTER TABLE V_TA_TAREAS ADD COLUMN Nueva VARCHAR(10)"));
        r.puntoDeVenta(QStringLiteral("  10"), QStringLiteral("B"), b);
        servicioNuevo(r, QStringLiteral("  20"));
        r.mod->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 1, QStringLiteral("'  20'"));
        QCOMPARE(r.textos().size(), 1);
        // Checked without regard to case, because PostgreSQL folds the column name to "nueva".
        QVERIFY2(r.textos().front().contains(QLatin1String("La columna"), Qt::CaseInsensitive) &&
                     r.textos().front().contains(QLatin1String("nueva"), Qt::CaseInsensitive),
                 qPrintable(r.textos().front()));
        // Nothing is sent to the target, and the error is recorded once in AUX_ERR with 207 in its
        // Error field.
        QVERIFY(r.cambios(b.nombre).isEmpty());
        QCOMPARE(b.valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_TAREAS WHERE IdTarea = '  20'")),
                 QStringLiteral("0"));
        QCOMPARE(filasAuxErr(r).size(), 1);
        QVERIFY(filasAuxErr(r).front().contains(QLatin1String("|207|")));
        // An existing row is not updated either.
        r.sesion->operador.mostrados.clear();
        r.base.ejecutar(
            QStringLiteral("UPDATE V_TA_TAREAS SET Descripcion = 'OTRA' WHERE IdTarea = '   1'"));
        r.mod->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 1, QStringLiteral("'   1'"));
        QCOMPARE(r.textos().size(), 1);
        // This title is "Atención" with an accent, compared exactly, unlike the "Atencion" of
        // fallaEnMedioDeVariasFilas.
        QCOMPARE(r.sesion->operador.mostrados.front().titulo, QStringLiteral("Atención"));
        QCOMPARE(
            b.valor(QStringLiteral("SELECT Descripcion FROM V_TA_TAREAS WHERE IdTarea = '   1'")),
            QStringLiteral("ENCOMIENDAS POR KILO"));
    }

    // A point of sale without server is tested against the remote statistics service (primary,
    // then secondary); V_TA_TPV is not touched, and the change goes to the group's server.
    void estadisticasRemotas() {
        EscenarioReplicacion r;
        PREPARAR(r);
        ConectarEstadisticas(r.sesion->ctx);
        QVERIFY(r.sesion->ctx.Estadisticas().gOpenFlag);
        // GRPASS and GRPASS1 are in the list so that the read further down would show them if they
        // had been stored.
        const QStringList claves{"GRSERVER",  "GRDBNAME",  "GRUSER",  "GRPASS",
                                 "GRSERVER1", "GRDBNAME1", "GRUSER1", "GRPASS1"};
        // Removes the stored keys from the statistics database, at the start and again at the end
        // of the test.
        const auto limpiar = [&] {
            r.base.ejecutarEstadisticas(
                QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE Clave IN ('%1')")
                    .arg(claves.join(QStringLiteral("', '"))));
        };
        limpiar();
        // The primary statistics server always refuses, so a successful connection can only come
        // through the secondary.
        const QByteArray rechaza = "pg/127.0.0.1:" + QByteArray::number(PuertoCerrado());
        Ajuste primario("ESTADISTICAS_REMOTAS_SERVIDOR", rechaza);
        Ajuste secundario("ESTADISTICAS_REMOTAS_SERVIDOR2", "sqlite/local");
        Ajuste clave("ESTADISTICAS_REMOTAS_CLAVE", "secreto-remoto");
        // The secondary service is a local file named by the default database.
        CrearBaseEstadisticasSqlite(
            QDir(r.base.carpeta()).filePath(QStringLiteral("ESTADISTICAS.db")));

        // The server "  " is blank, so ConectarPuntoVenta tests the statistics service, and
        // succeeds through the local secondary.
        QVERIFY(ConectarPuntoVenta(r.sesion->ctx, QStringLiteral("  "), QStringLiteral("x"),
                                   QStringLiteral("x"), QStringLiteral("x"),
                                   QStringLiteral("  10")));
        // A second Ajuste on SERVIDOR2 overrides the first while both live, leaving both servers
        // refusing once GRSERVER1 is deleted.
        Ajuste sinSecundario("ESTADISTICAS_REMOTAS_SERVIDOR2", rechaza);
        r.base.ejecutarEstadisticas(
            QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE Clave = 'GRSERVER1'"));
        // With every string empty and both servers refusing, the connection fails.
        QVERIFY(!ConectarPuntoVenta(r.sesion->ctx, QString(), QString(), QString(), QString(),
                                    QStringLiteral("  10")));
        QSqlQuery q(r.base.directaEstadisticas());
        q.exec(
            QStringLiteral("SELECT Clave, Valor, Grupo FROM TA_CONFIGURACION WHERE Clave IN ('%1') "
                           "ORDER BY Clave")
                .arg(claves.join(QStringLiteral("', '"))));
        QStringList guardadas;
        while (q.next())
            guardadas << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString() +
                             QLatin1Char('/') + q.value(2).toString();
        // Six keys are stored under group DATOS, without GRPASS or GRPASS1. GRSERVER1 holds the
        // refusing address written by the failed attempt.
        QCOMPARE(guardadas,
                 QStringList({"GRDBNAME=ESTADISTICAS/DATOS", "GRDBNAME1=ESTADISTICAS/DATOS",
                              "GRSERVER=" + QString::fromLatin1(rechaza) + "/DATOS",
                              "GRSERVER1=" + QString::fromLatin1(rechaza) + "/DATOS",
                              "GRUSER=ESTADISTICAS/DATOS", "GRUSER1=ESTADISTICAS/DATOS"}));

        // Through ReplicarTabla: the test goes to the service, the change to "GRP_Server".
        r.base.ejecutarEstadisticas(
            QStringLiteral("UPDATE TA_CONFIGURACION SET Valor = 'sqlite/local' WHERE Clave = "
                           "'GRSERVER1'"));
        BaseDestino& a = r.sqlite(QStringLiteral("pv_a"));
        r.clave(QStringLiteral("GRP_Server"), QStringLiteral("sqlite/local"));
        // An empty server with Server = NULL takes the statistics path, and the service row goes
        // to GRP_Server ("sqlite/local").
        r.puntoDeVenta(QStringLiteral("  10"), QStringLiteral("SIN SERVIDOR"), QString(), a.nombre,
                       QStringLiteral("CONECTADO = 5, Server = NULL"));
        servicioNuevo(r, QStringLiteral("  20"));
        r.mod->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 1, QStringLiteral("'  20'"));
        QVERIFY2(r.textos().isEmpty(), qPrintable(r.textos().join(QLatin1Char('|'))));
        QCOMPARE(a.valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_TAREAS WHERE IdTarea = '  20'")),
                 QStringLiteral("1"));
        // CONECTADO stays 5, because this path never updates V_TA_TPV.
        QCOMPARE(r.valor(QStringLiteral("SELECT CONECTADO FROM V_TA_TPV WHERE CODIGO = '  10'")),
                 QStringLiteral("5"));
        limpiar();
    }
};

// The class is declared in this .cpp with Q_OBJECT, so the moc output for this file must be
// included after it for the slots to register.
QTEST_MAIN(PruebaReplicacion)
#include "test_replicacion.moc"
