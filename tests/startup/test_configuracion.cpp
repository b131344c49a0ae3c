// Configuration keys, the statistics session, the server's clock and the error table, on SQLite
// and on PostgreSQL (VQ_PRUEBA_AMBOS_MOTORES).
#include "BaseDePrueba.h"
#include "SesionDePrueba.h"
#include "data/DB_Dll.h"
#include "startup/ClavesConfiguracion.h"
#include "startup/InicioAplicacion.h"
#include "startup/MostrarError.h"
#include "startup/ValoresServidor.h"
#include <QtTest>

namespace {

// A lookup object that keeps what the start-up tells it.
struct ConsultasAnotadas : ObjetoConsultas {
    // The fields hold what AsignarDefiniciones received; veces counts the calls, and inicio
    // expects exactly one.
    QString cadena;
    QString ruta;
    int veces = 0;
    void AsignarDefiniciones(const QString& cadenaConexion,
                             const QString& rutaDefiniciones) override {
        cadena = cadenaConexion;
        ruta = rutaDefiniciones;
        ++veces;
    }
};

} // namespace

class PruebaConfiguracion : public QObject {
    Q_OBJECT

    std::unique_ptr<BaseDePrueba> base;
    std::unique_ptr<SesionDePrueba> s;

    // A delete followed by an insert leaves one row per key, always with ValorAux 'aux'. Values
    // are pasted into the SQL unescaped, so callers double any apostrophe themselves.
    void fijar(const QString& clave, const QString& valor) {
        s->db().Ejecutar(QStringLiteral("DELETE TA_CONFIGURACION WHERE CLAVE = '%1'").arg(clave));
        s->db().Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (Clave, Valor, ValorAux) "
                                        "VALUES ('%1', '%2', 'aux')")
                             .arg(clave, valor));
        // A failure here returns only from fijar.
        QVERIFY(s->db().gCnn().Errores.isEmpty());
    }
    void quitar(const QString& clave) {
        s->db().Ejecutar(QStringLiteral("DELETE TA_CONFIGURACION WHERE CLAVE = '%1'").arg(clave));
    }

