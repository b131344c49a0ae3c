// The report without a window: "tarifas --reporte NAME [--lista CODE] --pdf FILE" with the
// family's command line, its exit statuses and its messages, on SQLite and on PostgreSQL
// (VQ_PRUEBA_AMBOS_MOTORES).
#include "ApoyoReporte.h"
#include "SesionDePrueba.h"
#include "report/LineaComandoReporte.h"
#include "report/ReportesPorDefecto.h"
#include <QTemporaryDir>
#include <QtTest>

using namespace apoyo_reporte;

class PruebaLineaComandoReporte : public QObject {
    Q_OBJECT
private slots:
    // The default locale is set once before any slot, so the report's texts take the Spanish
    // (Argentina) form.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina)); }

    // The columns hold the arguments and then the expected parse: whether a report was asked for
    // (--reporte present), the name, the list, the PDF, the session line and the error text.
    void lectura_data() {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<bool>("pedido");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("pdf");
        QTest::addColumn<QString>("linea");
        QTest::addColumn<QString>("error");
        // Each argument that is not an option or its value joins the session line, in order and
        // separated by one space: "@Server=x; @DbName=y;" and "@Usuario=z;".
        QTest::newRow("completo")
            << QStringList{"--reporte",  "rp_TARIFASENCO",        "--lista",    "7", "--pdf",
                           "/tmp/a.pdf", "@Server=x; @DbName=y;", "@Usuario=z;"}
            << true << "rp_TARIFASENCO"
            << "7"
            << "/tmp/a.pdf"
            << "@Server=x; @DbName=y; @Usuario=z;"
            << "";
        // Options and parts of the line may come in any order. Without --lista the list stays
        // empty.
        QTest::newRow("linea primero, sin lista")
            << QStringList{"@Server=x;", "--pdf", "b.pdf", "--reporte", "rp_X"} << true << "rp_X"
            << ""
            << "b.pdf"
            << "@Server=x;"
            << "";
        // With no --reporte, pedido is false and the line is still gathered.
        QTest::newRow("sin reporte: la ventana") << QStringList{"@Server=x;"} << false << ""
                                                 << ""
                                                 << ""
                                                 << "@Server=x;"
                                                 << "";
        // A missing --pdf sets the error but keeps the name.
        QTest::newRow("falta el pdf")
            << QStringList{"--reporte", "rp_TARIFASENCO"} << true << "rp_TARIFASENCO"
            << ""
            << ""
            << ""
            << "Falta el archivo PDF de destino (--pdf ARCHIVO).";
        // An option right after --lista counts as a missing value. "--pdf" is not taken as the
        // list, so c.pdf is still read.
        QTest::newRow("falta un valor")
            << QStringList{"--reporte", "rp_TARIFASENCO", "--lista", "--pdf", "c.pdf"} << true
            << "rp_TARIFASENCO"
            << ""
            << "c.pdf"
            << ""
            << "Falta el valor de --lista.";
        // A launcher line split at its blanks is joined again with single spaces, lone ";" and "="
        // included.
        QTest::newRow("linea del lanzador antes, partida en sus blancos")
            << QStringList{";", "@server=x;", "@usuario=z;", "orvanta@", ";",     "@UsuarioLogeado",
                           "=", "z;",         "--reporte",   "rp_X",     "--pdf", "d.pdf"}
            << true << "rp_X"
            << ""
            << "d.pdf"
            << "; @server=x; @usuario=z; orvanta@ ; @UsuarioLogeado = z;"
            << "";
        // The unknown option still consumes the next argument: "7" does not reach the session
        // line.
        QTest::newRow("opcion desconocida")
            << QStringList{"--reporte", "rp_X", "--pdf", "d.pdf", "--lsita", "7", "@Server=x;"}
            << true << "rp_X"
            << ""
            << "d.pdf"
            << "@Server=x;"
            << "La opción --lsita no existe.";
        // --reporte as the last argument marks a request with an empty name and a missing-value
        // error.
        QTest::newRow("reporte al final")
            << QStringList{"--pdf", "c.pdf", "--reporte"} << true << ""
            << ""
            << "c.pdf"
            << ""
            << "Falta el valor de --reporte.";
    }
    void lectura() {
        QFETCH(QStringList, argumentos);
        QFETCH(bool, pedido);
        QFETCH(QString, nombre);
        QFETCH(QString, lista);
        QFETCH(QString, pdf);
        QFETCH(QString, linea);
        QFETCH(QString, error);
        const PedidoReporte p = LeerPedidoReporte(argumentos);
        QCOMPARE(p.pedido, pedido);
        QCOMPARE(p.nombre, nombre);
        QCOMPARE(p.lista, lista);
        QCOMPARE(p.pdf, pdf);
        QCOMPARE(p.lineaSesion, linea);
        QCOMPARE(p.error, error);
    }

