/*
 * Data-driven Qt tests pin down the SQL text rewriting declared in data/DialectoOracle.h. Each
 * *_data slot declares an input and an expected column and adds named rows. Its paired slot
 * fetches one row at a time and compares the result exactly, so every blank in an expected string
 * matters. ORACLE_Dicc gets the widest coverage, SQLDialectoOracle and DescartaSentencia get
 * smaller tables, and PartirScriptOracle's step vector is flattened by describir for comparison.
 */
#include "data/DialectoOracle.h"
#include <QTest>

class PruebaDialectoOracle : public QObject {
    Q_OBJECT

private slots:
    void diccionario_data();
    void diccionario();
    void dialecto_data();
    void dialecto();
    void descarta_data();
    void descarta();
    void script_data();
    void script();
};

void PruebaDialectoOracle::diccionario_data() {
    QTest::addColumn<QString>("sentencia");
    QTest::addColumn<QString>("esperado");
    // Single words.
    QTest::newRow("len") << "len"
                         << "LENGTH";
    // Matching ignores letter case, while other words and empty input pass through untouched.
    QTest::newRow("LEN") << "LEN"
                         << "LENGTH";
    QTest::newRow("otra palabra") << "FECHA"
                                  << "FECHA";
    QTest::newRow("vacio") << ""
                           << "";
    QTest::newRow("una palabra no se reescribe") << "[x]"
                                                 << "[x]";
    QTest::newRow("nada que reescribir") << "SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'X'"
                                         << "SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'X'";
    // TOP.
    QTest::newRow("top con order by sin where")
        << "SELECT TOP 10 * FROM T ORDER BY A"
        << "SELECT  * FROM T    WHERE ROWNUM <= 10  ORDER BY A";
    // TOP n is removed and ROWNUM <= n goes before ORDER BY or GROUP BY, joined with AND when a
    // WHERE already exists, otherwise opening a new WHERE.
    QTest::newRow("top con where y group by")
        << "SELECT TOP 5 A, COUNT(*) FROM T WHERE B = 1 GROUP BY A"
        << "SELECT  A, COUNT(*) FROM T WHERE B = 1    AND ROWNUM <= 5  GROUP BY A ";
    // Lower-case keywords match too; with no trailing clause the limit ends the statement.
    QTest::newRow("top con where") << "select top 1 * from V where a = 1"
                                   << "select  * from V where a = 1  AND ROWNUM <= 1  ";
    // LEN.
    QTest::newRow("len pegado") << "SELECT LEN(A) FROM T"
                                << "SELECT LENGTH(A) FROM T";
    // Up to four blanks between LEN and its parenthesis are accepted and removed; five leave it
    // unchanged.
    QTest::newRow("len con cuatro blancos") << "WHERE LEN    (A) > 2"
                                            << "WHERE LENGTH(A) > 2";
    QTest::newRow("len con cinco blancos") << "WHERE LEN     (A) > 2"
                                           << "WHERE LEN     (A) > 2";
    // LEN right after an opening parenthesis, with no blank before it, is expected unchanged.
    QTest::newRow("len sin blanco delante") << "WHERE (LEN(A)) > 2"
                                            << "WHERE (LEN(A)) > 2";
    // Brackets.
    QTest::newRow("corchetes") << "SELECT [Unidad de Negocio] FROM T"
                               << "SELECT \"Unidad de Negocio\" FROM T";
    // Dates.
    QTest::newRow("fechas")
        << "SELECT * FROM T WHERE F >= '1/2/2020' AND G < '15/12/20'"
        << "SELECT * FROM T WHERE F >= TO_DATE('01/02/2020','DD/MM/YYYY') AND G < "
           "TO_DATE('15/12/2020','DD/MM/YYYY')";
    // Day/month/year literals are wrapped in TO_DATE with day and month padded and a two-digit
    // year widened, e.g. '15/12/20' to '15/12/2020'; each repeated occurrence is converted.
    QTest::newRow("misma fecha dos veces")
        << "WHERE A = '01/02/2020' OR B = '01/02/2020'"
        << "WHERE A = TO_DATE('01/02/2020','DD/MM/YYYY') OR B = TO_DATE('01/02/2020','DD/MM/YYYY')";
    // An impossible day such as 31/02, dashes, year-first order, a three-digit year and a leading
    // blank all keep the literal as written.
    QTest::newRow("codigos y numeros no son fechas")
        << "WHERE C = '0012' AND D = '12' AND E = '31/02/2020' AND F = '1-2-2020' AND G = "
           "'2020/01/02' AND H = '1/2/020' AND I = ' 1/2/2020'"
        << "WHERE C = '0012' AND D = '12' AND E = '31/02/2020' AND F = '1-2-2020' AND G = "
           "'2020/01/02' AND H = '1/2/020' AND I = ' 1/2/2020'";
    // A date already inside TO_DATE is padded but not wrapped again.
    QTest::newRow("fecha ya convertida") << "WHERE F = TO_DATE('1/2/2020','DD/MM/YYYY')"
                                         << "WHERE F = TO_DATE('01/02/2020','DD/MM/YYYY')";
    // An unterminated quote leaves the text unchanged.
    QTest::newRow("comilla sin cierre") << "WHERE A = '1/2/2020"
                                        << "WHERE A = '1/2/2020";
    // Functions.
    QTest::newRow("charindex") << "SELECT CHARINDEX('a', B) FROM T"
                               << "SELECT InStr('a', B) FROM T";
    // CONVERT to NVARCHAR with style 103 becomes TO_CHAR with the DD/MM/YYYY mask, keeping the
    // blank after the first comma.
    QTest::newRow("convert estilo 103") << "SELECT CONVERT(NVARCHAR, F, 103) FROM T"
                                        << "SELECT TO_CHAR( F, 'DD/MM/YYYY') FROM T";
    QTest::newRow("convert entero") << "SELECT convert(int,X) FROM T"
                                    << "SELECT TO_NUMBER(X) FROM T";
    // 103 outside a CONVERT call is left alone.
    QTest::newRow("103 fuera de to_char") << "SELECT A FROM T WHERE B = 103"
                                          << "SELECT A FROM T WHERE B = 103";
    // A length on NVARCHAR adds an inner parenthesis, and then the whole call stays untranslated.
    QTest::newRow("103 con otro parentesis") << "SELECT CONVERT(NVARCHAR(10), F, 103) FROM T"
                                             << "SELECT CONVERT(NVARCHAR(10), F, 103) FROM T";
    QTest::newRow("substring e isnull") << "SELECT SUBSTRING(A,1,2), isnull(B,0) FROM T"
                                        << "SELECT SUBSTR(A,1,2), NVL(B,0) FROM T";
    // Empty-text comparisons.
    QTest::newRow("vacios tras where") << "SELECT * FROM T WHERE A = '' AND B='' "
                                       << "SELECT * FROM T WHERE A  IS NULL  AND B IS NULL  ";
    // A comparison with '' becomes IS NULL only after WHERE, whatever the blanks around the equals
    // sign; a SET assignment before WHERE keeps its empty string.
    QTest::newRow("vacio antes de where") << "UPDATE T SET A = '' WHERE B = ''"
                                          << "UPDATE T SET A = '' WHERE B  IS NULL ";
}

