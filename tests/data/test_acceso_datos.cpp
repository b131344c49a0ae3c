// The session on a real database: recordsets, statements, scripts, lookups, schema checks and
// error numbers. One test body, run on SQLite and on PostgreSQL (VQ_PRUEBA_AMBOS_MOTORES).
#include "BaseDePrueba.h"
#include "SesionDePrueba.h"
#include "data/DB_Dll.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

// init() builds a new database object and a session opened on it for every test function.
// cleanup() destroys both, so no object is shared between tests.
class PruebaAccesoDatos : public QObject {
    Q_OBJECT

    std::unique_ptr<BaseDePrueba> base;
    // Built from *base in init(), and reset before base in cleanup(), so the session never
    // outlives the database it was made from.
    std::unique_ptr<SesionDePrueba> s;

    // Returns the first column of the first row as a number. It returns -1 when the recordset does
    // not open or has no rows. AbrirRecordset takes the statement by non-const reference and may
    // rewrite it (see sinonimos), hence the local copy.
    long contar(const QString& sentencia) {
        Recordset rs;
        QString t = sentencia;
        s->db().AbrirRecordset(t, rs);
        return rs.Abierto() && !rs.Eof() ? rs.Valor(0).toLongLong() : -1;
    }

private slots:
    // The session must open. Otherwise every check below would fail for an unrelated reason.
    void init() {
        base = std::make_unique<BaseDePrueba>();
        if (!base->disponible()) QSKIP(qPrintable(base->motivo()));
        s = std::make_unique<SesionDePrueba>(*base);
        QVERIFY(s->abrir());
    }
    void cleanup() {
        s.reset();
        base.reset();
    }

    // Whatever the engine under it, the session reports the SQLOLEDB provider and a connection
    // string in that form. Opening shows nothing to the operator.
    void abreLaSesion() {
        DB_Dll& db = s->db();
        QVERIFY(db.gOpenFlag);
        QVERIFY(db.gCnn().Abierta());
        QVERIFY(s->operador.mostrados.empty());
        QCOMPARE(db.gProveedor, QStringLiteral("SQLOLEDB"));
        QVERIFY(db.gConnString.startsWith(QStringLiteral("PROVIDER=SQLOLEDB;Server=")));
    }

    // Opening an open session meets "already open" once, closes and opens again.
    void abrirDosVeces() {
        DB_Dll& db = s->db();
        db.OpenServerADODB(false, 3, QString(), true, true);
        QVERIFY(db.gOpenFlag);
        QVERIFY(db.gCnn().Abierta());
        // The "already open" condition is handled internally and does not reach the operator as a
        // message.
        QVERIFY(s->operador.mostrados.empty());
    }

    // In these rows, only validating with messages on and a user other than ADMIN gives false. "
    // admin " shows that blanks and letter case do not matter in the name.
    void administrador_data() {
        QTest::addColumn<bool>("validaAdmin");
        QTest::addColumn<bool>("muestraError");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<bool>("esAdmin");
        QTest::newRow("sin validar") << false << true << "PEDRO" << true;
        QTest::newRow("sin mensaje") << true << false << "PEDRO" << true;
        QTest::newRow("administrador") << true << true << "ADMIN" << true;
        QTest::newRow("administrador con blancos") << true << true << " admin " << true;
        QTest::newRow("usuario comun") << true << true << "ANA" << false;
    }
    // The connection is closed first, so OpenServerADODB really opens again from the stored
    // connection string and recomputes the flag.
    void administrador() {
        QFETCH(bool, validaAdmin);
        QFETCH(bool, muestraError);
        QFETCH(QString, usuario);
        DB_Dll& db = s->db();
        db.gCnn().Cerrar();
        db.gEsAdmin = !validaAdmin; // must change where it applies
        db.gUsuario = usuario;
        db.OpenServerADODB(false, 3, db.gConnString, validaAdmin, muestraError);
        QVERIFY(db.gOpenFlag);
        QTEST(db.gEsAdmin, "esAdmin");
    }

    // Without the users table, validation cannot decide. For both starting values, the flag must
    // come out exactly as it was set before opening.
    void sinTablaDeUsuariosNoCambiaAdministrador() {
        DB_Dll& db = s->db();
        // The drop must succeed with no recorded error, or the loop below would not test the
        // missing-table case.
        s->db().Ejecutar(QStringLiteral("DROP TABLE ta_usuarios"));
        QVERIFY(db.gCnn().Errores.isEmpty());
        QVERIFY(!db.ExisteTablaDB(QStringLiteral("TA_USUARIOS")));
        for (bool antes : {false, true}) {
            db.gCnn().Cerrar();
            db.gEsAdmin = antes;
            db.OpenServerADODB(false, 3, db.gConnString, true, true);
            QCOMPARE(db.gEsAdmin, antes);
        }
    }

