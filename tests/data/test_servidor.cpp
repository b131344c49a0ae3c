// Server texts: the session splits one into host and engine items; the text handed to a sibling
// program must name the same engine again.
#include "OperadorGuionado.h"
#include "data/DB_Dll.h"
#include "data/Servidor.h"
#include "platform/EntornoSistema.h"
#include "startup/Contexto.h"
#include <QtTest>

class PruebaServidor : public QObject {
    Q_OBJECT

private slots:
    // Split by the session, then put together again.
    void idaYVuelta_data() {
        QTest::addColumn<QString>("especificacion");
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("esperada");
        // Each row holds the text given, the host the session keeps in gServidor, and the text
        // rebuilt from it. SQL Server rows lose port and protocol in both, since only the host is
        // kept.
        QTest::newRow("sql server") << "dbhost"
                                    << "dbhost"
                                    << "dbhost";
        QTest::newRow("sql server con instancia") << "dbhost\\INST"
                                                  << "dbhost\\INST"
                                                  << "dbhost\\INST";
        QTest::newRow("sql server con puerto") << "dbhost:1433"
                                               << "dbhost"
                                               << "dbhost";
        QTest::newRow("sql server con protocolo") << "tcp/dbhost:1433"
                                                  << "dbhost"
                                                  << "dbhost";
        QTest::newRow("oracle") << "ORCL#"
                                << "ORCL#"
                                << "ORCL#";
        // The engine prefix survives the rebuild in lower case, and "postgresql" comes back as
        // "pg".
        QTest::newRow("sqlite") << "sqlite/local"
                                << "local"
                                << "sqlite/local";
        QTest::newRow("sqlite en mayusculas") << "SQLite/local"
                                              << "local"
                                              << "sqlite/local";
        QTest::newRow("sqlite con carpeta") << "sqlite//srv/datos"
                                            << "/srv/datos"
                                            << "sqlite//srv/datos";
        QTest::newRow("pg con puerto") << "pg/dbhost:5433"
                                       << "dbhost"
                                       << "pg/dbhost:5433";
        QTest::newRow("pg sin puerto") << "pg/dbhost"
                                       << "dbhost"
                                       << "pg/dbhost";
        // A host starting with '/' is a socket folder; its port still comes back in the rebuilt
        // text.
        QTest::newRow("pg por socket") << "pg//tmp/pg-x:55453"
                                       << "/tmp/pg-x"
                                       << "pg//tmp/pg-x:55453";
        QTest::newRow("postgresql") << "postgresql/dbhost:5432"
                                    << "dbhost"
                                    << "pg/dbhost:5432";
    }
    // A pass needs the split, the rebuild and the second split to agree: the second session's
    // fields must equal the first's.
    void idaYVuelta() {
        QFETCH(QString, especificacion);
        QFETCH(QString, servidor);
        QFETCH(QString, esperada);
        OperadorGuionado operador;
        EntornoFijo entorno;
        // A fresh context for each row, with the scripted operator and a fixed environment, so no
        // row sees another row's session.
        Contexto ctx(operador, entorno);
        DB_Dll& db = ctx.Principal();
        db.AsignarServidor(especificacion);
        QCOMPARE(db.gServidor, servidor);
        // Rebuilt from the host and gExtended alone, the pieces a sibling program would be handed.
        const QString vuelta = EspecificacionServidor(db.gServidor, db.gExtended);
        QCOMPARE(vuelta, esperada);
        // A sibling reading it back opens the same engine on the same host.
        DB_Dll& otra = ctx.Estadisticas();
        otra.AsignarServidor(vuelta);
        QCOMPARE(otra.gServidor, db.gServidor);
        QCOMPARE(otra.gExtended, db.gExtended);
    }
};

QTEST_GUILESS_MAIN(PruebaServidor)
#include "test_servidor.moc"
