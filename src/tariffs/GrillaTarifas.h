#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <optional>
#include <vector>

// The band grid of the tariff editor, addressed as the family's flexible grid: row 0 is the fixed
// header row and rows 1 and up are band rows; every cell holds a text. Column 0 holds the quantity
// ("Cant. Hasta"), column 1 the row's A/V letter, columns 2 and up one destination each, headed
// by the unit's description fitted to 50 characters, one blank and its code in 4 characters.
//
// The cells live in ModeloGrilla (model row i is grid row i + 1); GrillaTarifas is the view.

class ModeloGrilla : public QAbstractTableModel {
    Q_OBJECT
public:
    using Fila = std::vector<QString>;

    explicit ModeloGrilla(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& padre = QModelIndex()) const override;
    int columnCount(const QModelIndex& padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

    // Band rows (the header row not counted) and columns.
    int Filas() const { return static_cast<int>(filas_.size()); }
    int Columnas() const { return static_cast<int>(cabeceras_.size()); }
    // Sets the size; new cells are empty, cut rows and columns are lost.
    void Redimensionar(int filas, int columnas);
    // Every cell and header emptied, size kept.
    void Vaciar();

    const QString& Cabecera(int columna) const { return cabeceras_.at(columna); }
    void AsignarCabecera(int columna, const QString& texto);
    // Replaces every header at once (the column count follows).
    void AsignarCabeceras(QStringList cabeceras);

    // Cell of band row `fila` (0-based model row).
    const QString& Celda(int fila, int columna) const { return filas_.at(fila).at(columna); }
    // Every band row.
    const std::vector<Fila>& FilasDatos() const { return filas_; }
    void AsignarCelda(int fila, int columna, const QString& texto);

    // Replaces, in one pass, the text of every cell of columns `desde` and up of every band row
    // with what `cambio` gives for it (nothing: the cell stays as it is). The view hears of it
    // once, as one change over the rows and columns that changed, and repaints once. Returns the
    // number of cells changed.
    int TransformarCeldas(int desde,
                          const std::function<std::optional<QString>(const QString&)>& cambio);
    // Every cell of model row `fila` from column `desde` on emptied, as one change.
    void VaciarFila(int fila, int desde);

    // Inserts an empty band row before model row `fila` (Filas() appends).
    void InsertarFila(int fila);
    // Appends a row already filled (cut or padded to the column count).
    void AgregarFila(Fila fila);
    // Appends several rows at once (one change for the view).
    void AgregarFilas(std::vector<Fila> filas);
    void QuitarFila(int fila);

    // Changes of many cells at once, each one change for the view.
    // Writes `bloque` with its top left cell at (fila, columna); cells outside the grid are
    // left out.
    void AsignarBloque(int fila, int columna, const std::vector<Fila>& bloque);
    // Inserts `filas` before model row `fila` (cut or padded to the column count).
    void InsertarFilas(int fila, std::vector<Fila> filas);
    // Removes `cuantas` rows from model row `fila` on.
    void QuitarFilas(int fila, int cuantas);
    // Replaces headers and rows together.
    void AsignarTodo(QStringList cabeceras, std::vector<Fila> filas);

private:
    QStringList cabeceras_;
    std::vector<Fila> filas_;
};

class GrillaTarifas : public QTableView {
    Q_OBJECT
public:
    explicit GrillaTarifas(QWidget* parent = nullptr);

    ModeloGrilla& Modelo() { return modelo_; }
    const ModeloGrilla& Modelo() const { return modelo_; }

    // Rows counting the header row (at least 1) and columns.
    int Rows() const { return modelo_.Filas() + 1; }
    void SetRows(int filas);
    int Cols() const { return modelo_.Columnas(); }
    void SetCols(int columnas);
    // Every cell and header emptied.
    void Clear();

    // Text of a cell; row 0 is the header row.
    QString TextMatrix(int fila, int columna) const;
    void SetTextMatrix(int fila, int columna, const QString& texto);

    // Current cell (row 1 and up; 1 when there is no band row yet) and column.
    int Row() const;
    int Col() const;
    void SetRow(int fila);
    void SetCol(int columna);
    void SetCelda(int fila, int columna);

    // Column width in twips (15 twips to a pixel).
    void SetColWidth(int columna, int twips);
    int ColWidth(int columna) const;
    // True when the header of destination column `columna` shows its whole description (in at
    // most two lines over the code).
    bool CabeceraCompleta(int columna) const;
    // Widens the destination columns whose header description does not fit at their width.
    void EnsancharParaCabeceras();
    static constexpr int TwipsPorPixel = 15;

    // Appends an empty band row; inserts one before grid row `fila`; removes grid row `fila`.
    void AddItem();
    void InsertarFila(int fila);
    void RemoveItem(int fila);
    // Sets every cell of grid row `fila` from `desde` to the last column to "".
    void LimpiarFila(int fila, int desde);

    // Rectangle of a cell in the coordinates of `destino` (a widget that contains the grid).
    QRect RectCelda(int fila, int columna, QWidget* destino) const;
    // Brings the current cell into view.
    void MostrarActual();

private:
    ModeloGrilla modelo_;
    // Widths EnsancharParaCabeceras found, by header text and starting width, for one font.
    QHash<QString, int> anchosCabecera_;
    QString fuenteAnchos_;
};