    // Field lookups ignore letter case: "CODIGO" and "descripcion" match Codigo and Descripcion.
    // Codes keep their leading blanks, as "   1" shows. The hint with(nolock) must be accepted on
    // both engines.
    void recordsetLectura() {
        Recordset rs;
        QString t = QStringLiteral(
            "SELECT Codigo, Descripcion FROM V_TA_UnidadNegocio with(nolock) ORDER BY Codigo");
        s->db().AbrirRecordset(t, rs);
        QVERIFY(rs.Abierto());
        QVERIFY(rs.RecordCount() >= 15);
        QCOMPARE(rs.Valor(QStringLiteral("CODIGO")).toString(), QStringLiteral("   1"));
        QCOMPARE(rs.Campo(rs.IndiceCampo(QStringLiteral("descripcion"))).tipo, 200);
        int filas = 0;
        // Walking from MoveFirst to Eof must visit exactly RecordCount rows.
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            ++filas;
        QCOMPARE(filas, int(rs.RecordCount()));
        s->db().CierraRecordset(rs);
        QVERIFY(!rs.Abierto());
    }

    // The @ADMIN_ marker is recognised in any mix of upper and lower case.
    void marcaAdministradorEnCualquierCaso_data() {
        QTest::addColumn<QString>("sentencia");
        QTest::newRow("mayusculas") << "SELECT * FROM @ADMIN_V_TA_Cajas";
        QTest::newRow("mezcla") << "SELECT * FROM @aDmIn_V_TA_Cajas WHERE IdCajas = '   1'";
    }
    // EjecutaConsultaSQL rewrites the statement in place. Afterwards no "admin" remains in any
    // case, the table name stands after a blank, and the query returns rows.
    void marcaAdministradorEnCualquierCaso() {
        QFETCH(QString, sentencia);
        Recordset rs;
        long n = 0;
        s->db().EjecutaConsultaSQL(sentencia, &n, &rs);
        QVERIFY(s->db().gCnn().Errores.isEmpty());
        QVERIFY(!sentencia.contains(QStringLiteral("admin"), Qt::CaseInsensitive));
        QVERIFY(sentencia.contains(QStringLiteral(" V_TA_Cajas")));
        QVERIFY(rs.Abierto());
        QVERIFY(!rs.Eof());
    }

    // Non-administrators with confidentiality on read the restricted synonym; the marker asks for
    // the table itself.
    void sinonimos() {
        // Worked example: "FROM MA_CUENTAS" is rewritten to "FROM SS_MA_CUENTAS", and "FROM
        // @Admin_MA_CUENTAS" to "FROM MA_CUENTAS". The setting is changed on s->ctx, the context
        // this session's data access reads.
        DB_Dll& db = s->db();
        db.gEsAdmin = false;
        s->ctx.config.SS_Confidencialidad = true;
        QString t = QStringLiteral("SELECT * FROM MA_CUENTAS WHERE TITULO = 0");
        Recordset rs;
        db.AbrirRecordset(t, rs);
        QCOMPARE(t, QStringLiteral("SELECT * FROM SS_MA_CUENTAS WHERE TITULO = 0"));
        QVERIFY(rs.Abierto());
        QString m = QStringLiteral("SELECT * FROM @Admin_MA_CUENTAS WHERE TITULO = 0");
        db.AbrirRecordset(m, rs);
        QCOMPARE(m, QStringLiteral("SELECT * FROM MA_CUENTAS WHERE TITULO = 0"));
    }

