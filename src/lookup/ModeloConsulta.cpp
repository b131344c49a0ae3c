/*
 * Holds the rows of a lookup column by column and serves them to Qt views as a flat table. Asignar
 * swaps in a whole load inside one model reset. Every view position goes through orden_ to reach a
 * stored row, so sort only reorders that index list and never moves cells. Ticks and colours are
 * kept per stored row, so they follow a row when the order changes. Texto, Marcar, Color and
 * BuscarPrefijo all take positions in the current order.
 */
#include "lookup/ModeloConsulta.h"
#include <algorithm>
#include <numeric>

namespace {
// Texto returns a reference, so out-of-range calls need an object that outlives the call.
const QString kVacio;
}

ModeloConsulta::ModeloConsulta(QObject* parent) : QAbstractTableModel(parent) {}

void ModeloConsulta::Asignar(Contenido contenido) {
    beginResetModel();
    encabezados_ = std::move(contenido.encabezados);
    columnas_ = std::move(contenido.columnas);
    // Column count follows the headers: extra columns are dropped and missing ones are added
    // empty.
    columnas_.resize(static_cast<size_t>(encabezados_.size()));
    // The first column decides the row count, and every other column is padded or cut to it. For
    // example, with 3 headers and a first column of 5 rows, the third column is created with 5
    // empty texts.
    const size_t n = columnas_.empty() ? 0 : columnas_.front().size();
    for (auto& c : columnas_)
        c.resize(n);
    // Short or empty tick and colour vectors are padded with 0, so an empty vector means nothing
    // ticked or coloured.
    marcas_ = std::move(contenido.marcas);
    marcas_.resize(n, 0);
    colores_ = std::move(contenido.colores);
    coloreadas_ = std::move(contenido.coloreadas);
    colores_.resize(n, 0);
    coloreadas_.resize(n, 0);
    // The identity order drops any earlier sort, so a reload always shows rows as given.
    orden_.resize(n);
    std::iota(orden_.begin(), orden_.end(), 0);
    endResetModel();
}

void ModeloConsulta::Vaciar() {
    Asignar(Contenido{});
}

// Flags and the check role change for every cell of column 0, so the whole model is reset.
void ModeloConsulta::AsignarMarcable(bool marcable) {
    if (marcable == marcable_) return;
    beginResetModel();
    marcable_ = marcable;
    endResetModel();
}

int ModeloConsulta::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(orden_.size());
}

int ModeloConsulta::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(encabezados_.size());
}

QVariant ModeloConsulta::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return QVariant();
    // f is the stored row behind the view position. All per-row vectors are indexed by it.
    const int f = fila(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return columnas_[static_cast<size_t>(index.column())][static_cast<size_t>(f)];
    case Qt::CheckStateRole:
        if (marcable_ && index.column() == 0)
            return marcas_[static_cast<size_t>(f)] ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    case Qt::ForegroundRole:
        // The coloreadas_ flag, not the colour value, tells "no colour" apart from any colour,
        // including 0.
        if (coloreadas_[static_cast<size_t>(f)])
            return QColor::fromRgb(colores_[static_cast<size_t>(f)]);
        return QVariant();
    default:
        return QVariant();
    }
}

bool ModeloConsulta::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole || !marcable_ || index.column() != 0)
        return false;
    // Any value other than Qt::Checked, such as partially checked, clears the tick.
    Marcar(index.row(), value.toInt() == Qt::Checked);
    return true;
}

QVariant ModeloConsulta::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return encabezados_.value(section);
    return QVariant();
}

Qt::ItemFlags ModeloConsulta::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (marcable_ && index.column() == 0) f |= Qt::ItemIsUserCheckable;
    return f;
}

