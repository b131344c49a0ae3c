/*
 * A list model whose row count is the stored page count, with each entry's text computed from its
 * row index.
 */
#include "datasheet/ModeloPaginas.h"
#include <climits>

void ModeloPaginas::Asignar(qint64 paginas) {
    beginResetModel();
    // Clamped because rowCount returns int; negative counts give an empty list.
    paginas_ = qBound(qint64(0), paginas, qint64(INT_MAX));
    endResetModel();
}

int ModeloPaginas::rowCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(paginas_);
}

QVariant ModeloPaginas::data(const QModelIndex& indice, int rol) const {
    if (!indice.isValid() || (rol != Qt::DisplayRole && rol != Qt::EditRole)) return {};
    return QString::number(indice.row() + 1);
}