    // Each engine failure reaches the family with its number. `preparacion` runs first, on the
    // session's own connection: the SQLite statements, or the PostgreSQL ones.
    void numerosDeError_data() {
        // One setup list per engine, the failing statement, and two expected numbers: the engine's
        // own code as the session records it, and the number the family receives.
        QTest::addColumn<QStringList>("sqlite");
        QTest::addColumn<QStringList>("pg");
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<long>("nativo");
        QTest::addColumn<long>("numero");
        const QStringList nada;
        QTest::newRow("clave duplicada")
            << nada << nada
            << "INSERT INTO V_TA_UnidadNegocio (Codigo, Descripcion) VALUES ('   1', 'otra')"
            << long(CodigoNativo::ClaveDuplicada) << NumeroError::ViolacionRestriccion;
        QTest::newRow("clave duplicada sin distinguir mayusculas")
            << nada << nada << "INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('empresa', 'x')"
            << long(CodigoNativo::ClaveDuplicada) << NumeroError::ViolacionRestriccion;
        QTest::newRow("texto demasiado largo")
            << nada << nada
            << "INSERT INTO V_TA_TAREAS (IdTarea, Descripcion) VALUES ('12345', 'x')"
            << long(CodigoNativo::Truncado) << NumeroError::DatosTruncados;
        QTest::newRow("regla de la tabla")
            << nada << nada << "INSERT INTO prueba_regla (x) VALUES (-1)"
            << long(CodigoNativo::Referencia) << NumeroError::ViolacionRestriccion;
        QTest::newRow("columna invalida")
            << nada << nada << "SELECT NoExiste FROM V_TA_TAREAS"
            << long(CodigoNativo::ColumnaInvalida) << NumeroError::ErrorSintaxis;
        // Some rows give the native code as a plain literal, not as a CodigoNativo name. The check
        // compares it exactly.
        QTest::newRow("nulo en columna obligatoria")
            << nada << nada << "INSERT INTO V_TA_TAREAS (IdTarea) VALUES (NULL)" << 515L
            << NumeroError::ViolacionRestriccion;
        QTest::newRow("tabla inexistente")
            << nada << nada << "SELECT * FROM NoExisteTabla" << 208L << -2147217865L;
        QTest::newRow("funcion inexistente")
            << nada << nada << "SELECT NoExisteFuncion(1) FROM V_TA_TAREAS" << 195L
            << NumeroError::ErrorSintaxis;
        // A trigger that rejects every insert. SQLite raises inside the trigger body; PostgreSQL
        // needs a function created before the trigger that calls it.
        QTest::newRow("error de un disparador")
            << QStringList{"CREATE TRIGGER prueba_disparador BEFORE INSERT ON prueba_regla "
                           "BEGIN SELECT RAISE(ABORT, 'no se admite'); END"}
            << QStringList{"CREATE FUNCTION prueba_rechazo() RETURNS trigger LANGUAGE plpgsql "
                           "AS 'BEGIN RAISE EXCEPTION ''no se admite''; END'",
                           "CREATE TRIGGER prueba_disparador BEFORE INSERT ON prueba_regla FOR "
                           "EACH ROW EXECUTE FUNCTION prueba_rechazo()"}
            << "INSERT INTO prueba_regla (x) VALUES (1)" << 50000L << NumeroError::ErrorSintaxis;
        // Both settings apply only to the connection they are run on. That is why the setup runs
        // on the session's own connection and not through base.
        QTest::newRow("base de solo lectura")
            << QStringList{"PRAGMA query_only = 1"}
            << QStringList{"SET default_transaction_read_only = on"}
            << "INSERT INTO prueba_regla (x) VALUES (1)" << 3906L << NumeroError::ErrorSintaxis;
    }
    // prueba_regla is created for every row, before that row's engine-specific setup. Exactly one
    // error must be recorded, with both numbers as expected, and no dialog shown.
    void numerosDeError() {
        QFETCH(QStringList, sqlite);
        QFETCH(QStringList, pg);
        QFETCH(QString, sentencia);
        base->ejecutar(QStringLiteral("CREATE TABLE prueba_regla (x INTEGER CHECK (x > 0))"));
        QSqlQuery preparacion(s->db().gCnn().bd());
        // Picks the setup list matching the engine in use. Each statement must succeed, or the row
        // fails with the engine's message.
        for (const QString& p : base->esPostgres() ? pg : sqlite)
            QVERIFY2(preparacion.exec(p), qPrintable(preparacion.lastError().text()));
        s->db().EjecutaConsultaSQL(sentencia);
        const auto& errores = s->db().gCnn().Errores;
        QCOMPARE(errores.size(), 1);
        QTEST(errores.first().nativo, "nativo");
        QTEST(errores.first().numero, "numero");
        QVERIFY(s->operador.mostrados.empty());
    }

