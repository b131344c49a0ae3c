// The statements the session sends are the family's own texts, to the blank (before any
// translation for the engine).
#include "BaseDePrueba.h"
#include "SesionDePrueba.h"
#include "data/DB_Dll.h"
#include "startup/ClavesConfiguracion.h"
#include "startup/InicioAplicacion.h"
#include "startup/MostrarError.h"
#include "startup/ValoresServidor.h"
#include <QtTest>
#include <functional>

// Checks the exact statement texts the session sends, through a hook on the connection, and that
// no dialog results.
class PruebaSentenciasFamilia : public QObject {
    Q_OBJECT

    std::unique_ptr<BaseDePrueba> base;
    std::unique_ptr<SesionDePrueba> s;
    // Every statement text the listened connection reported, in order.
    QStringList enviadas;

    void escuchar(DB_Dll& db) {
        // The hook receives each text the connection runs; it is attached only after abrir, so the
        // opening statements are not captured.
        db.gCnn().alEjecutar = [this](const QString& t) { enviadas << t; };
    }

private slots:
    void init() {
        base = std::make_unique<BaseDePrueba>();
        if (!base->disponible()) QSKIP(qPrintable(base->motivo()));
        s = std::make_unique<SesionDePrueba>(*base);
        enviadas.clear();
    }
    void cleanup() {
        s.reset();
        base.reset();
    }

    // "caso" indexes the casos array in sentencias, so its values must match the order of the
    // lambdas.
    void sentencias_data() {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("esperada");
        // Compared exactly, double spaces and mixed case included.
        QTest::newRow("Cfg")
            << 0
            << "SELECT VALOR, valoraux FROM TA_CONFIGURACION with(nolock)  WHERE CLAVE = 'empresa'";
        // The key "[Fecha Hasta]" is upper-cased in this statement, while "empresa" in the first
        // row keeps its case.
        QTest::newRow("Cfg fecha") << 1
                                   << "SELECT VALOR, VALORAUX FROM TA_CONFIGURACION WITH(NOLOCK)  "
                                      "WHERE CLAVE = '[FECHA HASTA]'";
        // This case sets the logged user to "ANA" first, so the user lookup names that user.
        QTest::newRow("usuario de la configuracion")
            << 2 << "Select * from ta_usuarios  with(nolock)  where Nombre = 'ANA'";
        QTest::newRow("primera clave") << 3
                                       << "SELECT VALOR, valoraux FROM ta_configuracion "
                                          "with(nolock)  WHERE CLAVE = 'MostrarStockenConsultas'";
        QTest::newRow("fecha del servidor") << 4 << "select  getDate() as fecha";
        QTest::newRow("tabla de errores") << 5 << "select  top 1 * from AUX_ERR  with(nolock) ";
        QTest::newRow("administrador")
            << 6
            << "SELECT TOP 1 * FROM ta_usuarios with(nolock)  WHERE LTRIM(RTRIM(nombre)) ='ADMIN' ";
        QTest::newRow("agregar campo")
            << 7 << "ALTER TABLE dbo.V_MV_FALTANTES ADD Extra varchar(50) Null ";
        QTest::newRow("existencia con condicion")
            << 8
            << "SELECT TOP 1 * FROM MA_CUENTAS with(nolock)  WHERE CODIGO ='1.1.01' AND TITULO =0";
        QTest::newRow("ultimo codigo")
            << 9
            << "SELECT MAX(IdTarea) AS MAYOR FROM V_TA_TAREAS WHERE  substring(idtarea,1,1) = ' '";
    }
    void sentencias() {
        QFETCH(int, caso);
        QFETCH(QString, esperada);
        QVERIFY(s->abrir());
        DB_Dll& db = s->db();
        escuchar(db);
        const std::function<void()> casos[] = {
            [&] { Cfg(s->ctx, QStringLiteral("empresa")); },
            [&] { Cfg(s->ctx, QStringLiteral("[Fecha Hasta]")); },
            [&] {
                s->ctx.sesion.gUsuarioLogeado = QStringLiteral("ANA");
                CargarConfiguracion(s->ctx);
            },
            [&] { CargarConfiguracion(s->ctx); },
            [&] { FechaServidor(s->ctx); },
            [&] { GrabarErrorAux(s->ctx, QStringLiteral("x"), QString(), 1, QStringLiteral("d")); },
            [&] {
                // The connection is closed and reopened so the administrator lookup of the opening
                // is sent while listening.
                db.gCnn().Cerrar();
                db.OpenServerADODB(false, 3, db.gConnString, true, true);
            },
            [&] {
                db.AddField(QStringLiteral("V_MV_FALTANTES"), QStringLiteral("Extra"),
                            QStringLiteral("varchar(50)"), true);
            },
            [&] {
                db.ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("x"),
                                 QStringLiteral("CODIGO"), nullptr, 8,
                                 QStringLiteral("CODIGO ='1.1.01' AND TITULO =0"));
            },
            [&] {
                db.BuscaUltimoCodigo(QStringLiteral("V_TA_TAREAS"), QStringLiteral("IdTarea"), 8,
                                     QStringLiteral(" substring(idtarea,1,1) = ' '"));
            },
        };
        // Only indexes 0 to 9 exist in the array.
        casos[caso]();
        // contains, not equality: the case may send other statements besides the expected one.
        QVERIFY2(enviadas.contains(esperada), qPrintable(enviadas.join(QLatin1Char('\n'))));
        QVERIFY(s->operador.mostrados.empty());
    }

    // The statistics key is written on the statistics session with its own statement.
    void estadisticas() {
        QVERIFY(s->abrir());
        // Connected before listening, so only the statements of GrabaCfgVQ are captured and
        // value(0) is its first.
        ConectarEstadisticas(s->ctx);
        escuchar(s->ctx.Estadisticas());
        GrabaCfgVQ(s->ctx, QStringLiteral("TimeOut"), 0, QString(), false,
                   QStringLiteral("BaseDeDatos"), true);
        QCOMPARE(
            enviadas.value(0),
            QStringLiteral("SELECT * FROM TA_CONFIGURACION with(nolock)  WHERE CLAVE = 'TimeOut'"));
    }
};

QTEST_GUILESS_MAIN(PruebaSentenciasFamilia)
#include "test_sentencias_familia.moc"
