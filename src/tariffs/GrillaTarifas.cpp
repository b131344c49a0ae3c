/*
 * Holds the tariff grid's cells and draws them. ModeloGrilla keeps the header texts and a vector
 * of string rows, and reports every change through Qt's reset, insert, remove or dataChanged
 * signals so views and listeners stay in step. GrillaTarifas turns the grid addressing (header row
 * 0, band rows from 1) into model rows one lower, and converts twips to pixels. CabeceraGrilla
 * paints each destination header as up to two wrapped description lines over its code, reading
 * those lines from the model through a private role. EnsancharParaCabeceras widens a column until
 * its description fits, and caches the widths it finds for each header font.
 */
#include "tariffs/GrillaTarifas.h"
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

namespace {

// Role of the header text as shown (the stored header is the family's fixed-width text).
constexpr int kRolCabeceraVisible = Qt::UserRole + 1;

// Lines of a header as shown: "Cant. Hasta"; "A o" over "V"; a destination's description (at
// most two lines) over its code.
QStringList lineasCabecera(const QString& cabecera, int columna) {
    // Only column 1's literal "A o V" header is split; any other text in columns 0 and 1 stays one
    // line.
    if (columna == 1 && cabecera == QLatin1String("A o V"))
        return {QStringLiteral("A o"), QStringLiteral("V")};
    // Headers shorter than 5 characters have no room for a description plus a 4-character code, so
    // they stay whole.
    if (columna < 2 || cabecera.size() < 5) return {cabecera};
    // For example, "CORDOBA     0012" gives "CORDOBA" (simplified() collapses the padding) over
    // "0012".
    return {cabecera.left(cabecera.size() - 4).simplified(), cabecera.right(4).trimmed()};
}

// Greedy word wrap into at most `maximo` lines of `ancho` pixels; the last line is elided.
QStringList partir(const QString& texto, int ancho, int maximo, const QFontMetrics& fm) {
    QStringList lineas;
    QString linea;
    const QStringList palabras = texto.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < palabras.size(); ++i) {
        const QString prueba =
            linea.isEmpty() ? palabras.at(i) : linea + QLatin1Char(' ') + palabras.at(i);
        // The first word of a line is always taken, even when it is wider than `ancho`; elidedText
        // shortens it below.
        if (linea.isEmpty() || fm.horizontalAdvance(prueba) <= ancho) {
            linea = prueba;
            continue;
        }
        lineas << linea;
        // With `maximo` 2, as every caller here passes, every word left after the first full line
        // goes onto the last line, which the loop below then elides.
        if (lineas.size() == maximo - 1) {
            linea = palabras.mid(i).join(QLatin1Char(' '));
            break;
        }
        linea = palabras.at(i);
    }
    // Empty or all-blank text gives an empty list.
    if (!linea.isEmpty()) lineas << linea;
    for (QString& l : lineas)
        l = fm.elidedText(l, Qt::ElideRight, ancho);
    return lineas;
}

// True when the description of a destination header, wrapped into two lines of `ancho` pixels,
// is shown whole.
bool descripcionCabe(const QString& descripcion, int ancho, const QFontMetrics& fm) {
    // The description arrives already simplified, so joining the lines rebuilds it exactly unless
    // the last line was elided or a word had to be cut.
    return partir(descripcion, ancho, 2, fm).join(QLatin1Char(' ')) == descripcion;
}

// Room the header keeps on each side of its text.
constexpr int kMargenCabecera = 3;

// The header row: each destination's description wrapped into at most two lines (the second
// elided when it does not fit) and its code on a third line.
class CabeceraGrilla : public QHeaderView {
public:
    explicit CabeceraGrilla(QWidget* padre) : QHeaderView(Qt::Horizontal, padre) {}

