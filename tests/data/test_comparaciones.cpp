// Text comparisons of the family's database behave as on its SQL Server (default collation) on
// both engines: = and the other comparisons ignore case and trailing blanks, LIKE ignores case,
// keys clash when they differ only in case or trailing blanks; and the demonstration data is
// what the program and its tests rely on. Statements are run directly, translated by hand where
// SQL Server's syntax differs. VQ_PRUEBA_AMBOS_MOTORES
#include "BaseDePrueba.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <memory>

// Each data slot fills rows that its test slot fetches by column name, and every statement goes
// through base->directa() except in estadisticas. base exists only between initTestCase and
// cleanupTestCase, so every helper relies on QtTest calling them inside that span. The rows
// inserted in initTestCase stay for the whole run, so counts such as the four users in orden
// already include them.
class PruebaComparaciones : public QObject {
    Q_OBJECT

    std::unique_ptr<BaseDePrueba> base;

    // The statement for this engine: `pg` when given and the engine is PostgreSQL.
    QString Sentencia(const QString& sqlite, const QString& pg) const {
        // An empty pg means the same text runs on both engines: Caso leaves pg as a null QString
        // unless a translation is given. For example, the CHARINDEX row sends instr(...) to SQLite
        // and strpos(...) to PostgreSQL.
        return base->esPostgres() && !pg.isEmpty() ? pg : sqlite;
    }

    // First column of the first row, as text; `error` receives the engine's message.
    static QString Escalar(QSqlQuery& consulta, QString& error) {
        // On failure the engine's message goes to error and an empty string comes back, so callers
        // must check error before comparing the value.
        if (!consulta.exec()) {
            error = consulta.lastError().text();
            return {};
        }
        // A query that returns no rows yields the marker text instead of an empty string. A row
        // that expects a count or a value then fails with a readable difference, instead of
        // passing silently.
        return consulta.next() ? consulta.value(0).toString() : QStringLiteral("<sin filas>");
    }

    // The result of prepare is not checked here, so a statement that cannot be prepared shows up
    // through exec's failure and the error text.
    QString Escalar(const QString& sql, QString& error) {
        QSqlQuery consulta(base->directa());
        consulta.prepare(sql);
        return Escalar(consulta, error);
    }

    // The (sqlite, pg, esperado) tables share their columns and their check.
    static void Columnas() {
        // The column order must match the order Caso streams its values: statement, translation,
        // expected text.
        QTest::addColumn<QString>("sqlite");
        QTest::addColumn<QString>("pg");
        QTest::addColumn<QString>("esperado");
    }

    // The SQLite statement comes first because it is the one always given. pg is optional and
    // takes over on PostgreSQL only when it is non-empty.
    static void Caso(const char* nombre, const QString& sql, const QString& esperado,
                     const QString& pg = QString()) {
        QTest::newRow(nombre) << sql << pg << esperado;
    }

