// Access registration: the task the user's rights name and the Control_Acceso row, on SQLite and
// on PostgreSQL (VQ_PRUEBA_AMBOS_MOTORES).
#include "BaseDePrueba.h"
#include "SesionDePrueba.h"
#include "data/DB_Dll.h"
#include "startup/Permisos.h"
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

// The text columns of one Control_Acceso row, in the order filas selects them.
struct FilaAcceso {
    QString maquina, usuario, formulario, tarea, ingreso, nombreUsuario;
};

} // namespace

// Tests CargarPermisos on a fresh test database and session per row: the task the user's rights
// name, the form, and the single access row written.
class PruebaPermisos : public QObject {
    Q_OBJECT

    std::unique_ptr<BaseDePrueba> base;
    std::unique_ptr<SesionDePrueba> s;

    // Reads every Control_Acceso row in Id order through the test base's direct connection; a
    // failed SELECT returns an empty list, which the size check in tarea then reports.
    QList<FilaAcceso> filas() {
        QList<FilaAcceso> r;
        QSqlQuery q(base->directa());
        if (!q.exec(QStringLiteral("SELECT Maquina, Usuario, Formulario, Tarea, Ingreso, "
                                   "NombreUsuario FROM Control_Acceso ORDER BY Id")))
            return r;
        while (q.next()) {
            FilaAcceso f;
            f.maquina = q.value(0).toString();
            f.usuario = q.value(1).toString();
            f.formulario = q.value(2).toString();
            f.tarea = q.value(3).toString();
            f.ingreso = q.value(4).toString();
            f.nombreUsuario = q.value(5).toString();
            r << f;
        }
        return r;
    }

private slots:
    void init() {
        base = std::make_unique<BaseDePrueba>();
        // When the engine is not available the row is skipped with the reason the base gives.
        if (!base->disponible()) QSKIP(qPrintable(base->motivo()));
        s = std::make_unique<SesionDePrueba>(*base);
        // A lower-case name with spaces: tarea expects "PC-PRUEBA", so the machine name is trimmed
        // and upper-cased before it is written.
        s->entorno.nombrePC = QStringLiteral(" pc-prueba ");
    }
    void cleanup() {
        // The session is built on the base, so it is released first.
        s.reset();
        base.reset();
    }

