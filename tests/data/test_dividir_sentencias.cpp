// Splitting a schema file into statements: ";" inside quoted text, names, comments, PostgreSQL
// dollar-quoted bodies and the BEGIN ... END of a SQLite trigger does not end a statement.
#include "data/CargaEsquema.h"
#include <QTest>

// Each row pairs a script with its expected statements. The rows show statements come back without
// their closing ";" and trimmed; a leading comment stays attached to its statement, while a
// trailing comment alone yields no statement.
class PruebaDividirSentencias : public QObject {
    Q_OBJECT

private slots:
    void dividir_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("sentencias");
        QTest::newRow("sentencias sueltas")
            << "CREATE TABLE a (x INT);\nINSERT INTO a VALUES (1);\n-- fin\n"
            << QStringList{"CREATE TABLE a (x INT)", "INSERT INTO a VALUES (1)"};
        QTest::newRow("punto y coma citado")
            << "INSERT INTO a VALUES ('x;y'); SELECT \"a;b\" FROM a;"
            << QStringList{"INSERT INTO a VALUES ('x;y')", "SELECT \"a;b\" FROM a"};
        QTest::newRow("cuerpo de PostgreSQL")
            << "CREATE FUNCTION f() RETURNS int LANGUAGE sql AS $$ SELECT 1; $$; SELECT f();"
            << QStringList{"CREATE FUNCTION f() RETURNS int LANGUAGE sql AS $$ SELECT 1; $$",
                           "SELECT f()"};
        // The 'END;' inside a literal within the trigger body must not end the trigger; only the
        // END that follows the body ends it.
        QTest::newRow("disparador de SQLite")
            << "-- mantiene b\nCREATE TRIGGER t AFTER INSERT ON a\nBEGIN\n  INSERT INTO b "
               "VALUES (NEW.x);\n  DELETE FROM c WHERE y = 'END;';\nEND;\nSELECT 1;"
            << QStringList{"-- mantiene b\nCREATE TRIGGER t AFTER INSERT ON a\nBEGIN\n  INSERT "
                           "INTO b VALUES (NEW.x);\n  DELETE FROM c WHERE y = 'END;';\nEND",
                           "SELECT 1"};
        // Lower case, TEMP and a WHEN clause must still be recognised as a SQLite trigger with a
        // BEGIN ... END body.
        QTest::newRow("disparador temporal con WHEN")
            << "create temp trigger t after update on a when old.x <> new.x begin select 1; "
               "select 2; end; select 3;"
            << QStringList{"create temp trigger t after update on a when old.x <> new.x begin "
                           "select 1; select 2; end",
                           "select 3"};
        // A PostgreSQL trigger has no BEGIN body, so it must end at its first ";".
        QTest::newRow("disparador de PostgreSQL")
            << "CREATE TRIGGER t AFTER INSERT ON a FOR EACH STATEMENT EXECUTE FUNCTION f(); "
               "SELECT 2;"
            << QStringList{"CREATE TRIGGER t AFTER INSERT ON a FOR EACH STATEMENT EXECUTE "
                           "FUNCTION f()",
                           "SELECT 2"};
    }
    void dividir() {
        QFETCH(QString, texto);
        // QTEST compares the result with the row's "sentencias" column.
        QTEST(DividirSentenciasSql(texto), "sentencias");
    }
};

QTEST_MAIN(PruebaDividirSentencias)
#include "test_dividir_sentencias.moc"
