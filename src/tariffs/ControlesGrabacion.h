#pragma once
#include <QString>

class GrillaTarifas;

// Checks of the band grid before a save, after the field validation: what the database would
// refuse with a key error, or what the save would silently leave out.
//  - a quantity ("Cant. Hasta") repeated in another row;
//  - a row with amounts whose quantity is 0 or below, or empty (its amounts would not be saved);
//  - a negative amount.
// A row without amounts and without a valid quantity is left alone: the save skips it, and
// nothing typed is lost.

struct ProblemaGrilla {
    int fila = 0;    // grid row (from 1) of the cell to select; 0: none
    int columna = 0; // grid column of that cell
    QString mensaje; // names the row and, for an amount, its destination

    bool hay() const { return fila > 0; }
};

// The first problem in reading order (row by row, the quantity before the amounts, left to
// right), or none.
ProblemaGrilla RevisarGrilla(const GrillaTarifas& grilla);