    void tarea_data() {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QString>("ejecutable");
        QTest::addColumn<QString>("preparacion");
        QTest::addColumn<QString>("tarea");
        QTest::addColumn<QString>("formulario");

        // With no program given, the executable name becomes the form.
        QTest::newRow("derecho del programa") << "ADMIN"
                                              << ""
                                              << "TARIFAS"
                                              << ""
                                              << "CARGA DE TARIFAS"
                                              << "TARIFAS";
        // A lower-case login gets the same task as "ADMIN", so the rights lookup ignores case.
        QTest::newRow("usuario en otro caso") << "admin"
                                              << ""
                                              << "TARIFAS"
                                              << ""
                                              << "CARGA DE TARIFAS"
                                              << "TARIFAS";
        // A given program overrides the executable name as the form and is upper-cased.
        QTest::newRow("programa dado") << "ANA"
                                       << "consultas"
                                       << "TARIFAS"
                                       << ""
                                       << "CONSULTAS GENERALES"
                                       << "CONSULTAS";
        // The menu entry's Proceso "RI000DE TARIFASWEB" is longer than the program name yet still
        // matches it, and the entry's name comes back upper-cased as "TARIFAS WEB".
        QTest::newRow("Proceso mas largo que el programa") << "ADMIN"
                                                           << ""
                                                           << "TARIFAS"
                                                           << "web"
                                                           << "TARIFAS WEB"
                                                           << "TARIFAS";
        // The login equals the database name set on the session ("Tarifas"), and the task is then
        // the form itself.
        QTest::newRow("login igual a la base") << "tarifas"
                                               << ""
                                               << "TARIFAS"
                                               << ""
                                               << "TARIFAS"
                                               << "TARIFAS";
        QTest::newRow("supervisor") << "Supervisor Brevix MC"
                                    << ""
                                    << "TARIFAS"
                                    << ""
                                    << "TARIFAS"
                                    << "TARIFAS";
        // For RI000DE a user without rights gets "MENU PRINCIPAL", while ADMIN in the next row
        // gets a task from his rights.
        QTest::newRow("menu principal sin derechos") << "PEDRO"
                                                     << ""
                                                     << "RI000DE"
                                                     << ""
                                                     << "MENU PRINCIPAL"
                                                     << "RI000DE";
        QTest::newRow("menu principal con derechos") << "ADMIN"
                                                     << ""
                                                     << "RI000DE"
                                                     << ""
                                                     << "CONSULTAS GENERALES"
                                                     << "RI000DE";
        // Without rights the task is empty, but the access row is still written.
        QTest::newRow("sin derechos") << "PEDRO"
                                      << ""
                                      << "TARIFAS"
                                      << ""
                                      << ""
                                      << "TARIFAS";
        // The apostrophe is stored through a doubled quote; finding and writing the task with it
        // shows the user name is quoted correctly in the statements.
        QTest::newRow("apostrofe en el usuario") << "O'Neil"
                                                 << ""
                                                 << "TARIFAS"
                                                 << "oneil"
                                                 << "TAREA DE O'NEIL"
                                                 << "TARIFAS";
        // Dropping TA_MENU leaves the task empty without stopping the access row.
        QTest::newRow("sin TA_MENU") << "ADMIN"
                                     << ""
                                     << "TARIFAS"
                                     << "sin menu"
                                     << ""
                                     << "TARIFAS";
    }
    void tarea() {
        QFETCH(QString, usuario);
        QFETCH(QString, programa);
        QFETCH(QString, ejecutable);
        QFETCH(QString, preparacion);
        QVERIFY(s->abrir());
        s->entorno.nombreEjecutable = ejecutable;
        // Table changes are made after abrir, on the open test database, and before CargarPermisos
        // reads it.
        if (preparacion == QLatin1String("web")) {
            base->ejecutar(QStringLiteral("DELETE FROM TA_TAREAS WHERE TAREA = 'TARIFAS'"));
            base->ejecutar(QStringLiteral("INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES "
                                          "('WEB', 'RI000DE TARIFASWEB', 'Tarifas Web')"));
            base->ejecutar(
                QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('ADMIN', 'WEB')"));
        } else if (preparacion == QLatin1String("oneil")) {
            base->ejecutar(QStringLiteral("INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES "
                                          "('ON', 'TARIFAS', 'Tarea de O''Neil')"));
            base->ejecutar(
                QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('O''Neil', 'ON')"));
        } else if (preparacion == QLatin1String("sin menu")) {
            base->ejecutar(QStringLiteral("DROP TABLE TA_MENU"));
        }
        // The session's own properties: the login and the database name it connected with.
        s->db().gUsuario = usuario;
        s->db().gDBName = QStringLiteral("Tarifas");
        // A value different from the login, so the check after the call shows CargarPermisos
        // replaces it with the login.
        s->ctx.sesion.gUsuarioLogeado = QStringLiteral("otro");

        CargarPermisos(s->ctx, programa);

        QCOMPARE(s->ctx.sesion.gUsuarioLogeado, usuario);
        const QList<FilaAcceso> f = filas();
        QCOMPARE(f.size(), 1);
        QCOMPARE(f[0].maquina, QStringLiteral("PC-PRUEBA"));
        // Usuario is stored upper-cased, while NombreUsuario keeps the login as given.
        QCOMPARE(f[0].usuario, usuario.toUpper());
        QTEST(f[0].formulario, "formulario");
        QTEST(f[0].tarea, "tarea");
        QCOMPARE(f[0].ingreso, QStringLiteral("12/09/26 14:05"));
        QCOMPARE(f[0].nombreUsuario, usuario);
    }

    void sinTablaDeAccesos() {
        QVERIFY(s->abrir());
        // Without the table the insert must fail.
        base->ejecutar(QStringLiteral("DROP TABLE Control_Acceso"));
        CargarPermisos(s->ctx, QString());
        // Nothing stops the start-up and nothing is shown; the failed insert is logged.
        QVERIFY(s->operador.mostrados.empty());
        QSqlQuery q(base->directa());
        QVERIFY(q.exec(QStringLiteral("SELECT SQL FROM AUX_ERR")));
        QVERIFY(q.next());
        // The failed statement is recorded in AUX_ERR with its text.
        QVERIFY(q.value(0).toString().contains(QStringLiteral("INSERT INTO Control_Acceso")));
        // The failure must not leave the session's connection inside a transaction.
        QVERIFY(!s->db().gCnn().EnTransaccion());
    }
};

QTEST_GUILESS_MAIN(PruebaPermisos)
#include "test_permisos.moc"