    // A failing script leaves nothing of what it did before the failure.
    void scriptEnTransaccion() {
        // The script's parts are separated by "GO" lines with CRLF endings. The second insert
        // repeats the existing code "   1", so it fails after the first has already run.
        const long antes = contar(QStringLiteral("SELECT COUNT(*) FROM V_TA_UnidadNegocio"));
        QString script = QStringLiteral("BEGIN TRANSACTION\r\n"
                                        "INSERT INTO V_TA_UnidadNegocio (Codigo, Descripcion) "
                                        "VALUES (' 901', 'Nueva')\r\nGO\r\n"
                                        "INSERT INTO V_TA_UnidadNegocio (Codigo, Descripcion) "
                                        "VALUES ('   1', 'Repetida')\r\nGO\r\n"
                                        "COMMIT TRANSACTION");
        s->db().EjecutaConsultaSQL(script);
        QVERIFY(!s->db().gCnn().Errores.isEmpty());
        // After the failure, no transaction is left open and the row count is back to its earlier
        // value, so the first insert was undone as well.
        QVERIFY(!s->db().gCnn().EnTransaccion());
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM V_TA_UnidadNegocio")), antes);

        QString bueno = QStringLiteral(
            "BEGIN TRANSACTION\r\n"
            "INSERT INTO V_TA_UnidadNegocio (Codigo, Descripcion) VALUES (' 901', "
            "'Nueva')\r\nGO\r\n"
            "INSERT INTO V_TA_UnidadNegocio (Codigo, Descripcion) VALUES (' 902', 'Otra')\r\nGO\r\n"
            "COMMIT TRANSACTION");
        long afectadas = 0;
        s->db().EjecutaConsultaSQL(bueno, &afectadas);
        QVERIFY(s->db().gCnn().Errores.isEmpty());
        // The affected count adds up the rows of every part of the script: 1 + 1 = 2.
        QCOMPARE(afectadas, 2L);
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM V_TA_UnidadNegocio")), antes + 2);
    }

    void recordsetEditable() {
        DB_Dll& db = s->db();
        Recordset rs;
        QString t =
            QStringLiteral("SELECT * FROM TA_CONFIGURACION with(nolock)  WHERE CLAVE = 'NUEVA'");
        // The WHERE finds no row at first, so the recordset starts at Eof and AddNew inserts.
        db.AbrirRecordset(t, rs, nullptr, 2, 3);
        QVERIFY(rs.Eof());
        rs.AddNew();
        rs.Asignar(QStringLiteral("Clave"), QStringLiteral("NUEVA"));
        rs.Asignar(QStringLiteral("Valor"), QStringLiteral("O'Brien"));
        rs.Asignar(QStringLiteral("PoliticaNegocio"), 1);
        rs.Update();
        QVERIFY(db.gCnn().Errores.isEmpty());
        // The apostrophe in "O'Brien" is stored as is. Looking up the key "nueva" finds the row
        // stored as "NUEVA".
        QCOMPARE(db.DatosTabla(QStringLiteral("TA_CONFIGURACION"), QStringLiteral("nueva"),
                               QStringLiteral("Valor"), QStringLiteral("Clave"), 8)
                     .toString(),
                 QStringLiteral("O'Brien"));

        // Reopening finds the new row. The 1 assigned to PoliticaNegocio reads back as true.
        db.AbrirRecordset(t, rs, nullptr, 2, 3);
        QVERIFY(!rs.Eof());
        QCOMPARE(rs.Valor(QStringLiteral("PoliticaNegocio")).toBool(), true);
        rs.Asignar(QStringLiteral("Valor"), QStringLiteral("cambiado"));
        rs.Update();
        QCOMPARE(db.DatosTabla(QStringLiteral("TA_CONFIGURACION"), QStringLiteral("NUEVA"),
                               QStringLiteral("Valor"), QStringLiteral("Clave"), 8)
                     .toString(),
                 QStringLiteral("cambiado"));
        // Deleting the current row removes it from the table, as the final lookup shows.
        rs.Delete();
        QVERIFY(!db.ExisteEnTabla(QStringLiteral("TA_CONFIGURACION"), QStringLiteral("NUEVA"),
                                  QStringLiteral("Clave"), nullptr, 8));
    }

