#pragma once
#include <QLocale>
#include <QString>

// The one reading of a number a person gives the program: amounts and quantities of the band
// grid, the VAT rate, commissions, the percentage box, pasted blocks, imported sheets and the
// numeric arguments of the command lines all go through LeerNumeroTecleado, so that a text is
// either a number or refused, and a typo never becomes 0 nor a thousand times less.
//
// The workstation's regional form decides what a separator means (FormaDelPuesto: under Spanish
// conventions "." groups thousands and "," is the decimal sign; under English ones the other
// way round). Blanks around the text are ignored; a leading "+" or "-" may be followed by blanks.
//  - A text whose separators group digits in threes in the regional form is a grouped number:
//    "1.500" is 1500, "12.345.678" and "1.234,56" too under Spanish conventions, "1,500" under
//    English ones. A first group starting with 0 is no group: "0.500" is 0.5, "01.500" is
//    refused.
//  - The regional decimal sign, once, is the decimal sign ("1,500" is 1.5 under Spanish
//    conventions); so is the other one where it cannot be a group: "12.5", "1234.567" and "1,5"
//    keep their meaning everywhere.
//  - With both "." and ",", the last one, appearing once, is the decimal sign and the other one
//    groups ("1,234.56" is 1234.56 under Spanish conventions too); a separator repeated groups
//    ("1,234,567"). Groups after the first hold exactly three digits.
//  - A lone "." or "," that is neither sign of the regional form (French: "1.500") and could be
//    a group or a decimal sign is refused as ambiguous rather than guessed.
//  - An exponent is allowed without groups ("1e5", "1,5E3").
// Refused: letters ("125O"), inner blanks ("1 250"; a workstation whose groups are blanks takes
// its own blank), currency signs, a trailing or doubled sign, misplaced separators ("12.5.0"),
// more than 4 decimals ("0,00001": zeros beyond the fourth are no decimals), and numbers beyond
// the currency range (922337203685477.5807) or with more digits than a number of the program
// holds exactly at 4 decimals (15 significant digits always are).
struct NumeroTecleado {
    enum class Estado { Vacio, Numero, Rechazado };
    // Why a text was refused.
    enum class Motivo { Ninguno, NoEsNumero, Decimales, Excede };
    Estado estado = Estado::Vacio;
    Motivo motivo = Motivo::Ninguno;
    double valor = 0; // the number; 0 when the text is empty or refused

    bool vacio() const { return estado == Estado::Vacio; }
    bool esNumero() const { return estado == Estado::Numero; }
    bool rechazado() const { return estado == Estado::Rechazado; }
};

// Most decimals a typed number may have.
constexpr int DecimalesTecleados = 4;

// Reads `texto` as typed, in the workstation's regional form. An empty or blank text is Vacio
// (each field decides what empty means); any other text is a Numero or is Rechazado.
NumeroTecleado LeerNumeroTecleado(const QString& texto);
// The same in the regional form of `forma`.
NumeroTecleado LeerNumeroTecleado(const QString& texto, const QLocale& forma);

// A number in the plain form of files ("1.125", "1E-3", "-2.5e+2": "." before the decimals, no
// groups), as the workstation's form writes it for a person (TextoNumeroRegional: "1,125" under
// Spanish conventions), so that LeerNumeroTecleado reads it as that same number. Binary noise
// beyond 15 significant digits is dropped (0.30000000000000004 gives "0,3"). A text that is no
// such number comes back unchanged.
QString NumeroComunComoTecleado(const QString& comun);

// True when the text is empty or a number: what a field that may be left empty accepts.
bool NumeroAceptable(const QString& texto);

// Why the number was refused, to follow the text in a message: "no es un número", "tiene más de
// 4 decimales", "excede lo que el programa guarda con exactitud". Empty when it was not refused.
QString RazonRechazo(const NumeroTecleado& numero);
