#pragma once
#include <QString>

// Statements of the lookup tree window.

// The fixed statement of the product-family tree: code, description and "relative", the highest
// family code that sorts before the row's code and is shorter than it (trimmed); rows in code
// order, so a parent always comes before its children.
QString SentenciaFamiliasArbol();

// True when the statement reads the family table ("v_ta_familias", case ignored): the family
// builder serves it.
bool EsSentenciaFamilias(const QString& sentencia);

// Where the statement's "order by" (case ignored) begins; -1 when it has none.
qsizetype InicioOrden(const QString& sentencia);

// F5 in the search box: the statement narrowed to the rows whose Descripcion contains `texto`.
// The part from the first "order by" to the end stays at the end; the condition is joined with
// " and " when the statement contains "where" (case ignored), else with " where ". The text goes
// into the pattern as typed (blanks stay blanks) with every apostrophe doubled, so it stays one
// literal.
QString SentenciaBusquedaArbol(const QString& sentencia, const QString& texto);