// QFETCH binds columns by name, so these names must match the addColumn calls.
void PruebaDialectoOracle::diccionario() {
    QFETCH(QString, sentencia);
    QFETCH(QString, esperado);
    QCOMPARE(ORACLE_Dicc(sentencia), esperado);
}

void PruebaDialectoOracle::dialecto_data() {
    QTest::addColumn<QString>("sentencia");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("len") << "len"
                         << "LENGTH";
    QTest::newRow("Len") << "Len"
                         << "LENGTH";
    QTest::newRow("otra palabra") << "fecha"
                                  << "fecha";
    // Here TOP is rewritten only when an asterisk follows, and the limit is appended after the
    // rest of the text, even after a with(nolock) hint.
    QTest::newRow("top") << "SELECT TOP 5 * FROM T"
                         << "SELECT  *  FROM T WHERE ROWNUM <=  5 ";
    QTest::newRow("top de los errores")
        << "select  top 1 * from AUX_ERR  with(nolock) "
        << "select   *  from AUX_ERR  with(nolock)  WHERE ROWNUM <=  1 ";
    QTest::newRow("top sin asterisco") << "SELECT TOP 5 A FROM T"
                                       << "SELECT TOP 5 A FROM T";
    // Statements without TOP, including a column named STOCK, come back unchanged.
    QTest::newRow("sin top") << "SELECT A FROM T"
                             << "SELECT A FROM T";
    QTest::newRow("stop no es top") << "SELECT STOCK FROM T"
                                    << "SELECT STOCK FROM T";
}

void PruebaDialectoOracle::dialecto() {
    QFETCH(QString, sentencia);
    QFETCH(QString, esperado);
    QCOMPARE(SQLDialectoOracle(sentencia), esperado);
}

// Rows cover which statements are emptied: SET NOCOUNT ON and an IF NOT EXISTS guard in either
// case, while a positive IF EXISTS and an INSERT are returned as given.
void PruebaDialectoOracle::descarta_data() {
    QTest::addColumn<QString>("sentencia");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("nocount") << "SET NOCOUNT ON"
                             << "";
    QTest::newRow("guarda") << "if not exists (select 1 from x)"
                            << "";
    QTest::newRow("guarda positiva") << "IF EXISTS (SELECT 1 FROM X)"
                                     << "IF EXISTS (SELECT 1 FROM X)";
    QTest::newRow("insert") << "INSERT INTO T VALUES (1)"
                            << "INSERT INTO T VALUES (1)";
}

void PruebaDialectoOracle::descarta() {
    QFETCH(QString, sentencia);
    QFETCH(QString, esperado);
    QCOMPARE(DescartaSentencia(sentencia), esperado);
}

