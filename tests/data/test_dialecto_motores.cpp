/*
 * Checks the SQL rewriting layer. TraducirSentencia turns SQL Server statements into SQLite or
 * PostgreSQL text, returns them unchanged for SqlServer, and for Oracle gives what ORACLE_Dicc
 * gives. PartirScript cuts a script into single statements, and Sentencias::PartirSegmentos splits
 * text into code, literal, name and comment pieces that the other rewrites use to leave quoted
 * text alone. ConIntercalacion marks string literals with a collation, and LeerFechaDiaMes parses
 * day-first dates. Each test pairs a _data slot that fills rows with a slot that fetches them by
 * column name, and no state is shared between tests.
 */
#include "data/DialectoMotores.h"
#include "data/DialectoOracle.h"
#include "data/Sentencias.h"
#include <QTest>

// QtTest pairs each _data slot with its test by name, so their declaration order does not matter.
class PruebaDialectoMotores : public QObject {
    Q_OBJECT

private slots:
    void traducir_data();
    void traducir();
    void sqlServerYOracle_data();
    void sqlServerYOracle();
    void partirScript_data();
    void partirScript();
    void segmentos_data();
    void segmentos();
    void fechas_data();
    void intercalacion_data();
    void intercalacion();
    void fechas();
};

namespace {
// The same result on both engines.
void igual(const char* nombre, const QString& sentencia, const QString& esperado) {
    // The expected text is streamed twice, so it fills both the sqlite and the postgres columns of
    // traducir_data.
    QTest::newRow(nombre) << sentencia << esperado << esperado;
}
void sinCambios(const char* nombre, const QString& sentencia) {
    igual(nombre, sentencia, sentencia);
}
} // namespace

