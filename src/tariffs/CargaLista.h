#pragma once
#include <QString>

class GrillaTarifas;
class Operador;
class Recordset;

// Loading a list's bands into the grid.
//
// Every band of the list is read with one statement, in quantity order; each quantity becomes one
// grid row and each band goes into the column of its destination (found through the last 4
// characters of the column headers). A cell shows Valor when it is not 0 and Banda otherwise; a
// destination without a band leaves its cell empty. The row's letter is "A" when Banda is
// positive and "V" when Valor is positive, taken from the last destination column (left to
// right) that holds a positive amount; a row without one keeps an empty letter.

// The statement that reads the bands of list `codigo` (already formatted to 4 characters).
QString SentenciaBandas(const QString& codigo);

struct ResultadoCarga {
    int filas = 0;          // grid rows added
    bool cancelada = false; // the person cancelled from the progress display
};

// Appends one grid row per quantity of `bandas` (the result of SentenciaBandas, positioned on its
// first row) to a grid that has its columns headed. The progress display, opened by the caller,
// is stepped with "Leyendo, espere por Favor..." once per row; when it reports a cancel, the rows
// added so far stay and the rest is not read.
ResultadoCarga LlenarGrilla(GrillaTarifas& grilla, Recordset& bandas, Operador& operador);

// The hint the message panel shows a clerk until the first list is opened.
QString AyudaAbrirLista();