    // Rows cover a value with blanks around it, a missing value, an empty value and field with
    // only a condition, a condition that carries its own "where", and a value containing an
    // apostrophe.
    void existencia_data() {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QVariant>("tipo");
        QTest::addColumn<QString>("condicion");
        QTest::addColumn<bool>("existe");
        QTest::newRow("codigo con blancos") << "V_TA_TAREAS"
                                            << "   1 "
                                            << "IdTarea" << QVariant(8) << "" << true;
        QTest::newRow("codigo inexistente") << "V_TA_TAREAS"
                                            << "9999"
                                            << "IdTarea" << QVariant(8) << "" << false;
        QTest::newRow("con condicion") << "MA_CUENTAS"
                                       << ""
                                       << "" << QVariant(8) << "TITULO =0" << true;
        QTest::newRow("condicion con where")
            << "MA_CUENTAS"
            << ""
            << "" << QVariant(8) << " where TITULO = 12345" << false;
        QTest::newRow("apostrofe") << "V_TA_TAREAS"
                                   << "O'1"
                                   << "IdTarea" << QVariant(8) << "" << false;
    }
    // Both lookup variants must give the same answer for every row, and neither may show anything
    // to the operator.
    void existencia() {
        QFETCH(QString, tabla);
        QFETCH(QString, valor);
        QFETCH(QString, campo);
        QFETCH(QVariant, tipo);
        QFETCH(QString, condicion);
        QTEST(s->db().ExisteEnTabla(tabla, valor, campo, nullptr, tipo, condicion), "existe");
        QTEST(s->db().ExisteEnTablaST(tabla, valor, campo, nullptr, tipo, condicion), "existe");
        QVERIFY(s->operador.mostrados.empty());
    }

    // Looking up "1" finds the code stored as "   1". A value that is not found gives an
    // empty-string QVariant, not a default of another type.
    void datosTablaYMaximos() {
        DB_Dll& db = s->db();
        QCOMPARE(db.DatosTabla(QStringLiteral("V_TA_UnidadNegocio"), QStringLiteral("1"),
                               QStringLiteral("Codigo"), QStringLiteral("Codigo"), 8)
                     .toString(),
                 QStringLiteral("   1"));
        QCOMPARE(db.DatosTabla(QStringLiteral("V_TA_UnidadNegocio"), QStringLiteral("nada"),
                               QStringLiteral("Codigo"), QStringLiteral("Codigo"), 8),
                 QVariant(QString()));
        QVERIFY(db.BuscaUltimoCodigo(QStringLiteral("V_TA_TAREAS"), QStringLiteral("IdTarea"),
                                     QVariant(), QStringLiteral("SUBSTRING(IdTarea,1,1) = ' '"))
                    .toDouble() >= 8);
        // After emptying the table, the last code is 0, not an error.
        db.Ejecutar(QStringLiteral("DELETE V_MV_FALTANTES"));
        QCOMPARE(
            db.BuscaUltimoCodigo(QStringLiteral("V_MV_FALTANTES"), QStringLiteral("Id")).toDouble(),
            0.0);
        // The smallest of the blank-padded codes reads as the number 1.
        QCOMPARE(db.BuscaMinimo(QStringLiteral("V_TA_UnidadNegocio"), QStringLiteral("Codigo"))
                     .toDouble(),
                 1.0);
    }

    // Table and field names are matched after trimming blanks and ignoring case. VerCampoDB
    // returns true for a missing table without creating it, and adds the missing column to an
    // existing table.
    void esquema() {
        DB_Dll& db = s->db();
        QVERIFY(db.ExisteTablaDB(QStringLiteral("  v_ta_tareas ")));
        QVERIFY(db.ExisteTablaDB(QStringLiteral("VT_TARIFASENCO")));
        QVERIFY(!db.ExisteTablaDB(QStringLiteral("NO_EXISTE")));
        QVERIFY(db.ExisteCampoDB(QStringLiteral("V_TA_TAREAS"), QStringLiteral(" descripcion ")));
        QVERIFY(!db.ExisteCampoDB(QStringLiteral("V_TA_TAREAS"), QStringLiteral("NoExiste")));
        QVERIFY(db.VerCampoDB(QStringLiteral("NO_EXISTE"), QStringLiteral("C"), true,
                              QStringLiteral("varchar(50)"), true));
        QVERIFY(!db.ExisteTablaDB(QStringLiteral("NO_EXISTE")));
        QVERIFY(db.VerCampoDB(QStringLiteral("V_MV_FALTANTES"), QStringLiteral("Extra"), true,
                              QStringLiteral("varchar(50)"), true));
        QVERIFY(db.ExisteCampoDB(QStringLiteral("V_MV_FALTANTES"), QStringLiteral("Extra")));
        QVERIFY(s->operador.mostrados.empty());
    }

