#pragma once
#include <QString>

class Recordset;

// Typed assignment of a header column from the text of its box, by the column's type: a text
// column keeps the trimmed text when it is wider than 29 characters and the code form
// (FormatoCodigo to its width) otherwise, and Null when that is blank; a number takes the text
// read as an amount ("12,50" is 12.5, letters are 0); a boolean the text read as one (true unless
// it says otherwise); a currency column the amount; a date the text as a day-first date, or
// Null. `ancho` is the column's defined width when the recordset does not know it (0: none).
// Brackets around the column name are ignored.
void AsignarValorCampo(Recordset& rs, QString campo, const QString& texto, int ancho = 0);
