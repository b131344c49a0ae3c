#pragma once
#include <QString>

class Contexto;
class QWidget;

// Saved values of a form's controls, kept in TA_CONFIG_FORM: the form template applied to a new
// record and the layout a window restores. This file and the data sheet's saved column list
// (ColumnasGrilla.cpp) are the only code that reads or writes that table.
//
// AplicarPlantilla(nombre, ventana) reads the template "@" + nombre + "@" + the text of the
// window's control "CboPlantilla" ("" when it has none), shared by every user.
//
// LeerDisenoFormulario(ventana, clave, soloControl): the rows of FORMULARIO = the window's name +
// clave, USUARIO = "" when clave holds "@" (else the logged-in user), one lookup per control, by
// its kind (TIPOOBJETO), NOMBRE its name:
//  - text box ("TextBox", DATAFIELD its binding, PROPIEDAD "Text"): the trimmed value;
//  - check box ("CheckBox", DATAFIELD its index in its control array or else its binding,
//    "Value"): the value as a number (0 unchecked, 2 grey, any other checked);
//  - option button ("OptionButton", DATAFIELD its index or else its name, "Value"): the value
//    read as a boolean ("-1" is true);
//  - combo box ("ComboBox", its binding, "ListIndex"): the selected index (a combo named
//    "CboPlantilla" is left alone);
//  - list view ("ListView", "ColWidth", DATAFIELD that of the control looked up before it): one
//    row per column width, in twips, in id order;
//  - data-sheet grid ("VqDbGrid", DATAFIELD ""): "PageSize", "CamposSel", then "ColWidth" for the
//    columns of its inner grid (column 0 is the row-number column).
// After the widths of a control are set from its rows, the last column set is hidden (width 0).
// Only the control named `soloControl` is looked up when it is not "". With clave "" the window's
// own "Top", "Left", "Width" and "Height" (twips; size only when the window is resizable) are
// restored and the window is kept on the screen. Any error ends the reading quietly.
//
// GrabarDisenoFormulario writes the same rows from the controls' current values, replacing the
// rows of that FORMULARIO and USUARIO.
void AplicarPlantilla(Contexto& ctx, const QString& nombre, QWidget* ventana);
void LeerDisenoFormulario(Contexto& ctx, QWidget* ventana, const QString& clave,
                          const QString& soloControl);
void GrabarDisenoFormulario(Contexto& ctx, QWidget* ventana, const QString& clave);