    // An unknown column in a recordset's statement goes to the data-access error dialog;
    // Ignore leaves the recordset closed and the caller going on.
    void errorAlAbrir() {
        // Scripted answer, used by the next dialog, so the dialog returns Ignorar without a real
        // window.
        s->operador.respuestas = {Respuesta::Ignorar};
        Recordset rs;
        QString t = QStringLiteral("SELECT NoExiste FROM V_TA_TAREAS");
        s->db().AbrirRecordset(t, rs);
        QVERIFY(!rs.Abierto());
        QCOMPARE(s->operador.mostrados.size(), size_t(1));
        QVERIFY(s->operador.mostrados.front().titulo.endsWith(
            QStringLiteral(" - AbrirRecordset Aviso al operador!!! - 5 ")));
        // The application log records the routine, the error text and, as its last line, the
        // operator's answer.
        QVERIFY(s->logAplicacion().contains(
            QStringLiteral("Rutina: - AbrirRecordset Mensaje Ha ocurrido el Siguiente Error (")));
        QVERIFY(s->logAplicacion().endsWith(QStringLiteral(" Respondió : Ignorar\r\n")));
    }

    // A local database file: named, or chosen in the file dialog when no name is given (asked
    // again when the chosen file cannot be opened).
    void archivoLocal() {
        // The first object opens the named file, with empty user and password values in its
        // connection string.
        if (base->motor() != QLatin1String("sqlite"))
            QSKIP("Las bases locales son archivos SQLite.");
        DB_Dll local(s->ctx);
        local.gProveedor = DB_Dll::pJETOLEDB40();
        local.gDBName = base->baseDeDatos();
        local.OpenLocalADODB(QString(), QStringLiteral("User ID"), QStringLiteral("Password"));
        QVERIFY(local.gOpenFlag);
        QCOMPARE(local.gConnString,
                 QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =") +
                     base->baseDeDatos() + QStringLiteral(";User ID=;Password=;"));

        DB_Dll elegida(s->ctx);
        elegida.gProveedor = DB_Dll::pJETOLEDB40();
        // The first queued file does not exist, so the dialog is shown a second time and the
        // second file is opened. Two dialogs are recorded in total.
        s->operador.archivos = {base->carpeta() + QStringLiteral("/no-existe.mdb"),
                                base->baseDeDatos()};
        elegida.OpenLocalADODB(QString(), QStringLiteral("User ID"), QStringLiteral("Password"));
        QVERIFY(elegida.gOpenFlag);
        QCOMPARE(elegida.gDBName, base->baseDeDatos());
        QCOMPARE(s->operador.mostrados.size(), size_t(2));
        QCOMPARE(s->operador.mostrados.front().titulo, QStringLiteral("Buscar Base de Datos"));

        // No provider and no name are set here, so the object ends up neither flagged open nor
        // connected.
        DB_Dll cancelada(s->ctx);
        cancelada.OpenLocalADODB(QString(), QStringLiteral("User ID"), QStringLiteral("Password"));
        QVERIFY(!cancelada.gOpenFlag);
        QVERIFY(!cancelada.gCnn().Abierta());
    }

    // Errors the provider reports for ordinary statement faults stay silent; others are shown.
    void ejecutaConsultaRSQLMuestraErrores() {
        // A duplicate key records an error but shows nothing.
        QString duplicado = QStringLiteral(
            "INSERT INTO V_TA_UnidadNegocio (Codigo, Descripcion) VALUES ('   1', 'x')");
        s->db().EjecutaConsultaRSQL(duplicado);
        QVERIFY(!s->db().gCnn().Errores.isEmpty());
        QVERIFY(s->operador.mostrados.empty());

        // With the connection closed, the statement fails as an invalid connection, and exactly
        // one critical dialog with the generic title is shown.
        s->db().gCnn().Cerrar();
        QString t = QStringLiteral("UPDATE V_TA_UnidadNegocio SET Descripcion = 'x' WHERE 1 = 0");
        s->db().EjecutaConsultaRSQL(t);
        QCOMPARE(s->db().gCnn().Errores.first().numero, NumeroError::ConexionInvalida);
        QCOMPARE(s->operador.mostrados.size(), size_t(1));
        QCOMPARE(s->operador.mostrados.front().titulo, QStringLiteral("Aviso al operador!!!"));
        QCOMPARE(s->operador.mostrados.front().botones, int(Botones::Critico));
    }
};

QTEST_GUILESS_MAIN(PruebaAccesoDatos)
#include "test_acceso_datos.moc"
// VQ_PRUEBA_AMBOS_MOTORES
