#pragma once
#include <QString>

class Contexto;
class QWidget;

// Saved default values of a form, kept in TA_CONFIG_FORM and applied to a new record.
//
// AplicarPlantilla(nombre, ventana) reads the template "@" + nombre + "@" + the text of the
// window's control "CboPlantilla" (none here, so ""), shared by every user.
//
// LeerDisenoFormulario(ventana, clave, soloControl): the rows of FORMULARIO = the window's name
// + clave, USUARIO = "" when clave holds "@" (else the logged-in user), one lookup per control,
// by its kind: a text box (TIPOOBJETO "TextBox", DATAFIELD its binding, PROPIEDAD "Text") takes
// the trimmed value; a check box ("CheckBox", DATAFIELD its index in its control array or else
// its binding, "Value") the value as a number (0 unchecked, 2 grey, any other checked); an
// option button ("OptionButton", DATAFIELD its index or else its name, "Value") the value read
// as a boolean; a combo box ("ComboBox", its binding, "ListIndex") the value as its selected
// index (a combo named "CboPlantilla" is left alone). NOMBRE is the control's name. Only the
// control named `soloControl` is looked up when it is not "". Any error ends the reading quietly.
void AplicarPlantilla(Contexto& ctx, const QString& nombre, QWidget* ventana);
void LeerDisenoFormulario(Contexto& ctx, QWidget* ventana, const QString& clave,
                          const QString& soloControl);
