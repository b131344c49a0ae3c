// Which definition file prints a report: TA_REPORTES rows for the site and for the workstation,
// the folder and the ".rpt" rule, the warning about a missing file and the default file, on
// SQLite and on PostgreSQL (VQ_PRUEBA_AMBOS_MOTORES).
#include "BaseDePrueba.h"
#include "SesionDePrueba.h"
#include "data/DB_Dll.h"
#include "startup/Reportes.h"
#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// Report name looked up in every case; its default definition file is the folder, then this name,
// then ".rpt".
const QString Nombre = QStringLiteral("rp_TARIFASENCO");

// The warning about a missing file; when the missing file is the report's own default file,
// nothing else can be taken in its place and the warning says only which one is missing.
QString Aviso(const QString& archivo, const QString& carpeta) {
    // With carpeta "/tmp/b/", porDefecto is "/tmp/b/rp_TARIFASENCO.rpt". The test compares this
    // text exactly, so the folder must end in "/", as init makes it.
    const QString porDefecto = carpeta + Nombre + QStringLiteral(".rpt");
    const QString aviso = QStringLiteral("No se encuentra el Archivo ") + archivo +
                          QStringLiteral(" (") + Nombre +
                          QStringLiteral(") por favor verifique la configuración de Reportes");
    if (archivo == porDefecto) return aviso;
    // Any other missing file adds a second sentence that names the default path taking its place.
    return aviso + QStringLiteral("\n Se tomara en su lugar el formulario ") + porDefecto;
}

} // namespace

class PruebaNombreReporte : public QObject {
    Q_OBJECT

    std::unique_ptr<BaseDePrueba> base;
    // Built from *base in init, so cleanup must destroy it before base.
    std::unique_ptr<SesionDePrueba> s;
    QString carpeta; // the application folder, ending in "/"

