#pragma once
#include <QString>
#include <QVariant>
#include <QtGlobal>

// Text, code and number helpers of the family's helper library. None of them keeps state and none
// of them raises: a text that cannot be read gives the documented neutral value.

// Exactly `ancho` characters: the text is cut on the right or padded with blanks on the right.
// A negative width gives "".
QString TextoAncho(const QString& texto, int ancho);

// A business code as it is stored and compared: trimmed, then right-aligned with blanks to
// `ancho` characters ("1" -> "   1", " 12 " -> "  12", "AB" -> "  AB"), so a code typed by the
// user compares equal to the same code as stored. Every code, numeric or not, follows the same
// rule. A code longer than `ancho` is kept whole (never cut); "****" (every origin) stays as it
// is; an empty or blank code gives "" (there is nothing to align). `ancho` 0 (the default) only
// trims.
QString FormatoCodigo(const QString& codigo, int ancho = 0);

// Reads a currency amount, rounded to 4 decimals (half away from zero).
// Accepted: blanks around, a leading "+" or "-" (blanks may follow it), digits with either a
// decimal comma or a decimal point, thousands separators and an exponent:
//  - with both "." and ",", the last one is the decimal separator and the other one groups
//    thousands ("1.234,56" and "1,234.56" are 1234.56);
//  - with only one of them, appearing once, it is the decimal separator ("12,50" is 12.5,
//    "1.234" is 1.234); appearing more than once, it groups thousands ("1.234.567");
//  - thousands groups after the first hold exactly three digits;
//  - an exponent ("1,5E3") is allowed when there is no thousands separator.
// Anything else (letters, inner blanks, several signs) is not an amount and reads as 0, as does an
// empty or blank text. An amount beyond the currency range (922337203685477.5807) is not an amount
// either. `valido`, when given, tells whether the text was an amount; it is false for an empty or
// blank text.
double TextoAMoneda(const QString& texto, bool* valido = nullptr);

// The leading whole number of the text: blanks skipped, an optional sign, then digits up to the
// first other character ("12,5" -> 12, " -7x" -> -7, "abc" -> 0). Beyond the 32-bit range the
// result is clamped to the nearest limit.
qint32 TextoAEntero(const QString& texto);

// True for numeric values (integers, finite floating-point values, booleans) and for texts that
// TextoAMoneda reads as an amount of any size; false for Null, empty or blank texts and anything
// else.
bool EsNumerico(const QVariant& valor);
// True for values of a numeric type (a number held as text is not one).
bool EsTipoNumerico(const QVariant& valor);

// The value itself, or an empty text when it is Null (or invalid).
QVariant ValorNoNulo(const QVariant& valor);

// Number of words: runs of characters separated by blanks, tabs or line breaks.
int ContarPalabras(const QString& texto);

// The text without any of the characters of `caracteres` (normally 1 to 3 of them; case counts).
QString QuitarCaracteres(const QString& texto, const QString& caracteres);

// Every occurrence of `viejo` replaced by `nuevo`, case counting. An empty `viejo` changes nothing.
QString ReemplazarCaracteres(const QString& texto, const QString& viejo, const QString& nuevo);

// Every occurrence of `viejo` replaced by `nuevo`, case ignored. An empty `viejo` changes nothing.
QString ReemplazarTexto(const QString& texto, const QString& viejo, const QString& nuevo);

// The folder ending in exactly one "/" (trailing "/" or "\" are folded into one "/"); "" stays ""
// so that an unset folder is not turned into the root folder.
QString ConBarra(const QString& carpeta);

// Numeric reading of a text: blanks skipped, an optional sign, digits with an optional decimal
// point and exponent; the rest of the text is ignored ("12,5" -> 12, "  7.5abc" -> 7.5,
// "abc" -> 0). A number too large for a double gives 0.
double LeerNumero(const QString& texto);
