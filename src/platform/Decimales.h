#pragma once
#include <QString>

// Decimal texts of binary numbers. A double stands for the shortest decimal that reads back as
// it (2.675 for 2.675, 0.1 + 0.2 for 0.30000000000000004); rounding works on those digits, so a
// value never shows digits it does not hold (1e14 is "100000000000000.0000", not "...0938") and
// a half is a half whatever its binary neighbour.

// `valor` rounded to `decimales` decimals (0 to 15), halves away from zero, in the plain form:
// "-1234.50", "0.0125", "100000000000000". No "-0". Empty for infinities and NaN.
QString TextoDecimal(double valor, int decimales);

// The same rounding, as a number.
double RedondearDecimal(double valor, int decimales);

// Decimals `valor` holds, at most `maximo`: 0.0125 has 4, 12.5 has 1, 3 has none; a value with
// more than `maximo` counts `maximo`.
int DecimalesDe(double valor, int maximo = 4);
