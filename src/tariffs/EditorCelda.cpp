// The grid's floating editor and the keys of the grid and of the header text boxes: confirm an
// entry, validate it, then move on.
#include "tariffs/EditorCelda.h"
#include "platform/Controles.h"
#include "platform/Pasos.h"
#include "startup/Contexto.h"
#include "tariffs/FrmTarifas.h"
#include "tariffs/GrillaTarifas.h"
#include "toolbar/CodigosTecla.h"
#include "toolbar/UtilVq.h"
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The character of a key press that goes through the character filter: one character typed
// without Ctrl or Alt (so editing shortcuts keep working), Tab and the keys handled elsewhere
// excluded.
bool esCaracter(const QKeyEvent* e) {
    // Presses with Ctrl or Alt are left to the widget, so shortcuts such as copy and paste are not
    // filtered.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    // Keys that produce no text, or more than one character, are not treated as typed characters.
    if (e->text().size() != 1) return false;
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        return false;
    default:
        return true;
    }
}

} // namespace

// Clears the control's data field and label and lifts its length limit. Only the grid editor
// "TxtEdit" is then bound by column: column 0 to Cantidad, column 1 to AoV with a single character
// allowed, any other to Valor.
void TextPropiedades(QLineEdit* control, int columna) {
    if (!control) return;
    AsignarCampoDeDatos(control, QString());
    AsignarEtiqueta(control, QString());
    control->setMaxLength(32767);
    if (control->objectName().compare(QLatin1String("TxtEdit"), Qt::CaseInsensitive) != 0) return;
    if (columna == 0) {
        AsignarCampoDeDatos(control, QStringLiteral("Cantidad"));
    } else if (columna == 1) {
        AsignarCampoDeDatos(control, QStringLiteral("AoV"));
        control->setMaxLength(1);
    } else {
        AsignarCampoDeDatos(control, QStringLiteral("Valor"));
    }
}

// ---------------------------------------------------------------------------------------------
// Header text boxes

void FrmTarifas::focoEnCaja(QLineEdit* caja) {
    // Records which header box has the focus; the report button is enabled only when that box has
    // a label.
    IndiceCampo = static_cast<qint16>(IndiceEnArreglo(caja));
    ControlActual = caja;
    UtilVq1->setReporteEnabled(!Etiqueta(caja).trimmed().isEmpty());
}

