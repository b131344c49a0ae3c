/*
 * Keeps one page of results as strings and shows it in a table view with a cell-grid interface.
 * Grid coordinates are one more than model indexes: grid row 0 is the caption row and grid column
 * 0 is the row-number column shown in the vertical header. ModeloPagina holds the captions, rows,
 * right-alignment flags, row-number texts and per-cell colours keyed by grid coordinates, plus an
 * optional shade for alternate rows. GrillaDatos maps current-cell, width and colour calls onto
 * the view and model, with widths in twips at TwipsPorPixel per pixel. CabeceraGrilla paints a
 * caption that has its own colour on that colour.
 */
#include "datasheet/GrillaDatos.h"
#include <QBrush>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionHeader>

void ModeloPagina::Asignar(QStringList titulos, std::vector<Fila> filas,
                           std::vector<bool> numericas) {
    beginResetModel();
    titulos_ = std::move(titulos);
    filas_ = std::move(filas);
    numericas_ = std::move(numericas);
    // Flags and rows are fitted to the caption count: short rows get empty cells, long rows are
    // cut. After this, numbers are blank and no cell has a colour.
    numericas_.resize(static_cast<size_t>(titulos_.size()), false);
    for (Fila& f : filas_)
        f.resize(static_cast<size_t>(titulos_.size()));
    numeros_.assign(filas_.size(), QString());
    clases_.clear();
    colores_.clear();
    endResetModel();
}

ClaseColumna ModeloPagina::Clase(int columna) const {
    // Grid column 0 is the number column. Column c reads clases_[c-1], and anything outside that
    // range is Desconocida, as every column but 0 is after Asignar.
    if (columna == 0) return ClaseColumna::Numero;
    if (columna < 1 || columna > static_cast<int>(clases_.size())) return ClaseColumna::Desconocida;
    return clases_[static_cast<size_t>(columna - 1)];
}

int ModeloPagina::rowCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(filas_.size());
}

int ModeloPagina::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(titulos_.size());
}

QVariant ModeloPagina::data(const QModelIndex& indice, int rol) const {
    if (!indice.isValid()) return {};
    // Shading uses grid rows, so even grid rows are shaded: model row 1 is grid row 2.
    const int fila = indice.row() + 1;
    const int columna = indice.column() + 1;
    if (rol == Qt::DisplayRole)
        return filas_[static_cast<size_t>(indice.row())][static_cast<size_t>(indice.column())];
    if (rol == Qt::TextAlignmentRole && numericas_[static_cast<size_t>(indice.column())])
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (rol == Qt::BackgroundRole) {
        // A cell's own colour wins over the row shading.
        const QColor propio = colores_.value(clave(fila, columna));
        if (propio.isValid()) return propio;
        if (sombreado_.isValid() && fila % 2 == 0) return sombreado_;
    }
    return {};
}

QVariant ModeloPagina::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    if (orientacion == Qt::Horizontal) {
        if (rol == Qt::DisplayRole) return titulos_.value(seccion);
        if (rol == Qt::BackgroundRole) {
            // Caption colours are stored under grid row 0, so section 2 reads key (0, 3).
            const QColor c = colores_.value(clave(0, seccion + 1));
            if (c.isValid()) return QBrush(c);
        }
        return {};
    }
    if (rol == Qt::DisplayRole) return numeros_.at(static_cast<size_t>(seccion));
    if (rol == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QString ModeloPagina::Texto(int fila, int columna) const {
    if (fila < 0 || fila >= Filas() || columna < 0 || columna >= Columnas()) return QString();
    // (0,0) is the empty corner. Texto(0,3) gives titulos_[2], and Texto(2,0) gives numeros_[1].
    if (fila == 0) return columna == 0 ? QString() : titulos_.at(columna - 1);
    if (columna == 0) return numeros_.at(static_cast<size_t>(fila - 1));
    return filas_[static_cast<size_t>(fila - 1)][static_cast<size_t>(columna - 1)];
}

void ModeloPagina::AsignarTexto(int fila, int columna, const QString& texto) {
    if (fila < 0 || fila >= Filas() || columna < 0 || columna >= Columnas()) return;
    if (fila == 0) {
        // The corner holds no text, so writing it is ignored. Each other write sends the signal
        // that makes the view repaint that spot.
        if (columna == 0) return;
        titulos_[columna - 1] = texto;
        emit headerDataChanged(Qt::Horizontal, columna - 1, columna - 1);
    } else if (columna == 0) {
        numeros_[static_cast<size_t>(fila - 1)] = texto;
        emit headerDataChanged(Qt::Vertical, fila - 1, fila - 1);
    } else {
        filas_[static_cast<size_t>(fila - 1)][static_cast<size_t>(columna - 1)] = texto;
        const QModelIndex i = index(fila - 1, columna - 1);
        emit dataChanged(i, i, {Qt::DisplayRole});
    }
}

QColor ModeloPagina::Color(int fila, int columna) const {
    const QColor propio = colores_.value(clave(fila, columna));
    // Caption and number cells return only their own colour. Only body cells fall back to the
    // shade.
    if (propio.isValid() || fila == 0 || columna == 0) return propio;
    return sombreado_.isValid() && fila % 2 == 0 ? sombreado_ : QColor();
}

void ModeloPagina::AsignarColor(int fila, int columna, const QColor& color) {
    if (fila < 0 || fila >= Filas() || columna < 0 || columna >= Columnas()) return;
    // An invalid colour removes the cell's own colour, so the shade shows again.
    if (color.isValid())
        colores_.insert(clave(fila, columna), color);
    else
        colores_.remove(clave(fila, columna));
    if (fila == 0) {
        emit headerDataChanged(Qt::Horizontal, columna - 1, columna - 1);
    } else if (columna > 0) {
        const QModelIndex i = index(fila - 1, columna - 1);
        emit dataChanged(i, i, {Qt::BackgroundRole});
    }
}

void ModeloPagina::AsignarSombreado(const QColor& color) {
    sombreado_ = color;
    // Changing the shade repaints every body cell, since any even row may change.
    if (!filas_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole});
}

