#pragma once
#include <QString>
#include <QVariant>

// SQL literal formatting and the name helpers of the data-access layer. Pure functions: none of
// them touches a database.

// Classifiers of ADO field type codes. `tipo` holds the numeric code (a whole number, or a text
// holding one); anything that is not a whole number (Null, text, fractional values, booleans)
// gives false.
bool adodate(const QVariant& tipo);     // 7, 64, 133, 134, 135, 137
bool ADOText(const QVariant& tipo);     // 8, 129, 130, 200, 201, 202, 203
bool ADONumeric(const QVariant& tipo);  // 2, 3, 4, 5, 14, 16, 17, 18, 19, 20, 21, 131
bool ADOCurrency(const QVariant& tipo); // 6
bool ADOBoolean(const QVariant& tipo);  // 11

// Delimiter a literal of the type needs: "'" for date and text codes, "" for any other.
QString ADOComilla(const QVariant& tipo);

// The SQL literal of `valor`.
// - tipo "@": the value's text read as an amount (TextoAMoneda: decimal comma or point,
//   thousands separators, 4 decimals; an empty, blank or unreadable text is 0) and written with
//   "." as decimal separator, no thousands separator and no trailing zeros ("12,50" -> "12.5",
//   "1.234,5" -> "1234.5", "-0,00" -> "0"). A Null value raises ExcepcionVq 13.
// - tipo "'": the text between apostrophes, every apostrophe inside doubled ("O'Brien" ->
//   'O''Brien'), so the value can never end the literal.
// - any other tipo: the text as it is, without delimiters (callers pass numbers here).
// With any tipo but "@" a Null value gives NULL, without delimiters.
// Text of non-text values: numbers in C form ("12.5"), booleans "1"/"0", dates "dd/MM/yyyy",
// dates with time "dd/MM/yyyy HH:mm:ss" (only the date at midnight).
QString SQLValue(const QVariant& valor, const QString& tipo);

// Two-part names owner.table. With a second "." after the first one, the name goes through
// StripOwner (which updates `nombre`) and that is the result. Otherwise `parte` false gives the
// part before the first "." (ExcepcionVq 5 when there is no "."), `parte` true the part after it
// (the whole name when there is no ".").
QString stSTF(QString& nombre, bool parte);

// "[" + name + "]" when the name holds a blank and does not begin with "["; otherwise unchanged.
QString AddBrackets(const QString& nombre);

// The name without its connection suffix: with "->" at position p (counted from 1), its first
// p - 2 characters ("CLIENTES ->CONTA" gives "CLIENTES"); ExcepcionVq 5 when the name begins with
// "->". Without "->", unchanged.
QString StripConnect(const QString& nombre);

// Without its first and last characters when it begins with "["; ExcepcionVq 5 for the one
// character name "["; otherwise unchanged.
QString StripBrackets(const QString& nombre);

// Everything up to and including the first "." removed; `nombre` gets the result. Without ".",
// unchanged.
QString StripOwner(QString& nombre);

// The folder of a file path: the text before the last "\" or "/"; "" when there is neither.
QString StripFileName(const QString& ruta);
