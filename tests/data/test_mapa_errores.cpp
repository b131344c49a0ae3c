// Engine errors onto the family's numbers: the cases the engines deliver in the session tests,
// plus those hard to provoke on purpose (codes without a family number keep the engine's own).
#include "data/MapaErrores.h"

#include <QtTest>

Q_DECLARE_METATYPE(Motor)

class PruebaMapaErrores : public QObject {
    Q_OBJECT

private slots:
    void traducir_data() {
        QTest::addColumn<Motor>("motor");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<long>("numero");
        QTest::addColumn<long>("nativo");
        QTest::addColumn<bool>("perdida");
        const long sintaxis = NumeroError::ErrorSintaxis;
        QTest::newRow("sqlite unica") << Motor::SQLite << "2067"
                                      << "UNIQUE constraint failed: T.C"
                                      << NumeroError::ViolacionRestriccion << 2627L << false;
        QTest::newRow("sqlite restriccion sin codigo extendido")
            << Motor::SQLite << "19"
            << "UNIQUE constraint failed: T.C" << NumeroError::ViolacionRestriccion << 2627L
            << false;
        QTest::newRow("sqlite disparador") << Motor::SQLite << "1811"
                                           << "no se admite" << sintaxis << 50000L << false;
        QTest::newRow("sqlite solo lectura")
            << Motor::SQLite << "8"
            << "attempt to write a readonly database" << sintaxis << 3906L << false;
        QTest::newRow("sqlite solo lectura, base movida")
            << Motor::SQLite << "1032"
            << "attempt to write a readonly database" << sintaxis << 3906L << false;
        QTest::newRow("sqlite ocupada") << Motor::SQLite << "5"
                                        << "database is locked" << sintaxis << 1222L << false;
        QTest::newRow("sqlite archivo que no es una base")
            << Motor::SQLite << "26"
            << "file is not a database" << sintaxis << 26L << false;
        QTest::newRow("sqlite base danada")
            << Motor::SQLite << "267"
            << "database disk image is malformed" << sintaxis << 267L << false;
        QTest::newRow("sqlite no abre")
            << Motor::SQLite << "14"
            << "unable to open database file" << NumeroError::FalloGeneral << 14L << false;
        QTest::newRow("pg raise") << Motor::PostgreSQL << "P0001"
                                  << "no se admite" << sintaxis << 50000L << false;
        QTest::newRow("pg interbloqueo") << Motor::PostgreSQL << "40P01"
                                         << "deadlock detected" << sintaxis << 1205L << false;
        // The engine's own number for an SQL state: six bits a character, the first lowest.
        QTest::newRow("pg codigo propio")
            << Motor::PostgreSQL << "22023"
            << "invalid parameter value" << sintaxis
            << long(2 + (2 << 6) + (0 << 12) + (2 << 18) + (3 << 24)) << false;
        QTest::newRow("pg tiempo agotado")
            << Motor::PostgreSQL << "57014"
            << "canceling statement due to statement timeout" << NumeroError::TiempoAgotado
            << long(5 + (7 << 6) + (0 << 12) + (1 << 18) + (4 << 24)) << false;
        QTest::newRow("pg conexion perdida")
            << Motor::PostgreSQL << "57P01"
            << "terminating connection due to administrator command" << NumeroError::FalloGeneral
            << long(5 + (7 << 6) + (('P' - '0') << 12) + (0 << 18) + (1 << 24)) << true;
        QTest::newRow("sql server propio") << Motor::SqlServer << "2627"
                                           << "Violation of PRIMARY KEY constraint"
                                           << NumeroError::ViolacionRestriccion << 2627L << false;
    }

    void traducir() {
        QFETCH(Motor, motor);
        QFETCH(QString, codigo);
        QFETCH(QString, mensaje);
        const ErrorVq e = TraducirError(
            motor, QSqlError(QString(), mensaje, QSqlError::StatementError, codigo), false);
        QTEST(e.numero, "numero");
        QTEST(e.nativo, "nativo");
        QTEST(e.conexionPerdida, "perdida");
        QCOMPARE(e.descripcion, mensaje);
    }
};

QTEST_GUILESS_MAIN(PruebaMapaErrores)
#include "test_mapa_errores.moc"
