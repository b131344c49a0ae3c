#pragma once
#include "tariffs/GrillaTarifas.h"
#include <QStringList>

// The texts of a band grid, for comparing one state of it with another.

// Every cell of the band rows (row 1 on), row by row.
inline QStringList CeldasGrilla(const GrillaTarifas& g) {
    QStringList r;
    for (int f = 1; f < g.Rows(); ++f)
        for (int c = 0; c < g.Cols(); ++c)
            r << g.TextMatrix(f, c);
    return r;
}

// The rows from `desde` (0: the header row too), each as its cells joined by "|".
inline QStringList FilasGrilla(const GrillaTarifas& g, int desde = 1) {
    QStringList r;
    for (int f = desde; f < g.Rows(); ++f) {
        QStringList celdas;
        for (int c = 0; c < g.Cols(); ++c)
            celdas << g.TextMatrix(f, c);
        r << celdas.join(QLatin1Char('|'));
    }
    return r;
}
