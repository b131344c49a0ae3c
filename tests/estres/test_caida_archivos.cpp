// Files written or read by a process that dies: a child process of this program exports a sheet
// (.xlsx, .csv), writes a report's PDF or imports a workbook into the editor, and is killed
// (SIGKILL) at moments spread over the work. After every kill no file under a final name is
// partial and the file imported is as it was; once the program has run again no temporary file
// is left in the folder; the database is the same as before an import that was killed.
// VQ_PRUEBA_LARGA (minutes: started before the short tests)
#include "../../bench/ApoyoBanco.h"
#include "OperadorGuionado.h"
#include "Sanitizadores.h"
#include "datasheet/EscritorHoja.h"
#include "datasheet/ModExportarExcel.h"
#include "platform/Controles.h"
#include "platform/Texto.h"
#include "report/LineaComandoReporte.h"
#include "report/ReportesPorDefecto.h"
#include "tariffs/GrillaTarifas.h"
#include "tariffs/LecturaPlanilla.h"
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdio>

namespace {

const QByteArray kEmpieza = QByteArrayLiteral("EMPIEZA");
const QByteArray kTermina = QByteArrayLiteral("TERMINA");

// Rows of the exported sheet: enough for the export to last a while, fewer under the sanitizers
// (the moments of the kills follow the length of a whole run either way).
int filasExportadas() {
    return kSanitizadores ? 2000 : 30000;
}
// Moments of the kills: ten, five under the sanitizers.
constexpr int kMuertes = kSanitizadores ? 5 : 10;
// The list of the report and of the import: list 1 (60,000 bands); under the sanitizers list 3,
// its first 20 thresholds (6,000 bands).
const QString kLista = kSanitizadores ? QStringLiteral("3") : QStringLiteral("1");
// Thresholds of the workbook imported.
constexpr int kUmbralesImportados = kSanitizadores ? 20 : banco::kUmbrales;

// A grid of `filas` rows of numbers and texts, made up as it is read.
class GrillaInventada : public GrillaExportable {
public:
    explicit GrillaInventada(int filas) : filas_(filas) {}
    int Rows() const override { return filas_ + 1; }
    int Cols() const override { return 10; }
    QString TextArray(int c) const override { return QStringLiteral("Columna %1").arg(c); }
    int ColWidth(int) const override { return 1200; }
    QString TextMatrix(int f, int c) const override {
        if (f == 0) return TextArray(c);
        if (c % 3 == 2) return QStringLiteral("texto %1 de la columna %2").arg(f).arg(c);
        return TextoNumero(f * 10.0 + c + 0.25);
    }

private:
    int filas_;
};

// The child: argument 2 the work ("xlsx", "csv", "pdf", "importar"), 3 the folder of the files,
// 4 the application folder, 5-7 the database's server, name and user. "EMPIEZA" on the standard
// output marks the start of the work, "TERMINA" its end; the process then ends at once.
int trabajarComoHijo(const QStringList& args) {
    if (args.size() < 8) return 2;
    const QString trabajo = args.at(2), carpeta = args.at(3);
    OperadorGuionado operador;
    operador.respuestaPorDefecto = Respuesta::Cancelar;
    EntornoFijo entorno;
    entorno.ahora = QDateTime::currentDateTime();
    entorno.carpetaAplicacion = args.at(4);
    entorno.carpetaAlternativa = args.at(4);
    Contexto ctx(operador, entorno);
    auto marca = [](const QByteArray& m) {
        std::printf("%s\n", m.constData());
        std::fflush(stdout);
    };
    int estado = 0;
    if (trabajo == QLatin1String("xlsx") || trabajo == QLatin1String("csv")) {
        SalidaExportacion salida;
        salida.carpeta = carpeta;
        salida.abrirArchivo = [](const QString&) { return true; };
        const GrillaInventada grilla(filasExportadas());
        marca(kEmpieza);
        const QString escrito = ExportarGrilla(
            ctx, grilla, false, QString(), QString(), 0, 0, 0, salida,
            trabajo == QLatin1String("csv") ? FormatoExportacion::Csv : FormatoExportacion::Xlsx);
        marca(kTermina);
        estado = escrito.isEmpty() ? 4 : 0;
    } else if (trabajo == QLatin1String("pdf")) {
        const QString linea = QStringLiteral("@Server=%1; @DbName=%2; @Usuario=%3; @Password=;")
                                  .arg(args.at(5), args.at(6), args.at(7));
        marca(kEmpieza);
        estado = EjecutarPedidoReporte(
            ctx, LeerPedidoReporte({QStringLiteral("--reporte"), QStringLiteral("rp_TARIFASENCO"),
                                    QStringLiteral("--lista"), kLista, QStringLiteral("--pdf"),
                                    QDir(carpeta).filePath(QStringLiteral("lista.pdf")), linea}));
        marca(kTermina);
    } else if (trabajo == QLatin1String("importar")) {
        DB_Dll& d = ctx.Principal();
        d.AsignarServidor(args.at(5));
        d.gDBName = args.at(6);
        d.gUsuario = args.at(7);
        d.OpenServerADODB(false, 3, QString(), true, true);
        if (!d.gOpenFlag) return 3;
        ctx.sesion.gUsuarioLogeado = d.gUsuario;
        FrmTarifas v(ctx);
        v.resize(1280, 800);
        v.show();
        v.Iniciar();
        v.txtFields[0]->setText(kLista);
        v.CampoValida(v.txtFields[0]);
        if (v.MSFlexGrid1->Rows() < 2) return 4;
        operador.archivos.push_back(QDir(carpeta).filePath(QStringLiteral("bandas.xlsx")));
        marca(kEmpieza);
        v.ImportarBandas();
        marca(kTermina);
        // The grid holds the workbook's amounts: threshold 1, destination 1 plus seven.
        const QString celda = v.MSFlexGrid1->TextMatrix(1, 2);
        const bool avisado = operador.todo().contains(
            QStringLiteral("Se importaron %1 umbrales").arg(kUmbralesImportados));
        estado =
            std::fabs(LeerNumero(celda) - (banco::importe(1, 1) + 7)) < 1e-6 && avisado ? 0 : 5;
    } else {
        return 2;
    }
    std::_Exit(estado);
}

QStringList archivosEn(const QString& carpeta) {
    QStringList r = QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System);
    r.sort();
    return r;
}

