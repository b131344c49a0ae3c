// Session object without a database: connection strings, the connection dialog, error treatment
// and the error logs.
#include "OperadorGuionado.h"
#include "data/Conexion.h"
#include "data/DB_Dll.h"
#include "data/Servidor.h"
#include "platform/EntornoSistema.h"
#include "platform/Pasos.h"
#include "platform/RegistroErrores.h"
#include "startup/Contexto.h"
#include "startup/MostrarError.h"
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Gives an empty string for a file that cannot be opened, so a missing log compares as empty
// instead of stopping the test.
QString leer(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

// Builds the error the tests hand in; the default origin TARIFAS is what titles and messages name
// as the process.
ErrorVq error(long numero, const QString& descripcion,
              const QString& origen = QStringLiteral("TARIFAS")) {
    ErrorVq e;
    e.numero = numero;
    e.descripcion = descripcion;
    e.origen = origen;
    return e;
}

} // namespace

class PruebaSesion : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    OperadorGuionado operador;
    EntornoFijo entorno;
    std::unique_ptr<Contexto> ctx;

private slots:
    // Runs before each test: a fresh scripted operator, a fixed clock for the log lines, the
    // application and fallback folders inside dir, no environment variables, and both logs removed
    // so each test reads only its own lines.
    void init() {
        operador = OperadorGuionado();
        entorno.ahora = QDateTime(QDate(2026, 12, 9), QTime(8, 7, 6));
        entorno.carpetaAplicacion = dir.path();
        entorno.carpetaAlternativa = dir.path() + QStringLiteral("/alternativa");
        QDir().mkpath(entorno.carpetaAlternativa);
        entorno.variables.clear();
        QFile::remove(dir.filePath(QStringLiteral("VQERR.LOG")));
        QFile::remove(entorno.carpetaAlternativa + QStringLiteral("/VQERR.LOG"));
        // Made last, after the environment is set. Later tests change entorno and expect the
        // context to see the change, as mostrarErrorCarpetas does with the variables.
        ctx = std::make_unique<Contexto>(operador, entorno);
    }

    // NombreServidor keeps the host without engine prefix, protocol or port. ExtensionMotor gives
    // the engine item, plus a port item only when a port is written. SQL Server, instance and
    // Oracle texts get no extension.
    void nombreServidor_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("extension");
        QTest::newRow("puerto") << "dbhost:1433"
                                << "dbhost"
                                << "";
        QTest::newRow("prefijo y puerto") << "tcp/dbhost:1433"
                                          << "dbhost"
                                          << "";
        QTest::newRow("instancia") << "dbhost\\INSTANCE"
                                   << "dbhost\\INSTANCE"
                                   << "";
        QTest::newRow("oracle") << "dbhost#"
                                << "dbhost#"
                                << "";
        QTest::newRow("postgres") << "pg/127.0.0.1:5433"
                                  << "127.0.0.1"
                                  << "Motor=pg;Puerto=5433;";
        // With the double slash, the host is the socket folder "/tmp/vq" and the port is still
        // read.
        QTest::newRow("postgres socket") << "pg//tmp/vq:5432"
                                         << "/tmp/vq"
                                         << "Motor=pg;Puerto=5432;";
        // The prefix is matched without regard to case: "PG" gives "Motor=pg;".
        QTest::newRow("postgres sin puerto") << "PG/servidor"
                                             << "servidor"
                                             << "Motor=pg;";
        QTest::newRow("sqlite") << "sqlite/local"
                                << "local"
                                << "Motor=sqlite;";
        QTest::newRow("vacio") << ""
                               << ""
                               << "";
    }
    void nombreServidor() {
        QFETCH(QString, texto);
        QFETCH(QString, host);
        QFETCH(QString, extension);
        QCOMPARE(NombreServidor(texto), host);
        QCOMPARE(ExtensionMotor(texto), extension);
    }

    // Columns: gServidor, gExtended, and the string the session builds with base VENTAS, user ana
    // and password s3creta.
    void cadenaConexion_data() {
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("extendido");
        QTest::addColumn<QString>("cadena");
        QTest::newRow("sql server")
            << "dbhost"
            << ""
            << "PROVIDER=SQLOLEDB;Server=dbhost;Database =VENTAS;UId=ana;Pwd=s3creta;";
        QTest::newRow("sql server con extendido")
            << "dbhost"
            << "Connect Timeout=5;"
            << "PROVIDER=SQLOLEDB;Server=dbhost;Database =VENTAS;UId=ana;Pwd=s3creta;Connect "
               "Timeout=5;";
        // A '#' in the server picks the Oracle shape, even in the middle of the name, and that
        // shape leaves the extended text out.
        QTest::newRow("oracle")
            << "dbhost#"
            << "x;"
            << "Provider=OraOLEDB.Oracle.1;Data Source=VENTAS;User Id=ana;Password=s3creta;";
        QTest::newRow("oracle en medio")
            << "db#host"
            << ""
            << "Provider=OraOLEDB.Oracle.1;Data Source=VENTAS;User Id=ana;Password=s3creta;";
    }
    void cadenaConexion() {
        QFETCH(QString, servidor);
        QFETCH(QString, extendido);
        QFETCH(QString, cadena);
        DB_Dll& db = ctx->Principal();
        db.gServidor = servidor;
        db.gExtended = extendido;
        db.gDBName = QStringLiteral("VENTAS");
        db.gUsuario = QStringLiteral("ana");
        db.gUserPassWord = QStringLiteral("s3creta");
        db.gProveedor = QStringLiteral("OraOLEDB.Oracle.1"); // the SQL Server shape ignores it
        QCOMPARE(db.ArmarCadenaConexion(), cadena);
    }

    // motor is an int column here, filled by int(Motor::...), so this file needs no meta-type for
    // Motor.
    void leerCadena_data() {
        QTest::addColumn<QString>("cadena");
        QTest::addColumn<int>("motor");
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("puerto");
        QTest::newRow("sql server")
            << "PROVIDER=SQLOLEDB;Server=h;Database =d;UId=u;Pwd=p;" << int(Motor::SqlServer) << "h"
            << "d"
            << "u"
            << "";
        QTest::newRow("oracle")
            << "Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=u;Password=p;"
            << int(Motor::Oracle) << ""
            << "ORCL"
            << "u"
            << "";
        // A Motor=pg item turns a SQLOLEDB string into PostgreSQL, and Puerto fills the port.
        QTest::newRow("pg")
            << "PROVIDER=SQLOLEDB;Server=/tmp/x;Database =d;UId=u;Pwd=p;Motor=pg;Puerto=5433;"
            << int(Motor::PostgreSQL) << "/tmp/x"
            << "d"
            << "u"
            << "5433";
        // A Jet string reads as SQLite, with its Data Source as the base.
        QTest::newRow("local")
            << "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =c.mdb;User ID=u;Password=;"
            << int(Motor::SQLite) << ""
            << "c.mdb"
            << "u"
            << "";
    }
    void leerCadena() {
        QFETCH(QString, cadena);
        QFETCH(int, motor);
        const DatosCadena d = LeerCadenaConexion(cadena);
        QCOMPARE(int(d.motor), motor);
        QTEST(d.servidor, "servidor");
        QTEST(d.base, "base");
        QTEST(d.usuario, "usuario");
        QTEST(d.puerto, "puerto");
    }

    // A non-blank connection string is used as given; without a message the failure is silent.
    void cadenaDadaSinMensaje() {
        DB_Dll& db = ctx->Principal();
        db.gServidor = QStringLiteral("no-se-usa");
        const QString cadena =
            QStringLiteral("PROVIDER=SQLOLEDB;Server=x;Database =falta;UId=u;Pwd=p;Motor=sqlite;");
        db.OpenServerADODB(false, 3, cadena, true, false);
        // The string is stored exactly as given, and gServidor's value plays no part in it.
        QCOMPARE(db.gConnString, cadena);
        QVERIFY(!db.gOpenFlag);
        QVERIFY(operador.mostrados.empty());
    }

    void dialogoCancelado() {
        DB_Dll& db = ctx->Principal();
        int veces = 0;
        // The dialog refuses once; the session must not ask it again, must open nothing and must
        // show nothing.
        ctx->dialogoAcceso = [&](DatosAcceso& d) {
            ++veces;
            d.aceptar = false;
            return false;
        };
        db.OpenServerADODB(true, 3, QString(), true, true);
        QCOMPARE(veces, 1);
        QVERIFY(!db.gOpenFlag);
        // Both the flag and the connection object must report closed.
        QVERIFY(!db.gCnn().Abierta());
        QVERIFY(operador.mostrados.empty());
    }

    // What the user types as server, with or without the '#'.
    void dialogoOracle_data() {
        QTest::addColumn<QString>("tecleado");
        QTest::newRow("sin numeral") << "dbhost";
        QTest::newRow("con numeral") << "dbhost#";
    }
    // Choosing Oracle stores one "#" and builds the Oracle shape; a failed open asks whether to
    // try again, and No leaves the session closed. No password reaches the message.
    void dialogoOracle() {
        QFETCH(QString, tecleado);
        DB_Dll& db = ctx->Principal();
        ctx->dialogoAcceso = [&](DatosAcceso& d) {
            d.servidor = tecleado;
            d.base = QStringLiteral("ORCL");
            d.usuario = QStringLiteral("ana");
            d.clave = QStringLiteral("s3creta");
            // Whichever form was typed, this choice must end with one '#' stored in the server and
            // the Oracle provider, as checked below.
            d.plataforma = 1;
            d.aceptar = true;
            return true;
        };
        // The scripted answer to the retry question; No stops after one failed attempt, so exactly
        // one message is shown.
        operador.respuestas = {Respuesta::No};
        db.OpenServerADODB(true, 3, QString(), true, true);
        QCOMPARE(db.gServidor, QStringLiteral("dbhost#"));
        QCOMPARE(db.gProveedor, QStringLiteral("OraOLEDB.Oracle.1"));
        QCOMPARE(db.gConnString,
                 QStringLiteral(
                     "Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=ana;Password=s3creta;"));
        QVERIFY(!db.gOpenFlag);
        QCOMPARE(operador.mostrados.size(), size_t(1));
        const auto& m = operador.mostrados.front();
        QCOMPARE(m.titulo, QStringLiteral(" Error de Conexion a Base de Datos"));
        // The retry question is Yes/No with the critical mark.
        QCOMPARE(m.botones, Botones::SiNo | Botones::Critico);
        // The message keeps this layout, with its mixed CR and CRLF breaks, from the state line to
        // the retry question.
        QVERIFY(m.texto.startsWith(QStringLiteral(" Estado de Sql: ")));
        QVERIFY(m.texto.contains(
            QStringLiteral("\r\nNombre de Proceso: TARIFAS\r\r\n\r\n1. Verifique")));
        QVERIFY(m.texto.endsWith(
            QStringLiteral(" existe\r\n\r\n\r\n - Desea Intentarlo Nuevamente??? ")));
        QVERIFY(!m.texto.contains(QStringLiteral("s3creta")));
    }

    // Yes to the retry question runs the dialog again; cancelling it ends with the session closed.
    void reintentoYCancelacion() {
        DB_Dll& db = ctx->Principal();
        int veces = 0;
        ctx->dialogoAcceso = [&](DatosAcceso& d) {
            ++veces;
            d.servidor = QStringLiteral("sqlite/local");
            // A base file that does not exist in the temporary folder, so the accepted attempt
            // must fail.
            d.base = dir.filePath(QStringLiteral("no-existe.db"));
            d.usuario = QStringLiteral("ana");
            // Accepts on the first call only, so the second call cancels.
            d.aceptar = veces == 1;
            return d.aceptar;
        };
        QStringList vistos;
        // Wraps the dialog above, which is copied into previo before this assignment replaces it.
        // Each call's server and platform are recorded as received, before the inner dialog fills
        // them.
        ctx->dialogoAcceso = [&, previo = ctx->dialogoAcceso](DatosAcceso& d) {
            vistos << d.servidor + QLatin1Char('|') + QString::number(d.plataforma);
            return previo(d);
        };
        // Yes to the retry question brings the dialog back a second time.
        operador.respuestas = {Respuesta::Si};
        db.OpenServerADODB(true, 3, QString(), true, true);
        QCOMPARE(veces, 2);
        // Asked again, the dialog shows the engine the user had chosen.
        QCOMPARE(vistos.value(1), QStringLiteral("sqlite/local|3"));
        QVERIFY(!db.gOpenFlag);
        // Only the retry question is shown; the cancelled second dialog adds no message.
        QCOMPARE(operador.mostrados.size(), size_t(1));
    }

    // EjecutarPasos runs the steps in order and asks the handler about each ExcepcionVq.
    // Reintentar reruns that step, Ignorar goes on to the next, and Abortar stops and makes it
    // return false. Here step two fails twice (fallos 0 and 1) and passes on its third run. Step
    // three is skipped and step five aborts, so "6" never runs and fallos ends at 3.
    void pasos() {
        QStringList hechos;
        int fallos = 0;
        const bool completo = EjecutarPasos(
            {[&] { hechos << "1"; },
             [&] {
                 if (fallos++ < 2) throw ExcepcionVq(7, QStringLiteral("x"));
                 hechos << "2";
             },
             [&] { throw ExcepcionVq(9, QStringLiteral("y")); }, [&] { hechos << "4"; },
             [&] { throw ExcepcionVq(11, QStringLiteral("z")); }, [&] { hechos << "6"; }},
            [&](const ErrorVq& e) {
                if (e.numero == 7) return Respuesta::Reintentar;
                if (e.numero == 9) return Respuesta::Ignorar;
                return Respuesta::Abortar;
            });
        QVERIFY(!completo);
        QCOMPARE(hechos, QStringList({"1", "2", "4"}));
        QCOMPARE(fallos, 3);
    }

    // The title joins the origin, " - " and the routine when one is given. The log line records
    // time, routine, number, description and the word for the answer.
    void tratamientoErrores_data() {
        QTest::addColumn<long>("numero");
        QTest::addColumn<QString>("rutina");
        QTest::addColumn<bool>("conRutina");
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("linea");
        QTest::newRow("fallo general")
            << -2147467259L << "AbrirRecordset" << true << int(Respuesta::Reintentar)
            << "Proveedor - AbrirRecordset Aviso al operador!!! - 5 "
            << "12-09-2026 08:07:06 Rutina: - AbrirRecordset Mensaje Ha ocurrido el Siguiente "
               "Error (-2147467259) Sin red Respondió : Reintentar";
        QTest::newRow("sin rutina") << 3704L << "" << false << int(Respuesta::Ignorar)
                                    << "Proveedor Aviso al operador!!! - 5 "
                                    << "12-09-2026 08:07:06 Rutina:  Mensaje Ha ocurrido el "
                                       "Siguiente Error (3704) Sin red Respondió : Ignorar";
        // Answer 1 has no word here, so nothing follows "Respondió : ".
        QTest::newRow("otra respuesta")
            << 5L << "X" << true << 1 << "Proveedor - X Aviso al operador!!! - 5 "
            << "12-09-2026 08:07:06 Rutina: - X Mensaje Ha ocurrido el Siguiente Error (5) Sin red "
               "Respondió : ";
    }
    void tratamientoErrores() {
        QFETCH(long, numero);
        QFETCH(QString, rutina);
        QFETCH(bool, conRutina);
        QFETCH(int, respuesta);
        QFETCH(QString, titulo);
        QFETCH(QString, linea);
        // The scripted operator answers the next question with this value.
        operador.respuestas = {respuesta};
        DB_Dll& db = ctx->Principal();
        const int r = db.TratamientoErrores(
            error(numero, QStringLiteral(" Sin red "), QStringLiteral("Proveedor")), -1,
            conRutina ? rutina : QString());
        QCOMPARE(r, respuesta);
        QCOMPARE(operador.mostrados.back().titulo, titulo);
        QCOMPARE(operador.mostrados.back().botones,
                 Botones::AbortarReintentarIgnorar | Botones::Critico);
        // The whole log must be this one line with CRLF, which holds because init removed the
        // file.
        QCOMPARE(leer(dir.filePath(QStringLiteral("VQERR.LOG"))), linea + QStringLiteral("\r\n"));
    }

    void tratamientoSinErrorYArchivoPropio() {
        DB_Dll& db = ctx->Principal();
        // Number 0 is no error: 0 comes back, with no message shown and no log written.
        QCOMPARE(db.TratamientoErrores(error(0, QStringLiteral("nada"))), 0);
        QVERIFY(operador.mostrados.empty());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("VQERR.LOG"))));

        const QString propio = dir.filePath(QStringLiteral("propio.log"));
        // An own log file replaces VQERR.LOG until an empty name puts it back.
        db.ArchivoErrores(propio);
        db.TratamientoErrores(error(1, QStringLiteral("uno")), -1, QStringLiteral("R"));
        QVERIFY(leer(propio).contains(QStringLiteral("(1) uno")));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("VQERR.LOG"))));

        // An application folder given with its separator gets no second one.
        db.ArchivoErrores(QString());
        entorno.carpetaAplicacion = dir.path() + QStringLiteral("/");
        db.TratamientoErrores(error(2, QStringLiteral("dos")));
        QVERIFY(
            leer(dir.filePath(QStringLiteral("VQERR.LOG"))).contains(QStringLiteral("(2) dos")));
    }

    // -1 asks for the default buttons, Abortar, Reintentar and Ignorar with the critical mark, as
    // checked below; the word is how the log spells the answer.
    void mostrarError_data() {
        QTest::addColumn<int>("botones");
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<QString>("palabra");
        QTest::newRow("reintentar") << -1 << int(Respuesta::Reintentar) << "Reintentar";
        QTest::newRow("reintentar y cancelar")
            << int(Botones::ReintentarCancelar) << int(Respuesta::Cancelar) << "Cancelar";
        QTest::newRow("si") << int(Botones::SiNo) << int(Respuesta::Si) << "Sí";
        QTest::newRow("no") << int(Botones::SiNo) << int(Respuesta::No) << "No";
        QTest::newRow("abortar") << -1 << int(Respuesta::Abortar) << "Abortar";
    }
    void mostrarError() {
        QFETCH(int, botones);
        QFETCH(int, respuesta);
        QFETCH(QString, palabra);
        operador.respuestas = {respuesta};
        // Origin TARIFAS and routine Cfg make the title checked below.
        const int r = MostrarError(*ctx, error(13, QStringLiteral("No coinciden los tipos")),
                                   botones, QStringLiteral("Cfg"));
        QCOMPARE(r, respuesta);
        QCOMPARE(operador.mostrados.back().titulo,
                 QStringLiteral("TARIFAS - Cfg Aviso al operador!!! - 2 "));
        QCOMPARE(operador.mostrados.back().botones,
                 botones < 0 ? Botones::AbortarReintentarIgnorar | Botones::Critico : botones);
        // No "temp" variable: the fallback folder.
        QCOMPARE(
            leer(entorno.carpetaAlternativa + QStringLiteral("/VQERR.LOG")),
            QStringLiteral("12-09-2026 08:07:06 Rutina: - Cfg Mensaje Ha ocurrido el Siguiente "
                           "Error (13) No coinciden los tipos Respondió : ") +
                palabra + QStringLiteral("\r\n"));
    }

    void mostrarErrorCarpetas() {
        QCOMPARE(MostrarError(*ctx, error(0, QStringLiteral("x"))), 0);
        QVERIFY(operador.mostrados.empty());
        QCOMPARE(CarpetaLogErrores(*ctx), entorno.carpetaAlternativa + QStringLiteral("/"));
        entorno.variables[QStringLiteral("temp")] = QStringLiteral("/no/importa");
        entorno.variables[QStringLiteral("tmp")] = dir.path();
        // With both set, "tmp" is chosen over "temp", and the folder gets a trailing '/'.
        QCOMPARE(CarpetaLogErrores(*ctx), dir.path() + QStringLiteral("/"));
        // No routine given leaves two spaces between "Rutina:" and "Mensaje".
        MostrarError(*ctx, error(3, QStringLiteral("tres")));
        QVERIFY(leer(dir.filePath(QStringLiteral("VQERR.LOG")))
                    .contains(QStringLiteral("Rutina:  Mensaje")));
        // "temp" set but "tmp" empty: the fallback folder.
        entorno.variables.remove(QStringLiteral("tmp"));
        QCOMPARE(CarpetaLogErrores(*ctx), entorno.carpetaAlternativa + QStringLiteral("/"));
    }

    // Values after Pwd, PWD, Password and @Password turn into "***" up to the next ';' or the end
    // of the text; a word like CLAVE inside a statement is left as it is.
    void ocultarClaves_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("cadena") << "PROVIDER=SQLOLEDB;Server=h;Database =d;UId=u;Pwd=s3creta;"
                                << "PROVIDER=SQLOLEDB;Server=h;Database =d;UId=u;Pwd=***;";
        QTest::newRow("dsn") << "DSN=base; UID=ana; PWD=s3creta"
                             << "DSN=base; UID=ana; PWD=***";
        QTest::newRow("oracle") << "User Id=u;Password=s3creta;"
                                << "User Id=u;Password=***;";
        QTest::newRow("linea de comandos") << "; @Password=s3creta; @Caja=1;"
                                           << "; @Password=***; @Caja=1;";
        QTest::newRow("sentencia") << "SELECT * FROM T WHERE CLAVE = 'x'"
                                   << "SELECT * FROM T WHERE CLAVE = 'x'";
    }
    void ocultarClaves() {
        QFETCH(QString, texto);
        QTEST(OcultarClaves(texto), "esperado");
    }
};

QTEST_GUILESS_MAIN(PruebaSesion)
#include "test_sesion.moc"
