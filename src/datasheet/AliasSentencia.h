#pragma once
#include <QString>
#include <vector>

// The " as " clauses of a data sheet's statement: each names an expression of the select list with
// the caption the sheet shows. Captions go back to their expressions when a search condition, an
// ordering or a select list is written.

struct ParAlias {
    QString Expresion;
    QString Alias;
};
// Starts with one empty pair and ends with one, as CargarAlias builds it.
using TablaAlias = std::vector<ParAlias>;

// Reads every " as " (any case) of `sql`: the alias is the bracketed name or the word after it (up
// to a comma when one comes before the first blank); the expression the bracketed name or the last
// word before it (after the last comma when that comes after the last blank), without ",", "("
// and ")". Both are bracketed unless they hold a "[". "SELECT C.NOMBRE as Cliente, SUM(IMPORTE)
// as Total FROM ..." gives ([C.NOMBRE], [Cliente]) and ([SUMIMPORTE], [Total]). The scan ends when
// no " as " is left or when removing the clause found changes nothing (an " as " inside a literal).
TablaAlias CargarAlias(const QString& sql);

// With `Equivalencia` true the alias of the first pair whose expression is `Campo`; with false the
// expression of the first pair whose alias is `Campo` (case ignored); `Campo` itself when none.
QString EquiCampo(const TablaAlias& tabla, const QString& Campo, bool Equivalencia);

// A select list cut at every ", ": every item that is an alias is replaced, wherever it occurs in
// the list (case ignored), by its expression + " as " + the item.
QString ExpandirAlias(const TablaAlias& tabla, const QString& Lista);
