// "Exportar todo" of 100,000 rows x 8 columns to .xlsx, streamed from the data sheet's statement,
// beside a raw libxlsxwriter loop writing the same cells in constant-memory mode (with and without
// reading them through the same driver first); its peak memory; and the export of one page of
// 2000 rows as the "Exportar a Excel" button does it. Engine from VQ_MOTOR (sqlite or pg).
#include "ApoyoPlanillaBanco.h"
#include "datasheet/CeldasHoja.h"
#include "datasheet/GrillaDatos.h"
#include "datasheet/VqDbGridUDB.h"
#include <QApplication>
#include <QDir>
#include <QVBoxLayout>
#include <xlsxwriter.h>

namespace {

constexpr int kFilas = 100000;

// Creates an eight-column table and inserts 100 batches of 1,000 rows in one transaction. For
// example, i = 1 gives (1, 'C000001', 'ARTICULO NUMERO 1', 1.25, 1, '02/02/2024', 'KG',
// 'OBSERVACION B'). The first arg fills both %1 markers.
void poblarExporta(BaseDePrueba& base) {
    QSqlDatabase db = base.directa();
    const bool pg = base.esPostgres();
    // ALTA is stored as varchar, so the dates reach both export paths as text.
    banco::ejecutar(db, QStringLiteral("CREATE TABLE EXPORTA8 (ID integer PRIMARY KEY, CODIGO "
                                       "varchar(10), NOMBRE varchar(50), IMPORTE numeric(19,4), "
                                       "CANTIDAD numeric(18,4), ALTA varchar(10), UNIDAD "
                                       "varchar(4), OBS varchar(40))"));
    banco::ejecutar(db, QStringLiteral("BEGIN"));
    for (int desde = 0; desde < kFilas; desde += 1000) {
        QStringList filas;
        for (int i = desde + 1; i <= desde + 1000; ++i)
            filas << QStringLiteral("(%1, 'C%2', 'ARTICULO NUMERO %1', %3, %4, '%5/%6/2024', "
                                    "'KG', 'OBSERVACION %7')")
                         .arg(i)
                         .arg(i, 6, 10, QLatin1Char('0'))
                         .arg(i * 1.25)
                         .arg(i % 97)
                         .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                         .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                         .arg(QChar(u'A' + i % 26));
        banco::ejecutar(db, QStringLiteral("INSERT INTO EXPORTA8 VALUES ") +
                                filas.join(QLatin1Char(',')));
    }
    banco::ejecutar(db, QStringLiteral("COMMIT"));
    // PostgreSQL gets VACUUM ANALYZE and SQLite gets ANALYZE, so both start the timings with fresh
    // statistics.
    banco::ejecutar(db, pg ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE"));
}

// Peak resident memory of the process so far, in megabytes.
double memoriaPico() {
    // Reads the VmHWM line, which is in kB, and divides by 1024. It returns 0 when the file or the
    // line is missing, so a failed read makes the reported gain meaningless rather than failing
    // the run.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith("VmHWM:"))
            return linea.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The raw loop: the cells written one by one with libxlsxwriter in constant-memory mode.
void escribirCrudo(const QString& ruta, const std::vector<std::vector<CeldaHoja>>& filas) {
    // The options are zeroed before constant-memory mode is turned on. In that mode libxlsxwriter
    // flushes each row once a later row is started, so cells must be written in row order, as this
    // loop does.
    lxw_workbook_options o{};
    o.constant_memory = LXW_TRUE;
    const QByteArray nombre = QFile::encodeName(ruta);
    lxw_workbook* libro = workbook_new_opt(nombre.constData(), &o);
    lxw_worksheet* hoja = workbook_add_worksheet(libro, nullptr);
    // One date format is shared by every date cell.
    lxw_format* fecha = workbook_add_format(libro);
    format_set_num_format(fecha, "dd/mm/yyyy");
    lxw_row_t f = 0;
    for (const auto& fila : filas) {
        lxw_col_t c = 0;
        for (const CeldaHoja& celda : fila) {
            // Numbers and dates get their own write calls, and any other cell type is written as a
            // string.
            if (celda.tipo == CeldaHoja::Numero) {
                worksheet_write_number(hoja, f, c, celda.numero, nullptr);
            } else if (celda.tipo == CeldaHoja::Fecha) {
                // Only the calendar date is kept; the time part is zero.
                lxw_datetime d{celda.fecha.year(), celda.fecha.month(), celda.fecha.day(), 0, 0, 0};
                worksheet_write_datetime(hoja, f, c, &d, fecha);
            } else {
                // The UTF-8 bytes are held in t for the duration of the write call.
                const QByteArray t = celda.texto.toUtf8();
                worksheet_write_string(hoja, f, c, t.constData(), nullptr);
            }
            ++c;
        }
        ++f;
    }
    // Closing the workbook is what writes the file out and frees the workbook.
    workbook_close(libro);
}

} // namespace

int main(int argc, char** argv) {
    banco::dibujarFueraDePantalla();
    QApplication app(argc, argv);
    const int veces = banco::vecesPedidas(3);
    BaseDePrueba base(false);
    if (!base.disponible()) {
        std::printf("exportar: %s\n", qPrintable(base.motivo()));
        return 0;
    }
    poblarExporta(base);
    OperadorQt operador;
    EntornoFijo entorno;
    banco::prepararEntorno(entorno, base);
    Contexto ctx(operador, entorno);
    if (!banco::abrirSesion(ctx, base)) return 1;
    const QString carpeta = QDir(base.carpeta()).filePath(QStringLiteral("exportadas"));
    QDir().mkpath(carpeta);
    std::printf("Exportar %d filas x 8 columnas (%s)\n", kFilas, qPrintable(base.motor()));

    QWidget ventana;
    auto* v = new QVBoxLayout(&ventana);
    auto* g = new VqDbGridUDB(ctx, &ventana);
    v->addWidget(g);
    operador.AsignarVentana(&ventana);
    g->pConnString = ctx.Principal().gConnString;
    g->SetSQL(QStringLiteral("SELECT * FROM EXPORTA8 ORDER BY ID"));
    g->SetPageSize(2000);
    g->salida.carpeta = carpeta;
    // The callback for opening the exported file does nothing but return true.
    g->salida.abrirArchivo = [](const QString&) { return true; };
    ventana.resize(1280, 800);
    ventana.show();
    g->LoadVqDBGrid();
    // Exporting starts only after loading has finished and all 100,000 rows are counted.
    banco::esperarHasta([&] { return !g->Cargando() && g->TotalRegistros() == kFilas; });
    // The same 8 columns in the sheet: the row numbers and the repeated key are hidden.
    g->MsFlexGrid->SetColWidth(0, 0);
    g->MsFlexGrid->SetColWidth(g->MsFlexGrid->Cols() - 1, 0);

    // The baseline peak is taken after the grid has loaded. VmHWM never goes down, so the later
    // difference is only the export's growth above anything reached before.
    const double picoAntes = memoriaPico();
    std::vector<double> todos, paginas;
    for (int i = 0; i < veces; ++i) {
        // Each round runs one full export and one export of the current 2,000-row page.
        todos.push_back(banco::medir(1, [&] { g->ExportarTodo(FormatoExportacion::Xlsx); }));
        paginas.push_back(
            banco::medir(1, [&] { g->ExportarPagina(FormatoExportacion::Xlsx, false); }));
    }
    const double picoExportar = memoriaPico() - picoAntes;
    // Without an exported file name the run exits 1.
    if (g->UltimoArchivoExportado().isEmpty()) return 1;

    // The raw loop, on cells read and typed beforehand; then reading them through the driver
    // and writing in one go.
    QSqlDatabase cruda = base.directa();
    std::vector<std::vector<CeldaHoja>> celdas;
    std::vector<double> crudos, crudosConLectura;
    // Reads forward only, so the driver need not keep the rows it has passed. String values become
    // text cells and all other values become numbers. No date cells come from this path, because
    // ALTA arrives as a string.
    const auto leer = [&] {
        celdas.clear();
        celdas.reserve(kFilas);
        QSqlQuery q(cruda);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT * FROM EXPORTA8 ORDER BY ID"));
        while (q.next()) {
            std::vector<CeldaHoja> fila;
            fila.reserve(8);
            // The eight columns are taken by position, in table order.
            for (int c = 0; c < 8; ++c) {
                CeldaHoja celda;
                const QVariant x = q.value(c);
                if (x.typeId() == QMetaType::QString) {
                    celda.texto = x.toString();
                } else {
                    celda.tipo = CeldaHoja::Numero;
                    celda.numero = x.toDouble();
                }
                fila.push_back(celda);
            }
            celdas.push_back(std::move(fila));
        }
    };
    const QString rutaCruda = QDir(carpeta).filePath(QStringLiteral("cruda.xlsx"));
    // Each round first times reading plus writing, then times writing alone. The second write
    // reuses the cells left by the first read.
    for (int i = 0; i < veces; ++i) {
        crudosConLectura.push_back(banco::medir(1, [&] {
            leer();
            escribirCrudo(rutaCruda, celdas);
        }));
        crudos.push_back(banco::medir(1, [&] { escribirCrudo(rutaCruda, celdas); }));
    }
    // The raw read must also have produced all 100,000 rows.
    if (celdas.size() != size_t(kFilas)) return 1;

    const auto mediana = [](std::vector<double> x) {
        std::sort(x.begin(), x.end());
        return x[x.size() / 2];
    };
    const double crudo = mediana(crudos), todo = mediana(todos);
    banco::informar("bucle crudo de libxlsxwriter (memoria constante)", crudo);
    banco::informar("lectura por el mismo driver y bucle crudo", mediana(crudosConLectura));
    banco::informar("planilla: Exportar todo (leer, tipar y escribir)", todo);
    banco::informar("planilla: exportar la pagina de 2000 filas", mediana(paginas));
    // The caps of 1.5 and 50 MB are printed beside the figures but not enforced; the return is 0
    // either way.
    std::printf("  razon Exportar todo / bucle crudo:            %6.2f  (tope 1.5)\n",
                todo / crudo);
    std::printf("  razon Exportar todo / lectura y bucle crudo:  %6.2f\n",
                todo / mediana(crudosConLectura));
    std::printf("  memoria pico ganada al exportar: %.1f MB (tope 50)\n", picoExportar);
    return 0;
}
