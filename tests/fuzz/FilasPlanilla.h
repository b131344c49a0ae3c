#pragma once
// What the spreadsheet readers promise of every row they give: a row number from 1, at least one
// cell, the cells in column order inside the sheet, each holding a text or the reason it cannot
// be read, no text longer than a cell holds.
#include "ApoyoFuzz.h"
#include "tariffs/LecturaPlanilla.h"

inline void ExigirFilaPlanilla(int numero, const CeldasFila& celdas) {
    EXIGIR(numero > 0 && numero <= 1048576);
    EXIGIR(!celdas.empty());
    int anterior = -1;
    for (const CeldaPlanilla& c : celdas) {
        EXIGIR(c.columna > anterior && c.columna < kMaximoColumnas);
        anterior = c.columna;
        EXIGIR(!c.texto.isEmpty() || !c.problema.isEmpty());
        EXIGIR(c.texto.size() <= kMaximoCaracteresCelda);
    }
}
