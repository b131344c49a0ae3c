#pragma once
#include <QString>

// The one reading of a number the clerk types: amounts of the band grid, quantities, the VAT
// rate, commissions and percentages all go through LeerNumeroTecleado, so that a text is either
// a number or refused, and a typo never becomes 0.
//
// Accepted forms (blanks around are ignored):
//  - the regional form and the plain form: "1.234,56", "1,234.56", "12,50", "12.5", "-3";
//  - a lone separator appearing once is the decimal separator ("12,5" and "12.5" are 12.5;
//    "1.234" is 1.234, so a display that groups thousands must also show decimals);
//  - thousands groups after the first hold exactly three digits ("1.234.567");
//  - an exponent when there is no thousands separator ("1e5", "1,5E3").
// Refused: letters ("125O", "abc"), inner blanks ("1 250"), currency signs ("$100"), a trailing
// or doubled sign ("100-", "--5"), misplaced separators ("12.5.0"), several statements of text
// ("21; DROP TABLE x") and anything beyond the currency range (922337203685477.5807), such as a
// text of thousands of digits. Values are rounded to 4 decimals, half away from zero.
struct NumeroTecleado {
    enum class Estado { Vacio, Numero, Rechazado };
    Estado estado = Estado::Vacio;
    double valor = 0; // the number; 0 when the text is empty or refused

    bool vacio() const { return estado == Estado::Vacio; }
    bool esNumero() const { return estado == Estado::Numero; }
    bool rechazado() const { return estado == Estado::Rechazado; }
};

// Reads `texto` as typed. An empty or blank text is Vacio (each field decides what empty
// means); any other text is a Numero or is Rechazado.
NumeroTecleado LeerNumeroTecleado(const QString& texto);

// True when the text is empty or a number: what a field that may be left empty accepts.
bool NumeroAceptable(const QString& texto);
