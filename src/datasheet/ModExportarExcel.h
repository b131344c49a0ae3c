#pragma once
#include "datasheet/CeldasHoja.h"
#include "datasheet/SalidaExportacion.h"
#include <QDateTime>
#include <QString>

class Contexto;
class QWidget;

// What the export reads of a grid, addressed as the family's flexible grid: row 0 holds the
// captions, widths are in twips (-1: the grid's default width).
class GrillaExportable {
public:
    virtual ~GrillaExportable() = default;
    virtual int Rows() const = 0;
    virtual int Cols() const = 0;
    virtual QString TextArray(int columna) const = 0;
    virtual int ColWidth(int columna) const = 0;
    virtual QString TextMatrix(int fila, int columna) const = 0;
    // How a column's cells go to the sheet, by the column's type in the database; Desconocida
    // when the grid does not know it.
    virtual ClaseColumna Clase(int columna) const {
        (void)columna;
        return ClaseColumna::Desconocida;
    }
};

// A grid column goes to the sheet when it is wider than 50 twips or has the default width (-1).
bool ColumnaExportada(int anchoTwips);

// Copies what the grid shows into a new workbook (or .csv file) in the export folder: optional
// title and subtitle lines, the header row of the exported columns (widths: twips / 90), then
// every data row, each cell typed by its column's class (CeldaDeTexto); date columns
// `ColumnaFecha1..3` (sheet columns from 1; below 1 none) take the format "d/m/yyyy;@". The
// progress display "Exportando a Excel" steps once per row and cannot cancel. The file is then
// shown (MostrarArchivoExportado) and, with `VistaPrevia`, the print preview of the sheet. Returns
// the file written, or "" when it could not be written (the person is told why).
QString ExportarGrilla(Contexto& ctx, const GrillaExportable& grilla, bool VistaPrevia,
                       const QString& Titulo, const QString& Subtitulo, qint16 ColumnaFecha1,
                       qint16 ColumnaFecha2, qint16 ColumnaFecha3, const SalidaExportacion& salida,
                       FormatoExportacion formato = FormatoExportacion::Xlsx,
                       QWidget* padre = nullptr);

// The export folder of `salida` (created when missing).
QString CarpetaExportacion(Contexto& ctx, const SalidaExportacion& salida);
// A new file name in `carpeta`: "Planilla de Datos yyyy-mm-dd hhmmss" + extension, with " (2)",
// " (3)" ... when the name is taken.
QString NombreArchivoExportacion(const QString& carpeta, const QDateTime& momento,
                                 const QString& extension);
// Opens the file with the desktop's program for its kind, when the desktop has one (asked to
// xdg-mime); false otherwise.
bool AbrirConProgramaPredeterminado(const QString& ruta);
// Opens the written file (salida.abrirArchivo), or tells where it is when no program can.
void MostrarArchivoExportado(Contexto& ctx, const SalidaExportacion& salida, const QString& ruta);
// Our own print preview of a sheet (Qt's print preview dialog), modal.
void MostrarVistaPrevia(const HojaImpresa& hoja, QWidget* padre);
// Draws the sheet on the pages of `impresora`'s device.
void ImprimirHoja(const HojaImpresa& hoja, class QPrinter* impresora);
