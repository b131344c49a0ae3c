// Engine errors onto the family's numbers: the cases the engines deliver in the session tests,
// plus those hard to provoke on purpose (codes without a family number keep the engine's own).
#include "data/MapaErrores.h"

#include <QtTest>

// Lets a Motor value sit in a QTest data column: addColumn<Motor> and QFETCH(Motor, ...) need the
// type known to Qt's meta-type system.
Q_DECLARE_METATYPE(Motor)

class PruebaMapaErrores : public QObject {
    Q_OBJECT

private slots:
    void traducir_data() {
        QTest::addColumn<Motor>("motor");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mensaje");
        // Rows stream numbers as 2627L or long(...) because QTest checks each streamed value
        // against the column's declared type, so a plain int literal would not match long.
        QTest::addColumn<long>("numero");
        QTest::addColumn<long>("nativo");
        QTest::addColumn<bool>("perdida");
        // The Spanish sentence put before the engine's words ("": the engine's words alone).
        QTest::addColumn<QString>("frase");
        // Most rows land on this family number; they differ in the native number kept and in the
        // sentence put in front.
        const long sintaxis = NumeroError::ErrorSintaxis;
        const QString ocupada = QStringLiteral("Otro usuario tiene ocupados los datos");
        const QString cruzada = QStringLiteral("La operación se cruzó con la de otro usuario");
        const QString tiempo = QStringLiteral("La base de datos tardó más que el tiempo de espera");
        // SQLite's unique failure takes the same family and native numbers as the SQL Server row
        // further down, which keeps 2627 as its own.
        QTest::newRow("sqlite unica")
            << Motor::SQLite << "2067"
            << "UNIQUE constraint failed: T.C" << NumeroError::ViolacionRestriccion << 2627L
            << false << QString();
        // The plain code 19, with no extended code, must translate exactly like 2067.
        QTest::newRow("sqlite restriccion sin codigo extendido")
            << Motor::SQLite << "19"
            << "UNIQUE constraint failed: T.C" << NumeroError::ViolacionRestriccion << 2627L
            << false << QString();
        // Code 1811 with this text gives the same numbers as PostgreSQL's P0001 row: sintaxis and
        // native 50000.
        QTest::newRow("sqlite disparador")
            << Motor::SQLite << "1811"
            << "no se admite" << sintaxis << 50000L << false << QString();
        QTest::newRow("sqlite solo lectura")
            << Motor::SQLite << "8"
            << "attempt to write a readonly database" << sintaxis << 3906L << false << QString();
        QTest::newRow("sqlite solo lectura, base movida")
            << Motor::SQLite << "1032"
            << "attempt to write a readonly database" << sintaxis << 3906L << false << QString();
        // A locked SQLite base, PostgreSQL's 55P03 and SQL Server's 1222 all carry native 1222 and
        // the ocupada sentence.
        QTest::newRow("sqlite ocupada")
            << Motor::SQLite << "5"
            << "database is locked" << sintaxis << 1222L << false << ocupada;
        // These three codes have no family native number and keep the engine's own: 26, 267 and
        // 14.
        QTest::newRow("sqlite archivo que no es una base")
            << Motor::SQLite << "26"
            << "file is not a database" << sintaxis << 26L << false << QString();
        QTest::newRow("sqlite base danada")
            << Motor::SQLite << "267"
            << "database disk image is malformed" << sintaxis << 267L << false << QString();
        QTest::newRow("sqlite no abre") << Motor::SQLite << "14"
                                        << "unable to open database file"
                                        << NumeroError::FalloGeneral << 14L << false << QString();
        QTest::newRow("pg raise") << Motor::PostgreSQL << "P0001"
                                  << "no se admite" << sintaxis << 50000L << false << QString();
        QTest::newRow("pg interbloqueo")
            << Motor::PostgreSQL << "40P01"
            << "deadlock detected" << sintaxis << 1205L << false << cruzada;
        // The engine's own number for an SQL state: six bits a character, the first lowest.
        QTest::newRow("pg codigo propio")
            << Motor::PostgreSQL << "22023"
            << "invalid parameter value" << sintaxis
            << long(2 + (2 << 6) + (0 << 12) + (2 << 18) + (3 << 24)) << false << QString();
        // Same packing for 57014: 5 + 7·64 + 0 + 1·262144 + 4·16777216 = 67371461. The 22023 row
        // above packs to 2 + 128 + 0 + 524288 + 50331648 = 50856066.
        QTest::newRow("pg tiempo agotado")
            << Motor::PostgreSQL << "57014"
            << "canceling statement due to statement timeout" << NumeroError::TiempoAgotado
            << long(5 + (7 << 6) + (0 << 12) + (1 << 18) + (4 << 24)) << false << tiempo;
        // The letter is counted from '0' too: 'P' − '0' = 32, so 5 + 448 + 32·4096 + 0 + 16777216
        // = 16908741. This is the one row expecting conexionPerdida true.
        QTest::newRow("pg conexion perdida")
            << Motor::PostgreSQL << "57P01"
            << "terminating connection due to administrator command" << NumeroError::FalloGeneral
            << long(5 + (7 << 6) + (('P' - '0') << 12) + (0 << 18) + (1 << 24)) << true
            << QString();
        QTest::newRow("pg bloqueo")
            << Motor::PostgreSQL << "55P03"
            << "canceling statement due to lock timeout" << sintaxis << 1222L << false << ocupada;
        QTest::newRow("sql server bloqueo")
            << Motor::SqlServer << "1222"
            << "Lock request time out period exceeded." << sintaxis << 1222L << false << ocupada;
        QTest::newRow("sql server propio")
            << Motor::SqlServer << "2627"
            << "Violation of PRIMARY KEY constraint" << NumeroError::ViolacionRestriccion << 2627L
            << false << QString();
    }

    void traducir() {
        QFETCH(Motor, motor);
        QFETCH(QString, codigo);
        QFETCH(QString, mensaje);
        // The code goes in as the error's native code and the message as its database text, with
        // empty driver text; the third argument is false for every row.
        const ErrorVq e = TraducirError(
            motor, QSqlError(QString(), mensaje, QSqlError::StatementError, codigo), false);
        QTEST(e.numero, "numero");
        QTEST(e.nativo, "nativo");
        QTEST(e.conexionPerdida, "perdida");
        QFETCH(QString, frase);
        // With no sentence expected, the description must be the engine's words unchanged;
        // otherwise it starts with the sentence and ends with ". Detalle: " and those words.
        if (frase.isEmpty())
            QCOMPARE(e.descripcion, mensaje);
        else
            QVERIFY2(e.descripcion.startsWith(frase) &&
                         e.descripcion.endsWith(QStringLiteral(". Detalle: ") + mensaje),
                     qPrintable(e.descripcion));
    }
};

QTEST_GUILESS_MAIN(PruebaMapaErrores)
#include "test_mapa_errores.moc"