void PruebaDialectoMotores::traducir_data() {
    QTest::addColumn<QString>("sentencia");
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("postgres");

    // The family's own statements.
    igual("configuracion",
          "SELECT VALOR, valoraux FROM TA_CONFIGURACION with(nolock)  WHERE CLAVE = 'X'",
          "SELECT VALOR, valoraux FROM TA_CONFIGURACION  WHERE CLAVE = 'X'");
    // TOP n moves to the end as LIMIT n, keeping the keyword's case ("top" gives "limit", "TOP"
    // gives "LIMIT"), and the statement's trailing blank stays after it.
    igual("errores", "select  top 1 * from AUX_ERR  with(nolock) ",
          "select  * from AUX_ERR limit 1 ");
    igual("existe en tabla",
          "SELECT TOP 1  * FROM V_TA_TAREAS with(nolock)  WHERE LTRIM(RTRIM(IdTarea)) ='12'",
          "SELECT * FROM V_TA_TAREAS  WHERE LTRIM(RTRIM(IdTarea)) ='12' LIMIT 1");
    igual("borrado de bandas", "DELETE PORTEZONAENCO WHERE IDTAREA = '  12'",
          "DELETE FROM PORTEZONAENCO WHERE IDTAREA = '  12'");
    igual("borrado en minusculas", "delete v_ta_tareas where idtarea = '   1'",
          "delete from v_ta_tareas where idtarea = '   1'");
    QTest::newRow("fecha del servidor") << "select  getDate() as fecha"
                                        << "select  datetime('now','localtime') as fecha"
                                        << "select  LOCALTIMESTAMP(0) as fecha";
    igual("derechos",
          "SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso  FROM TA_TAREAS  with(nolock) INNER JOIN "
          "TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave  WHERE (TA_TAREAS.USUARIO = 'PEPE ') AND "
          "(TA_MENU.Proceso LIKE '%TARIFAS%')",
          "SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso  FROM TA_TAREAS INNER JOIN TA_MENU ON "
          "TA_TAREAS.TAREA = TA_MENU.Clave  WHERE (TA_TAREAS.USUARIO = 'PEPE ') AND "
          "(TA_MENU.Proceso LIKE '%TARIFAS%')");
    igual("puntos de venta",
          "SELECT * FROM V_TA_TPV  with(nolock)  WHERE INTERNET = 0 AND BAJA = 0 ORDER BY CODIGO ",
          "SELECT * FROM V_TA_TPV  WHERE INTERNET = 0 AND BAJA = 0 ORDER BY CODIGO ");
    igual("recordset de tareas", "SELECT top 1 * FROM V_TA_TAREAS",
          "SELECT * FROM V_TA_TAREAS limit 1");
    // CHARINDEX takes the searched text second, so instr and strpos get the two arguments swapped,
    // with no blank after the comma.
    QTest::newRow("servicios habilitados")
        << "SELECT IDTAREA FROM V_TA_TAREAS WHERE CHARINDEX('VT',HABILITARPARA)>0"
        << "SELECT IDTAREA FROM V_TA_TAREAS WHERE instr(HABILITARPARA,'VT')>0"
        << "SELECT IDTAREA FROM V_TA_TAREAS WHERE strpos(HABILITARPARA,'VT')>0";
    // Brackets become double quotes. On PostgreSQL the quoted names are also lower-cased, while
    // the unquoted ID keeps its case. Style 103 becomes a day/month/year format call.
    QTest::newRow("campos de la planilla")
        << "SELECT [CODIGO], [NOMBRE], CONVERT(NVARCHAR,[ALTA],103) AS [ALTA], [ID], ID FROM T"
        << "SELECT \"CODIGO\", \"NOMBRE\", strftime('%d/%m/%Y',\"ALTA\") AS \"ALTA\", \"ID\", ID "
           "FROM T"
        << "SELECT \"codigo\", \"nombre\", to_char(\"alta\",'DD/MM/YYYY') AS \"alta\", \"id\", ID "
           "FROM T";
    igual("alta de caja", "INSERT INTO V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES('   1','CAJA 1')",
          "INSERT INTO V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES('   1','CAJA 1')");

    // Literals, comments and unclosed text stay as they are.
    sinCambios("literal con construcciones",
               "SELECT 'with(nolock) [x] top 5 getdate() dbo.T #01/02/2020#' AS A FROM T");
    sinCambios("literal con borrado", "SELECT A FROM T WHERE B = 'DELETE T WHERE'");
    sinCambios("literal con apostrofe doblado", "SELECT 'O''Brien with(nolock)' FROM T");
    sinCambios("comentario de linea", "SELECT A -- with(nolock) [x]\nFROM T");
    sinCambios("comentario de bloque", "SELECT A /* top 5 getdate() */ FROM T");
    // An unclosed quote, bracket, double quote or parenthesis makes the whole statement come back
    // unchanged, even where a hint lies outside the open part.
    sinCambios("comilla sin cierre", "SELECT 'abc FROM T with(nolock)");
    sinCambios("corchete sin cierre", "SELECT [abc FROM T with(nolock)");
    sinCambios("comillas dobles sin cierre", "SELECT \"abc FROM T with(nolock)");
    sinCambios("parentesis sin cierre", "SELECT A FROM T with(nolock");
    // A surplus closing parenthesis does not block the rewrite.
    igual("parentesis de mas", "SELECT A) FROM T with(nolock)", "SELECT A) FROM T");
    sinCambios("sin construcciones", "SELECT A, B FROM T WHERE C = 1 AND D > 2 ORDER BY A");
    sinCambios("vacio", "");

    // with(nolock) in any form.
    igual("nolock con blancos", "SELECT A FROM T WITH ( NOLOCK ) WHERE B = 1",
          "SELECT A FROM T WHERE B = 1");
    igual("nolock con alias", "SELECT A FROM T X with (nolock), U Y WITH(NOLOCK)",
          "SELECT A FROM T X, U Y");
    // Only a NOLOCK hint is removed; other table hints are kept.
    sinCambios("with de otra cosa", "SELECT A FROM T WITH (INDEX(I))");
    // When the hint touches the next word, the blank before it is kept, so FROM T and WHERE do not
    // run together.
    igual("nolock pegado a la palabra siguiente", "SELECT A FROM T with(nolock)WHERE B = 1",
          "SELECT A FROM T WHERE B = 1");
    // After a line comment the newline survives, and the blank that followed the hint now opens
    // the next line.
    igual("nolock tras comentario de linea", "SELECT A FROM T -- c\nwith(nolock) WHERE B = 1",
          "SELECT A FROM T -- c\n WHERE B = 1");

    // TOP.
    igual("top con order by", "SELECT TOP 10 * FROM T ORDER BY A DESC",
          "SELECT * FROM T ORDER BY A DESC LIMIT 10");
    // The TOP value is copied as written, parentheses or variable included.
    igual("top entre parentesis", "SELECT TOP (5) A FROM T", "SELECT A FROM T LIMIT (5)");
    igual("top con variable", "SELECT TOP @n A FROM T", "SELECT A FROM T LIMIT @n");
    igual("distinct top", "SELECT DISTINCT TOP 3 A FROM T", "SELECT DISTINCT A FROM T LIMIT 3");
    // In a subquery the LIMIT goes just before the subquery's closing parenthesis, and before any
    // blank in front of it.
    igual("top en subconsulta", "SELECT A FROM T WHERE B = (SELECT TOP 1 C FROM U ORDER BY D)",
          "SELECT A FROM T WHERE B = (SELECT C FROM U ORDER BY D LIMIT 1)");
    igual("top en subconsulta con blancos", "SELECT A FROM T WHERE B IN ( SELECT TOP 2 C FROM U )",
          "SELECT A FROM T WHERE B IN ( SELECT C FROM U LIMIT 2 )");
    // Sixty levels of parentheses are still rewritten, while seventy levels come back untouched.
    igual("sesenta niveles",
          QString(60, '(') + "SELECT TOP 1 A FROM T with(nolock)" + QString(60, ')'),
          QString(60, '(') + "SELECT A FROM T LIMIT 1" + QString(60, ')'));
    sinCambios("setenta niveles",
               QString(70, '(') + "SELECT TOP 1 A FROM T with(nolock)" + QString(70, ')'));
    igual("dos sentencias", "SELECT TOP 1 A FROM T; SELECT TOP 2 B FROM U",
          "SELECT A FROM T LIMIT 1; SELECT B FROM U LIMIT 2");
    igual("top en insert select", "INSERT INTO X (A) SELECT TOP 5 A FROM T ORDER BY A",
          "INSERT INTO X (A) SELECT A FROM T ORDER BY A LIMIT 5");
    // The line break after TOP 3 is removed along with it, and the LIMIT goes before the
    // statement's final line break.
    igual("top con salto de linea", "SELECT TOP 3\nA\nFROM T\n", "SELECT A\nFROM T LIMIT 3\n");
    sinCambios("top por ciento", "SELECT TOP 10 PERCENT A FROM T");
    // TOP 100 PERCENT means every row, so it is removed with no LIMIT, while the inner TOP 1 is
    // still rewritten. Other PERCENT values and WITH TIES stay as SQL Server text.
    igual("top 100 por ciento es todo",
          "SELECT     TOP 100 PERCENT A, (SELECT TOP 1 B FROM U) "
          "AS C FROM T ORDER BY A",
          "SELECT     A, (SELECT B FROM U LIMIT 1) AS C FROM T ORDER BY A");
    sinCambios("top con empates", "SELECT TOP 10 WITH TIES A FROM T ORDER BY A");
    sinCambios("columna llamada top", "SELECT top FROM T");

    // DELETE.
    sinCambios("delete con from", "DELETE FROM T WHERE A = 1");
    igual("delete sin where", "DELETE T", "DELETE FROM T");
    // An owner prefix is dropped while FROM is added.
    igual("delete con duenio", "DELETE dbo.T WHERE A = 1", "DELETE FROM T WHERE A = 1");
    QTest::newRow("delete con corchetes") << "DELETE [Mi Tabla] WHERE A = 1"
                                          << "DELETE FROM \"Mi Tabla\" WHERE A = 1"
                                          << "DELETE FROM \"mi tabla\" WHERE A = 1";
    // The SQL Server form that deletes through an alias already has FROM and is left alone. DELETE
    // in ON DELETE or in GRANT is not a statement start either.
    sinCambios("delete con alias y from", "DELETE A FROM T A JOIN U ON U.X = A.X");
    sinCambios("on delete cascade",
               "ALTER TABLE T ADD CONSTRAINT F FOREIGN KEY (A) REFERENCES U (B) ON DELETE CASCADE");
    sinCambios("grant delete", "GRANT SELECT, DELETE ON T TO PUBLIC");

    // Functions.
    QTest::newRow("charindex anidado") << "SELECT CHARINDEX('a,b', REPLACE(X, ',', ';')) FROM T"
                                       << "SELECT instr(REPLACE(X, ',', ';'),'a,b') FROM T"
                                       << "SELECT strpos(REPLACE(X, ',', ';'),'a,b') FROM T";
    // The three-argument call is left as is, while two-argument calls are rewritten at every
    // level; the parenthesis inside 'x)' does not close the call.
    QTest::newRow("charindex dentro de charindex")
        << "SELECT CHARINDEX(' ', X, 1), charindex(CHARINDEX('a', B), 'x)') FROM T"
        << "SELECT CHARINDEX(' ', X, 1), instr('x)',instr(B,'a')) FROM T"
        << "SELECT CHARINDEX(' ', X, 1), strpos('x)',strpos(B,'a')) FROM T";
    // LEN ignores trailing blanks, so it becomes length(rtrim(...)). Blanks inside the parentheses
    // are kept, as in "rtrim( B )".
    igual("len", "WHERE LEN(IdTarea) > 2 AND len ( B ) = 0",
          "WHERE length(rtrim(IdTarea)) > 2 AND length(rtrim( B )) = 0");
    QTest::newRow("isnull") << "SELECT ISNULL(A, 0), B IS NULL FROM T"
                            << "SELECT ifnull(A, 0), B IS NULL FROM T"
                            << "SELECT coalesce(A, 0), B IS NULL FROM T";
    QTest::newRow("substring") << "SELECT SUBSTRING(A,1,2) FROM T"
                               << "SELECT substr(A,1,2) FROM T"
                               << "SELECT SUBSTRING(A,1,2) FROM T";
    // With a date style, the target type is dropped and only the format call remains. A DATETIME
    // target or an unknown style leaves CONVERT unchanged.
    QTest::newRow("convert 103 con tamano") << "SELECT CONVERT(NVARCHAR(10), F, 103) FROM T"
                                            << "SELECT strftime('%d/%m/%Y',F) FROM T"
                                            << "SELECT to_char(F,'DD/MM/YYYY') FROM T";
    QTest::newRow("convert 112") << "SELECT CONVERT(VARCHAR, F, 112)"
                                 << "SELECT strftime('%Y%m%d',F)"
                                 << "SELECT to_char(F,'YYYYMMDD')";
    // Without a style, CONVERT becomes CAST: TEXT on SQLite and the original type name on
    // PostgreSQL.
    QTest::newRow("convert a texto")
        << "SELECT CONVERT(NVARCHAR,X), convert(varchar(20), Y + 1) FROM T"
        << "SELECT CAST(X AS TEXT), CAST(Y + 1 AS TEXT) FROM T"
        << "SELECT CAST(X AS NVARCHAR), CAST(Y + 1 AS NVARCHAR) FROM T";
    // INT becomes INTEGER, and on SQLite the inner SUBSTRING is rewritten as well.
    QTest::newRow("convert a entero") << "SELECT CONVERT(INT, SUBSTRING(A, 1, 2)) FROM T"
                                      << "SELECT CAST(substr(A, 1, 2) AS INTEGER) FROM T"
                                      << "SELECT CAST(SUBSTRING(A, 1, 2) AS INTEGER) FROM T";
    sinCambios("convert a fecha", "SELECT CONVERT(DATETIME, X, 103) FROM T");
    sinCambios("convert con estilo desconocido", "SELECT CONVERT(NVARCHAR, F, 999) FROM T");
    QTest::newRow("getdate anidado")
        << "SELECT A FROM T WHERE F < GETDATE ( ) AND G = ISNULL(H, getdate())"
        << "SELECT A FROM T WHERE F < datetime('now','localtime') AND G = ifnull(H, "
           "datetime('now','localtime'))"
        << "SELECT A FROM T WHERE F < LOCALTIMESTAMP(0) AND G = coalesce(H, LOCALTIMESTAMP(0))";

    // Names and prefixes.
    QTest::newRow("corchetes y duenio") << "SELECT [Unidad de Negocio] FROM [dbo].[PORTEZONAENCO]"
                                        << "SELECT \"Unidad de Negocio\" FROM \"PORTEZONAENCO\""
                                        << "SELECT \"unidad de negocio\" FROM \"portezonaenco\"";
    // A doubled ']' inside brackets stands for one ']' in the quoted name.
    QTest::newRow("corchete con corchete dentro") << "SELECT [a]]b] FROM T"
                                                  << "SELECT \"a]b\" FROM T"
                                                  << "SELECT \"a]b\" FROM T";
    QTest::newRow("comillas dobles") << "SELECT \"Col\" FROM T"
                                     << "SELECT \"Col\" FROM T"
                                     << "SELECT \"col\" FROM T";
    igual("dbo", "SELECT * FROM dbo.T", "SELECT * FROM T");
    igual("base y dbo", "SELECT * FROM [VQ_ESTADISTICAS].DBO.TA_X", "SELECT * FROM TA_X");
    // Database and owner prefixes go in any form, including an empty owner as in x..U.
    igual("base y dbo sin corchetes", "SELECT * FROM db.dbo.T, x..U", "SELECT * FROM T, U");
    igual("columna calificada se queda", "SELECT T.A, dbo.T.B FROM T", "SELECT T.A, T.B FROM T");
    igual("duenio pegado a la palabra anterior", "SELECT A FROM[dbo].T", "SELECT A FROM T");
    // A blank is inserted between adjacent quoted names so the second one stays an alias.
    QTest::newRow("nombre y alias entre corchetes") << "SELECT [a][B] FROM T"
                                                    << "SELECT \"a\" \"B\" FROM T"
                                                    << "SELECT \"a\" \"b\" FROM T";
    QTest::newRow("delete pegado al corchete") << "DELETE[T]"
                                               << "DELETE FROM \"T\""
                                               << "DELETE FROM \"t\"";

    // Dates between # and Unicode literals.
    igual("fecha con almohadillas", "SELECT * FROM T WHERE F = #01/02/2020# ",
          "SELECT * FROM T WHERE F = '2020-02-01' ");
    igual("fecha corta con hora", "WHERE F >= #1/2/20 9:05#", "WHERE F >= '2020-02-01 09:05:00'");
    // An impossible date stays as written, and #tmp is a temporary table name, not a date.
    sinCambios("fecha imposible", "WHERE F = #31/02/2020#");
    sinCambios("tabla temporal", "SELECT * FROM #tmp WHERE A = 1");
    // The N prefix of a Unicode literal is dropped in either case.
    igual("literal unicode", "WHERE A = N'ñandú' AND B = n'x'", "WHERE A = 'ñandú' AND B = 'x'");

    // Transaction commands.
    igual("begin tran", "BEGIN TRAN", "BEGIN TRANSACTION");
    // Blanks around a transaction command and a trailing ';' are dropped, and short forms become
    // the full TRANSACTION wording in upper case.
    igual("commit", " commit ", "COMMIT TRANSACTION");
    igual("rollback con punto y coma", "ROLLBACK TRAN;", "ROLLBACK TRANSACTION");
    igual("begin transaction", "begin transaction", "BEGIN TRANSACTION");
}

