#pragma once
#include <QString>
#include <QVariant>

// Numbers as the clerk reads them: the form of TextoNumero ("12.5", "-3", no exponent, no
// thousands groups) with the decimal separator of the program's default locale, which start-up
// sets to the workstation's regional form ("12,5" under Spanish conventions). What the windows
// show goes through here; statements, files and keys keep TextoNumero's plain form. Every number
// shown this way reads back as the same value through the amount readers, which take either
// separator.
QString TextoNumeroRegional(double valor);

// A value as a box or a cell shows it: numbers as TextoNumeroRegional, anything else as
// TextoValor (Null gives "").
QString TextoValorRegional(const QVariant& valor);

// The same two, with the default locale's separator read once: for loops over many cells.
class FormaRegional {
public:
    FormaRegional();
    QString Numero(double valor) const;
    QString Valor(const QVariant& valor) const;

private:
    QString separador_; // empty when it is the plain form's "."
};
