#pragma once
#include <QString>
#include <optional>

// Numbers as the clerk reads them in the editor's own windows (quote, comparison): with the
// workstation's thousands separator and decimal sign (FormaDelPuesto), so under
// Spanish conventions "." between thousands and "," before the decimals.

// With exactly `decimales` decimals: ImporteRegional(1234.5) is "1.234,50" (Spanish).
QString ImporteRegional(double valor, int decimales = 2);

// The shortest form, at most 4 decimals, without trailing zeros: 12.5 is "12,5", 1500 is "1.500"
// (Spanish).
QString NumeroRegional(double valor);

// A change in percent to two decimals (enough to read a change) with " %", as NumeroRegional:
// 12.345 is "12,35 %" (Spanish); nothing when there is no change to show.
QString PorcentajeRegional(const std::optional<double>& cambio);

// Rounded to `decimales` decimals, halves away from zero, on the decimal the value stands for
// (TextoDecimal): amounts of a quote.
double Redondear(double valor, int decimales = 2);