// Both engines translate the same input, so one row checks both results.
void PruebaDialectoMotores::traducir() {
    QFETCH(QString, sentencia);
    QFETCH(QString, sqlite);
    QFETCH(QString, postgres);
    QCOMPARE(TraducirSentencia(sentencia, Motor::SQLite), sqlite);
    QCOMPARE(TraducirSentencia(sentencia, Motor::PostgreSQL), postgres);
}

void PruebaDialectoMotores::sqlServerYOracle_data() {
    QTest::addColumn<QString>("sentencia");
    QTest::newRow("top") << "select  top 1 * from AUX_ERR  with(nolock) ";
    QTest::newRow("fecha y len") << "SELECT LEN(A) FROM T WHERE F = '1/2/2020'";
    QTest::newRow("delete") << "DELETE PORTEZONAENCO WHERE IDTAREA = '  12'";
    // A lone word shows that LEN is not rewritten for SqlServer, and that Oracle gets exactly what
    // ORACLE_Dicc gives.
    QTest::newRow("len solo") << "len";
}

void PruebaDialectoMotores::sqlServerYOracle() {
    QFETCH(QString, sentencia);
    QCOMPARE(TraducirSentencia(sentencia, Motor::SqlServer), sentencia);
    QCOMPARE(TraducirSentencia(sentencia, Motor::Oracle), ORACLE_Dicc(sentencia));
}