    QSize sizeHint() const override {
        QSize s = QHeaderView::sizeHint();
        // This leaves room for the two description lines and the code, plus the 4-pixel top and
        // bottom margins that paintSection keeps.
        s.setHeight(fontMetrics().height() * 3 + 10);
        return s;
    }

protected:
    void paintSection(QPainter* p, const QRect& rect, int seccion) const override {
        // The frame and background from the style (the model gives no display text); the
        // style may leave the painter clipped, hence the save and restore...
        p->save();
        QHeaderView::paintSection(p, rect, seccion);
        p->restore();
        if (!model()) return;
        const QStringList lineas =
            model()->headerData(seccion, Qt::Horizontal, kRolCabeceraVisible).toStringList();
        // A section the model has no header for returns an invalid value, which gives an empty
        // list.
        if (lineas.isEmpty()) return;
        // ...and the text, line by line.
        const QFontMetrics fm = fontMetrics();
        const QRect area = rect.adjusted(kMargenCabecera, 4, -kMargenCabecera, -4);
        QStringList visibles;
        // Blank lines are put before the description so that the code always sits on the third
        // line and the codes of all columns line up.
        if (lineas.size() == 2 && seccion >= 2) {
            visibles = partir(lineas.at(0), area.width(), 2, fm);
            while (visibles.size() < 2)
                visibles.prepend(QString());
            visibles << lineas.at(1);
        } else {
            // Headers that are not destination headers get one elided line per entry, with no
            // wrapping.
            for (const QString& l : lineas)
                visibles << fm.elidedText(l, Qt::ElideRight, area.width());
        }
        p->save();
        // The text is clipped to its section so a long line cannot paint over the neighbouring
        // sections.
        p->setClipRect(rect);
        p->setPen(palette().color(QPalette::ButtonText));
        const int alto = fm.height();
        // The lines are centred vertically. If they are taller than the area, they start at its
        // top and the clip cuts them at the bottom. For example, an area 3·alto+2 high with three
        // lines starts 1 pixel down.
        int y = area.top() + std::max(0, (area.height() - alto * int(visibles.size())) / 2);
        for (const QString& l : visibles) {
            p->drawText(QRect(area.left(), y, area.width(), alto), Qt::AlignCenter, l);
            y += alto;
        }
        p->restore();
    }
};

} // namespace

// The model is a flat table: a valid parent has no children.
int ModeloGrilla::rowCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : Filas();
}

int ModeloGrilla::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : Columnas();
}

