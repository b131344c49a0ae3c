#pragma once

class QLineEdit;

// Binding of the grid's floating editor for a grid column: clears the control's binding, tag and
// maximum length; then, when the control is the one named "TxtEdit", binds it to "Cantidad"
// (column 0), "AoV" with at most 1 character (column 1) or "Valor" (columns 2 and up), so that
// validation knows what the editor holds.
void TextPropiedades(QLineEdit* control, int columna);