private slots:
    void init() {
        base = std::make_unique<BaseDePrueba>();
        if (!base->disponible()) QSKIP(qPrintable(base->motivo()));
        s = std::make_unique<SesionDePrueba>(*base);
        // estadisticas expects the statistics session's password to be this value, so it must be
        // set before ConectarEstadisticas runs.
        qputenv("VQ_ESTADISTICAS_CLAVE", "clave-de-prueba");
    }
    void cleanup() {
        s.reset();
        base.reset();
    }

    void cfgSinSesion() {
        // The value is filled in beforehand so the test sees Cfg clear it when no session is open.
        QString aux = QStringLiteral("x");
        QCOMPARE(Cfg(s->ctx, QStringLiteral("EMPRESA"), &aux), QString());
        QCOMPARE(aux, QString());
        QVERIFY(s->operador.mostrados.empty());
    }

    // guardada is the key text written into the SQL. A stored key is found whatever the case and
    // blanks of the asked key. A missing key gives one blank and an empty aux; THEME defaults to
    // "1", with aux set only when its row exists.
    void cfg_data() {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("guardada");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("aux");
        QTest::newRow("minusculas") << "empresa"
                                    << "EMPRESA"
                                    << "Transportes del Sur"
                                    << "aux";
        QTest::newRow("con blancos") << "  EMPRESA "
                                     << "EMPRESA"
                                     << "Transportes del Sur"
                                     << "aux";
        QTest::newRow("inexistente") << "NO_EXISTE"
                                     << ""
                                     << " "
                                     << "";
        QTest::newRow("theme sin fila") << "theme"
                                        << ""
                                        << "1"
                                        << "";
        QTest::newRow("theme vacio") << "THEME"
                                     << "THEME"
                                     << "1"
                                     << "aux";
        // fijar pastes the key unescaped, so the doubled apostrophe stores O'CLAVE, which Cfg must
        // find from the plain key.
        QTest::newRow("apostrofe") << "O'CLAVE"
                                   << "O''CLAVE"
                                   << "ok"
                                   << "aux";
    }
    void cfg() {
        QFETCH(QString, clave);
        QFETCH(QString, guardada);
        QFETCH(QString, valor);
        QVERIFY(s->abrir());
        // THEME is removed so the "theme sin fila" row really finds no row.
        quitar(QStringLiteral("THEME"));
        if (!guardada.isEmpty())
            fijar(guardada, guardada == QLatin1String("THEME") ? QString()
                            : guardada == QLatin1String("EMPRESA")
                                ? QStringLiteral("Transportes del Sur")
                                : QStringLiteral("ok"));
        // The value is filled in beforehand so the test sees Cfg overwrite it, also with an empty
        // string.
        QString aux = QStringLiteral("previo");
        QCOMPARE(Cfg(s->ctx, clave, &aux), valor);
        QTEST(aux, "aux");
        QVERIFY(s->operador.mostrados.empty());
    }

    void cargarConfiguracion() {
        QVERIFY(s->abrir());
        // "si" counts as yes in any case. SS_CONFIDENCIALIDAD " SI" is compared untrimmed and
        // reads as no, while RazonSocialPorUneg " SI " reads as yes.
        fijar(QStringLiteral("UsaConsultaLike"), QStringLiteral("si"));
        fijar(QStringLiteral("SS_CONFIDENCIALIDAD"), QStringLiteral(" SI"));
        fijar(QStringLiteral("RazonSocialPorUneg"), QStringLiteral(" SI "));
        // A stored 0 is expected to be replaced by 0xFFFF00, while 255 is kept.
        fijar(QStringLiteral("CFondo"), QStringLiteral("0"));
        fijar(QStringLiteral("CLetra"), QStringLiteral("255"));
        fijar(QStringLiteral("V_ModificaCPrecio"), QStringLiteral("NO"));
        // "NO" reads as false, and "x" reads as true.
        fijar(QStringLiteral("C_ModificaCPrecio"), QStringLiteral("x"));
        // A decimal comma is accepted: "12,5" gives 12.5.
        fijar(QStringLiteral("MaxDto"), QStringLiteral("12,5"));
        fijar(QStringLiteral("PERIODO"), QStringLiteral("2026"));
        fijar(QStringLiteral("CantidadDecimales"), QStringLiteral(" 2 "));
        fijar(QStringLiteral("CONDIVAEMPRESA"), QStringLiteral("0"));
        // With CONDIVAEMPRESA at 0, CondIvaEmpresa is expected to take CONDIVA's 3.
        fijar(QStringLiteral("CONDIVA"), QStringLiteral("3"));
        // With these keys absent, the defaults are expected: ModuloOrdenDeTrabajo true, Maderera
        // false, TopDefault "1000".
        for (const char* k : {"ModuloOrdenDeTrabajo", "MADERERA", "Top_Default"})
            quitar(QString::fromLatin1(k));
        s->ctx.sesion.gUsuarioLogeado = QStringLiteral("ANA");
        CargarConfiguracion(s->ctx);
        const Configuracion& c = s->ctx.config;
        QCOMPARE(s->ctx.sesion.TablaConfiguracion, QStringLiteral("ta_configuracion"));
        QVERIFY(c.UsaConsultaLike);
        QVERIFY(!c.SS_Confidencialidad); // untrimmed rule
        QVERIFY(c.RazonSocialPorUneg);
        QCOMPARE(c.ColorFondo, 0xFFFF00u);
        QCOMPARE(c.ColorLetra, 255u);
        QVERIFY(!c.V_ModificaCPrecio);
        QVERIFY(c.C_ModificaCPrecio);
        QVERIFY(c.ModuloOrdenDeTrabajo);
        QVERIFY(!c.Maderera);
        QCOMPARE(c.MaxDto, 12.5);
        QCOMPARE(c.Periodo, qint16(2026));
        QCOMPARE(c.CantidadDecimales, QStringLiteral(" 2 "));
        QCOMPARE(c.CondIvaEmpresa, qint16(3));
        QCOMPARE(c.TopDefault, QStringLiteral("1000"));
        // The unit comes from the test database's data for ANA, given as four characters,
        // right-aligned.
        QCOMPARE(c.UnidadNegocioUsuario, QStringLiteral("   3"));
        QVERIFY(s->operador.mostrados.empty());
    }

    void usuarioSinUnidad_data() {
        QTest::addColumn<QString>("usuario");
        QTest::newRow("sin fila") << "NADIE";
        QTest::newRow("sin unidad") << "PEDRO";
    }
    // A user with no row, or with no unit, gets "   1".
    void usuarioSinUnidad() {
        QFETCH(QString, usuario);
        QVERIFY(s->abrir());
        s->ctx.sesion.gUsuarioLogeado = usuario;
        CargarConfiguracion(s->ctx);
        QCOMPARE(s->ctx.config.UnidadNegocioUsuario, QStringLiteral("   1"));
        QCOMPARE(s->ctx.config.CondIvaEmpresa == 0, false);
    }

    // The statistics session gives the time-out; written back when it is 0; 360 without it.
    void estadisticas() {
        // TimeOut is set in the statistics database before the session opens.
        base->ejecutarEstadisticas(
            QStringLiteral("UPDATE TA_CONFIGURACION SET Valor = '240' WHERE Clave = 'TimeOut'"));
        QVERIFY(s->abrir());
        ConectarEstadisticas(s->ctx);
        QVERIFY(s->ctx.Estadisticas().gOpenFlag);
        QCOMPARE(s->ctx.Estadisticas().gUserPassWord, QStringLiteral("clave-de-prueba"));
        QCOMPARE(s->ctx.sesion.gTimeOut, qint16(240));

        // After a stored 0, the session falls back to 360, and the key still reads "0".
        GrabaCfgVQ(s->ctx, QStringLiteral("TimeOut"), 0, QString(), false,
                   QStringLiteral("BaseDeDatos"), true);
        ConectarEstadisticas(s->ctx);
        QCOMPARE(s->ctx.sesion.gTimeOut, qint16(360));
        QString aux;
        QCOMPARE(CfgVQ(s->ctx, QStringLiteral("TIMEOUT"), &aux), QStringLiteral("0"));
        QVERIFY(s->operador.mostrados.empty());
    }

    void estadisticasAusentes() {
        QVERIFY(s->abrir());
        // No statistics database where the session looks for it.
        if (base->motor() == QLatin1String("pg"))
            s->db().gExtended = QStringLiteral("Motor=pg;Puerto=1;");
        else
            QVERIFY(QFile::remove(base->carpeta() + QStringLiteral("/VQ_ESTADISTICAS.db")));
        ConectarEstadisticas(s->ctx);
        QVERIFY(!s->ctx.Estadisticas().gOpenFlag);
        QCOMPARE(s->ctx.sesion.gTimeOut, qint16(360));
        QVERIFY(s->operador.mostrados.empty());
    }

    void grabaCfgVQ() {
        // Deleting first makes the first GrabaCfgVQ call insert a new row.
        base->ejecutarEstadisticas(
            QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE Clave = 'NUEVA'"));
        QVERIFY(s->abrir());
        ConectarEstadisticas(s->ctx);
        // The first write's key, value and aux come back trimmed and upper-cased. The second
        // write's value keeps its blanks, and its empty aux leaves "a1".
        GrabaCfgVQ(s->ctx, QStringLiteral("nueva "), QStringLiteral(" v1 "), QStringLiteral(" a1 "),
                   true, QStringLiteral("DATOS"), true);
        QString aux;
        QCOMPARE(CfgVQ(s->ctx, QStringLiteral("NUEVA"), &aux), QStringLiteral("v1"));
        QCOMPARE(aux, QStringLiteral("a1"));
        // Rewriting keeps the stored auxiliary value when none is given.
        GrabaCfgVQ(s->ctx, QStringLiteral("NUEVA"), QStringLiteral(" v2 "), QString(), false,
                   QStringLiteral("OTRO"), false);
        QCOMPARE(CfgVQ(s->ctx, QStringLiteral("nueva"), &aux), QStringLiteral(" v2 "));
        QCOMPARE(aux, QStringLiteral("a1"));
    }

    void fechaServidor() {
        QVERIFY(s->abrir());
        s->ctx.config.UtilizarFechaDia = true;
        const QDateTime f = FechaServidor(s->ctx);
        QVERIFY(f.isValid());
        // A zero millisecond part shows the time is truncated to whole seconds.
        QCOMPARE(f.time().msec(), 0);
        // The workstation clock of the test is fixed in 2026-09; the server's is now.
        QVERIFY(qAbs(f.secsTo(QDateTime::currentDateTime())) < 3600 * 24);
        QVERIFY(f.date() != s->entorno.ahora.date() || f.date() == QDate::currentDate());
    }

    void grabarErrorAux() {
        QVERIFY(s->abrir());
        // The password in the statement must not reach the SQL column, and the 300-character
        // description is cut to 250.
        GrabarErrorAux(s->ctx, QStringLiteral("SELECT 1 /* Pwd=s3creta; */"), QString(), 2627,
                       QString(300, QLatin1Char('x')));
        Recordset rs;
        QString t = QStringLiteral("SELECT * FROM AUX_ERR");
        s->db().AbrirRecordset(t, rs);
        QCOMPARE(rs.RecordCount(), 1L);
        QCOMPARE(rs.Valor(QStringLiteral("Proceso")).toString(), QStringLiteral("TARIFAS"));
        // The expected date is a constant, so it follows the test's fixed clock rather than the
        // server's.
        QCOMPARE(rs.Valor(QStringLiteral("fecha")).toString(), QStringLiteral("12/09/26 14:05"));
        QCOMPARE(rs.Valor(QStringLiteral("Error")).toInt(), 2627);
        QCOMPARE(rs.Valor(QStringLiteral("Descripcion")).toString().size(), 250);
        QCOMPARE(rs.Valor(QStringLiteral("PC")).toString(), QStringLiteral("PC-PRUEBA"));
        QVERIFY(!rs.Valor(QStringLiteral("SQL")).toString().contains(QStringLiteral("s3creta")));
        // A second call adds a second row, shown by the count going from 1 to 2.
        GrabarErrorAux(s->ctx, QStringLiteral("x"), QStringLiteral("TARIFAS/remoto"), 1,
                       QStringLiteral("d"));
        s->db().AbrirRecordset(t, rs);
        QCOMPARE(rs.RecordCount(), 2L);
    }

    // The start-up on a launcher command line: session, statistics, configuration, the lookup
    // object told where its definitions are. The start-up writes no file of the application
    // folder: the program's entry point has each subsystem write its own.
    void inicio() {
        ConsultasAnotadas* consultas = nullptr;
        // The lambda keeps a raw pointer to the object it hands over, which is valid only as long
        // as whatever holds the returned object.
        s->ctx.crearConsultas = [&consultas](Contexto&) {
            auto c = std::make_unique<ConsultasAnotadas>();
            consultas = c.get();
            return c;
        };
        base->ejecutarEstadisticas(
            QStringLiteral("UPDATE TA_CONFIGURACION SET Valor = '240' WHERE Clave = 'TimeOut'"));
        // The extra fields include @UsuarioLogeado with blanks around the equals sign and @Caja;
        // the logged user is then compared with the connection's own gUsuario.
        const QString linea = QStringLiteral(" ; @server=") + base->servidor() +
                              QStringLiteral("; @dbname=") + base->baseDeDatos() +
                              QStringLiteral("; @usuario=") + base->usuario() +
                              QStringLiteral("; @Password=; @ParametroAdicional=extra; orvanta@ ; "
                                             "@UsuarioLogeado = OTRO; @Caja=7;");
        QVERIFY(InicioAplicacion(s->ctx, linea, QString(), 3));
        DB_Dll& db = s->db();
        QVERIFY(db.gOpenFlag);
        QCOMPARE(s->ctx.sesion.gUsuarioLogeado, db.gUsuario);
        QCOMPARE(s->ctx.sesion.gCaja, QStringLiteral("7"));
        QCOMPARE(s->ctx.sesion.gParametroAdicional, QStringLiteral("extra"));
        QCOMPARE(s->ctx.sesion.gTimeOut, qint16(240));
        // The command time-out takes the statistics TimeOut of 240.
        QCOMPARE(db.gCnn().CommandTimeout, 240);
        QVERIFY(s->ctx.sesion.gCadenaDSN.startsWith(QStringLiteral("DSN=") + db.gDBName +
                                                    QStringLiteral("; UID=")));
        QVERIFY(consultas);
        QCOMPARE(consultas->veces, 1);
        QCOMPARE(consultas->cadena, db.gConnString);
        QCOMPARE(QFileInfo(consultas->ruta).absoluteFilePath(),
                 QDir(base->carpeta()).absoluteFilePath(QStringLiteral("consultas.vqd")));
        // The definitions path points to the test folder, but no .vqd or .rpt file may be created
        // there.
        QCOMPARE(QDir(base->carpeta())
                     .entryList({QStringLiteral("*.vqd"), QStringLiteral("*.rpt")}, QDir::Files),
                 QStringList());
        QCOMPARE(s->ctx.sesion.TablaConfiguracion, QStringLiteral("ta_configuracion"));
        QVERIFY(s->operador.mostrados.empty());
    }

    void inicioSinServidorPideConexion() {
        int veces = 0;
        s->ctx.dialogoAcceso = [&](DatosAcceso& d) {
            ++veces;
            d.aceptar = false;
            return false;
        };
        // With no @server in the line, the access dialog is shown once; refusing it ends the
        // start-up with the session closed.
        QVERIFY(!InicioAplicacion(s->ctx, QStringLiteral("orvanta@"), QString(), 3));
        QCOMPARE(veces, 1);
        QVERIFY(!s->db().gOpenFlag);
    }
};

QTEST_GUILESS_MAIN(PruebaConfiguracion)
#include "test_configuracion.moc"
// VQ_PRUEBA_AMBOS_MOTORES
