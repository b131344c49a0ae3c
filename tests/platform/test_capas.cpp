// The floors of the program: the helper layer (src/platform), the data layer (src/data) and the
// start-up (src/startup) are used by everything above them and use nothing above them, so each
// can be built, tested and reused alone. Every include of a file in those folders must point to
// its own floor or below. Above them, the services (lookup, report, replication, data sheet)
// never include the editor.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

// The store of a list's versions (recorded and scheduled; headers without windows) lives with the
// editor for now; the report reads a list as it was or will be on a date through it.
const QStringList kAlmacenVersiones{QStringLiteral("tariffs/HistorialListas.h"),
                                    QStringLiteral("tariffs/ListasProgramadas.h")};

class PruebaCapas : public QObject {
    Q_OBJECT

private slots:
    void incluyeSoloHaciaAbajo_data() {
        QTest::addColumn<QString>("carpeta");
        QTest::addColumn<QStringList>("permitidas");
        QTest::newRow("platform") << "platform" << QStringList{"platform"};
        QTest::newRow("data") << "data" << QStringList{"platform", "data"};
        // The start-up holds the lookup object through platform/ObjetoConsultas.h; the lookups and
        // the reports write their own default files, from the program's entry point.
        QTest::newRow("startup") << "startup" << QStringList{"platform", "data", "startup"};
        // The services the editor uses know nothing of the editor: it reaches them through the
        // interfaces of platform/ServiciosEditor.h.
        const QStringList servicio{"platform", "data", "startup"};
        QTest::newRow("lookup") << "lookup" << servicio + QStringList{"lookup"};
        QTest::newRow("report") << "report" << servicio + QStringList{"report"};
        QTest::newRow("replication") << "replication" << servicio + QStringList{"replication"};
        QTest::newRow("datasheet") << "datasheet" << servicio + QStringList{"toolbar", "datasheet"};
    }
    void incluyeSoloHaciaAbajo() {
        QFETCH(QString, carpeta);
        QFETCH(QStringList, permitidas);
        static const QRegularExpression inclusion(
            QStringLiteral("^\\s*#\\s*include\\s+\"(([A-Za-z_]+)/[^\"]+)\""),
            QRegularExpression::MultilineOption);
        QStringList haciaArriba;
        int archivos = 0;
        QDirIterator it(QStringLiteral(VQ_RAIZ_FUENTES "/src/") + carpeta,
                        {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
            ++archivos;
            const QString texto = QString::fromUtf8(f.readAll());
            for (auto m = inclusion.globalMatch(texto); m.hasNext();) {
                const QRegularExpressionMatch encontrada = m.next();
                const QString piso = encontrada.captured(2);
                if (!permitidas.contains(piso) &&
                    !(carpeta == QLatin1String("report") &&
                      kAlmacenVersiones.contains(encontrada.captured(1))))
                    haciaArriba << it.fileName() + QStringLiteral(" -> ") + piso;
            }
        }
        QVERIFY(archivos > 0);
        QVERIFY2(haciaArriba.isEmpty(), qPrintable(haciaArriba.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(PruebaCapas)
#include "test_capas.moc"