    // A run: the session from the line, the PDF written, the status; and the failures.
    void ejecucion() {
        // Without a reachable engine the run is skipped.
        BaseDePrueba base;
        if (!base.disponible()) QSKIP(qPrintable(base.motivo()));
        CrearListaPrueba(base);
        QTemporaryDir salida;
        const QString pdf = salida.filePath(QStringLiteral("lista.pdf"));
        // The session line is built from the test base, with an empty password.
        const QString sesion = QStringLiteral("@Server=%1; @DbName=%2; @Usuario=%3; @Password=;")
                                   .arg(base.servidor(), base.baseDeDatos(), base.usuario());

        // The program's entry point leaves the shipped definitions in the application folder.
        CrearReportesPorDefecto(base.carpeta());
        // Each block below opens its own SesionDePrueba, so the operator messages of one run do
        // not carry into the next.
        QVERIFY(QFile::exists(QDir(base.carpeta()).filePath(QStringLiteral("rp_TARIFASENCO.rpt"))));
        {
            SesionDePrueba s(base);
            // A good run returns Escrito, shows no message, and writes a PDF with exactly one
            // "Lista " heading, for list 20, plus the company name.
            const int r = EjecutarPedidoReporte(
                s.ctx, LeerPedidoReporte(
                           {"--reporte", "rp_TARIFASENCO", "--lista", "20", "--pdf", pdf, sesion}));
            QVERIFY2(r == SalidaReporte::Escrito, qPrintable(s.operador.todo()));
            QVERIFY2(s.operador.mostrados.empty(), qPrintable(s.operador.todo()));
            const QString texto = TextoPdf(pdf);
            QVERIFY(texto.contains(QStringLiteral("Lista 20 - ") + DescripcionPrueba));
            QCOMPARE(texto.count(QStringLiteral("Lista ")), 1);
            QVERIFY(texto.contains(QStringLiteral("TRANSPORTES DEL SUR S.A.")));
        }
        {
            SesionDePrueba s(base);
            // Without --pdf the run returns MalUso and writes the usage text.
            QCOMPARE(EjecutarPedidoReporte(
                         s.ctx, LeerPedidoReporte({"--reporte", "rp_TARIFASENCO", sesion})),
                     SalidaReporte::MalUso);
            QVERIFY(s.operador.todo().contains(QStringLiteral("Uso: tarifas --reporte NOMBRE")));
        }
        {
            // No user on the line: the connection dialog is not there to ask.
            SesionDePrueba s(base);
            // A line with only the server gives SinSesion, because no user can be asked for.
            QCOMPARE(
                EjecutarPedidoReporte(
                    s.ctx, LeerPedidoReporte({"--reporte", "rp_TARIFASENCO", "--pdf", pdf,
                                              QStringLiteral("@Server=%1;").arg(base.servidor())})),
                SalidaReporte::SinSesion);
        }
        {
            // A report whose file is nowhere: one message, naming the file of the report asked
            // for; no PDF.
            SesionDePrueba s(base);
            const QString otro = salida.filePath(QStringLiteral("otro.pdf"));
            // The expected path is the absolute form of base.carpeta(), the same folder
            // CrearReportesPorDefecto filled, followed by the file and the report name in
            // parentheses.
            QCOMPARE(EjecutarPedidoReporte(s.ctx, LeerPedidoReporte({"--reporte", "rp_NINGUNO",
                                                                     "--pdf", otro, sesion})),
                     SalidaReporte::Fallido);
            QCOMPARE(s.operador.mostrados.size(), size_t(1));
            QVERIFY2(s.operador.todo().contains(QStringLiteral("No se encuentra el Archivo ") +
                                                QDir(base.carpeta()).absolutePath() +
                                                QStringLiteral("/rp_NINGUNO.rpt (rp_NINGUNO)")),
                     qPrintable(s.operador.todo()));
            QVERIFY(!QFile::exists(otro));
        }
    }
};

// VQ_PRUEBA_AMBOS_MOTORES
QTEST_MAIN(PruebaLineaComandoReporte)
#include "test_linea_comando_reporte.moc"