void ModeloConsulta::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= columnCount()) return;
    const std::vector<QString>& c = columnas_[static_cast<size_t>(column)];
    // Each comparison reads the cells of two stored rows. Ties give false both ways, so
    // stable_sort keeps their order in either direction.
    const auto menor = [&](int a, int b) {
        const int r = QString::compare(c[static_cast<size_t>(a)], c[static_cast<size_t>(b)],
                                       Qt::CaseInsensitive);
        return order == Qt::AscendingOrder ? r < 0 : r > 0;
    };
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The stored row behind each persistent index is saved before the order changes, so selections
    // stay on the same data.
    const QModelIndexList antes = persistentIndexList();
    std::vector<int> filasAntes;
    filasAntes.reserve(static_cast<size_t>(antes.size()));
    for (const QModelIndex& i : antes)
        filasAntes.push_back(fila(i.row()));
    // Rows read from a statement often come in order already.
    if (!std::is_sorted(orden_.begin(), orden_.end(), menor))
        std::stable_sort(orden_.begin(), orden_.end(), menor);
    if (!antes.isEmpty()) {
        // posicion inverts orden_. For texts "b","a","c", ascending gives orden_ {1,0,2}, so
        // posicion[0]=1, and a persistent index on "b" moves from position 0 to 1.
        std::vector<int> posicion(orden_.size());
        for (size_t p = 0; p < orden_.size(); ++p)
            posicion[static_cast<size_t>(orden_[p])] = static_cast<int>(p);
        QModelIndexList despues;
        despues.reserve(antes.size());
        for (qsizetype k = 0; k < antes.size(); ++k)
            despues << index(posicion[static_cast<size_t>(filasAntes[static_cast<size_t>(k)])],
                             antes[k].column());
        changePersistentIndexList(antes, despues);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// The reference points into the model and stays valid only until the next Asignar.
const QString& ModeloConsulta::Texto(int posicion, int columna) const {
    if (posicion < 0 || posicion >= rowCount() || columna < 0 || columna >= columnCount())
        return kVacio;
    return columnas_[static_cast<size_t>(columna)][static_cast<size_t>(fila(posicion))];
}

void ModeloConsulta::AsignarTexto(int posicion, int columna, const QString& texto) {
    if (posicion < 0 || posicion >= rowCount() || columna < 0 || columna >= columnCount()) return;
    columnas_[static_cast<size_t>(columna)][static_cast<size_t>(fila(posicion))] = texto;
    const QModelIndex i = index(posicion, columna);
    emit dataChanged(i, i, {Qt::DisplayRole});
}

bool ModeloConsulta::Marcada(int posicion) const {
    if (posicion < 0 || posicion >= rowCount()) return false;
    return marcas_[static_cast<size_t>(fila(posicion))] != 0;
}

void ModeloConsulta::Marcar(int posicion, bool marcada) {
    if (posicion < 0 || posicion >= rowCount()) return;
    marcas_[static_cast<size_t>(fila(posicion))] = marcada ? 1 : 0;
    const QModelIndex i = index(posicion, 0);
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

// Flips every stored row at once, whatever the order, and does not check Marcable.
void ModeloConsulta::InvertirMarcas() {
    for (char& m : marcas_)
        m = m ? 0 : 1;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
}

void ModeloConsulta::DesmarcarTodo() {
    std::fill(marcas_.begin(), marcas_.end(), 0);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
}

QColor ModeloConsulta::Color(int posicion) const {
    if (posicion < 0 || posicion >= rowCount()) return QColor();
    const size_t f = static_cast<size_t>(fila(posicion));
    return coloreadas_[f] ? QColor::fromRgb(colores_[f]) : QColor();
}

// The scan runs in the current order, so the result is a view position. It is a linear search that
// stops at the first match.
int ModeloConsulta::BuscarPrefijo(int columna, const QString& prefijo) const {
    if (columna < 0 || columna >= columnCount()) return -1;
    const std::vector<QString>& c = columnas_[static_cast<size_t>(columna)];
    for (size_t p = 0; p < orden_.size(); ++p)
        if (QStringView(c[static_cast<size_t>(orden_[p])]).startsWith(prefijo, Qt::CaseInsensitive))
            return static_cast<int>(p);
    return -1;
}
