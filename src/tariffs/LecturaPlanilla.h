#pragma once
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <vector>

// Reading the first sheet of a spreadsheet file, row after row, as the texts of its cells:
//  - .xlsx: the zip container is opened with libzip and each part read with Qt's XML stream
//    reader, in chunks, in bounded memory whatever the layout: a part may not pass 1 GB
//    decompressed, nothing between two tags nor any tag may pass 1 MB (TopesXml), the shared
//    strings may not pass 64 million characters nor 16 million texts, and a row holds only the
//    cells it has. A number cell gives its value in the workstation's typed form
//    (NumeroComunComoTecleado: the file's "1.125" is "1,125" under Spanish conventions), a text
//    cell its text (shared, inline or a formula's result), an error cell its code ("#N/A"). A
//    cell that cannot be read as what it shows is given with the reason (a boolean, a formula
//    saved without its result, a shared string the workbook does not have, an entity), for the
//    reader of the rows to report. A cell reference beyond column XFD (16.384) or row 1.048.576
//    is damage.
//  - .csv (or .txt), up to 256 MB: UTF-8 with or without a byte-order mark (Windows-1252 when it
//    is not UTF-8); cells separated by ";", "," or a tab, whichever the first line uses most;
//    cells between double quotes may hold separators, line breaks and doubled quotes; CR LF, LF
//    or CR line ends; at most 16.384 columns.
// A cell of more than 32.767 characters (what a spreadsheet cell holds), in either form or in
// the shared strings, stops the reading with its place. Rows that hold no cell are not given.
// Reading runs on any thread: it touches no widget. Cancelling is seen at every row.

// The most characters a spreadsheet cell holds.
constexpr int kMaximoCaracteresCelda = 32767;
// The last column of a spreadsheet (XFD).
constexpr int kMaximoColumnas = 16384;

// One cell of a row: its column (from 0) and its text, or why it cannot be read.
struct CeldaPlanilla {
    int columna = 0;
    QString texto;
    QString problema; // not empty: the cell cannot be read ("es un valor lógico (VERDADERO)")
};
// The cells of a row that hold something, in column order.
using CeldasFila = std::vector<CeldaPlanilla>;

// Called with the sheet's row number (from 1) and the cells of that row.
using FilaPlanilla = std::function<void(int numero, const CeldasFila& celdas)>;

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

// How a splitting of records ended.
struct FinParticion {
    bool cancelada = false;
    // A cell longer than kMaximoCaracteresCelda stopped it: its record and cell (from 0);
    // -1 when none did.
    qsizetype registroLargo = -1;
    int celdaLarga = -1;
    bool completa() const { return !cancelada && registroLargo < 0; }
};

// Splits text of delimited cells (`separador` between cells, cells between double quotes may
// hold separators, line breaks and doubled quotes, CR LF, LF or CR line ends) into records, each
// given to `registro` with all its cells, empty records included; a line end at the very end of
// the text closes the last record and opens none. Stops when cancelled through `control` or at
// a cell longer than kMaximoCaracteresCelda (before gathering more of it).
FinParticion PartirRegistros(QStringView texto, QChar separador,
                             const std::function<void(QStringList)>& registro,
                             const ControlLectura& control = {});

// The spreadsheet name of a column, from 1: 1 "A", 26 "Z", 27 "AA".
QString LetraColumna(int columna);
