#pragma once
#include <QString>
#include <optional>

class GrillaTarifas;

// The percentage typed in the input box, read as every typed number is (LeerNumeroTecleado:
// "7.6" and "7,6" are the same) and rounded to a whole number, halves to the even neighbour.
// Nothing when the answer was cancelled, empty, not a number ("15abc"), rounds to 0 or falls
// outside the 16-bit range.
std::optional<qint16> LeerPorcentaje(const std::optional<QString>& respuesta);

// One amount raised (or lowered) by `porcentaje`: amount + amount * porcentaje / 100, kept to the
// four decimals an amount holds, as it will be saved. The one rule of every price rise: the grid's
// and the whole set's.
double AumentarImporte(double importe, qint16 porcentaje);

// Applies `porcentaje` to every amount of the grid (destination columns of every band row): the
// amount becomes amount + amount * porcentaje / 100, unrounded. Quantities and letters are not
// touched; empty cells and cells that are not amounts are left as they are.
void RecalcularGrilla(GrillaTarifas& grilla, qint16 porcentaje);
