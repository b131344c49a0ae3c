#pragma once
#include "data/Conexion.h"
#include "datasheet/SentenciasGrilla.h"
#include <QString>
#include <QStringList>
#include <vector>

// The data sheet's field lists and its column chooser, as text functions.

// A field the sheet shows: any type but long text (203) and long binary (205).
bool EsCampoVisible(int tipoAdo);
// A field shown as a date, converted to text with the style FormatDate: date and time (135) and
// date (133).
bool EsCampoFecha(int tipoAdo);
// The key column: PrimaryKey, or "ID" when it is "".
QString CampoClave(const EstadoConsulta& e);

// Field discovery from the columns of the discovery statement's result. Sets Campos and
// CamposTodos (each ending with ", " + the key), appends the date fields' "|i|" to CamposFecha
// when no column was chosen, and gives the entries of the search-field list: "Todos", then every
// field (or, when columns were chosen, the chosen names without the key).
QStringList CargarListasCampos(EstadoConsulta& e, const std::vector<ColumnaResultado>& campos);

// The chosen columns from the fields of "SELECT TOP 1 <choice> FROM <table>": CamposSel and
// CamposSelNombres in the chosen order, dates converted, each ending with ", " + the key.
void ArmarSeleccion(EstadoConsulta& e, const std::vector<ColumnaResultado>& campos);

// One entry of the chooser's list.
struct EntradaColumna {
    QString texto;
    bool marcada = false;
};

// The chooser's list as it opens: the chosen fields first, ticked, in their saved order, then the
// others in field order. `gCampos` holds every name in brackets, each followed by "|", the key
// last; `gCamposSel` the chosen names ("[A], [B], [KEY]"); `gOrdinalSel` one "n|" per chosen
// field. `campoClave` receives the key's name, which is not listed.
std::vector<EntradaColumna> EntradasSelector(const QString& gCampos, const QString& gCamposSel,
                                             const QString& gOrdinalSel, QString& campoClave);

// What "Aplicar" gives back: the ticked names in list order, bracketed, joined with ", " and the
// key last ("" when nothing is ticked); their list positions from `primera` on, each followed by
// "|"; and every entry in its final order with the key last.
struct SeleccionColumnas {
    QString gCamposSel;
    QString gOrdinalSel;
    QString gCamposOrden;
};
SeleccionColumnas AplicarSelector(const std::vector<EntradaColumna>& entradas,
                                  const QString& campoClave, int primera = 1);

// The saved form of a column choice: every "," a "|" and no blanks; and back.
QString ValorGuardadoCampos(const QString& camposSel);
QString CamposDeValorGuardado(const QString& valor);

// A column choice that came from outside the sheet (the saved list, a form template) checked
// item by item against the fields of the statement before it goes into any select list. An item
// is kept when it names one of `campos` (or the key `clave`) in brackets ("[NOMBRE]"), as a bare
// name made of letters, digits and "_" ("ID"), or as the date conversion the sheet writes for a
// field ("CONVERT(NVARCHAR,[ALTA],103) AS [ALTA]", blanks optional); names are compared without
// regard to case. Any other item is left out and added to `descartados`. Items are cut at the
// commas outside parentheses and brackets. When nothing is left out the text comes back as it was;
// when nothing but the bare key is left, "" (every column).
QString VerificarCamposSel(const QString& camposSel, const std::vector<ColumnaResultado>& campos,
                           const QString& clave, QStringList& descartados);

// The FORMULARIO of a program's saved column list: the executable name followed by the command
// line, with the value of every "@Password" token left out (so no password is stored and the key
// stays the same whatever the password).
QString ClaveFormularioGrilla(const QString& ejecutable, const QString& lineaComando);

// The name a result column is shown with. PostgreSQL folds unquoted names to lower case; such a
// name is shown in upper case, as the family's statements and views write their names.
QString NombreVisible(const QString& nombre, Motor motor);
