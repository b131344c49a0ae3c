// Searching the page or every page, and ordering.
#include "datasheet/GrillaDatos.h"
#include "datasheet/VqDbGridUDB.h"
#include "startup/Contexto.h"
#include <QComboBox>
#include <QLineEdit>

namespace {

// Background colours for a found cell, and for the header cell of an ascending or a descending
// sort.
const QColor kEncontrado(192, 232, 232);
const QColor kAscendente(217, 246, 210);
const QColor kDescendente(238, 214, 238);

bool esTodos(const QString& campo) {
    return campo.compare(QLatin1String("Todos"), Qt::CaseInsensitive) == 0;
}

// Date columns are recorded in CamposFecha as "|index|". The bars on both sides keep "|1|" from
// matching inside "|11|".
QString marcaFecha(int indice) {
    return QLatin1Char('|') + QString::number(indice) + QLatin1Char('|');
}

} // namespace

QString VqDbGridUDB::tituloColumna(int columna) const {
    return MSFlexGrid1->TextArray(columna);
}

// With an empty search box, the text is asked for. A cancelled prompt gives "". The box is cleared
// after a search unless the search over every page refused the text.
void VqDbGridUDB::Buscar() {
    QString texto = txtBuscar->text().trimmed();
    if (texto.isEmpty())
        texto =
            ctx_.operador
                .Entrada(QStringLiteral("Campo seleccionado: ") + CboFiltroCampo->currentText() +
                             QStringLiteral("\r\nIngrese el texto que desea buscar para el "
                                            "campo seleccionado: "),
                         QString(), QString())
                .value_or(QString())
                .trimmed();
    // Find 1 searches only the rows loaded in the grid. Any other value rebuilds the filter and
    // reloads every page.
    if (e_.Find == 1)
        buscarEnPagina(texto);
    else if (!buscarEnTodas(texto))
        return;
    txtBuscar->clear();
}

void VqDbGridUDB::buscarEnPagina(const QString& texto) {
    const QString campo = CboFiltroCampo->currentText();
    QList<int> columnas;
    for (int c = 1; c < MSFlexGrid1->Cols(); ++c) {
        if (esTodos(campo)) {
            columnas << c;
        } else if (tituloColumna(c).compare(campo, Qt::CaseInsensitive) == 0) {
            columnas << c;
            break;
        }
    }
    // Every matching cell is coloured, and the current cell ends on the last match in row order.
    // An empty text is contained in every non-empty cell, so all of them are marked.
    for (int f = 1; f < MSFlexGrid1->Rows(); ++f)
        for (int c : columnas) {
            const QString celda = MSFlexGrid1->TextMatrix(f, c);
            if (celda.isEmpty() || !celda.contains(texto, Qt::CaseInsensitive)) continue;
            MSFlexGrid1->SetRow(f);
            MSFlexGrid1->SetCol(c);
            MSFlexGrid1->SetCellBackColor(f, c, kEncontrado);
        }
}

// A blank text adds no filter, but the pages are still reloaded from the start. A date column
// given a text that LeerFecha cannot read stops the search, and false tells Buscar to keep the
// box.
bool VqDbGridUDB::buscarEnTodas(const QString& texto) {
    if (!texto.trimmed().isEmpty()) {
        const QString campo = CboFiltroCampo->currentText();
        const FormaSentencias f = forma();
        QString condicion;
        if (!esTodos(campo)) {
            const bool fecha =
                e_.CamposFecha.contains(marcaFecha(CboFiltroCampo->currentIndex() - 1));
            if (fecha && !LeerFecha(texto)) {
                ctx_.operador.Mensaje(QStringLiteral("Debe Ingresar un Formato de Fecha Válido."),
                                      Botones::Informacion, QStringLiteral("Aviso al Usuario"));
                return false;
            }
            condicion = CondicionCampo(e_, campo, fecha, texto, f);
        } else {
            QStringList titulos;
            QList<bool> sonFecha;
            for (int c = 1; c < MSFlexGrid1->Cols(); ++c) {
                titulos << tituloColumna(c);
                sonFecha << e_.CamposFecha.contains(marcaFecha(c - 1));
            }
            // The search index is offered only when pUsarIndiceBusqueda is on. Otherwise
            // CondicionTodos gets Ninguno.
            condicion =
                CondicionTodos(e_, titulos, sonFecha, texto, f,
                               pUsarIndiceBusqueda ? indiceBusqueda_ : IndiceBusqueda::Ninguno);
        }
        AgregarFiltro(e_, condicion);
    }
    // The count is reset and the cancel flag cleared before loading, so a new load is not cut
    // short by an earlier cancel.
    totalRegistros_ = 0;
    CancelarCarga = false;
    CargarPaginas();
    return true;
}

// 1 sorts ascending and 2 descending. The grid is reloaded from the statement with the new
// direction.
void VqDbGridUDB::ordenar(qint16 sentido) {
    e_.OrdenSent = sentido;
    CargarGrid();
}

void VqDbGridUDB::ImgOrdenAsc_Click() {
    ordenar(1);
}

void VqDbGridUDB::ImgOrdenDesc_Click() {
    ordenar(2);
}

void VqDbGridUDB::marcarOrden() {
    // A column beyond the grid's count is skipped. Only the header cell in row 0 is coloured, and
    // an OrdenSent other than 1 or 2 leaves it uncoloured.
    if (ColumnaActual >= MSFlexGrid1->Cols()) return;
    MSFlexGrid1->SetCol(ColumnaActual);
    MSFlexGrid1->SetRow(0);
    if (e_.OrdenSent == 1) MSFlexGrid1->SetCellBackColor(0, ColumnaActual, kAscendente);
    if (e_.OrdenSent == 2) MSFlexGrid1->SetCellBackColor(0, ColumnaActual, kDescendente);
}