bool esTemporal(const QString& nombre) {
    return nombre.startsWith(QLatin1String(".~")) && nombre.endsWith(QLatin1String(".parcial"));
}

QByteArray huella(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class PruebaCaidaArchivos : public QObject {
    Q_OBJECT

    std::unique_ptr<BaseDePrueba> base;
    QSet<QString> enteros;

    static bool esperarMarca(QProcess& hijo, const QByteArray& marca, QByteArray& salida) {
        while (!salida.contains(marca)) {
            if (!hijo.waitForReadyRead(120000)) return false;
            salida += hijo.readAllStandardOutput();
        }
        return true;
    }

    bool lanzar(QProcess& hijo, const QString& trabajo, const QString& carpeta,
                QByteArray& salida) {
        hijo.setProcessChannelMode(QProcess::SeparateChannels);
        hijo.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--hijo"), trabajo, carpeta, base->carpeta(), base->servidor(),
                    base->baseDeDatos(), base->usuario()});
        if (!hijo.waitForStarted(30000)) return false;
        return esperarMarca(hijo, kEmpieza, salida);
    }

    // What is wrong with a file under its final name ("" when it is whole).
    static QString problemaDeArchivo(const QString& trabajo, const QString& ruta) {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("no se abre");
        const QByteArray datos = f.readAll();
        if (trabajo == QLatin1String("pdf")) {
            if (!datos.startsWith("%PDF-") || !datos.trimmed().endsWith("%%EOF"))
                return QStringLiteral("PDF incompleto (%1 bytes)").arg(datos.size());
            return QString();
        }
        const int filas = filasExportadas();
        if (trabajo == QLatin1String("csv")) {
            const QList<QByteArray> lineas = datos.split('\n');
            // The header, every row, and nothing after the last line end.
            if (lineas.size() != filas + 2 || !lineas.last().isEmpty() ||
                !lineas.at(filas).startsWith(TextoNumeroHoja(filas * 10.0 + 0.25).toUtf8()))
                return QStringLiteral("CSV de %1 lineas").arg(lineas.size());
            return QString();
        }
        int ultima = 0;
        QString primera;
        const ResultadoLectura r = LeerPlanilla(ruta, [&](int numero, const CeldasFila& celdas) {
            ultima = numero;
            if (numero == filas + 1 && !celdas.empty()) primera = celdas.front().texto;
        });
        if (!r.leida) return QStringLiteral("libro ilegible: ") + r.error;
        if (ultima != filas + 1 || LeerNumero(primera) != filas * 10.0 + 0.25)
            return QStringLiteral("libro hasta la fila %1 (%2)").arg(ultima).arg(primera);
        return QString();
    }

    // Problems of the folder: a partial file under a final name, or (when `limpia`) any
    // temporary file. Files already found whole, unchanged since, are not read again.
    QStringList revisarCarpeta(const QString& trabajo, const QString& carpeta, bool limpia) {
        QStringList r;
        for (const QString& n : archivosEn(carpeta)) {
            if (esTemporal(n)) {
                if (limpia) r << QStringLiteral("quedó el temporal ") + n;
                continue;
            }
            if (trabajo == QLatin1String("importar")) continue; // the workbook read
            const QFileInfo info(QDir(carpeta).filePath(n));
            const QString firma = info.filePath() + QString::number(info.size()) +
                                  info.lastModified().toString(Qt::ISODateWithMs);
            if (enteros.contains(firma)) continue;
            const QString p = problemaDeArchivo(trabajo, info.filePath());
            if (p.isEmpty())
                enteros.insert(firma);
            else
                r << n + QStringLiteral(": ") + p;
        }
        return r;
    }

    // The database as a few figures: every list's header and a sum over its bands.
    QString estadoBase() {
        QSqlQuery q(base->directa());
        QString r;
        if (!q.exec(
                QStringLiteral("SELECT IdTarea, Descripcion FROM V_TA_TAREAS ORDER BY IdTarea")))
            return q.lastError().text();
        while (q.next())
            r += q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() +
                 QLatin1Char('\n');
        if (!q.exec(QStringLiteral("SELECT IdTarea, COUNT(*), SUM(Banda + Valor + Cantidad) FROM "
                                   "PORTEZONAENCO GROUP BY IdTarea ORDER BY IdTarea")))
            return q.lastError().text();
        while (q.next())
            r += q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() +
                 QLatin1Char('|') + QString::number(q.value(2).toDouble(), 'f', 4) +
                 QLatin1Char('\n');
        return r;
    }

    // The workbook imported: list 1's bands, every amount plus seven, titled by the codes.
    bool escribirLibroBandas(const QString& ruta) {
        auto escritor = CrearEscritor(FormatoExportacion::Xlsx);
        QString error;
        if (!escritor->Abrir(ruta, error)) return false;
        DisenoHoja diseno;
        diseno.titulos << QStringLiteral("Cant. Hasta") << QStringLiteral("A o V");
        for (int d = 1; d <= banco::kUnidades; ++d)
            diseno.titulos << banco::codigoUnidad(d);
        escritor->Preparar(diseno);
        for (int u = 1; u <= kUmbralesImportados; ++u) {
            std::vector<CeldaHoja> celdas;
            celdas.push_back({CeldaHoja::Numero, QString(), banco::cantidad(u), {}});
            celdas.push_back({CeldaHoja::Texto,
                              banco::esAforo(u) ? QStringLiteral("A") : QStringLiteral("V"),
                              0,
                              {}});
            for (int d = 1; d <= banco::kUnidades; ++d)
                celdas.push_back({CeldaHoja::Numero, QString(), banco::importe(u, d) + 7, {}});
            escritor->Fila(celdas);
        }
        return escritor->Cerrar(error);
    }

