#pragma once
#include "tariffs/ImportacionBandas.h"
#include <QDialog>

class QLabel;
class QTableWidget;

// The report of an import that was refused: every problem of the sheet, one line each, with its
// row and column, before anything changed.
class VentanaInformeImportacion : public QDialog {
    Q_OBJECT
public:
    VentanaInformeImportacion(const QString& archivo, const ResultadoImportacion& resultado,
                              QWidget* padre = nullptr);

    QLabel* lblResumen = nullptr;
    QTableWidget* tblProblemas = nullptr;
};

// The summary of an accepted import, as the clerk is told it; `destinosGrilla` is the number of
// destination columns of the grid (every one of them is saved for each threshold).
QString ResumenImportacion(const QString& archivo, const ResultadoImportacion& resultado,
                           int destinosGrilla);
// The question asked before an import of more bands than a large list has (`tope`) is taken.
QString PreguntaImportacionGrande(const QString& archivo, const ResultadoImportacion& resultado,
                                  int destinosGrilla, int tope);
