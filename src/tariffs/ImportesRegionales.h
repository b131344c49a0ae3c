#pragma once
#include <QString>

// Numbers as the clerk reads them in the editor's own windows (quote, comparison): with the
// workstation's thousands separator and decimal sign (FormaDelPuesto), so under
// Spanish conventions "." between thousands and "," before the decimals.

// With exactly `decimales` decimals: ImporteRegional(1234.5) is "1.234,50" (Spanish).
QString ImporteRegional(double valor, int decimales = 2);

// The shortest form, at most 4 decimals, without trailing zeros: 12.5 is "12,5", 1500 is "1.500"
// (Spanish).
QString NumeroRegional(double valor);

// Rounded to `decimales` decimals, halves away from zero, on the decimal the value stands for
// (TextoDecimal): amounts of a quote.
double Redondear(double valor, int decimales = 2);