bool FrmTarifas::teclaEnCaja(QLineEdit* caja, QKeyEvent* evento) {
    const int codigo = CodigoDeTecla(*evento);
    // An advance key validates the box first. The focus moves on only when CampoValida left
    // CampoInvalido false, so an invalid entry keeps the focus, and the key is consumed either
    // way.
    if (EsTeclaAvance(codigo)) {
        CampoValida(caja);
        if (!CampoInvalido) SiguienteControl(caja, codigo);
        UtilVq1->setReporteEnabled(!Etiqueta(caja).trimmed().isEmpty());
        return true;
    }
    if (esCaracter(evento)) {
        QChar c = evento->text().at(0);
        // A character that FiltrarTecla rejects is consumed so it never reaches the box; an
        // accepted one returns false and the box inserts it.
        if (!FiltrarTecla(caja, c)) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Grid events

void FrmTarifas::clickGrilla() {
    ControlActual = TxtEdit;
    TextPropiedades(TxtEdit, MSFlexGrid1->Col());
}

void FrmTarifas::focoEnGrilla() {
    clickGrilla();
    // Focus on the grid means the editor lost it, so the editor's text is stored in its own cell.
    if (editorVisible_) CerrarEditor(true);
}

void FrmTarifas::cambioDeCelda(const QModelIndex& /*actual*/, const QModelIndex& /*anterior*/) {
    // Leaving a cell: the editor's text goes into the cell it was opened on.
    if (editorVisible_) CerrarEditor(true);
    // Entering the new one.
    ControlActual = TxtEdit;
    if (!editorVisible_) TxtEdit->clear();
    TextPropiedades(TxtEdit, MSFlexGrid1->Col());
    UtilVq1->setReporteEnabled(!Etiqueta(TxtEdit).isEmpty());
    ConfirmarEdicion(QStringLiteral("Editar"));
}

bool FrmTarifas::teclaEnGrilla(QKeyEvent* evento) {
    const int codigo = CodigoDeTecla(*evento);
    // The key is acted on first, and then the editor is bound to the column the grid is on
    // afterwards.
    MsflexKey(codigo);
    clickGrilla();
    if (codigo == CodigoTecla::Suprimir || codigo == CodigoTecla::Insertar ||
        codigo == CodigoTecla::Fin)
        return true;
    if (esCaracter(evento)) {
        // Any other character typed on the grid opens the floating editor starting with that
        // character.
        MsflexGridEdt(evento->text());
        return true;
    }
    return false;
}

void FrmTarifas::MsflexKey(int codigoTecla) {
    GrillaTarifas* g = MSFlexGrid1;
    EjecutarPasos(
        {[&] {
            switch (codigoTecla) {
            case CodigoTecla::Suprimir:
                // Data starts at row 1. Deleting the first data row clears it instead of removing
                // it, so the grid keeps at least one data row.
                if (g->Rows() < 2) return;
                if (g->Row() > 1)
                    g->RemoveItem(g->Row());
                else
                    g->LimpiarFila(1, 0);
                break;
            case CodigoTecla::Fin:
                // Fin leaves the grid as Tab would.
                SiguienteControl(g, CodigoTecla::Tabulador);
                break;
            case CodigoTecla::Insertar:
                g->InsertarFila(g->Row() + 1);
                break;
            default:
                break;
            }
        }},
        [&](const ErrorVq& e) { return tratarError(e, QStringLiteral("MSFlexGrid1_KeyDown")); });
}

void FrmTarifas::MsflexGridEdt(const QString& tecla) {
    GrillaTarifas* g = MSFlexGrid1;
    if (g->Rows() < 2) return;
    EjecutarPasos({[&] {
                       // A printable character replaces the cell's text; for example, typing "5"
                       // starts the editor with "5". A space or control character (code 32 or
                       // below) starts it with the cell's current text instead.
                       const bool reemplaza = !tecla.isEmpty() && tecla.at(0).unicode() > 32;
                       TxtEdit->setText(reemplaza ? tecla : g->TextMatrix(g->Row(), g->Col()));
                       TxtEdit->end(false);
                   },
                   [&] {
                       // The cell is remembered so CerrarEditor writes back to the cell the editor
                       // opened on, even after the grid's current cell moves.
                       filaEditor_ = g->Row();
                       colEditor_ = g->Col();
                       // The cell is scrolled into view before its rectangle is taken, so the
                       // editor is placed over a visible cell.
                       g->MostrarActual();
                       TxtEdit->setGeometry(g->RectCelda(filaEditor_, colEditor_, FrmDetalle));
                   },
                   [&] {
                       editorVisible_ = true;
                       TxtEdit->raise();
                       TxtEdit->show();
                       TxtEdit->setFocus();
                       // Without an active window no focus event arrives: bind the editor here.
                       focoEnEditor();
                   }},
                  IgnorarTodo);
}

void FrmTarifas::ubicarEditor() {
    // Keeps an open editor over the cell it was opened on.
    if (editorVisible_)
        TxtEdit->setGeometry(MSFlexGrid1->RectCelda(filaEditor_, colEditor_, FrmDetalle));
}

void FrmTarifas::CerrarEditor(bool guardar) {
    // With no editor open, nothing is written; the editor is only hidden.
    if (!editorVisible_) {
        TxtEdit->hide();
        return;
    }
    editorVisible_ = false;
    // With guardar false, the typed text is dropped and the cell keeps its value.
    if (guardar) MSFlexGrid1->SetTextMatrix(filaEditor_, colEditor_, TxtEdit->text());
    // The grid takes the focus before the editor goes, so the focus never lands elsewhere.
    if (TxtEdit->hasFocus()) MSFlexGrid1->setFocus();
    TxtEdit->hide();
}

// ---------------------------------------------------------------------------------------------
// The editor

void FrmTarifas::focoEnEditor() {
    ControlActual = TxtEdit;
    TextPropiedades(TxtEdit, MSFlexGrid1->Col());
    UtilVq1->setReporteEnabled(!Etiqueta(TxtEdit).isEmpty());
}

bool FrmTarifas::teclaEnEditor(QKeyEvent* evento) {
    const int codigo = CodigoDeTecla(*evento);
    if (codigo == CodigoTecla::Escape) {
        // Escape discards the entry (when the toolbar's Cancelar has not already reset the
        // window).
        if (editorVisible_) EditKeyCode(codigo);
        return true;
    }
    if (EsTeclaAvance(codigo)) {
        // When the editor is already closed, for example after the window was reset, advance keys
        // do nothing.
        if (!editorVisible_) return true;
        CampoValida(TxtEdit);
        // An invalid entry keeps the editor open on its cell.
        if (!CampoInvalido) EditKeyCode(codigo);
        return true;
    }
    if (esCaracter(evento)) {
        QChar c = evento->text().at(0);
        if (!FiltrarTecla(TxtEdit, c)) return true;
    }
    return false;
}

void FrmTarifas::EditKeyCode(int codigoTecla) {
    GrillaTarifas* g = MSFlexGrid1;
    const auto siguienteFila = [&] {
        // Adds a row when the cursor is on the last one. For example, with 3 rows and the cursor
        // on row 2, one row is added and the cursor goes to row 3, column 0.
        if (g->Row() >= g->Rows() - 1) g->AddItem();
        g->SetCelda(g->Row() + 1, 0);
    };
    EjecutarPasos({[&] {
                       switch (codigoTecla) {
                       case CodigoTecla::Enter:
                           CerrarEditor(true);
                           ctx_.operador.Ceder();
                           // Enter moves one column right, and from the last column it moves to
                           // the first column of the next row.
                           if (g->Col() >= g->Cols() - 1)
                               siguienteFila();
                           else
                               g->SetCol(g->Col() + 1);
                           break;
                       case CodigoTecla::Escape:
                           CerrarEditor(false);
                           g->setFocus();
                           break;
                       case CodigoTecla::Arriba:
                           CerrarEditor(true);
                           ctx_.operador.Ceder();
                           // Row 1 is the top data row, so Arriba stops there.
                           if (g->Row() > 1) g->SetRow(g->Row() - 1);
                           break;
                       case CodigoTecla::Abajo:
                           CerrarEditor(true);
                           ctx_.operador.Ceder();
                           // Unlike Enter on the last column, Abajo never adds a row.
                           if (g->Row() < g->Rows() - 1) g->SetCelda(g->Row() + 1, 0);
                           break;
                       default:
                           break;
                       }
                   },
                   [&] { g->MostrarActual(); }},
                  [&](const ErrorVq& e) {
                      // ArgumentoInvalido errors are ignored; any other error goes to tratarError
                      // under this routine's name.
                      if (e.numero == NumeroError::ArgumentoInvalido) return Respuesta::Ignorar;
                      return tratarError(e, QStringLiteral("EditKeyCode"));
                  });
}
