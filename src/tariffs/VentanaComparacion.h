#pragma once
#include "tariffs/ComparacionListas.h"
#include <QAbstractTableModel>
#include <QDialog>
#include <QHash>

class GraficoPrecios;
class QCheckBox;
class QLabel;
class QTableView;
class QTabWidget;

// The rows of a comparison as a table: destination, threshold, before, after, change in percent
// and what happened to the band.
class ModeloComparacion : public QAbstractTableModel {
    Q_OBJECT
public:
    ModeloComparacion(Comparacion comparacion, QStringList nombresDestino, QObject* padre);

    int rowCount(const QModelIndex& padre = QModelIndex()) const override;
    int columnCount(const QModelIndex& padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;

    // Only the bands that differ, or every band.
    void SoloDiferencias(bool solo);
    const Comparacion& Datos() const { return c_; }

private:
    Comparacion c_;
    QHash<QString, QString> nombres_; // code -> description
    std::vector<int> visibles_;
};

// "Comparar listas": before and after side by side, with a summary of bands added, removed,
// changed and equal; on its second page ("Gráfico") both on one chart of prices, before dashed
// and after solid, starting with the destinations that change.
class VentanaComparacion : public QDialog {
    Q_OBJECT
public:
    // `nombresDestino`: the grid's destination headers (description, blank, code).
    VentanaComparacion(const QString& antes, const QString& despues, Comparacion comparacion,
                       const QStringList& nombresDestino, QWidget* padre = nullptr);

    // What the chart needs beyond the bands: the caption of the unit of measure and, for each
    // side, whether its flat amounts are per unit ("Multiplicar el importe por la unidad de
    // medida"). Before the chart is first shown.
    void AsignarDatosGrafico(const QString& unidad, bool porUnidadAntes, bool porUnidadAhora);
    // The chart page, made the first time it is asked for (or shown).
    GraficoPrecios* Grafico();

    QLabel* lblResumen = nullptr;
    QCheckBox* chkSoloDiferencias = nullptr;
    QTableView* tblBandas = nullptr;
    ModeloComparacion* modelo = nullptr;
    QTabWidget* tabPaginas = nullptr;

private:
    QStringList nombresDestino_;
    QString unidad_;
    bool porUnidadAntes_ = false, porUnidadAhora_ = false;
    GraficoPrecios* grafico_ = nullptr;
};

// The comparison's summary line: "Agregadas: 2 · Quitadas: 0 · ...".
QString ResumenComparacion(const Comparacion& c);
