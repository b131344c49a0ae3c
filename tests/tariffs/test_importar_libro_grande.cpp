// A workbook of more than 20 MB imported through the window: the window keeps answering while
// it is read (its timers fire, the progress display steps), the whole sheet is read and its
// problem reported, and a cancel from the progress display leaves everything as it was.
// VQ_PRUEBA_LARGA (minutes: started before the short tests)
#include "ApoyoImportacion.h"
#include "ApoyoTarifas.h"
#include "Modal.h"
#include "Sanitizadores.h"
#include "tariffs/VentanaImportacion.h"
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTimer>
#include <xlsxwriter.h>

namespace {

// Thresholds down column A, the A/V letter, amounts for the 16 destinations of the
// demonstration, with as many decimals as a price list carries (so the file does not shrink to
// nothing when compressed). Row 3 repeats row 2's threshold: the one problem of the sheet.
bool escribirLibroGrande(const QString& ruta, int filas) {
    lxw_workbook_options opciones{};
    opciones.constant_memory = LXW_TRUE;
    const QByteArray nombre = ruta.toUtf8();
    lxw_workbook* libro = workbook_new_opt(nombre.constData(), &opciones);
    if (!libro) return false;
    lxw_worksheet* hoja = workbook_add_worksheet(libro, nullptr);
    worksheet_write_string(hoja, 0, 0, "Cant. Hasta", nullptr);
    worksheet_write_string(hoja, 0, 1, "A o V", nullptr);
    for (int d = 1; d <= 16; ++d)
        worksheet_write_number(hoja, 0, static_cast<lxw_col_t>(d + 1), d, nullptr);
    QRandomGenerator azar(20260912);
    for (int f = 1; f <= filas; ++f) {
        worksheet_write_number(hoja, static_cast<lxw_row_t>(f), 0, f == 2 ? 1 : f, nullptr);
        worksheet_write_string(hoja, static_cast<lxw_row_t>(f), 1, f % 2 ? "A" : "V", nullptr);
        for (int d = 1; d <= 16; ++d)
            worksheet_write_number(hoja, static_cast<lxw_row_t>(f), static_cast<lxw_col_t>(d + 1),
                                   azar.bounded(10000000) / 1000.0, nullptr);
    }
    return workbook_close(libro) == LXW_NO_ERROR;
}

} // namespace

class PruebaImportarLibroGrande : public QObject {
    Q_OBJECT

private slots:
    void libroDeVeinteMegas() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        const QString antes = e.g().TextMatrix(2, 2);
        QTemporaryDir carpeta;
        const QString libro = carpeta.filePath(QStringLiteral("grande.xlsx"));
        // More than 20 MB; a quarter of it under the sanitizers, where reading it costs as much.
        QVERIFY(escribirLibroGrande(libro, kSanitizadores ? 40000 : 160000));
        QVERIFY2(QFileInfo(libro).size() > (kSanitizadores ? 5 : 20) * 1000 * 1000,
                 qPrintable(QString::number(QFileInfo(libro).size())));

        // A timer of the window's thread: it only fires while that thread answers.
        int latidos = 0;
        QTimer reloj;
        QObject::connect(&reloj, &QTimer::timeout, [&] { ++latidos; });
        reloj.start(20);
        QString resumen;
        QStringList lineas;
        auto espera = AlAbrirseModal(
            [&](QWidget* w) {
                auto* v = qobject_cast<VentanaInformeImportacion*>(w);
                QVERIFY(v);
                resumen = v->lblResumen->text();
                for (int f = 0; f < v->tblProblemas->rowCount(); ++f)
                    lineas << v->tblProblemas->item(f, 2)->text();
            },
            240); // the report comes after the whole sheet is read: long on a busy machine
        e.op().archivos.push_back(libro);
        QTest::mouseClick(e.v().CmdImportar, Qt::LeftButton);
        reloj.stop();
        QVERIFY2(latidos >= 3, qPrintable(QString::number(latidos)));
        // The progress display stepped while the sheet was read, up to its end.
        const QStringList& avances = e.op().avances;
        QVERIFY2(avances.size() >= 3, qPrintable(avances.join(QLatin1Char('|'))));
        QCOMPARE(e.op().progresosAbiertos, e.op().progresosCerrados);
        QVERIFY(resumen.contains(QStringLiteral("grande.xlsx tiene 1 problema.")));
        QCOMPARE(lineas,
                 QStringList{QStringLiteral("Fila 3, columna A: el umbral «1» ya está en la fila "
                                            "2.")});
        QCOMPARE(e.g().Rows(), 5);
        QCOMPARE(e.g().TextMatrix(2, 2), antes);

        // Cancelled from the progress display: no report, no message, nothing changed.
        e.op().avances.clear();
        e.op().cancelarEnAvance = 2;
        bool informe = false;
        auto otra = AlAbrirseModal([&](QWidget*) { informe = true; });
        e.op().archivos.push_back(libro);
        QTest::mouseClick(e.v().CmdImportar, Qt::LeftButton);
        QVERIFY(!informe);
        QVERIFY(e.op().avances.size() >= 2);
        QCOMPARE(e.op().progresosAbiertos, e.op().progresosCerrados);
        QVERIFY(Mensajes(e.op()).isEmpty());
        QCOMPARE(e.g().Rows(), 5);
        QCOMPARE(e.g().TextMatrix(2, 2), antes);
    }
};

QTEST_MAIN(PruebaImportarLibroGrande)
#include "test_importar_libro_grande.moc"
