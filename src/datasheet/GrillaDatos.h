#pragma once
#include "datasheet/ModExportarExcel.h"
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QStringList>
#include <QTableView>
#include <vector>

// The rows of one page of the data sheet, addressed as the family's flexible grid: row 0 holds
// the captions and column 0 the row numbers (both fixed, shown as the view's headers); rows and
// columns 1 and up are the cells. Every cell holds its text.
class ModeloPagina : public QAbstractTableModel {
    Q_OBJECT
public:
    using Fila = std::vector<QString>;

    explicit ModeloPagina(QObject* padre = nullptr) : QAbstractTableModel(padre) {}

    // Replaces everything: captions (columns 1 and up) and rows; colours and numbers cleared.
    // The columns marked in `numericas` (by position, from the first data column) show their
    // texts right-aligned.
    void Asignar(QStringList titulos, std::vector<Fila> filas, std::vector<bool> numericas = {});
    // The class of each data column (from the first one) by its type in the database; cleared by
    // Asignar. Column 0, the row numbers, is always Numero; a column not given is Desconocida.
    void AsignarClases(std::vector<ClaseColumna> clases) { clases_ = std::move(clases); }
    ClaseColumna Clase(int columna) const;

    int rowCount(const QModelIndex& padre = QModelIndex()) const override;
    int columnCount(const QModelIndex& padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;

    // Grid addressing (row 0 captions, column 0 numbers).
    int Filas() const { return static_cast<int>(filas_.size()) + 1; }
    int Columnas() const { return static_cast<int>(titulos_.size()) + 1; }
    QString Texto(int fila, int columna) const;
    void AsignarTexto(int fila, int columna, const QString& texto);
    QColor Color(int fila, int columna) const;
    void AsignarColor(int fila, int columna, const QColor& color);
    // Every second row from row 2 on takes `color` (invalid: none).
    void AsignarSombreado(const QColor& color);
    QColor Sombreado() const { return sombreado_; }

private:
    static quint64 clave(int fila, int columna) {
        return (quint64(quint32(fila)) << 32) | quint32(columna);
    }
    QStringList titulos_;
    std::vector<Fila> filas_;
    std::vector<QString> numeros_;
    std::vector<bool> numericas_;
    std::vector<ClaseColumna> clases_;
    QHash<quint64, QColor> colores_;
    QColor sombreado_;
};

class GrillaDatos : public QTableView, public GrillaExportable {
    Q_OBJECT
public:
    static constexpr int TwipsPorPixel = 15;

    explicit GrillaDatos(QWidget* padre = nullptr);

    ModeloPagina& Modelo() { return modelo_; }
    const ModeloPagina& Modelo() const { return modelo_; }

    int Rows() const override { return modelo_.Filas(); }
    int Cols() const override { return modelo_.Columnas(); }
    QString TextMatrix(int fila, int columna) const override {
        return modelo_.Texto(fila, columna);
    }
    void SetTextMatrix(int fila, int columna, const QString& t) {
        modelo_.AsignarTexto(fila, columna, t);
    }
    // Caption of a column (its row-0 text).
    QString TextArray(int columna) const override { return modelo_.Texto(0, columna); }
    ClaseColumna Clase(int columna) const override { return modelo_.Clase(columna); }

    // Width in twips; column 0 is the row-number column. 0 hides a column.
    int ColWidth(int columna) const override;
    void SetColWidth(int columna, int twips);

    // Current cell; row 0 is the caption row (current after an ordering request until a row is).
    int Row() const;
    int Col() const;
    void SetRow(int fila);
    void SetCol(int columna);
    void SetCellBackColor(int fila, int columna, const QColor& color);
    QColor CellBackColor(int fila, int columna) const { return modelo_.Color(fila, columna); }

    // Width in twips of `texto` in the grid's font.
    int AnchoTexto(const QString& texto) const;

protected:
    void currentChanged(const QModelIndex& actual, const QModelIndex& anterior) override;

private:
    void mover(int fila, int columna);
    ModeloPagina modelo_;
    bool enTitulos_ = false;
};
