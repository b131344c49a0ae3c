// Copy, paste, undo and redo in the band grid (Ctrl+C, Ctrl+V, Ctrl+Z, Ctrl+Y).
#include "tariffs/PortapapelesGrilla.h"
#include "platform/Citas.h"
#include "platform/Controles.h"
#include "platform/NumeroTecleado.h"
#include "platform/Operador.h"
#include "platform/TextoRegional.h"
#include "startup/Contexto.h"
#include "tariffs/FrmTarifas.h"
#include "tariffs/HistorialGrilla.h"
#include "tariffs/LecturaPlanilla.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <limits>

namespace {

// Quotes in the spreadsheet style only when needed. A cell holding a tab, line break or double
// quote is wrapped in quotes with its inner quotes doubled, so 12"5 becomes "12""5". A plain cell
// goes out as it is.
QString celdaTexto(const QString& c) {
    if (!c.contains(QLatin1Char('\t')) && !c.contains(QLatin1Char('\n')) &&
        !c.contains(QLatin1Char('\r')) && !c.contains(QLatin1Char('"')))
        return c;
    return QLatin1Char('"') + QString(c).replace(QStringLiteral("\""), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// "Cant. Hasta", "A o V", "destino ROSARIO (2)".
QString nombreColumna(const QStringList& cabeceras, int columna) {
    // Columns 0 and 1 have fixed names. From column 2 on, the header's last four characters are
    // shown in parentheses and the rest as the name. For example, "ROSARIO   2" gives "destino
    // ROSARIO (2)". A header shorter than four characters gives an empty name.
    if (columna == 0) return QStringLiteral("Cant. Hasta");
    if (columna == 1) return QStringLiteral("A o V");
    const QString h = cabeceras.value(columna);
    return QStringLiteral("destino ") + h.left(std::max<qsizetype>(0, h.size() - 4)).trimmed() +
           QStringLiteral(" (") + h.right(4).trimmed() + QLatin1Char(')');
}

} // namespace

// fila0 and fila1 are grid rows, where row 0 holds the headers, so model row f - 1 is read.
// Columns are joined by tabs, and every row, including the last, ends with CRLF.
QString TextoBloque(const ModeloGrilla& m, int fila0, int col0, int fila1, int col1) {
    QString r;
    for (int f = fila0; f <= fila1; ++f) {
        for (int c = col0; c <= col1; ++c) {
            if (c > col0) r += QLatin1Char('\t');
            r += celdaTexto(m.Celda(f - 1, c));
        }
        r += QStringLiteral("\r\n");
    }
    return r;
}

BloquePegado LeerBloquePegado(const QString& texto, int filaGrilla, int columna,
                              const QStringList& cabeceras) {
    BloquePegado b;
    // PartirRegistros calls back once per record. The block's width is its widest row, so shorter
    // rows stay ragged and cover only their own cells.
    const FinParticion fin = PartirRegistros(texto, QLatin1Char('\t'), [&](QStringList celdas) {
        b.ancho = std::max(b.ancho, static_cast<int>(celdas.size()));
        b.filas.emplace_back(celdas.begin(), celdas.end());
    });
    const int columnas = static_cast<int>(cabeceras.size());
    const auto rechazar = [&](int f, int c, const QString& motivo) {
        b.valido = false;
        b.filaMala = f;
        b.columnaMala = c;
        b.motivo = QStringLiteral("No se pegó nada: ") + motivo;
        return b;
    };
    const auto lugar = [&](int f, int c) {
        QString r = QStringLiteral(" (fila ") + QString::number(filaGrilla + f);
        if (c < columnas) r += QStringLiteral(", ") + nombreColumna(cabeceras, c);
        return r + QStringLiteral(").");
    };
    // A cell over the length limit rejects the whole block before anything else is checked. The
    // reported column is offset by the paste column so the message names the grid column.
    if (fin.registroLargo >= 0) {
        const int f = static_cast<int>(fin.registroLargo);
        return rechazar(f, fin.celdaLarga,
                        QStringLiteral("una celda tiene un texto demasiado largo: una celda de "
                                       "planilla lleva a lo más ") +
                            CifraAgrupada(kMaximoCaracteresCelda) + QStringLiteral(" caracteres") +
                            lugar(f, columna + fin.celdaLarga));
    }
    // An empty clipboard yields an empty block with nothing rejected, which the caller treats as
    // nothing to paste.
    if (b.filas.empty()) return b;
    // Example: with 5 columns and a paste at column 3, a block 3 wide needs 6 and only 2 fit. The
    // bad column is reported as block column 2, which is grid column 5, and the caller clamps that
    // to the last column.
    if (columna + b.ancho > columnas)
        return rechazar(0, columnas - columna,
                        QStringLiteral("el bloque tiene ") + QString::number(b.ancho) +
                            QStringLiteral(" columnas y desde la columna ") +
                            nombreColumna(cabeceras, columna) + QStringLiteral(" caben ") +
                            QString::number(columnas - columna) + QLatin1Char('.'));
    for (size_t f = 0; f < b.filas.size(); ++f) {
        ModeloGrilla::Fila& fila = b.filas[f];
        for (size_t j = 0; j < fila.size(); ++j) {
            QString& celda = fila[j];
            const QString t = celda.trimmed();
            const int c = columna + static_cast<int>(j);
            const QString donde = lugar(static_cast<int>(f), c);
            // Every cell is trimmed. An empty cell is cleared, column 1 must be A or V and is
            // upper-cased, and every other column, the quantity included, must read as a number
            // and is rewritten in regional form. The first bad cell rejects the whole block, so
            // nothing is pasted.
            if (t.isEmpty()) {
                celda.clear();
            } else if (c == 1) {
                if (t.compare(QLatin1String("A"), Qt::CaseInsensitive) != 0 &&
                    t.compare(QLatin1String("V"), Qt::CaseInsensitive) != 0)
                    return rechazar(static_cast<int>(f), static_cast<int>(j),
                                    CitaCelda(t) +
                                        QStringLiteral(" no es A (aforo) ni V (valor "
                                                       "unitario)") +
                                        donde);
                celda = t.toUpper();
            } else {
                const NumeroTecleado n = LeerNumeroTecleado(t);
                if (!n.esNumero())
                    return rechazar(static_cast<int>(f), static_cast<int>(j),
                                    CitaCelda(t) + QLatin1Char(' ') + RazonRechazo(n) + donde);
                celda = TextoNumeroRegional(n.valor);
            }
        }
    }
    return b;
}

// ---------------------------------------------------------------------------------------------
// The window

void FrmTarifas::CopiarBloque() {
    GrillaTarifas* g = MSFlexGrid1;
    // With fewer than 2 rows there is only the header row and nothing to copy.
    if (g->Rows() < 2 || g->Cols() < 1) return;
    int f0 = g->Row(), f1 = g->Row(), c0 = g->Col(), c1 = g->Col();
    const QItemSelection seleccion = g->selectionModel()->selection();
    if (!seleccion.isEmpty()) {
        // With a selection, the copy is the rectangle bounding every range, so for disjoint ranges
        // the cells between them are copied too. The + 1 turns model rows into the grid rows
        // TextoBloque expects.
        f0 = c0 = std::numeric_limits<int>::max();
        f1 = c1 = -1;
        for (const QItemSelectionRange& r : seleccion) {
            f0 = std::min(f0, r.top() + 1);
            f1 = std::max(f1, r.bottom() + 1);
            c0 = std::min(c0, r.left());
            c1 = std::max(c1, r.right());
        }
    }
    QGuiApplication::clipboard()->setText(TextoBloque(g->Modelo(), f0, c0, f1, c1));
}

bool FrmTarifas::PegarBloque(const QString& texto) {
    GrillaTarifas* g = MSFlexGrid1;
    ModeloGrilla& m = g->Modelo();
    int fila = g->Row(), columna = g->Col();
    const QItemSelection seleccion = g->selectionModel()->selection();
    // The paste starts at the top-left corner of the bounding box of the selection, or at the
    // current cell when nothing is selected.
    if (!seleccion.isEmpty()) {
        fila = std::numeric_limits<int>::max();
        columna = std::numeric_limits<int>::max();
        for (const QItemSelectionRange& r : seleccion) {
            fila = std::min(fila, r.top() + 1);
            columna = std::min(columna, r.left());
        }
    }
    QStringList cabeceras;
    for (int c = 0; c < g->Cols(); ++c)
        cabeceras << g->TextMatrix(0, c);
    BloquePegado b = LeerBloquePegado(texto, fila, columna, cabeceras);
    if (b.valido && b.filas.empty()) return false;
    if (!b.valido) {
        // The cell the offending text would have gone to (the last row when it is beyond it).
        g->SetCelda(std::min(fila + b.filaMala, g->Rows() - 1),
                    std::min(columna + b.columnaMala, g->Cols() - 1));
        g->MostrarActual();
        ctx_.operador.Mensaje(b.motivo, Botones::Aceptar | Botones::Exclamacion,
                              QStringLiteral("Pegar"));
        return false;
    }
    // Edits already made are confirmed as their own step first, so one undo removes exactly this
    // paste.
    historial_->Confirmar(QStringLiteral("Editar"));
    const int filas = static_cast<int>(b.filas.size());
    // Example: a model of 10 rows and a paste of 4 rows at grid row 9 (model row 8) gives 9 - 1 +
    // 4 - 10 = 2, so 2 empty rows are appended before the block is assigned.
    const int faltan = fila - 1 + filas - m.Filas();
    if (faltan > 0) m.AgregarFilas(std::vector<ModeloGrilla::Fila>(static_cast<size_t>(faltan)));
    m.AsignarBloque(fila - 1, columna, b.filas);
    // A row given a quantity and no letter takes the one above it, as a typed row does.
    if (g->Cols() > 1)
        for (int f = fila; f < fila + filas; ++f)
            if (!g->TextMatrix(f, 0).trimmed().isEmpty() && g->TextMatrix(f, 1).trimmed().isEmpty())
                g->SetTextMatrix(f, 1, f > 1 ? g->TextMatrix(f - 1, 1) : QStringLiteral("A"));
    historial_->Confirmar(QStringLiteral("Pegar"));
    g->SetCelda(fila, columna);
    // The pasted block is left selected, its width clamped to the last column.
    g->selectionModel()->select(
        QItemSelection(
            m.index(fila - 1, columna),
            m.index(fila - 1 + filas - 1, std::min(g->Cols() - 1, columna + b.ancho - 1))),
        QItemSelectionModel::ClearAndSelect);
    return true;
}

bool FrmTarifas::Deshacer() {
    // Any open cell editor is committed before the undo, so its text becomes part of the history
    // instead of landing on the restored cells.
    CerrarEditor(true);
    const bool hecho = historial_->Deshacer();
    if (hecho) ubicarTrasHistorial();
    return hecho;
}

bool FrmTarifas::Rehacer() {
    CerrarEditor(true);
    const bool hecho = historial_->Rehacer();
    if (hecho) ubicarTrasHistorial();
    return hecho;
}

// An undo or redo can change the number of rows, for instance by removing rows a paste added. The
// cursor is therefore clamped back into the grid, and never onto header row 0.
void FrmTarifas::ubicarTrasHistorial() {
    GrillaTarifas* g = MSFlexGrid1;
    g->SetCelda(std::clamp(g->Row(), 1, g->Rows() - 1), std::clamp(g->Col(), 0, g->Cols() - 1));
    g->MostrarActual();
}

// Records the changes since the last step as one undo step named `accion`. Callers confirm before
// and after an operation so that the operation forms a step of its own.
void FrmTarifas::ConfirmarEdicion(const QString& accion) {
    historial_->Confirmar(accion);
}

void FrmTarifas::ReiniciarHistorial() {
    historial_->Reiniciar();
}

void FrmTarifas::SuspenderHistorial() {
    historial_->Suspender();
}

const QUndoStack& FrmTarifas::PilaDeshacer() const {
    return historial_->Pila();
}
