#pragma once
#include "datasheet/CeldasHoja.h"
#include "datasheet/SalidaExportacion.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// What goes above the rows of an exported sheet.
struct DisenoHoja {
    // Title line ("" none): the title in the first cell, `fecha` in the last exported column,
    // both red and bold. Subtitle line ("" none): the subtitle in the first cell, red and bold.
    QString titulo;
    QString fecha;
    QString subtitulo;
    // The header row: blue fill, white bold text, continuous borders.
    QStringList titulos;
    // Column widths in the spreadsheet's character units.
    QList<double> anchos;
    // Sheet columns (from 1) given the date format "d/m/yyyy;@".
    QList<int> columnasFecha;
};

// Writes one sheet, row after row, in constant memory: nothing of the rows already written is
// kept. The file is written through EscrituraSegura: under a temporary name in the target's
// folder (where temporary files that earlier runs abandoned are removed), taking its name only
// when Cerrar succeeds and only over an absent or regular file. A failed write (a full disk) makes
// Cerrar fail; Cerrar, Descartar or destruction close the file on every path and leave no file
// behind but a complete one.
class EscritorHoja {
public:
    virtual ~EscritorHoja() = default;
    virtual bool Abrir(const QString& ruta, QString& error) = 0;
    virtual void Preparar(const DisenoHoja& diseno) = 0;
    virtual void Fila(const std::vector<CeldaHoja>& celdas) = 0;
    virtual bool Cerrar(QString& error) = 0;
    virtual void Descartar() = 0;
};

// .xlsx through libxlsxwriter in constant-memory mode: numbers as numbers, dates as date cells
// shown dd/mm/yyyy (a sheet holding a date has its columns fitted to their contents), other
// cells as text, font size 11. .csv: one line a row, ";" between cells, CR LF line ends, numbers
// with a decimal comma, dates dd/mm/yyyy, texts as TextoSeguroCsv gives them (no formula can
// start one), quoted when they hold ";", quotes or line ends.
std::unique_ptr<EscritorHoja> CrearEscritor(FormatoExportacion formato);

// The file extension of a format, with its dot.
QString ExtensionFormato(FormatoExportacion formato);
