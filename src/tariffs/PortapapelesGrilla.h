#pragma once
#include "tariffs/GrillaTarifas.h"
#include <QString>
#include <QStringList>
#include <vector>

// Blocks of the band grid through the clipboard, as spreadsheets exchange them: cells separated
// by tabs, rows by line ends.

// The cells of grid rows `fila0`..`fila1` (from 1) and columns `col0`..`col1` as text: tabs
// between cells, CR LF after each row (the last one included); a cell holding a tab, a line end
// or a double quote goes between double quotes, its quotes doubled.
QString TextoBloque(const ModeloGrilla& modelo, int fila0, int col0, int fila1, int col1);

// What a pasted text becomes for the grid, from column `columna` on, or why it cannot be pasted.
// Each cell is read for the column it falls on: the quantity and the amounts as numbers
// (regional or plain: "1.234,56", "12,50", "12.5"), written back as the grid writes numbers;
// the letter as "A" or "V" in either case. Empty cells stay empty. A cell longer than a
// spreadsheet cell holds (kMaximoCaracteresCelda) refuses the block as soon as it is met; a cell
// refused for what it holds is quoted by its first characters only (CitaCelda).
struct BloquePegado {
    std::vector<ModeloGrilla::Fila> filas; // the block's cells, normalised
    int ancho = 0;                         // columns of the widest row
    // Refused: the block row and column (from 0) of the offending cell and the message.
    bool valido = true;
    int filaMala = -1, columnaMala = -1;
    QString motivo;
};

// `filaGrilla` is the grid row (from 1) the block's first row goes to, for the messages;
// `cabeceras` the grid's headers (to name columns).
BloquePegado LeerBloquePegado(const QString& texto, int filaGrilla, int columna,
                              const QStringList& cabeceras);