namespace {

// The caption row: a caption with a colour of its own (the ordered column) is drawn on that
// colour whatever the style does with header backgrounds.
class CabeceraGrilla : public QHeaderView {
public:
    explicit CabeceraGrilla(QWidget* padre) : QHeaderView(Qt::Horizontal, padre) {}

protected:
    // Sections without a brush are drawn as the style draws them. Otherwise the colour is filled
    // here, the right and bottom lines are drawn, and only the label is drawn, so the style's own
    // background cannot paint over the colour.
    void paintSection(QPainter* p, const QRect& r, int seccion) const override {
        const QVariant fondo = model()->headerData(seccion, orientation(), Qt::BackgroundRole);
        if (!fondo.canConvert<QBrush>()) {
            QHeaderView::paintSection(p, r, seccion);
            return;
        }
        QStyleOptionHeader opcion;
        initStyleOption(&opcion);
        opcion.section = seccion;
        const int margen = style()->pixelMetric(QStyle::PM_HeaderMargin, &opcion, this);
        opcion.rect = r.adjusted(margen, 0, -margen, 0);
        opcion.text = model()->headerData(seccion, orientation(), Qt::DisplayRole).toString();
        opcion.textAlignment = defaultAlignment();
        p->save();
        p->fillRect(r, qvariant_cast<QBrush>(fondo));
        p->setPen(palette().color(QPalette::Mid));
        p->drawLine(r.topRight(), r.bottomRight());
        p->drawLine(r.bottomLeft(), r.bottomRight());
        style()->drawControl(QStyle::CE_HeaderLabel, &opcion, p, this);
        p->restore();
    }
};

} // namespace

GrillaDatos::GrillaDatos(QWidget* padre) : QTableView(padre) {
    setHorizontalHeader(new CabeceraGrilla(this));
    setModel(&modelo_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // A minimum of 0 lets SetColWidth make a column as narrow as asked before hiding it at 0.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are fixed at the font height plus 4 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setHighlightSections(false);
}

int GrillaDatos::ColWidth(int columna) const {
    if (columna == 0)
        return verticalHeader()->isVisible() ? verticalHeader()->width() * TwipsPorPixel : 0;
    if (columna < 0 || columna >= Cols()) return 0;
    if (isColumnHidden(columna - 1)) return 0;
    return columnWidth(columna - 1) * TwipsPorPixel;
}

void GrillaDatos::SetColWidth(int columna, int twips) {
    // Twips become pixels by integer division, so a negative width or anything below TwipsPorPixel
    // gives 0 pixels and hides the column.
    const int px = qMax(0, twips) / TwipsPorPixel;
    if (columna == 0) {
        verticalHeader()->setVisible(px > 0);
        verticalHeader()->setFixedWidth(px);
        return;
    }
    if (columna < 0 || columna >= Cols()) return;
    setColumnHidden(columna - 1, px == 0);
    if (px > 0) setColumnWidth(columna - 1, px);
}

int GrillaDatos::Row() const {
    // Row is 0 while the caption row is current or when no cell is current.
    if (enTitulos_) return 0;
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

int GrillaDatos::Col() const {
    const QModelIndex i = currentIndex();
    // With no current cell, Col reports 1 when a data column exists, else 0.
    return i.isValid() ? i.column() + 1 : (Cols() > 1 ? 1 : 0);
}

void GrillaDatos::mover(int fila, int columna) {
    if (Rows() >= 2 && columna >= 1 && columna < Cols())
        setCurrentIndex(modelo_.index(qBound(1, fila, Rows() - 1) - 1, columna - 1));
    // The flag is set after setCurrentIndex, because that call runs currentChanged, which clears
    // it.
    enTitulos_ = fila == 0;
}

void GrillaDatos::currentChanged(const QModelIndex& actual, const QModelIndex& anterior) {
    // Any current-cell change made through the view leaves the caption row.
    enTitulos_ = false;
    QTableView::currentChanged(actual, anterior);
}

void GrillaDatos::SetRow(int fila) {
    mover(fila, Col());
}

void GrillaDatos::SetCol(int columna) {
    mover(Row(), columna);
}

void GrillaDatos::SetCellBackColor(int fila, int columna, const QColor& color) {
    modelo_.AsignarColor(fila, columna, color);
}

int GrillaDatos::AnchoTexto(const QString& texto) const {
    // Text width in pixels, given in twips like the other widths.
    return fontMetrics().horizontalAdvance(texto) * TwipsPorPixel;
}
