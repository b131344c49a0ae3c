#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

// The rows of a lookup list, kept by column (one text per cell), with an optional tick per row,
// an optional colour per row and the order the list shows them in. Built once per load from the
// statement's rows and handed over whole; the view only reads it.
class ModeloConsulta : public QAbstractTableModel {
    Q_OBJECT
public:
    // What one load produces; moved into the model.
    struct Contenido {
        QStringList encabezados;
        std::vector<std::vector<QString>> columnas; // columnas[c][fila]
        std::vector<char> marcas;                   // empty: nothing ticked
        std::vector<QRgb> colores;                  // empty: no row coloured
        std::vector<char> coloreadas;               // which rows carry their colour
    };

    explicit ModeloConsulta(QObject* parent = nullptr);

    // Replaces everything the list shows; rows in their given order.
    void Asignar(Contenido contenido);
    void Vaciar();
    void AsignarMarcable(bool marcable);
    bool Marcable() const { return marcable_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Text order, case ignored; rows that compare equal keep their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Cells and ticks by the row's position in the list's current order.
    const QString& Texto(int fila, int columna) const;
    void AsignarTexto(int fila, int columna, const QString& texto);
    bool Marcada(int fila) const;
    void Marcar(int fila, bool marcada);
    void InvertirMarcas();
    void DesmarcarTodo();
    // Colour of a row, invalid when it has none.
    QColor Color(int fila) const;
    QString Encabezado(int columna) const { return encabezados_.value(columna); }

    // Position of the first row (current order) whose cell in `columna` starts with `prefijo`,
    // case ignored; -1 when none.
    int BuscarPrefijo(int columna, const QString& prefijo) const;

private:
    int fila(int posicion) const { return orden_[static_cast<size_t>(posicion)]; }

    QStringList encabezados_;
    std::vector<std::vector<QString>> columnas_;
    std::vector<char> marcas_;
    std::vector<QRgb> colores_;
    std::vector<char> coloreadas_;
    std::vector<int> orden_;
    bool marcable_ = false;
};