void PruebaDialectoMotores::partirScript_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("items");
    // A line holding only GO separates statements, and the BEGIN and COMMIT lines come out as
    // items of their own.
    QTest::newRow("go y transaccion")
        << "BEGIN TRANSACTION\r\nINSERT INTO T (A) VALUES (1)\r\nGO\r\nINSERT INTO T (A) VALUES "
           "(2)\r\nGO\r\nCOMMIT TRANSACTION"
        << QStringList{"BEGIN TRANSACTION", "INSERT INTO T (A) VALUES (1)",
                       "INSERT INTO T (A) VALUES (2)", "COMMIT TRANSACTION"};
    // Bare carriage returns also end lines; blank lines yield no item, and trailing blanks are
    // trimmed from "BEGIN TRANSACTION ".
    QTest::newRow("lote de grabacion")
        << "BEGIN TRANSACTION \r\r\rDELETE PORTEZONAENCO WHERE IDTAREA = '  12'\rINSERT INTO "
           "PORTEZONAENCO (IdTAREA,Valor) VALUES ('  12',250)\rINSERT INTO PORTEZONAENCO "
           "(IdTAREA,Valor) VALUES ('  12',300)\r"
        << QStringList{"BEGIN TRANSACTION", "DELETE PORTEZONAENCO WHERE IDTAREA = '  12'",
                       "INSERT INTO PORTEZONAENCO (IdTAREA,Valor) VALUES ('  12',250)",
                       "INSERT INTO PORTEZONAENCO (IdTAREA,Valor) VALUES ('  12',300)"};
    // A ';' inside a literal does not split, and the empty statement between ';;' yields nothing.
    QTest::newRow("punto y coma") << "UPDATE T SET A = 'x;y'; DELETE FROM T WHERE B = 1;;"
                                  << QStringList{"UPDATE T SET A = 'x;y'",
                                                 "DELETE FROM T WHERE B = 1"};
    // Short and long transaction forms, COMMIT WORK included, all come out in the full upper-case
    // wording, while other statements keep their case.
    QTest::newRow("formas cortas")
        << "begin tran\nupdate T set A = 1\ncommit\nBEGIN TRANSACTION\nDELETE T\nROLLBACK TRAN\n"
           "COMMIT WORK"
        << QStringList{"BEGIN TRANSACTION", "update T set A = 1", "COMMIT TRANSACTION",
                       "BEGIN TRANSACTION", "DELETE T",           "ROLLBACK TRANSACTION",
                       "COMMIT TRANSACTION"};
    // SET NOCOUNT lines are dropped in either case.
    QTest::newRow("nocount") << "SET NOCOUNT ON\nINSERT INTO T VALUES (1)\nset nocount off"
                             << QStringList{"INSERT INTO T VALUES (1)"};
    // A GO with a count and a trailing comment still only separates: the first INSERT appears
    // once.
    QTest::newRow("go con cuenta y comentario")
        << "INSERT INTO T VALUES (1)\n  go 2 -- otra vez\nINSERT INTO T VALUES (2)\nGO"
        << QStringList{"INSERT INTO T VALUES (1)", "INSERT INTO T VALUES (2)"};
    // GO ends a statement only on a line of its own; as a column name it is kept.
    QTest::newRow("go dentro de una linea no corta")
        << "SELECT GO FROM T\nUPDATE T SET GO = 1"
        << QStringList{"SELECT GO FROM T", "UPDATE T SET GO = 1"};
    // A SELECT nested in an INSERT or joined by UNION does not start a new statement.
    QTest::newRow("insert select no se corta")
        << "INSERT INTO X (A) SELECT A FROM T WHERE B IN (SELECT B FROM U)"
        << QStringList{"INSERT INTO X (A) SELECT A FROM T WHERE B IN (SELECT B FROM U)"};
    QTest::newRow("union no se corta") << "SELECT A FROM T UNION ALL SELECT A FROM U"
                                       << QStringList{"SELECT A FROM T UNION ALL SELECT A FROM U"};
    QTest::newRow("dos select") << "SELECT A FROM T\nSELECT B FROM U"
                                << QStringList{"SELECT A FROM T", "SELECT B FROM U"};
    // A SELECT after an UPDATE starts a new statement even on the same line.
    QTest::newRow("update y select") << "UPDATE T SET A = 1 SELECT A FROM T"
                                     << QStringList{"UPDATE T SET A = 1", "SELECT A FROM T"};
    // DROP after ALTER TABLE ... belongs to that ALTER, while DROP TABLE at the start of a line is
    // a statement of its own.
    QTest::newRow("alter con drop")
        << "ALTER TABLE T DROP COLUMN A\nALTER TABLE T ALTER COLUMN B INT\nDROP TABLE U"
        << QStringList{"ALTER TABLE T DROP COLUMN A", "ALTER TABLE T ALTER COLUMN B INT",
                       "DROP TABLE U"};
    QTest::newRow("alter con drop constraint")
        << "ALTER TABLE T DROP CONSTRAINT DF_T_C ALTER TABLE U ADD C INT"
        << QStringList{"ALTER TABLE T DROP CONSTRAINT DF_T_C", "ALTER TABLE U ADD C INT"};
    // ON DELETE, ON UPDATE and the INSERT and UPDATE of a GRANT list do not start statements.
    QTest::newRow("on delete y grant")
        << "ALTER TABLE T ADD CONSTRAINT F FOREIGN KEY (A) REFERENCES U (B) ON DELETE CASCADE ON "
           "UPDATE CASCADE\nGRANT SELECT, INSERT, UPDATE ON T TO PUBLIC"
        << QStringList{"ALTER TABLE T ADD CONSTRAINT F FOREIGN KEY (A) REFERENCES U (B) ON DELETE "
                       "CASCADE ON UPDATE CASCADE",
                       "GRANT SELECT, INSERT, UPDATE ON T TO PUBLIC"};
    QTest::newRow("create table con cuerpo entre parentesis")
        << "CREATE TABLE T (A INT, B VARCHAR(10))\nINSERT INTO T VALUES (1, 'x')"
        << QStringList{"CREATE TABLE T (A INT, B VARCHAR(10))", "INSERT INTO T VALUES (1, 'x')"};
    // A procedure body is kept whole up to GO despite the ';' and COMMIT inside it, and the line
    // break before GO is trimmed.
    QTest::newRow("procedimiento hasta go")
        << "CREATE PROCEDURE P AS\nBEGIN\nDELETE FROM T; INSERT INTO T VALUES "
           "(1)\nCOMMIT\nEND\nGO\n"
           "DELETE T"
        << QStringList{"CREATE PROCEDURE P AS\nBEGIN\nDELETE FROM T; INSERT INTO T VALUES (1)\n"
                       "COMMIT\nEND",
                       "DELETE T"};
    QTest::newRow("literal con palabras clave")
        << "INSERT INTO T VALUES ('COMMIT; GO\nDELETE x')"
        << QStringList{"INSERT INTO T VALUES ('COMMIT; GO\nDELETE x')"};
    QTest::newRow("comentario con palabras clave")
        << "INSERT INTO T VALUES (1) -- ; DELETE T\n/* GO; COMMIT */"
        << QStringList{"INSERT INTO T VALUES (1) -- ; DELETE T\n/* GO; COMMIT */"};
    QTest::newRow("comilla sin cierre") << "INSERT INTO T VALUES ('abc; DELETE T"
                                        << QStringList{"INSERT INTO T VALUES ('abc; DELETE T"};
    // A script of nothing but separators gives no statements.
    QTest::newRow("solo separadores") << "GO\n;\n  \nGO" << QStringList{};
    QTest::newRow("vacio") << "" << QStringList{};
}

