#pragma once
#include <QLocale>
#include <QString>
#include <QVariant>

// The workstation's regional form: the program's default locale, which start-up sets to the
// workstation's (Spanish, Argentina, where the system has none: see PrepararAplicacion).
// Everything that writes a number for the clerk and the reader of typed numbers (NumeroTecleado)
// take their separators from here, so what one writes the other reads.
QLocale FormaDelPuesto();

// What is printed or exported (the report, the data sheet and its files) uses the same form, or
// Spanish (Argentina) where the default is still the bare "C" locale (a tool or a test that did
// not go through start-up), as the family's papers are Spanish.
QLocale FormaEscrita();

// Numbers as the clerk reads them in the grid and the boxes: the form of TextoNumero ("12.5",
// "-3", no exponent, no thousands groups) with the decimal sign of FormaDelPuesto ("12,5" under
// Spanish conventions). What the windows show goes through here; statements, files and keys keep
// TextoNumero's plain form. Every number shown this way reads back as the same value through
// LeerNumeroTecleado.
QString TextoNumeroRegional(double valor);

// A value as a box or a cell shows it: numbers as TextoNumeroRegional, anything else as
// TextoValor (Null gives "").
QString TextoValorRegional(const QVariant& valor);

// The same two, with the workstation's decimal sign read once: for loops over many cells.
class FormaRegional {
public:
    FormaRegional();
    QString Numero(double valor) const;
    QString Valor(const QVariant& valor) const;

private:
    QString separador_; // empty when it is the plain form's "."
};
