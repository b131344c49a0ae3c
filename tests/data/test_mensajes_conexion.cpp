// A connection that does not open is told by what went wrong, with the driver's words after the
// Spanish sentence: the engines' own texts for a server that does not answer, a login refused, a
// user or a database the server does not have. The live PostgreSQL and SQLite cases are in the
// start-up messages test; these are the texts no test server here gives.
#include "data/Conexion.h"
#include "data/MensajesConexion.h"

#include <QtTest>

class PruebaMensajesConexion : public QObject {
    Q_OBJECT

private slots:
    void falloApertura_data() {
        QTest::addColumn<QString>("cadena");
        QTest::addColumn<QString>("detalle");
        QTest::addColumn<QString>("frase");
        const QString sqlServer = QStringLiteral(
            "PROVIDER=SQLOLEDB;Server=central;Database =tarifas;UId=cajero;Pwd=S3creta;");
        const QString oracle = QStringLiteral(
            "Provider=OraOLEDB.Oracle.1;Data Source=TARIFAS;User Id=cajero;Password=S3creta;");
        const QString pg = QStringLiteral("PROVIDER=SQLOLEDB;Server=sucursal;Database =tarifas;"
                                          "UId=cajero;Pwd=S3creta;Motor=pg;Puerto=5433;");
        QTest::newRow("sql server que no responde")
            << sqlServer
            << "[FreeTDS][SQL Server]Unable to connect: Adaptive Server is unavailable or does "
               "not exist"
            << "No se pudo conectar con el servidor SQL Server 'central' para abrir la base "
               "'tarifas'. Verifique que el servidor esté encendido";
        QTest::newRow("sql server rechaza el usuario")
            << sqlServer << "[FreeTDS][SQL Server]Login failed for user 'cajero'."
            << "El servidor SQL Server 'central' rechazó el usuario 'cajero' o su contraseña.";
        QTest::newRow("sql server sin la base")
            << sqlServer
            << "[FreeTDS][SQL Server]Cannot open database \"tarifas\" requested by the login."
            << "La base de datos 'tarifas' no existe en el servidor SQL Server 'central'.";
        QTest::newRow("oracle sin escucha")
            << oracle << "ORA-12541: TNS:no listener"
            << "No se pudo conectar con el servidor Oracle 'TARIFAS'";
        QTest::newRow("oracle rechaza el usuario")
            << oracle << "ORA-01017: invalid username/password; logon denied"
            << "El servidor Oracle 'TARIFAS' rechazó el usuario 'cajero'";
        QTest::newRow("pg sin el usuario")
            << pg << "FATAL:  role \"cajero\" does not exist"
            << "El servidor PostgreSQL 'sucursal' (puerto 5433) no conoce el usuario 'cajero'.";
        QTest::newRow("pg sin clave")
            << pg << "fe_sendauth: no password supplied"
            << "El servidor PostgreSQL 'sucursal' (puerto 5433) rechazó el usuario 'cajero'";
    }
    void falloApertura() {
        QFETCH(QString, cadena);
        QFETCH(QString, detalle);
        QFETCH(QString, frase);
        const QString texto = DescripcionFalloApertura(LeerCadenaConexion(cadena), detalle);
        QVERIFY2(texto.startsWith(frase), qPrintable(texto));
        QVERIFY2(texto.endsWith(QStringLiteral(" Detalle: ") + detalle.simplified()),
                 qPrintable(texto));
        // The password of the connection string is not part of the message.
        QVERIFY2(!texto.contains(QStringLiteral("S3creta")), qPrintable(texto));
    }
};

QTEST_GUILESS_MAIN(PruebaMensajesConexion)
#include "test_mensajes_conexion.moc"
