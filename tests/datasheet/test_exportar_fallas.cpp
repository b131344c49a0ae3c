// VQ_PRUEBA_AMBOS_MOTORES
// Exports that cannot be written: a write that fails midway (the process's file-size limit stands
// in for a full disk) is reported, leaves no file under any name and no descriptor open on the
// partial file (its space is given back at once), nor does a cancelled one; a workbook whose rows
// could not all be kept is not reported as written; the temporary file of an export killed midway
// in an earlier run is removed by the next export.
#include "ApoyoPlanilla.h"
#include <QDir>
#include <QFile>
#include <csignal>
#include <sys/resource.h>

namespace {

QStringList ArchivosEn(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Descriptors of this process open on something inside `carpeta` (removed files included).
QStringList DescriptoresEn(const QString& carpeta) {
    QStringList r;
    const QDir fd(QStringLiteral("/proc/self/fd"));
    const QString dentro = QDir(carpeta).canonicalPath() + QLatin1Char('/');
    for (const QString& n : fd.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const QString destino = QFile::symLinkTarget(fd.filePath(n));
        if (destino.startsWith(dentro)) r << destino;
    }
    return r;
}

// Runs `exportar` with the process allowed files of at most `limite` bytes; SIGXFSZ is ignored,
// so an oversized write fails with EFBIG as a full disk fails with ENOSPC.
template <class F> void ConLimiteDeTamano(rlim_t limite, F&& exportar) {
    rlimit previo{};
    ::getrlimit(RLIMIT_FSIZE, &previo);
    const auto senal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit nuevo = previo;
    nuevo.rlim_cur = limite;
    ::setrlimit(RLIMIT_FSIZE, &nuevo);
    exportar();
    ::setrlimit(RLIMIT_FSIZE, &previo);
    std::signal(SIGXFSZ, senal);
}

} // namespace

class PruebaExportarFallas : public QObject {
    Q_OBJECT
private slots:
    void discoLleno_data() {
        QTest::addColumn<bool>("todo"); // "Exportar todo", or the page on screen
        QTest::addColumn<bool>("csv");
        QTest::newRow("todo, csv") << true << true;
        QTest::newRow("todo, xlsx") << true << false;
        QTest::newRow("página, csv") << false << true;
        QTest::newRow("página, xlsx") << false << false;
    }
    void discoLleno() {
        QFETCH(bool, todo);
        QFETCH(bool, csv);
        Planilla p(false);
        ABRIR_PLANILLA(p);
        p.crearClientes(3000);
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM CLIENTES ORDER BY ID"), 2000);
        QVERIFY(p.cargar());
        // The export folder holds only what the export writes.
        const QString carpeta = QDir(p.base.carpeta()).filePath(QStringLiteral("planillas"));
        QVERIFY(QDir().mkpath(carpeta));
        g.salida.carpeta = carpeta;
        const auto formato = csv ? FormatoExportacion::Csv : FormatoExportacion::Xlsx;
        ConLimiteDeTamano(16 * 1024, [&] {
            if (todo)
                g.ExportarTodo(formato);
            else
                g.ExportarPagina(formato, false);
        });
        QVERIFY(g.UltimoArchivoExportado().isEmpty());
        QCOMPARE(p.sesion->operador.mostrados.size(), size_t(1));
        const QString texto = p.sesion->operador.mostrados.front().texto;
        QVERIFY2(texto.startsWith(QStringLiteral("No se pudo escribir la planilla ")),
                 qPrintable(texto));
        // The cause, in Spanish first (the library's own words after it, as the detail).
        QVERIFY2(texto.contains(QStringLiteral("el archivo supera el tamaño que se permite "
                                               "escribir (File too large)")),
                 qPrintable(texto));
        if (!csv)
            QVERIFY2(texto.contains(QStringLiteral("No se pudo escribir el libro: ")),
                     qPrintable(texto));
        QCOMPARE(ArchivosEn(carpeta), QStringList());
        QCOMPARE(DescriptoresEn(carpeta), QStringList());

        // With room again, the same export is written.
        if (todo)
            g.ExportarTodo(formato);
        else
            g.ExportarPagina(formato, false);
        QVERIFY(!g.UltimoArchivoExportado().isEmpty());
        QCOMPARE(ArchivosEn(carpeta),
                 QStringList{QFileInfo(g.UltimoArchivoExportado()).fileName()});
    }

    // Cancelled from the progress display: the workbook given up leaves no descriptor open.
    void canceladaSinDescriptores() {
        Planilla p(false);
        ABRIR_PLANILLA(p);
        p.crearClientes(60000);
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM CLIENTES ORDER BY ID"), 2000);
        QVERIFY(p.cargar());
        const QString carpeta = QDir(p.base.carpeta()).filePath(QStringLiteral("planillas"));
        QVERIFY(QDir().mkpath(carpeta));
        g.salida.carpeta = carpeta;
        p.sesion->operador.cancelarEnAvance = 1;
        g.ExportarTodo(FormatoExportacion::Xlsx);
        QVERIFY(g.UltimoArchivoExportado().isEmpty());
        QCOMPARE(ArchivosEn(carpeta), QStringList());
        QCOMPARE(DescriptoresEn(carpeta), QStringList());
    }

    // An export killed midway (kill -9) left its hidden temporary file; the next export in the
    // folder removes it.
    void restosDeUnaExportacionAnterior() {
        Planilla p(false);
        ABRIR_PLANILLA(p);
        p.crearClientes(10);
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM CLIENTES ORDER BY ID"));
        QVERIFY(p.cargar());
        const QString carpeta = QDir(p.base.carpeta()).filePath(QStringLiteral("planillas"));
        QVERIFY(QDir().mkpath(carpeta));
        g.salida.carpeta = carpeta;
        const QStringList restos = {
            QStringLiteral(".~Planilla de Datos 2024-05-02 101010.xlsx.parcial"),
            QStringLiteral(".~Planilla de Datos 2024-05-02 101011.csv.x7k2m9.parcial")};
        for (const QString& r : restos) {
            QFile f(QDir(carpeta).filePath(r));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(60 * 1024 * 1024));
        }
        g.ExportarPagina(FormatoExportacion::Csv, false);
        QVERIFY(!g.UltimoArchivoExportado().isEmpty());
        QCOMPARE(ArchivosEn(carpeta),
                 QStringList{QFileInfo(g.UltimoArchivoExportado()).fileName()});
    }
};

QTEST_MAIN(PruebaExportarFallas)
#include "test_exportar_fallas.moc"