void PruebaDialectoMotores::partirScript() {
    QFETCH(QString, script);
    QFETCH(QStringList, items);
    QStringList r;
    for (const QString& s : PartirScript(script))
        r << s;
    QCOMPARE(r, items);
}

// Segment kinds: O other, L literal, I delimited name, C comment; "!" marks an unclosed one.
void PruebaDialectoMotores::segmentos_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("esperado");
    QTest::newRow("mezcla") << "SELECT [a b], 'x''y' FROM T -- fin"
                            << QStringList{"O:SELECT ", "I:[a b]",    "O:, ",
                                           "L:'x''y'",  "O: FROM T ", "C:-- fin"};
    QTest::newRow("comilla sin cierre") << "A = 'abc [x]" << QStringList{"O:A = ", "L!:'abc [x]"};
    QTest::newRow("corchete sin cierre es literal")
        << "A [b 'c'" << QStringList{"O:A ", "L!:[b 'c'"};
    QTest::newRow("comentario sin cierre") << "A /* b" << QStringList{"O:A ", "C!:/* b"};
    // A doubled double quote stays inside the quoted name, just as a doubled apostrophe stays
    // inside a literal.
    QTest::newRow("comillas dobles") << "\"a\"\"b\"x" << QStringList{"I:\"a\"\"b\"", "O:x"};
    QTest::newRow("vacio") << "" << QStringList{};
}