QVariant ModeloGrilla::data(const QModelIndex& indice, int rol) const {
    if (!indice.isValid()) return {};
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return Celda(indice.row(), indice.column());
    case Qt::TextAlignmentRole:
        // Column 1, the A/V letter, is centred; quantities and prices are right-aligned.
        if (indice.column() == 1) return int(Qt::AlignCenter);
        return int(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ModeloGrilla::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    if (orientacion == Qt::Vertical) {
        // Row headers number the band rows from 1, matching the grid row numbers, because row 0 is
        // the horizontal header.
        if (rol == Qt::DisplayRole) return seccion + 1;
        return {};
    }
    if (seccion < 0 || seccion >= Columnas()) return {};
    switch (rol) {
    // The display text is empty, so the base QHeaderView paints no stored fixed-width text under
    // the lines that CabeceraGrilla draws.
    case Qt::DisplayRole:
        // Drawn by the header itself, line by line.
        return QString();
    case kRolCabeceraVisible:
        return lineasCabecera(cabeceras_.at(seccion), seccion);
    case Qt::ToolTipRole:
        // A destination's tooltip reads "description (code)"; for example, "CORDOBA     0012"
        // gives "CORDOBA (0012)".
        return seccion < 2
                   ? cabeceras_.at(seccion)
                   : cabeceras_.at(seccion).left(cabeceras_.at(seccion).size() - 4).trimmed() +
                         QStringLiteral(" (") + cabeceras_.at(seccion).right(4).trimmed() +
                         QLatin1Char(')');
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}

// Cells are selectable but carry no ItemIsEditable flag; text changes only through the model's own
// setters.
Qt::ItemFlags ModeloGrilla::flags(const QModelIndex& indice) const {
    if (!indice.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// Negative sizes count as 0. A reset is used because both dimensions may change at once.
void ModeloGrilla::Redimensionar(int filas, int columnas) {
    filas = std::max(0, filas);
    columnas = std::max(0, columnas);
    beginResetModel();
    while (cabeceras_.size() > columnas)
        cabeceras_.removeLast();
    while (cabeceras_.size() < columnas)
        cabeceras_.append(QString());
    filas_.resize(static_cast<size_t>(filas));
    // Every row is padded or cut to the column count, which keeps the rule that each row holds
    // exactly Columnas() cells.
    for (Fila& f : filas_)
        f.resize(static_cast<size_t>(columnas));
    endResetModel();
}

void ModeloGrilla::Vaciar() {
    beginResetModel();
    for (QString& c : cabeceras_)
        c.clear();
    for (Fila& f : filas_)
        for (QString& c : f)
            c.clear();
    endResetModel();
}

void ModeloGrilla::AsignarCabecera(int columna, const QString& texto) {
    // Out-of-range columns are ignored. Only the header signal is emitted, and HistorialGrilla
    // records a horizontal header change as a whole-grid change.
    if (columna < 0 || columna >= Columnas()) return;
    cabeceras_[columna] = texto;
    emit headerDataChanged(Qt::Horizontal, columna, columna);
}

// The header list sets the column count, and every row is resized to match it.
void ModeloGrilla::AsignarCabeceras(QStringList cabeceras) {
    beginResetModel();
    cabeceras_ = std::move(cabeceras);
    const size_t n = static_cast<size_t>(cabeceras_.size());
    for (Fila& f : filas_)
        f.resize(n);
    endResetModel();
}

void ModeloGrilla::AsignarCelda(int fila, int columna, const QString& texto) {
    if (fila < 0 || fila >= Filas() || columna < 0 || columna >= Columnas()) return;
    QString& c = filas_[static_cast<size_t>(fila)][static_cast<size_t>(columna)];
    // Unchanged text emits nothing, so listeners such as the undo history see no empty edit.
    if (c == texto) return;
    c = texto;
    const QModelIndex i = index(fila, columna);
    emit dataChanged(i, i, {Qt::DisplayRole});
}

int ModeloGrilla::TransformarCeldas(
    int desde, const std::function<std::optional<QString>(const QString&)>& cambio) {
    desde = std::max(0, desde);
    int cambiadas = 0;
    // The bounds start inverted and shrink to the rectangle around the changed cells.
    int primeraFila = Filas(), ultimaFila = -1, primeraColumna = Columnas(), ultimaColumna = -1;
    for (int f = 0; f < Filas(); ++f) {
        Fila& fila = filas_[static_cast<size_t>(f)];
        for (int c = desde; c < Columnas(); ++c) {
            QString& celda = fila[static_cast<size_t>(c)];
            std::optional<QString> nueva = cambio(celda);
            // A nullopt result, or a result equal to the current text, counts as no change.
            if (!nueva || *nueva == celda) continue;
            celda = std::move(*nueva);
            ++cambiadas;
            primeraFila = std::min(primeraFila, f);
            // Rows are visited in increasing order, so the current row is always the latest
            // changed row.
            ultimaFila = f;
            primeraColumna = std::min(primeraColumna, c);
            ultimaColumna = std::max(ultimaColumna, c);
        }
    }
    // A single dataChanged covers the bounding rectangle. For example, changes at (0,3) and (5,2)
    // report (0,2) to (5,3), including the unchanged cells inside that rectangle.
    if (cambiadas > 0)
        emit dataChanged(index(primeraFila, primeraColumna), index(ultimaFila, ultimaColumna),
                         {Qt::DisplayRole});
    return cambiadas;
}

void ModeloGrilla::VaciarFila(int fila, int desde) {
    if (fila < 0 || fila >= Filas()) return;
    desde = std::max(0, desde);
    bool cambio = false;
    // Only whether any cell was non-empty decides the signal. Its range runs from `desde` to the
    // last column, and nothing is emitted when `desde` is past the last column.
    for (int c = desde; c < Columnas(); ++c) {
        QString& celda = filas_[static_cast<size_t>(fila)][static_cast<size_t>(c)];
        cambio = cambio || !celda.isEmpty();
        celda.clear();
    }
    if (cambio && desde < Columnas())
        emit dataChanged(index(fila, desde), index(fila, Columnas() - 1), {Qt::DisplayRole});
}

void ModeloGrilla::InsertarFila(int fila) {
    // Positions out of range insert at the start or at the end.
    fila = std::clamp(fila, 0, Filas());
    beginInsertRows(QModelIndex(), fila, fila);
    filas_.insert(filas_.begin() + fila, Fila(static_cast<size_t>(Columnas())));
    endInsertRows();
}

void ModeloGrilla::AgregarFila(Fila fila) {
    // The row is cut or padded before insertion so the column-count rule holds.
    fila.resize(static_cast<size_t>(Columnas()));
    beginInsertRows(QModelIndex(), Filas(), Filas());
    filas_.push_back(std::move(fila));
    endInsertRows();
}

void ModeloGrilla::AgregarFilas(std::vector<Fila> filas) {
    if (filas.empty()) return;
    for (Fila& f : filas)
        f.resize(static_cast<size_t>(Columnas()));
    const int primera = Filas();
    // The inserted range runs from the first new model row to the first plus n − 1.
    beginInsertRows(QModelIndex(), primera, primera + static_cast<int>(filas.size()) - 1);
    filas_.insert(filas_.end(), std::make_move_iterator(filas.begin()),
                  std::make_move_iterator(filas.end()));
    endInsertRows();
}

void ModeloGrilla::QuitarFila(int fila) {
    if (fila < 0 || fila >= Filas()) return;
    beginRemoveRows(QModelIndex(), fila, fila);
    filas_.erase(filas_.begin() + fila);
    endRemoveRows();
}

void ModeloGrilla::AsignarBloque(int fila, int columna, const std::vector<Fila>& bloque) {
    // The top-left cell must lie inside the grid. Rows past the end and cells past the right edge
    // are dropped.
    if (bloque.empty() || fila < 0 || columna < 0 || fila >= Filas() || columna >= Columnas())
        return;
    int ultimaFila = fila, ultimaColumna = columna;
    for (size_t i = 0; i < bloque.size() && fila + static_cast<int>(i) < Filas(); ++i) {
        Fila& destino = filas_[static_cast<size_t>(fila) + i];
        const Fila& origen = bloque[i];
        // For example, with 6 columns, `columna` 4 and a source row of 5 cells, only 2 cells are
        // copied.
        const size_t ancho = std::min(origen.size(), static_cast<size_t>(Columnas() - columna));
        for (size_t j = 0; j < ancho; ++j)
            destino[static_cast<size_t>(columna) + j] = origen[j];
        ultimaFila = fila + static_cast<int>(i);
        if (ancho > 0)
            ultimaColumna = std::max(ultimaColumna, columna + static_cast<int>(ancho) - 1);
    }
    // The signal is emitted even when the texts were already equal. HistorialGrilla compares old
    // and new itself and records only real differences.
    emit dataChanged(index(fila, columna), index(ultimaFila, ultimaColumna), {Qt::DisplayRole});
}

void ModeloGrilla::InsertarFilas(int fila, std::vector<Fila> filas) {
    if (filas.empty()) return;
    fila = std::clamp(fila, 0, Filas());
    for (Fila& f : filas)
        f.resize(static_cast<size_t>(Columnas()));
    beginInsertRows(QModelIndex(), fila, fila + static_cast<int>(filas.size()) - 1);
    filas_.insert(filas_.begin() + fila, std::make_move_iterator(filas.begin()),
                  std::make_move_iterator(filas.end()));
    endInsertRows();
}

void ModeloGrilla::QuitarFilas(int fila, int cuantas) {
    if (fila < 0 || fila >= Filas()) return;
    // The count is cut to the rows that exist from `fila` on; zero or negative counts do nothing.
    cuantas = std::min(cuantas, Filas() - fila);
    if (cuantas <= 0) return;
    beginRemoveRows(QModelIndex(), fila, fila + cuantas - 1);
    filas_.erase(filas_.begin() + fila, filas_.begin() + fila + cuantas);
    endRemoveRows();
}

void ModeloGrilla::AsignarTodo(QStringList cabeceras, std::vector<Fila> filas) {
    beginResetModel();
    cabeceras_ = std::move(cabeceras);
    filas_ = std::move(filas);
    // The rows follow the new header count, cut or padded, inside a single reset.
    for (Fila& f : filas_)
        f.resize(static_cast<size_t>(cabeceras_.size()));
    endResetModel();
}

GrillaTarifas::GrillaTarifas(QWidget* parent) : QTableView(parent) {
    // The custom header is installed before the model so that it paints every section from the
    // start.
    setHorizontalHeader(new CabeceraGrilla(this));
    setModel(&modelo_);
    // The view never opens editors; cell text changes only through the model's setters.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Blocks are selected as in a spreadsheet (mouse drag, Shift+arrows, a row or a column by
    // its header) for the clipboard.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSectionsClickable(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed row height: one text line plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setMinimumSectionSize(20);
}

void GrillaTarifas::SetRows(int filas) {
    // The count includes the header row, so 1 or less means no band rows.
    modelo_.Redimensionar(std::max(1, filas) - 1, Cols());
}

void GrillaTarifas::SetCols(int columnas) {
    // Band rows are kept; only the column count changes.
    modelo_.Redimensionar(Rows() - 1, columnas);
}

void GrillaTarifas::Clear() {
    modelo_.Vaciar();
}

QString GrillaTarifas::TextMatrix(int fila, int columna) const {
    if (columna < 0 || columna >= Cols()) return {};
    // Row 0 returns the stored header text, not the lines shown on screen.
    if (fila == 0) return modelo_.Cabecera(columna);
    // Rows outside the grid, and negative rows, give an empty text.
    if (fila < 1 || fila >= Rows()) return {};
    return modelo_.Celda(fila - 1, columna);
}

void GrillaTarifas::SetTextMatrix(int fila, int columna, const QString& texto) {
    // Row 0 sets a header; other rows go one lower in the model, which ignores anything out of
    // range.
    if (fila == 0)
        modelo_.AsignarCabecera(columna, texto);
    else
        modelo_.AsignarCelda(fila - 1, columna, texto);
}

int GrillaTarifas::Row() const {
    const QModelIndex i = currentIndex();
    // With no current cell, Row reports 1 and Col reports 0 (the first band cell), even when no
    // band row exists.
    return i.isValid() ? i.row() + 1 : 1;
}

int GrillaTarifas::Col() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : 0;
}

void GrillaTarifas::SetCelda(int fila, int columna) {
    // The header row cannot become current; out-of-range cells are ignored.
    if (fila < 1 || fila >= Rows() || columna < 0 || columna >= Cols()) return;
    setCurrentIndex(modelo_.index(fila - 1, columna));
}

void GrillaTarifas::SetRow(int fila) {
    SetCelda(fila, Col());
}

void GrillaTarifas::SetCol(int columna) {
    SetCelda(Row(), columna);
}

void GrillaTarifas::SetColWidth(int columna, int twips) {
    // Integer division: 100 twips set 6 pixels, and ColWidth then reports 90.
    setColumnWidth(columna, twips / TwipsPorPixel);
}

bool GrillaTarifas::CabeceraCompleta(int columna) const {
    const QStringList lineas = lineasCabecera(modelo_.Cabecera(columna), columna);
    // Columns 0 and 1, and headers that show as a single line, always count as complete.
    if (lineas.size() != 2 || columna < 2) return true;
    // The width used is the one paintSection leaves, after its margins on both sides.
    return descripcionCabe(lineas.at(0), columnWidth(columna) - 2 * kMargenCabecera,
                           horizontalHeader()->fontMetrics());
}

void GrillaTarifas::EnsancharParaCabeceras() {
    // A long name such as "BUENOS AIRES - CASA CENTRAL" widens its column until it fits in two
    // lines; a name that would need more than three times the width stays elided. Every list
    // opened shows the same units: a name is measured once for its width and the header's font.
    const QString fuente = horizontalHeader()->font().key();
    // Widths measured in another font do not apply, so the cache is dropped when the header font
    // changes.
    if (fuente != fuenteAnchos_) {
        anchosCabecera_.clear();
        fuenteAnchos_ = fuente;
    }
    for (int c = 2; c < Cols(); ++c) {
        const int ancho = columnWidth(c);
        // The key joins the header text and the starting width with a unit separator, so the same
        // name at another starting width is measured separately.
        const QString clave = modelo_.Cabecera(c) + QLatin1Char('\x1f') + QString::number(ancho);
        const auto medido = anchosCabecera_.constFind(clave);
        if (medido != anchosCabecera_.constEnd()) {
            // A width found before is set directly, without measuring again.
            if (*medido != ancho) setColumnWidth(c, *medido);
            continue;
        }
        int nuevo = ancho;
        // The column grows in 4-pixel steps until the description fits or the width reaches 3
        // times the start; a column starting at 80 stops at 240 at most.
        while (nuevo < 3 * ancho && !CabeceraCompleta(c))
            setColumnWidth(c, nuevo += 4);
        // The width is stored even when the description never fit, so later calls skip the
        // measuring loop.
        anchosCabecera_.insert(clave, nuevo);
    }
}

int GrillaTarifas::ColWidth(int columna) const {
    return columnWidth(columna) * TwipsPorPixel;
}

void GrillaTarifas::AddItem() {
    modelo_.InsertarFila(modelo_.Filas());
}

void GrillaTarifas::InsertarFila(int fila) {
    // Grid row to model row: 1 inserts at the top, and row 0 clamps to the top too.
    modelo_.InsertarFila(fila - 1);
}

void GrillaTarifas::RemoveItem(int fila) {
    modelo_.QuitarFila(fila - 1);
}

void GrillaTarifas::LimpiarFila(int fila, int desde) {
    modelo_.VaciarFila(fila - 1, desde);
}

QRect GrillaTarifas::RectCelda(int fila, int columna, QWidget* destino) const {
    // The header row or any cell outside the grid gives an invalid index, and visualRect returns
    // an empty rectangle for it.
    const QRect r = visualRect(modelo_.index(fila - 1, columna));
    if (!destino) return r;
    // visualRect is in viewport coordinates, so the mapping starts from the viewport and not from
    // the table.
    return QRect(viewport()->mapTo(destino, r.topLeft()), r.size());
}

void GrillaTarifas::MostrarActual() {
    const QModelIndex i = currentIndex();
    // With no current cell, nothing scrolls.
    if (i.isValid()) scrollTo(i);
}