    // igualdad, como, anchoDeclarado and demostracion all use this check. The error is verified
    // first so an engine failure is reported with its message, not as a mismatch against an empty
    // string.
    void ComprobarEscalar() {
        QFETCH(QString, sqlite);
        QFETCH(QString, pg);
        QFETCH(QString, esperado);
        QString error;
        const QString obtenido = Escalar(Sentencia(sqlite, pg), error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(obtenido, esperado);
    }

    // Runs a statement that is expected to fail or to succeed; returns the engine's native code.
    QString Intentar(const QString& sql, bool& exito) {
        QSqlQuery consulta(base->directa());
        exito = consulta.exec(sql);
        return consulta.lastError().nativeErrorCode();
    }

private slots:
    // A QSKIP here skips every test of the class when the database cannot be opened. The inserts
    // below are not undone between rows; for example, the user beatriz makes ta_usuarios hold four
    // names, so Nombre <> 'ana  ' expects 3.
    void initTestCase() {
        base = std::make_unique<BaseDePrueba>();
        if (!base->disponible()) QSKIP(qPrintable(base->motivo()));
        // Rows that only these cases need: a user in lower case, a second row of PEDRO's rights
        // in lower case, a right whose key ends in blanks, texts for LIKE.
        base->ejecutar(QStringLiteral("INSERT INTO ta_usuarios (Nombre, UNegocio, Administrador, "
                                      "verproforma, GRUPO) VALUES ('beatriz', NULL, 0, FALSE, "
                                      "'VENTAS')"));
        // PEDRO's right is stored with two trailing blanks, so the join row for 'pedro ' matches
        // it only if trailing blanks are ignored on both sides of the join.
        base->ejecutar(
            QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('PEDRO', 'tarifas  ')"));
        // A lower-case 'pedro' next to PEDRO's rows is what lets the GROUP BY and DISTINCT rows
        // expect 3 distinct users instead of one more.
        base->ejecutar(
            QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('pedro', 'CONSULTAS')"));
        // Family 90 serves the trailing-blank equality and LIKE rows, 91 the ESCAPE rows, and 92
        // the rows that change the case of ñ and ú.
        base->ejecutar(QStringLiteral("INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES "
                                      "('90', 'DESCRIPCION CON BLANCOS   '), ('91', '100% "
                                      "SEGURO'), ('92', 'ÑANDÚ')"));
    }

    // Releasing base here closes the test database before the test object is destroyed.
    void cleanupTestCase() { base.reset(); }

    void igualdad_data() {
        Columnas();
        Caso("clave de configuración en minúsculas",
             "SELECT COUNT(*) FROM TA_CONFIGURACION WHERE Clave = 'empresa'", "1");
        Caso("clave con blancos al final",
             "SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'Empresa   '", "1");
        Caso("blancos finales en ambos lados",
             "SELECT COUNT(*) FROM V_TA_FAMILIAS WHERE Descripcion = 'descripcion con blancos '",
             "1");
        Caso("literal a la izquierda", "SELECT COUNT(*) FROM ta_usuarios WHERE 'ana ' = Nombre",
             "1");
        Caso("columna a la izquierda", "SELECT COUNT(*) FROM ta_usuarios WHERE Nombre = 'ana '",
             "1");
        Caso("eñe y tilde en otra caja",
             "SELECT COUNT(*) FROM V_TA_FAMILIAS WHERE Descripcion = 'ñandú'", "1");
        Caso("tilde en otra caja",
             "SELECT COUNT(*) FROM v_ta_unidadnegocio WHERE Descripcion = 'córdoba'", "1");
        // Accents are not folded, only case: 'córdoba' matches 1 row, while the same word without
        // its accent matches 0.
        Caso("la tilde cuenta",
             "SELECT COUNT(*) FROM v_ta_unidadnegocio WHERE Descripcion = 'CORDOBA'", "0");
        // Codes are stored right-aligned, as in '   1', so '1' differs because of its leading
        // blanks. '   1  ' matches because only trailing blanks are dropped.
        Caso("los blancos a la izquierda cuentan",
             "SELECT COUNT(*) FROM V_TA_TAREAS WHERE IdTarea = '1'", "0");
        Caso("código con blancos al final",
             "SELECT COUNT(*) FROM V_TA_TAREAS WHERE IdTarea = '   1  '", "1");
        // Four users exist and ANA is the only one equal to 'ana  ', which leaves 3. A literal
        // that matches nobody, as in the next row, leaves all 4.
        Caso("distinto ignora caja y blancos",
             "SELECT COUNT(*) FROM ta_usuarios WHERE Nombre <> 'ana  '", "3");
        Caso("distinto de otro texto", "SELECT COUNT(*) FROM ta_usuarios WHERE Nombre <> 'ANAX'",
             "4");
        // Blanks sort before digits, so only '   1' and '   2' are below '   3 '. '  10' and up
        // compare greater, because their third character is '1' against a blank.
        Caso("menor que", "SELECT COUNT(*) FROM v_ta_unidadnegocio WHERE Codigo < '   3 '", "2");
        Caso("mayor o igual ignora la caja",
             "SELECT COUNT(*) FROM v_ta_unidadnegocio WHERE Descripcion >= 'zaragoza'", "1");
        // Each IN item is compared like =, so 'admin' and 'pedro  ' find ADMIN and PEDRO: 2.
        Caso("lista IN", "SELECT COUNT(*) FROM ta_usuarios WHERE Nombre IN ('admin', 'pedro  ')",
             "2");
        // The SQLite translation marks the literal with the collation: a function result has
        // none of its own there.
        Caso("resultado de LTRIM(RTRIM())",
             "SELECT COUNT(*) FROM ta_usuarios WHERE LTRIM(RTRIM(Nombre)) = 'admin' COLLATE VQ",
             "1", "SELECT COUNT(*) FROM ta_usuarios WHERE LTRIM(RTRIM(Nombre)) = 'admin'");
        Caso("resultado de SUBSTRING",
             "SELECT COUNT(*) FROM ta_usuarios WHERE SUBSTRING(Nombre, 1, 3) = 'ana' COLLATE VQ",
             "1", "SELECT COUNT(*) FROM ta_usuarios WHERE SUBSTRING(Nombre, 1, 3) = 'ana'");
        // After trailing blanks are dropped, the one-blank literal compares as empty text, and
        // only a first character that is itself a blank still equals it. The highest matching code
        // is expected to be '   9'.
        Caso("último código que empieza con blanco",
             "SELECT MAX(IdTarea) FROM V_TA_TAREAS WHERE SUBSTRING(IdTarea, 1, 1) = ' '", "   9");
        Caso("derechos: unión de claves en otra caja",
             "SELECT COUNT(*) FROM TA_TAREAS INNER JOIN TA_MENU ON TA_TAREAS.TAREA = "
             "TA_MENU.Clave WHERE (TA_TAREAS.USUARIO = 'ADMIN ') AND (TA_MENU.Proceso LIKE "
             "'%tarifas%')",
             "1");
        Caso("derechos: clave con blancos al final en la unión",
             "SELECT COUNT(*) FROM TA_TAREAS INNER JOIN TA_MENU ON TA_TAREAS.TAREA = "
             "TA_MENU.Clave WHERE (TA_TAREAS.USUARIO = 'pedro ') AND (TA_MENU.Proceso LIKE "
             "'%tarifas%')",
             "1");
        // The lower-case 'vt' must find the same 8 lists that demostracion counts as enabled for
        // sales, so the position search is expected to ignore case on both engines.
        Caso("CHARINDEX ignora la caja",
             "SELECT COUNT(*) FROM V_TA_TAREAS WHERE instr(HabilitarPara, 'vt') > 0", "8",
             "SELECT COUNT(*) FROM V_TA_TAREAS WHERE strpos(HabilitarPara, 'vt') > 0");
        Caso("GROUP BY junta mayúsculas y minúsculas",
             "SELECT COUNT(*) FROM (SELECT USUARIO FROM TA_TAREAS GROUP BY USUARIO) g", "3");
        Caso("DISTINCT junta mayúsculas y minúsculas",
             "SELECT COUNT(DISTINCT USUARIO) FROM TA_TAREAS", "3");
        Caso("vista: origen TODOS",
             "SELECT COUNT(*) FROM VT_TARIFASENCO WHERE IDTAREA = '   4' "
             "AND ORIGEN = 'todos'",
             "16");
        // Both the case of Ñ and the literal's trailing blank are ignored against the stored
        // 'AÑATUYA'.
        Caso("vista: destino por descripción",
             "SELECT COUNT(*) FROM VT_TARIFASENCO WHERE DESTINO = 'añatuya ' AND IDTAREA = '   1'",
             "4");
    }
    void igualdad() { ComprobarEscalar(); }

    void como_data() {
        Columnas();
        Caso("LIKE ignora la caja", "SELECT COUNT(*) FROM TA_MENU WHERE Nombre LIKE '%tarifa%'",
             "1");
        Caso("LIKE al principio",
             "SELECT COUNT(*) FROM V_TA_TAREAS WHERE Descripcion LIKE 'encomiendas%'", "2");
        Caso("LIKE con eñe en otra caja",
             "SELECT COUNT(*) FROM v_ta_unidadnegocio WHERE Descripcion LIKE '%añat%'", "1");
        // The underscore matches exactly one character, so '  1_' finds the seven codes '  10' to
        // '  16'.
        Caso("LIKE con guion bajo",
             "SELECT COUNT(*) FROM v_ta_unidadnegocio WHERE Codigo LIKE '  1_'", "7");
        // Family 90's description ends in three blanks, yet a pattern ending in 'blancos' matches
        // it: the data's trailing blanks are ignored.
        Caso("blancos finales del dato",
             "SELECT COUNT(*) FROM V_TA_FAMILIAS WHERE Descripcion LIKE '%blancos'", "1");
        // The pattern's own trailing blank is significant: 'caja ' finds 0 rows where 'caja' finds
        // 1.
        Caso("blancos finales del patrón cuentan",
             "SELECT COUNT(*) FROM MA_CUENTAS WHERE DESCRIPCION LIKE 'caja '", "0");
        Caso("patrón igual al dato",
             "SELECT COUNT(*) FROM MA_CUENTAS WHERE DESCRIPCION LIKE 'caja'", "1");
        // ADMIN and ANA start with 'a' in either case, which leaves beatriz and PEDRO: 2.
        Caso("NOT LIKE", "SELECT COUNT(*) FROM ta_usuarios WHERE Nombre NOT LIKE 'a%'", "2");
        // '!%' is a literal percent sign, so the pattern reads '100%' followed by anything and
        // matches family 91's '100% SEGURO'. With '10!%%' the text would need '10%', which no row
        // holds.
        Caso("ESCAPE hace literal el %",
             "SELECT COUNT(*) FROM V_TA_FAMILIAS WHERE Descripcion LIKE '100!%%' ESCAPE '!'", "1");
        Caso("ESCAPE: el % literal debe estar",
             "SELECT COUNT(*) FROM V_TA_FAMILIAS WHERE Descripcion LIKE '10!%%' ESCAPE '!'", "0");
        Caso("patrón armado por concatenación",
             "SELECT COUNT(*) FROM TA_MENU WHERE Proceso LIKE '%' || 'tarifas' || '%'", "1");
        // No PostgreSQL translation is given, so both engines must accept the NVARCHAR type name
        // in CAST.
        Caso("CAST a NVARCHAR de un número",
             "SELECT COUNT(*) FROM PORTEZONAENCO WHERE CAST(Cantidad AS NVARCHAR) LIKE '999999%'",
             "16");
        Caso("CAST a NVARCHAR de un texto",
             "SELECT COUNT(*) FROM v_ta_unidadnegocio WHERE CAST(Descripcion AS NVARCHAR) LIKE "
             "'%bahía%'",
             "1");
        Caso("la tilde cuenta en LIKE",
             "SELECT COUNT(*) FROM v_ta_unidadnegocio WHERE Descripcion LIKE '%cordoba%'", "0");
    }
    void como() { ComprobarEscalar(); }

    // Values bound as parameters, as the data layer's recordsets write them.
    void parametros_data() {
        // These rows bind the value separately from the statement, so the same comparison rules
        // are checked for parameters and not only for literals.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("igualdad") << "SELECT COUNT(*) FROM TA_CONFIGURACION WHERE Clave = ?"
                                  << "empresa  "
                                  << "1";
        QTest::newRow("código") << "SELECT COUNT(*) FROM V_TA_TAREAS WHERE IdTarea = ?"
                                << "   1 "
                                << "1";
        QTest::newRow("LIKE") << "SELECT COUNT(*) FROM ta_usuarios WHERE Nombre LIKE ?"
                              << "%DMI%"
                              << "1";
        QTest::newRow("distinto") << "SELECT COUNT(*) FROM ta_usuarios WHERE Nombre <> ?"
                                  << "admin "
                                  << "3";
    }
    // Unlike Escalar(QString), prepare is checked here, because a value is bound to the single '?'
    // before exec.
    void parametros() {
        QFETCH(QString, sql);
        QFETCH(QString, valor);
        QFETCH(QString, esperado);
        QSqlQuery consulta(base->directa());
        QVERIFY2(consulta.prepare(sql), qPrintable(consulta.lastError().text()));
        consulta.addBindValue(valor);
        QString error;
        const QString obtenido = Escalar(consulta, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(obtenido, esperado);
    }

    void orden_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("esperado");
        // Codes are padded on the left to a fixed width, so text order equals numeric order: '
        // 9' sorts before '  10' because a blank sorts before '1'.
        QTest::newRow("códigos alineados a la derecha")
            << "SELECT Codigo FROM v_ta_unidadnegocio ORDER BY Codigo"
            << QStringList{"   1", "   2", "   3", "   4", "   5", "   6", "   7", "   8",
                           "   9", "  10", "  11", "  12", "  13", "  14", "  15", "  16"};
        // A case-blind order puts beatriz between ANA and PEDRO; a plain character order would put
        // the lower-case name after every upper-case one.
        QTest::newRow("nombres sin distinguir caja")
            << "SELECT Nombre FROM ta_usuarios ORDER BY Nombre"
            << QStringList{"ADMIN", "ANA", "beatriz", "PEDRO"};
        QTest::newRow("descendente") << "SELECT Nombre FROM ta_usuarios ORDER BY Nombre DESC"
                                     << QStringList{"PEDRO", "beatriz", "ANA", "ADMIN"};
        // CODIGO_DESTINO > '  12' leaves '  13' to '  16', and the ORDER BY keeps them in
        // sequence.
        QTest::newRow("vista en el orden de la planilla")
            << "SELECT CODIGO_DESTINO FROM VT_TARIFASENCO WHERE IDTAREA = '   7' AND "
               "CANTIDAD_HASTA = 2 AND CODIGO_DESTINO > '  12' ORDER BY "
               "IDTAREA,CODIGO_ORIGEN,CODIGO_DESTINO,CANTIDAD_HASTA"
            << QStringList{"  13", "  14", "  15", "  16"};
    }
    // Only the first column is collected, and a statement with no rows gives an empty list to
    // compare.
    void orden() {
        QFETCH(QString, sql);
        QFETCH(QStringList, esperado);
        QSqlQuery consulta(base->directa());
        QVERIFY2(consulta.exec(sql), qPrintable(consulta.lastError().text()));
        QStringList obtenido;
        while (consulta.next())
            obtenido << consulta.value(0).toString();
        QCOMPARE(obtenido, esperado);
    }

    // Keys that differ only in case or trailing blanks clash; leading blanks make another key.
    void claves_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("admitida");
        QTest::addColumn<QString>("limpieza");
        // 'ana' and 'ANA ' must clash with the existing ANA, because keys are compared ignoring
        // case and trailing blanks.
        QTest::newRow("usuario en minúsculas")
            << "INSERT INTO ta_usuarios (Nombre) VALUES ('ana')" << false << "";
        QTest::newRow("usuario con blanco final")
            << "INSERT INTO ta_usuarios (Nombre) VALUES ('ANA ')" << false << "";
        QTest::newRow("unidad con blancos finales")
            << "INSERT INTO v_ta_unidadnegocio (Codigo, Descripcion) VALUES ('   1 ', 'X')" << false
            << "";
        QTest::newRow("derecho en otra caja")
            << "INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('admin', 'TARIFAS ')" << false << "";
        // The destination '   1 ' differs from '   1' only by a trailing blank, so the row must
        // repeat an existing band's key.
        QTest::newRow("banda repetida")
            << "INSERT INTO PORTEZONAENCO (IdTarea, UnidadMedida, IdUnegOrigen, IdUnegDestino, "
               "Cantidad, Banda, Valor) VALUES ('   1', 'kg', '   1', '   1 ', 5, 0, 0)"
            << false << "";
        // The cleanup finds the row with 'anabel', which works only because = ignores case.
        QTest::newRow("usuario nuevo") << "INSERT INTO ta_usuarios (Nombre) VALUES ('ANABEL')"
                                       << true << "DELETE FROM ta_usuarios WHERE Nombre = 'anabel'";
        // '1' is accepted because leading blanks make it a different key from '   1'. Its cleanup
        // with '1' therefore leaves '   1' alone.
        QTest::newRow("blancos a la izquierda: otra clave")
            << "INSERT INTO v_ta_unidadnegocio (Codigo, Descripcion) VALUES ('1', 'X')" << true
            << "DELETE FROM v_ta_unidadnegocio WHERE Codigo = '1'";
    }
    // The cleanup runs before QCOMPARE: a failing QCOMPARE returns from the slot, and a row left
    // behind would change the counts of later rows.
    void claves() {
        QFETCH(QString, sql);
        QFETCH(bool, admitida);
        QFETCH(QString, limpieza);
        bool exito = false;
        // The SQLite check keeps the low byte of the extended code. For example, 1555 & 0xff = 19
        // and 2067 & 0xff = 19, so a primary-key clash and a unique-index clash both pass.
        const QString nativo = Intentar(sql, exito);
        if (exito && !limpieza.isEmpty()) base->ejecutar(limpieza);
        QCOMPARE(exito, admitida);
        // Duplicate key: unique_violation; SQLITE_CONSTRAINT (Qt gives SQLite's extended code:
        // 1555 for a primary key, 2067 for a unique index).
        if (!admitida && base->esPostgres())
            QCOMPARE(nativo, QStringLiteral("23505"));
        else if (!admitida)
            QCOMPARE(nativo.toInt() & 0xff, 19);
    }

    // Text wider than its column is refused with the engine's "too long" code; trailing blanks
    // do not count and a character counts as one whatever its bytes.
    void anchos_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("admitida");
        QTest::addColumn<QString>("limpieza");
        // Five characters exceed IdTarea's VARCHAR(4), and the description update is one character
        // over VARCHAR(100).
        QTest::newRow("código de 5 caracteres")
            << "INSERT INTO V_TA_TAREAS (IdTarea) VALUES ('12345')" << false << "";
        QTest::newRow("UPDATE demasiado largo")
            << "UPDATE MA_CUENTAS SET DESCRIPCION = '" + QString(101, u'x') + "' WHERE CODIGO = '1'"
            << false << "";
        // The value is seven characters long but only four before its trailing blanks, so it fits.
        // The cleanup with '  99' matches it however the blanks were stored.
        QTest::newRow("blancos finales no cuentan")
            << "INSERT INTO V_TA_TAREAS (IdTarea) VALUES ('  99   ')" << true
            << "DELETE FROM V_TA_TAREAS WHERE IdTarea = '  99'";
        // Four Ñ are four characters but eight bytes in UTF-8, so acceptance shows that width is
        // counted in characters. The lower-case cleanup depends on ñ matching Ñ.
        QTest::newRow("eñes de dos bytes")
            << "INSERT INTO v_ta_unidadnegocio (Codigo, Descripcion) VALUES ('ÑÑÑÑ', 'X')" << true
            << "DELETE FROM v_ta_unidadnegocio WHERE Codigo = 'ññññ'";
    }
    void anchos() {
        QFETCH(QString, sql);
        QFETCH(bool, admitida);
        QFETCH(QString, limpieza);
        bool exito = false;
        const QString nativo = Intentar(sql, exito);
        if (exito && !limpieza.isEmpty()) base->ejecutar(limpieza);
        QCOMPARE(exito, admitida);
        // On failure the native code must be the engine's own "too long" code; the SQLite code is
        // compared as text, the same as PostgreSQL's.
        if (!admitida) // SQLITE_TOOBIG, string_data_right_truncation
            QCOMPARE(nativo, base->esPostgres() ? QStringLiteral("22001") : QStringLiteral("18"));
    }

    // Where the schema tells the width of a text column.
    void anchoDeclarado_data() {
        Columnas();
        Caso("código de servicio",
             "SELECT type FROM pragma_table_info('V_TA_TAREAS') WHERE name = 'IdTarea'",
             "VARCHAR(4)",
             "SELECT 'VARCHAR(' || ancho || ')' FROM vq_anchos WHERE tabla = 'v_ta_tareas' AND "
             "columna = 'idtarea'");
        Caso("descripción de la cuenta",
             "SELECT type FROM pragma_table_info('MA_CUENTAS') WHERE name = 'DESCRIPCION'",
             "VARCHAR(100)",
             "SELECT 'VARCHAR(' || ancho || ')' FROM vq_anchos WHERE tabla = 'ma_cuentas' AND "
             "columna = 'descripcion'");
    }
    void anchoDeclarado() { ComprobarEscalar(); }

    // Comparisons with a literal can use the key's index.
    void indices_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("indiceSqlite");
        QTest::addColumn<QString>("indicePg");
        // Either index of the bands starts with IdTarea.
        QTest::newRow("bandas de una lista") << "SELECT * FROM PORTEZONAENCO WHERE IdTarea = '  12'"
                                             << "INDEX PORTEZONAENCO_(BANDA|ORDEN) \\(IdTarea="
                                             << "portezonaenco_banda";
        QTest::newRow("servicio con blancos finales")
            << "SELECT * FROM V_TA_TAREAS WHERE IdTarea = '   1 '"
            << "sqlite_autoindex_V_TA_TAREAS_1"
            << "v_ta_tareas_clave";
        QTest::newRow("clave de configuración en minúsculas")
            << "SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'empresa'"
            << "sqlite_autoindex_TA_CONFIGURACION_1"
            << "ta_configuracion_clave";
        QTest::newRow("derecho de un usuario")
            << "SELECT * FROM TA_TAREAS WHERE USUARIO = 'ana' AND TAREA = 'consultas'"
            << "sqlite_autoindex_TA_TAREAS_1"
            << "ta_tareas_clave";
    }
    // Each engine's plan is searched for its own index name, case-insensitively.
    void indices() {
        QFETCH(QString, sql);
        QFETCH(QString, indiceSqlite);
        QFETCH(QString, indicePg);
        QSqlQuery consulta(base->directa());
        if (base->esPostgres()) // the demonstration tables are small enough for a full scan
            QVERIFY(consulta.exec(QStringLiteral("SET enable_seqscan = off")));
        const bool explicado =
            consulta.exec((base->esPostgres() ? "EXPLAIN " : "EXPLAIN QUERY PLAN ") + sql);
        QString plan;
        // The plan's text is in the last column: the single column of PostgreSQL's EXPLAIN, and
        // the detail column of SQLite's EXPLAIN QUERY PLAN.
        while (explicado && consulta.next())
            plan += consulta.record().value(consulta.record().count() - 1).toString() + u'\n';
        // The error is read before RESET, because running RESET on the same query would replace
        // lastError. The setting is also restored before any check can return from the slot.
        const QString error = consulta.lastError().text();
        if (base->esPostgres()) consulta.exec(QStringLiteral("RESET enable_seqscan"));
        QVERIFY2(explicado, qPrintable(error));
        const QRegularExpression indice(base->esPostgres() ? indicePg : indiceSqlite,
                                        QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(plan.contains(indice), qPrintable(plan));
    }

    void vista() {
        QSqlQuery consulta(base->directa());
        QVERIFY2(consulta.exec(QStringLiteral(
                     "SELECT * FROM VT_TARIFASENCO WHERE IDTAREA = '   4' AND CODIGO_DESTINO = "
                     "'  12'")),
                 qPrintable(consulta.lastError().text()));
        QStringList columnas;
        for (int i = 0; i < consulta.record().count(); ++i)
            columnas << consulta.record().fieldName(i).toUpper();
        QCOMPARE(columnas,
                 (QStringList{"ID", "IDTAREA", "DESCRIPCION", "UNIDAD", "CODIGO_ORIGEN", "ORIGEN",
                              "CODIGO_DESTINO", "DESTINO", "CANTIDAD_HASTA", "BANDA", "VALOR"}));
        // Exactly one row is expected: the next() after the checked values must return false.
        QVERIFY(consulta.next());
        QVERIFY(consulta.value(0).toLongLong() > 0);
        QCOMPARE(consulta.value(2).toString(), QStringLiteral("SEGURO POR VALOR DECLARADO"));
        QCOMPARE(consulta.value(3).toString(), QStringLiteral("VD"));
        QCOMPARE(consulta.value(4).toString(), QStringLiteral("****"));
        QCOMPARE(consulta.value(5).toString(), QStringLiteral("TODOS"));
        QCOMPARE(consulta.value(7).toString(), QStringLiteral("AÑATUYA"));
        QCOMPARE(consulta.value(10).toDouble(), 0.0125);
        QVERIFY(!consulta.next());
    }

    // On PostgreSQL the statistics database is shared by every test of the server, and other
    // tests change its keys: only the key's presence is checked there.
    void estadisticas() {
        // This connection goes to the statistics database, not to base->directa(). Its key
        // 'TimeOut ' also checks case and trailing blanks there.
        QSqlQuery consulta(base->directaEstadisticas());
        QVERIFY2(consulta.exec(
                     QStringLiteral("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'TimeOut '")),
                 qPrintable(consulta.lastError().text()));
        QVERIFY(consulta.next());
        if (!base->esPostgres()) QCOMPARE(consulta.value(0).toString(), QStringLiteral("120"));
    }

    // What the program and the other tests rely on in the demonstration data.
    void demostracion_data() {
        Columnas();
        Caso("unidades de negocio", "SELECT COUNT(*) FROM v_ta_unidadnegocio", "16");
        Caso("las siete unidades de medida",
             "SELECT COUNT(DISTINCT UnidadMedida) FROM PORTEZONAENCO WHERE UnidadMedida IN "
             "('KG', 'M3', 'BL', 'VD', 'KM', 'CR', 'OT')",
             "7");
        // No (list, quantity) group has a row count other than 16, the number of business units
        // counted above.
        Caso("cada cantidad de cada lista cubre todas las unidades",
             "SELECT COUNT(*) FROM (SELECT IdTarea, Cantidad FROM PORTEZONAENCO GROUP BY "
             "IdTarea, Cantidad HAVING COUNT(*) <> 16) x",
             "0");
        Caso("listas habilitadas para ventas",
             "SELECT COUNT(*) FROM V_TA_TAREAS WHERE HabilitarPara LIKE '%V%'", "8");
        Caso("lista reservada a otro módulo",
             "SELECT IdTarea FROM V_TA_TAREAS WHERE HabilitarPara NOT LIKE '%V%'", "   9");
        Caso("lista con origen ****",
             "SELECT COUNT(DISTINCT IdTarea) FROM PORTEZONAENCO WHERE IdUnegOrigen = '****'", "1");
        Caso("listas con filas A",
             "SELECT COUNT(DISTINCT IdTarea) FROM PORTEZONAENCO WHERE "
             "Banda > 0",
             "6");
        Caso("listas con filas V",
             "SELECT COUNT(DISTINCT IdTarea) FROM PORTEZONAENCO WHERE "
             "Valor > 0",
             "6");
        Caso("ninguna banda es A y V a la vez",
             "SELECT COUNT(*) FROM PORTEZONAENCO WHERE Banda > 0 AND Valor > 0", "0");
        Caso("bandas en la vista", "SELECT COUNT(*) FROM VT_TARIFASENCO", "352");
        Caso("la vista encuentra todas las descripciones",
             "SELECT COUNT(*) FROM VT_TARIFASENCO WHERE DESCRIPCION IS NULL OR ORIGEN IS NULL OR "
             "DESTINO IS NULL",
             "0");
        Caso("cuentas título", "SELECT COUNT(*) FROM MA_CUENTAS WHERE TITULO <> 0", "6");
        Caso("cuentas imputables", "SELECT COUNT(*) FROM MA_CUENTAS WHERE TITULO = 0", "6");
        Caso("administrador", "SELECT Nombre FROM ta_usuarios WHERE Administrador = 1", "ADMIN");
        Caso("unidad de ANA", "SELECT UNegocio FROM ta_usuarios WHERE Nombre = 'ANA'", "   3");
        Caso("PEDRO sin unidad",
             "SELECT COUNT(*) FROM ta_usuarios WHERE Nombre = 'PEDRO' AND UNegocio IS NULL", "1");
        Caso("claves de configuración",
             "SELECT COUNT(*) FROM TA_CONFIGURACION WHERE Clave IN ('EMPRESA', 'PIVA', "
             "'PIVAREC', 'PIVADIF', 'THEME', 'CONDIVAEMPRESA', 'Top_Default', "
             "'UsaConsultaLike', 'SS_CONFIDENCIALIDAD')",
             "9");
        Caso("confidencialidad apagada",
             "SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'ss_confidencialidad'", "NO");
        Caso("caja 1", "SELECT Descripcion FROM V_TA_Cajas WHERE IdCajas = '   1'", "CAJA 1");
        Caso("menú TARIFAS concedido a ADMIN",
             "SELECT TA_MENU.Nombre FROM TA_TAREAS INNER JOIN TA_MENU ON TA_TAREAS.TAREA = "
             "TA_MENU.Clave WHERE TA_TAREAS.USUARIO = 'ADMIN' AND TA_MENU.Proceso LIKE "
             "'%TARIFAS%'",
             "Carga de Tarifas");
        // The form template is looked up with each key fitted to its column's width.
        Caso("plantilla del editor",
             "SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE FORMULARIO = '" +
                 QStringLiteral("FrmTarifas@FrmTarifas@").leftJustified(100) + "' AND USUARIO = '" +
                 QString(50, u' ') +
                 "' AND TIPOOBJETO = 'TextBox' AND "
                 "DATAFIELD = 'tasaiva' AND PROPIEDAD = 'Text'",
             "1");
        Caso("ninguna contraseña guardada",
             "SELECT COUNT(*) FROM V_TA_TPV WHERE Password IS NOT NULL", "0");
        Caso("ningún punto de venta activo en la red",
             "SELECT COUNT(*) FROM V_TA_TPV WHERE INTERNET = 0 AND BAJA = 0", "0");
        // The six synonym counts are added in one statement, so a single scalar check covers them
        // all; together they must total 14.
        Caso("sinónimos",
             "SELECT (SELECT COUNT(*) FROM SS_MA_CUENTAS) + (SELECT COUNT(*) FROM "
             "SS_V_TA_CAJAS) + (SELECT COUNT(*) FROM SS_V_TA_DEPOSITO) + (SELECT "
             "COUNT(*) FROM SS_MV_ASIENTOS) + (SELECT COUNT(*) FROM "
             "SS_AC_CUENTASDIARIO) + (SELECT COUNT(*) FROM "
             "SS_AC_CUENTAS_DIARIO_CCOSTO)",
             "14");
    }
    void demostracion() { ComprobarEscalar(); }
};

QTEST_GUILESS_MAIN(PruebaComparaciones)
#include "test_comparaciones.moc"