namespace {
// Only Ejecutar steps carry text, prefixed with E:, so one QCOMPARE against a QStringList checks
// step kinds, order and statements.
QStringList describir(const std::vector<PasoScript>& pasos) {
    QStringList r;
    for (const PasoScript& p : pasos) {
        switch (p.tipo) {
        case PasoScript::Iniciar:
            r << "BEGIN";
            break;
        case PasoScript::Confirmar:
            r << "COMMIT";
            break;
        case PasoScript::Revertir:
            r << "ROLLBACK";
            break;
        case PasoScript::Ejecutar:
            r << "E:" + p.sentencia;
            break;
        }
    }
    return r;
}
} // namespace

void PruebaDialectoOracle::script_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("pasos");
    // BEGIN and COMMIT TRANSACTION become steps, while GO only separates statements.
    QTest::newRow("dos insert entre go")
        << "BEGIN TRANSACTION\r\nINSERT INTO T (A) VALUES (1)\r\nGO\r\nINSERT INTO T (A) VALUES "
           "(2)\r\nGO\r\nCOMMIT TRANSACTION"
        << QStringList{"BEGIN", "E:INSERT INTO T (A) VALUES (1)", "E:INSERT INTO T (A) VALUES (2)",
                       "COMMIT"};
    // Bare carriage returns separate statements, runs of them give no empty steps, and blanks
    // inside quotes survive.
    QTest::newRow("lote de grabacion")
        << "BEGIN TRANSACTION \r\r\rDELETE PORTEZONAENCO WHERE IDTAREA = '  12'\rINSERT INTO "
           "PORTEZONAENCO (IdTAREA,Valor) VALUES ('  12',250)\r"
        << QStringList{"BEGIN", "E:DELETE PORTEZONAENCO WHERE IDTAREA = '  12'",
                       "E:INSERT INTO PORTEZONAENCO (IdTAREA,Valor) VALUES ('  12',250)"};
    // The IF NOT EXISTS guard is dropped and only the guarded statement runs.
    QTest::newRow("creacion con guarda")
        << "IF NOT EXISTS (SELECT * FROM USER_TABLES WHERE TABLE_NAME = 'T')\r\nCREATE TABLE T "
           "(A INT)"
        << QStringList{"E:CREATE TABLE T (A INT)"};
    // No recognised keyword, or an empty script, gives no steps.
    QTest::newRow("sin palabra clave") << "SELECT * FROM T" << QStringList{};
    QTest::newRow("vacio") << "" << QStringList{};
    // SET NOCOUNT lines are discarded in both forms.
    QTest::newRow("nocount") << "SET NOCOUNT ON\r\nINSERT INTO T VALUES (1)\r\nSET NOCOUNT OFF"
                             << QStringList{"E:INSERT INTO T VALUES (1)"};
    // Lower-case and shortened forms such as begin trans and rollback transaction are recognised.
    QTest::newRow("reversion") << "begin trans\r\ndelete T where A = 1\r\nrollback transaction"
                               << QStringList{"BEGIN", "E:delete T where A = 1", "ROLLBACK"};
    // Lone line feeds separate too, and TRAN and lower-case go are accepted.
    QTest::newRow("formas cortas y saltos de linea sueltos")
        << "BEGIN TRAN\nINSERT INTO T VALUES (1)\nGO\nUPDATE T SET A = 2\ngo\nCOMMIT TRAN"
        << QStringList{"BEGIN", "E:INSERT INTO T VALUES (1)", "E:UPDATE T SET A = 2", "COMMIT"};
    // GO splits statements even within one line.
    QTest::newRow("go en la misma linea")
        << "INSERT INTO T VALUES (1) GO INSERT INTO T VALUES (2)"
        << QStringList{"E:INSERT INTO T VALUES (1)", "E:INSERT INTO T VALUES (2)"};
    // Text before the first recognised keyword is dropped.
    QTest::newRow("texto previo descartado")
        << "SELECT 1 INSERT INTO T VALUES (1)" << QStringList{"E:INSERT INTO T VALUES (1)"};
    // Executed statements get the same translation as ORACLE_Dicc.
    QTest::newRow("se traduce") << "UPDATE T SET A = ISNULL(B, 0) WHERE C = ''"
                                << QStringList{"E:UPDATE T SET A = NVL(B, 0) WHERE C  IS NULL "};
    // A positive guard becomes its own executed step, separate from the DROP after it.
    QTest::newRow("guarda positiva se ejecuta")
        << "IF EXISTS (SELECT 1 FROM X) DROP TABLE X"
        << QStringList{"E:IF EXISTS (SELECT 1 FROM X)", "E:DROP TABLE X"};
    QTest::newRow("grant y alter")
        << "ALTER TABLE T ADD B INT\r\nGRANT SELECT ON T TO PUBLIC"
        << QStringList{"E:ALTER TABLE T ADD B INT", "E:GRANT SELECT ON T TO PUBLIC"};
}

void PruebaDialectoOracle::script() {
    QFETCH(QString, script);
    QFETCH(QStringList, pasos);
    QCOMPARE(describir(PartirScriptOracle(script)), pasos);
}

// The moc include supplies the Q_OBJECT code for a class declared in this .cpp.
QTEST_GUILESS_MAIN(PruebaDialectoOracle)
#include "test_dialecto_oracle.moc"
