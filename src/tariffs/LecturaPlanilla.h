#pragma once
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

// Reading the first sheet of a spreadsheet file, row after row, as the texts of its cells:
//  - .xlsx: the zip container is opened with libzip and each part read with Qt's XML stream
//    reader, in chunks, so a workbook of any size is read in constant memory (the shared strings
//    apart). A number cell gives its value in the workstation's typed form
//    (NumeroComunComoTecleado: the file's "1.125" is "1,125" under Spanish conventions), a text
//    cell its text (shared, inline or a formula's result), a boolean "1" or "0", an error cell
//    its code ("#N/A").
//  - .csv (or .txt): UTF-8 with or without a byte-order mark (Windows-1252 when it is not
//    UTF-8); cells separated by ";", "," or a tab, whichever the first line uses most; cells
//    between double quotes may hold separators, line breaks and doubled quotes; CR LF, LF or CR
//    line ends.
// Rows that hold no cell are not given; cells missing before the last one of a row are empty.
// Reading runs on any thread: it touches no widget.

// Called with the sheet's row number (from 1) and the cells of that row (column A first).
using FilaPlanilla = std::function<void(int numero, const QStringList& celdas)>;

struct ControlLectura {
    // Set by another thread to stop the reading (the result is then `cancelada`).
    const std::atomic<bool>* cancelar = nullptr;
    // Written by the reading: thousandths of the file read so far.
    std::atomic<int>* avance = nullptr;
};

struct ResultadoLectura {
    bool leida = false;
    bool cancelada = false;
    QString error; // why it could not be read, in Spanish
};

ResultadoLectura LeerPlanilla(const QString& ruta, const FilaPlanilla& fila,
                              ControlLectura control = {});

// Splits text of delimited cells (`separador` between cells, cells between double quotes may
// hold separators, line breaks and doubled quotes, CR LF, LF or CR line ends) into records, each
// given to `registro` with all its cells, empty records included; a line end at the very end of
// the text closes the last record and opens none. False when cancelled through `control`.
bool PartirRegistros(QStringView texto, QChar separador,
                     const std::function<void(QStringList)>& registro,
                     const ControlLectura& control = {});

// The spreadsheet name of a column, from 1: 1 "A", 26 "Z", 27 "AA".
QString LetraColumna(int columna);
