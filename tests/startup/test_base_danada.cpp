// A database the program cannot use (an empty file, random bytes, a text file, a partly
// overwritten file, a database without the tariff tables) gives one clear message at start-up,
// naming the database, and the program does not go on.
// VQ_PRUEBA_AMBOS_MOTORES
#include "BaseDePrueba.h"
#include "SesionDePrueba.h"
#include "data/DB_Dll.h"
#include "startup/InicioAplicacion.h"
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QtTest>

// Each case builds an unusable file called otra.db in the test folder and points the start-up at
// it through a launcher command line. The start-up must then refuse with exactly one message that
// names the file and gives the cause.
class PruebaBaseDanada : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a case keyword, which unSoloMensaje uses to choose how to build the file,
    // with a fragment the single message must contain. The random-bytes case and the text case
    // expect the same fragment.
    void unSoloMensaje_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("dice"); // part of the message
        // "vacio" matches none of the branches below, so the file is opened for writing and closed
        // with nothing written, leaving zero bytes.
        QTest::newRow("archivo vacio") << "vacio"
                                       << "está vacía";
        QTest::newRow("bytes al azar") << "azar"
                                       << "no es una base de datos válida";
        QTest::newRow("archivo de texto") << "texto"
                                          << "no es una base de datos válida";
        QTest::newRow("paginas sobrescritas") << "danada"
                                              << "está dañado";
        QTest::newRow("sin las tablas") << "sin tablas"
                                        << "no tiene las tablas de las listas de tarifas";
    }
    void unSoloMensaje() {
        QFETCH(QString, caso);
        QFETCH(QString, dice);
        BaseDePrueba base;
        if (!base.disponible()) QSKIP(qPrintable(base.motivo()));
        // The cases write SQLite files by hand, so a PostgreSQL run has nothing that would read
        // them.
        if (base.esPostgres()) QSKIP("database files are SQLite's");
        const QString archivo = base.carpeta() + QStringLiteral("/otra.db");
        {
            // The enclosing block closes the file, which flushes what was written, before the
            // start-up opens it further down.
            QFile f(archivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (caso == QLatin1String("azar")) {
                QByteArray bytes(64 * 1024, '\0');
                // A fixed seed gives the same 64 KiB on every run, so a failure can be reproduced.
                QRandomGenerator r(8);
                for (char& c : bytes)
                    c = static_cast<char>(r.bounded(256));
                f.write(bytes);
            } else if (caso == QLatin1String("texto")) {
                f.write("Lista de precios\r\nKilos;100\r\nBultos;200\r\n");
            } else if (caso == QLatin1String("danada")) {
                // The case starts from a copy of the real test database, so the header and the
                // first pages stay valid and only the rest is damaged.
                QFile origen(base.baseDeDatos());
                QVERIFY(origen.open(QIODevice::ReadOnly));
                QByteArray bytes = origen.readAll();
                // Every page from the second quarter of the file on, overwritten.
                const qsizetype pagina = 4096;
                // More than eight pages means the untouched first quarter holds at least two whole
                // pages. For example, with 40960 bytes: 40960/4/4096 = 2, times 4096 = 8192, so
                // bytes 8192 onwards are overwritten.
                QVERIFY(bytes.size() > 8 * pagina);
                for (qsizetype i = (bytes.size() / 4 / pagina) * pagina; i < bytes.size(); ++i)
                    bytes[i] = static_cast<char>(0xA5 ^ (i & 0xff));
                f.write(bytes);
            } else if (caso == QLatin1String("sin tablas")) {
                // The QFile is closed first so the SQL driver opens the file by itself; SQLite
                // turns the zero-length file into a new database.
                f.close();
                // A named connection keeps the default connection untouched.
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                            QStringLiteral("sin_tablas"));
                db.setDatabaseName(archivo);
                QVERIFY(db.open());
                // One unrelated table makes a valid database that has none of the tariff tables.
                QSqlQuery(db).exec(QStringLiteral("CREATE TABLE OTRA (A INTEGER)"));
                db.close();
            }
        }
        // This is called outside the block, after the QSqlDatabase handle declared there is
        // destroyed; Qt expects no handle to a connection to remain when the connection is
        // removed.
        QSqlDatabase::removeDatabase(QStringLiteral("sin_tablas"));
        SesionDePrueba s(base);
        // The single prepared answer is No, so whatever the start-up asks after the failure does
        // not lead it on to a retry.
        s.operador.respuestas = {Respuesta::No};
        const QString linea = QStringLiteral(" ; @server=sqlite/local; @dbname=") + archivo +
                              QStringLiteral("; @usuario=ADMIN; @Password=; orvanta@ ;");
        QVERIFY(!InicioAplicacion(s.ctx, linea, QString(), 3));
        // Exactly one message: a second one, such as a generic error after the specific one, fails
        // the test.
        QCOMPARE(s.operador.mostrados.size(), size_t(1));
        const QString texto = s.operador.mostrados.front().texto;
        QVERIFY2(texto.contains(dice), qPrintable(texto));
        QVERIFY2(texto.contains(archivo), qPrintable(texto));
        // The session must not be left open after the refusal.
        QVERIFY(!s.db().gOpenFlag);
    }

    // The same check on a server database without the tables.
    void baseDelServidorSinTablas() {
        BaseDePrueba base(false);
        if (!base.disponible()) QSKIP(qPrintable(base.motivo()));
        // On PostgreSQL the search index's own view depends on the band view.
        base.ejecutar(base.esPostgres() ? QStringLiteral("DROP VIEW VT_TARIFASENCO CASCADE")
                                        : QStringLiteral("DROP VIEW VT_TARIFASENCO"));
        // The message is expected to name PORTEZONAENCO, the table dropped here; the view goes
        // first, and on PostgreSQL CASCADE also takes the view that depends on it.
        base.ejecutar(QStringLiteral("DROP TABLE PORTEZONAENCO"));
        SesionDePrueba s(base);
        // The line is built from the base's own server, database and user, so this case runs on
        // whichever engine the base uses.
        const QString linea = QStringLiteral(" ; @server=") + base.servidor() +
                              QStringLiteral("; @dbname=") + base.baseDeDatos() +
                              QStringLiteral("; @usuario=") + base.usuario() +
                              QStringLiteral("; @Password=; orvanta@ ;");
        QVERIFY(!InicioAplicacion(s.ctx, linea, QString(), 3));
        QCOMPARE(s.operador.mostrados.size(), size_t(1));
        QVERIFY2(s.operador.mostrados.front().texto.contains(QStringLiteral("PORTEZONAENCO")),
                 qPrintable(s.operador.mostrados.front().texto));
    }
};

// Unlike the other two start-up tests, this one uses QTEST_MAIN rather than QTEST_GUILESS_MAIN.
QTEST_MAIN(PruebaBaseDanada)
#include "test_base_danada.moc"