private slots:
    void initTestCase() {
        base = std::make_unique<BaseDePrueba>(false);
        if (!base->disponible()) QSKIP(qPrintable(base->motivo()));
        banco::poblar(*base);
        QSqlQuery q(base->directa());
        QVERIFY2(q.exec(QStringLiteral(
                     "INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, TasaIVA, HabilitarPara, "
                     "ADomicilio, RetDomicilio, PorUd, HorasEstimadas, SEGUNDOS, "
                     "PIDEFHPRESENTACION, PIDEFHEMISION, PIDENROEXP, PIDEFHENTREGA) SELECT '   3', "
                     "'LISTA MEDIANA', TasaIVA, HabilitarPara, ADomicilio, RetDomicilio, PorUd, "
                     "HorasEstimadas, SEGUNDOS, PIDEFHPRESENTACION, PIDEFHEMISION, PIDENROEXP, "
                     "PIDEFHENTREGA FROM V_TA_TAREAS WHERE IdTarea = '   1'")),
                 qPrintable(q.lastError().text()));
        QVERIFY2(q.exec(QStringLiteral(
                     "INSERT INTO PORTEZONAENCO (IdTarea, UnidadMedida, IdUnegOrigen, "
                     "IdUnegDestino, Cantidad, Banda, Valor) SELECT '   3', UnidadMedida, "
                     "IdUnegOrigen, IdUnegDestino, Cantidad, Banda, Valor FROM PORTEZONAENCO "
                     "WHERE IdTarea = '   1' AND Cantidad <= 100")),
                 qPrintable(q.lastError().text()));
        CrearReportesPorDefecto(base->carpeta());
    }

    void matarAMitad_data() {
        QTest::addColumn<QString>("trabajo");
        QTest::newRow("exportar xlsx") << QStringLiteral("xlsx");
        QTest::newRow("exportar csv") << QStringLiteral("csv");
        QTest::newRow("informe pdf") << QStringLiteral("pdf");
        QTest::newRow("importar bandas") << QStringLiteral("importar");
    }
    void matarAMitad() {
        QFETCH(QString, trabajo);
        const bool importar = trabajo == QLatin1String("importar");
        QTemporaryDir carpetaTemporal;
        const QString carpeta = carpetaTemporal.path();
        const QString libro = QDir(carpeta).filePath(QStringLiteral("bandas.xlsx"));
        if (importar) QVERIFY(escribirLibroBandas(libro));
        const QByteArray huellaLibro = importar ? huella(libro) : QByteArray();
        const QString antes = estadoBase();

        // A whole run, timed from its start to its end.
        auto correrEntero = [&](qint64* duracion) {
            QProcess entero;
            QByteArray salida;
            QVERIFY(lanzar(entero, trabajo, carpeta, salida));
            QElapsedTimer reloj;
            reloj.start();
            QVERIFY(esperarMarca(entero, kTermina, salida));
            if (duracion) *duracion = reloj.elapsed();
            qInfo().noquote() << trabajo << QStringLiteral("entero en") << reloj.elapsed() << "ms";
            QVERIFY(entero.waitForFinished(120000));
            QCOMPARE(entero.exitStatus(), QProcess::NormalExit);
            QVERIFY2(entero.exitCode() == 0, entero.readAllStandardError().constData());
        };
        qint64 duracion = 0;
        correrEntero(&duracion);
        if (QTest::currentTestFailed()) return;
        QStringList fallas = revisarCarpeta(trabajo, carpeta, true);

        int muertos = 0;
        for (int i = 0; i < kMuertes; ++i) {
            QProcess hijo;
            QByteArray salida;
            QVERIFY(lanzar(hijo, trabajo, carpeta, salida));
            QTest::qSleep(static_cast<int>(duracion * 0.95 * (i + 0.5) / kMuertes));
            if (hijo.state() == QProcess::Running && !salida.contains(kTermina)) {
                hijo.kill();
                ++muertos;
            }
            QVERIFY(hijo.waitForFinished(120000));
            for (const QString& f : revisarCarpeta(trabajo, carpeta, false))
                fallas << QStringLiteral("muerte %1: %2").arg(i).arg(f);
            if (importar && huella(libro) != huellaLibro)
                fallas << QStringLiteral("muerte %1: el libro importado cambió").arg(i);
            if (estadoBase() != antes) fallas << QStringLiteral("muerte %1: la base cambió").arg(i);
        }

        // The program runs again: what the killed ones left is gone.
        correrEntero(nullptr);
        if (QTest::currentTestFailed()) return;
        fallas << revisarCarpeta(trabajo, carpeta, true);
        QCOMPARE(estadoBase(), antes);
        QVERIFY2(fallas.isEmpty(), qPrintable(fallas.join(QLatin1Char('\n'))));
        QVERIFY2(muertos >= kMuertes - 2,
                 qPrintable(QStringLiteral("solo %1 muertes durante el trabajo").arg(muertos)));
        if (importar) QCOMPARE(archivosEn(carpeta), QStringList{QStringLiteral("bandas.xlsx")});
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "580000");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1 && args.at(1) == QLatin1String("--hijo")) return trabajarComoHijo(args);
    PruebaCaidaArchivos prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "test_caida_archivos.moc"