    // Creates the parent folders first, so relative paths such as "informes/rp_TARIFASENCO.rpt" or
    // "otros/propio.rpt" can be written; a one-byte file is enough to make it exist. A failed
    // QVERIFY here returns only from this helper, but the test still fails.
    void crear(const QString& relativo) {
        const QString ruta = carpeta + relativo;
        QDir().mkpath(QFileInfo(ruta).path());
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // "NOMBRE=Archivo[=Archivo2=Archivo3=Archivo4]"; "-" is Null, "{c}" the folder.
    void fila(const QString& definicion) {
        // Splits "rp_TARIFASENCO=a.rpt=-=c=d.rpt" into five values:
        // 'rp_TARIFASENCO','a.rpt',NULL,'c','d.rpt'. Parts missing past the end count as "-" and
        // become NULL. Values are quoted but not escaped, so a caller with an apostrophe writes it
        // doubled.
        QStringList partes = definicion.split(u'=');
        QStringList valores;
        for (int i = 0; i < 5; ++i) {
            // "{c}" becomes the absolute folder, so a row can hold a full path instead of a
            // relative name.
            const QString v = i < partes.size() ? partes[i].replace(QLatin1String("{c}"), carpeta)
                                                : QStringLiteral("-");
            valores << (v == QLatin1String("-") ? QStringLiteral("NULL")
                                                : QLatin1Char('\'') + v + QLatin1Char('\''));
        }
        base->ejecutar(QStringLiteral("INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2, "
                                      "Archivo3, Archivo4) VALUES (%1)")
                           .arg(valores.join(QLatin1Char(','))));
    }

private slots:
    void init() {
        base = std::make_unique<BaseDePrueba>();
        // Skips the whole test function when the engine is unavailable, before any session is
        // made.
        if (!base->disponible()) QSKIP(qPrintable(base->motivo()));
        s = std::make_unique<SesionDePrueba>(*base);
        QVERIFY(s->abrir());
        // Absolute path with a trailing "/", so carpeta plus a relative name matches the absolute
        // paths NombreReporte returns.
        carpeta = QDir(base->carpeta()).absolutePath() + QLatin1Char('/');
    }
    void cleanup() {
        // The session goes first, then the base it was built on.
        s.reset();
        base.reset();
    }

    // `filas` go into TA_REPORTES, `archivos` into the application folder; the result and the
    // warning ("" for none) are relative to the folder unless they begin with "/".
    void nombreReporte_data() {
        QTest::addColumn<QStringList>("filas");
        QTest::addColumn<QStringList>("archivos");
        // "S" asks NombreReporte to skip the workstation's row; an empty value looks that row up
        // first.
        QTest::addColumn<QString>("omitirPuesto");
        QTest::addColumn<QString>("esperado");
        // Path of the file the warning names, relative to the folder; empty when no warning may
        // appear.
        QTest::addColumn<QString>("faltante");
        const QString def = Nombre + QStringLiteral(".rpt");
        QTest::newRow("sin fila: el archivo del reporte en la carpeta")
            << QStringList() << QStringList{def} << "" << def << "";
        QTest::newRow("sin fila ni archivo: aviso con el archivo del reporte pedido")
            << QStringList() << QStringList() << "" << def << def;
        // Workstation rows are named "PC-PRUEBA|usuario|" plus the report name, which matches the
        // test session's station and user as the expected SELECT below shows.
        QTest::newRow("la fila del puesto gana a la del sitio")
            << QStringList{"rp_TARIFASENCO=sitio.rpt",
                           "PC-PRUEBA|usuario|rp_TARIFASENCO=puesto.rpt"}
            << QStringList{"sitio.rpt", "puesto.rpt"} << ""
            << "puesto.rpt"
            << "";
        QTest::newRow("fila de otro puesto: la del sitio")
            << QStringList{"rp_TARIFASENCO=sitio.rpt", "OTRA-PC|usuario|rp_TARIFASENCO=puesto.rpt"}
            << QStringList{"sitio.rpt", "puesto.rpt"} << ""
            << "sitio.rpt"
            << "";
        QTest::newRow("omitiendo el puesto: la del sitio")
            << QStringList{"rp_TARIFASENCO=sitio.rpt",
                           "PC-PRUEBA|usuario|rp_TARIFASENCO=puesto.rpt"}
            << QStringList{"sitio.rpt", "puesto.rpt"} << "S"
            << "sitio.rpt"
            << "";
        QTest::newRow("archivo sin extension: carpeta delante, .rpt detras")
            << QStringList{"rp_TARIFASENCO=propio"} << QStringList{"propio.rpt"} << ""
            << "propio.rpt"
            << "";
        QTest::newRow("extension en mayusculas")
            << QStringList{"rp_TARIFASENCO=PROPIO.RPT"} << QStringList{"PROPIO.RPT"} << ""
            << "PROPIO.RPT"
            << "";
        // falta.rpt does not exist, so the result is the default file, and the single warning
        // names falta.rpt with the substitution sentence.
        QTest::newRow("archivo inexistente: aviso y el de defecto")
            << QStringList{"rp_TARIFASENCO=falta.rpt"} << QStringList{def} << "" << def
            << "falta.rpt";
        // ".rpt" is added before the existence check, so the warning names falta.rpt, not falta.
        QTest::newRow("archivo sin extension inexistente")
            << QStringList{"rp_TARIFASENCO=falta"} << QStringList{def} << "" << def << "falta.rpt";
        // A full path gets no folder in front, only ".rpt" behind.
        QTest::newRow("ruta completa sin extension")
            << QStringList{"rp_TARIFASENCO={c}otros/propio"} << QStringList{"otros/propio.rpt"}
            << ""
            << "otros/propio.rpt"
            << "";
        QTest::newRow("ruta completa con extension")
            << QStringList{"rp_TARIFASENCO={c}otros/propio.rpt"} << QStringList{"otros/propio.rpt"}
            << ""
            << "otros/propio.rpt"
            << "";
        // A NULL Archivo gives the default file without any warning.
        QTest::newRow("Archivo nulo: el de defecto")
            << QStringList{"rp_TARIFASENCO=-"} << QStringList{def} << "" << def << "";
        // The stored name differs only in case and still matches.
        QTest::newRow("nombre en otra caja")
            << QStringList{"RP_TARIFASENCO=sitio.rpt"} << QStringList{"sitio.rpt"} << ""
            << "sitio.rpt"
            << "";
    }
    void nombreReporte() {
        QFETCH(QStringList, filas);
        QFETCH(QStringList, archivos);
        QFETCH(QString, omitirPuesto);
        QFETCH(QString, esperado);
        QFETCH(QString, faltante);
        for (const QString& f : filas)
            fila(f);
        for (const QString& a : archivos)
            crear(a);
        QStringList sentencias;
        // Set after the rows and files exist, so the list holds only the statements that
        // NombreReporte runs.
        s->db().gCnn().alEjecutar = [&](const QString& t) { sentencias << t; };

        QCOMPARE(NombreReporte(s->ctx, Nombre, omitirPuesto), carpeta + esperado);

        if (faltante.isEmpty()) {
            QVERIFY2(s->operador.mostrados.empty(), qPrintable(s->operador.todo()));
        } else {
            QCOMPARE(s->operador.mostrados.size(), size_t(1));
            const auto& m = s->operador.mostrados.front();
            QCOMPARE(m.texto, Aviso(carpeta + faltante, carpeta));
            QCOMPARE(m.titulo, QStringLiteral("Aviso al Operador"));
            QCOMPARE(m.botones, Botones::Aceptar | Botones::Critico);
        }
        // The workstation's name first (unless omitted), then the plain name when it had no row.
        const QString puesto = QStringLiteral("SELECT * FROM TA_REPORTES  with(nolock)  WHERE "
                                              "NOMBRE = 'PC-PRUEBA|usuario|rp_TARIFASENCO'");
        const QString sitio = QStringLiteral(
            "SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = 'rp_TARIFASENCO'");
        QVERIFY(!sentencias.isEmpty());
        // Omitting the workstation makes the site lookup the first statement.
        QCOMPARE(sentencias.first(), omitirPuesto.isEmpty() ? puesto : sitio);
        // Finding a workstation row ends the search, so the site lookup is never run.
        if (esperado == QLatin1String("puesto.rpt")) QCOMPARE(sentencias.size(), 1);
    }

    // The files of the four copies, each through the same rule; without a row all four are the
    // report's own file.
    void cuatroArchivos() {
        // Archivo2 is NULL, Archivo3 has no extension and Archivo4 is absent from disk, so each
        // copy goes through the single-file rule on its own.
        fila(QStringLiteral("rp_TARIFASENCO=a.rpt=-=c=d.rpt"));
        crear(QStringLiteral("a.rpt"));
        crear(QStringLiteral("c.rpt"));
        crear(Nombre + QStringLiteral(".rpt"));
        std::array<QString, 4> archivos;
        // The returned file is the first copy's.
        QCOMPARE(NombreReporte(s->ctx, Nombre, QString(), &archivos), carpeta + "a.rpt");
        const QString def = carpeta + Nombre + QStringLiteral(".rpt");
        QCOMPARE(archivos[0], carpeta + "a.rpt");
        // NULL gives the default without a warning; d.rpt below gives the default with the only
        // warning.
        QCOMPARE(archivos[1], def);
        QCOMPARE(archivos[2], carpeta + "c.rpt");
        QCOMPARE(archivos[3], def);
        QCOMPARE(s->operador.mostrados.size(), size_t(1));
        QCOMPARE(s->operador.mostrados.front().texto, Aviso(carpeta + "d.rpt", carpeta));

        base->ejecutar(QStringLiteral("DELETE FROM TA_REPORTES"));
        // Cleared so that values left by the first call cannot satisfy the checks.
        archivos = {};
        QCOMPARE(NombreReporte(s->ctx, Nombre, QString(), &archivos), def);
        for (const QString& a : archivos)
            QCOMPARE(a, def);
    }

    // A name with an apostrophe stays inside its literal.
    void apostrofeEnElNombre() {
        // The apostrophe is doubled in the SQL literal, so the row stores rp_D'ARTE; the lookup
        // itself must quote the single apostrophe that NombreReporte receives. "S" limits it to
        // the site row.
        fila(QStringLiteral("rp_D''ARTE=darte.rpt"));
        crear(QStringLiteral("darte.rpt"));
        QCOMPARE(NombreReporte(s->ctx, QStringLiteral("rp_D'ARTE"), QStringLiteral("S")),
                 carpeta + "darte.rpt");
        QVERIFY2(s->operador.mostrados.empty(), qPrintable(s->operador.todo()));
    }

    // RutaReportes, when the start-up set it, is the folder of the rule.
    void carpetaDeReportes() {
        const QString otra = carpeta + QStringLiteral("informes/");
        crear(QStringLiteral("informes/rp_TARIFASENCO.rpt"));
        // Takes the place of the application folder as the location of the default file.
        s->ctx.sesion.RutaReportes = otra;
        QCOMPARE(NombreReporte(s->ctx, Nombre), otra + Nombre + QStringLiteral(".rpt"));
        QVERIFY(s->operador.mostrados.empty());
    }
};

// VQ_PRUEBA_AMBOS_MOTORES
QTEST_MAIN(PruebaNombreReporte)
#include "test_nombre_reporte.moc"