void PruebaDialectoMotores::segmentos() {
    QFETCH(QString, texto);
    QFETCH(QStringList, esperado);
    QStringList r;
    QString unido;
    // Each segment is rendered as kind, optional '!' and text, so a row can state the whole
    // segmentation in one list.
    for (const Sentencias::Segmento& s : Sentencias::PartirSegmentos(texto)) {
        const char* tipo = s.tipo == Sentencias::Segmento::Tipo::Literal         ? "L"
                           : s.tipo == Sentencias::Segmento::Tipo::Identificador ? "I"
                           : s.tipo == Sentencias::Segmento::Tipo::Comentario    ? "C"
                                                                                 : "O";
        r << QString::fromLatin1(tipo) + (s.cerrado ? "" : "!") + ":" + s.texto;
        unido += s.texto;
    }
    QCOMPARE(r, esperado);
    // Joining the pieces must rebuild the input, so segments cover the text with no gaps and no
    // overlaps.
    QCOMPARE(unido, texto);
}

void PruebaDialectoMotores::intercalacion_data() {
    QTest::addColumn<QString>("sentencia");
    QTest::addColumn<QString>("esperado");
    // COLLATE VQ follows each closed literal, which gives a comparison against a function result
    // the collation that the function result lacks.
    QTest::newRow("funcion y literal")
        << "SELECT * FROM T WHERE LTRIM(RTRIM(nombre)) ='admin' "
        << "SELECT * FROM T WHERE LTRIM(RTRIM(nombre)) ='admin' COLLATE VQ ";
    QTest::newRow("apostrofe doblado")
        << "WHERE A = 'O''Brien' AND B IN ('x','y')"
        << "WHERE A = 'O''Brien' COLLATE VQ AND B IN ('x' COLLATE VQ,'y' COLLATE VQ)";
    // Only the literal before AS is marked; the quoted alias after it is not.
    QTest::newRow("alias") << "SELECT 'x' AS 'y'"
                           << "SELECT 'x' COLLATE VQ AS 'y'";
    // A literal already followed by COLLATE, an unclosed literal, quotes inside names and quotes
    // inside comments are all left alone.
    QTest::newRow("ya intercalado") << "WHERE A = 'x' collate nocase"
                                    << "WHERE A = 'x' collate nocase";
    QTest::newRow("sin cerrar") << "WHERE A = 'x"
                                << "WHERE A = 'x";
    QTest::newRow("nombres y comentarios") << "SELECT [a'b] FROM T -- 'c'\n"
                                           << "SELECT [a'b] FROM T -- 'c'\n";
    QTest::newRow("sin literales") << "SELECT 1"
                                   << "SELECT 1";
}

void PruebaDialectoMotores::intercalacion() {
    QFETCH(QString, sentencia);
    // QTEST fetches the "esperado" column itself and compares it with the result.
    QTEST(ConIntercalacion(sentencia, QLatin1String("VQ")), "esperado");
}

void PruebaDialectoMotores::fechas_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QDate>("fecha");
    // The text is day/month/year, with one or two digits for day and month.
    QTest::newRow("d/m/aaaa") << "1/2/2020" << QDate(2020, 2, 1);
    QTest::newRow("dd/mm/aaaa") << "31/12/1999" << QDate(1999, 12, 31);
    // Two-digit years below 30 fall in the 2000s and the others in the 1900s: 29 gives 2029 and 30
    // gives 1930.
    QTest::newRow("dd/mm/aa siglo 21") << "15/06/29" << QDate(2029, 6, 15);
    QTest::newRow("dd/mm/aa siglo 20") << "15/06/30" << QDate(1930, 6, 15);
    QTest::newRow("bisiesto") << "29/02/2024" << QDate(2024, 2, 29);
    // A well-formed text that names no real day is rejected as well: 29 February outside a leap
    // year, month 13, day 0.
    QTest::newRow("no bisiesto") << "29/02/2023" << QDate();
    QTest::newRow("mes 13") << "1/13/2020" << QDate();
    QTest::newRow("dia 0") << "0/1/2020" << QDate();
    // Anything but ASCII digits separated by two slashes, with a year of two or four digits, is
    // rejected; blanks, dashes, a leading year, a three-digit day and non-ASCII digits included.
    QTest::newRow("numero") << "12" << QDate();
    QTest::newRow("codigo") << "0012" << QDate();
    QTest::newRow("anio de tres cifras") << "1/2/202" << QDate();
    QTest::newRow("anio de cinco cifras") << "1/2/20201" << QDate();
    QTest::newRow("guiones") << "1-2-2020" << QDate();
    QTest::newRow("blancos") << " 1/2/2020" << QDate();
    QTest::newRow("anio primero") << "2020/1/2" << QDate();
    QTest::newRow("dia de tres cifras") << "001/2/2020" << QDate();
    QTest::newRow("cifras no ascii") << "١/2/2020" << QDate();
}

void PruebaDialectoMotores::fechas() {
    QFETCH(QString, texto);
    QFETCH(QDate, fecha);
    const auto leida = Sentencias::LeerFechaDiaMes(texto);
    // An invalid QDate in the row means no date may be read, so presence is compared first, and
    // the value only when one was read.
    QCOMPARE(leida.has_value(), fecha.isValid());
    if (leida) QCOMPARE(*leida, fecha);
}

QTEST_GUILESS_MAIN(PruebaDialectoMotores)
#include "test_dialecto_motores.moc"
