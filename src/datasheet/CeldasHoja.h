#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

// How a value reads in the data sheet, and what a sheet cell becomes in a spreadsheet.

// The text the sheet shows for a value, in the clerk's regional form: Null gives "", numbers
// as TextoNumeroHoja ("12,5", "250"), dates dd/mm/yyyy (with the
// time when there is one), anything else its own text, unchanged.
QString TextoCelda(const QVariant& valor);

// A number as the sheet and its .csv files write it: shortest decimal form, with the decimal sign
// of the workstation (FormaEscrita: a comma under Spanish conventions), so that the band import
// reads it back as the same number.
QString TextoNumeroHoja(double valor);

// A cell of an exported sheet.
struct CeldaHoja {
    enum Tipo { Texto, Numero, Fecha };
    Tipo tipo = Texto;
    QString texto;
    double numero = 0;
    QDate fecha;
};

// The cell a sheet text becomes: an amount greater than 0 (as TextoAMoneda reads it: "12,50",
// "1.234,56", "   1") is a number; otherwise a text that reads as a date (day first) is a date;
// anything else is the text without the blanks at both ends. Zero and negative amounts stay texts.
CeldaHoja ClasificarCelda(const QString& texto);

// The cell a value becomes: the same as ClasificarCelda(TextoCelda(valor)), without writing
// numbers and dates as text and reading them back.
CeldaHoja CeldaDeValor(const QVariant& valor);

// How the cells of a column go to a spreadsheet, by the column's type in the database. A column
// whose type is not known (a grid that does not tell it) has its cells read as ClasificarCelda
// reads them.
enum class ClaseColumna { Desconocida, Numero, Fecha, Texto };

// The class of an ADO type code: numbers (integers, decimals, floating point, currency) are
// Numero, dates and date-times Fecha, everything else (texts, booleans, times, binaries) Texto.
ClaseColumna ClaseDeTipo(int tipoAdo);

// The cell of a sheet text in a column of class `clase`: in a number column a text that reads as
// an amount is that number whatever its sign ("-5", "0", "12,5"); in a date column a day-first
// date ("25/12/2023", with or without its time) is a date; a text column keeps its text exactly
// as it is ("0012", "1.000", "1-2-03", leading blanks). A cell that does not read as its column's
// type, and an empty cell, stays text. Desconocida: ClasificarCelda.
CeldaHoja CeldaDeTexto(const QString& texto, ClaseColumna clase);
// The cell of a value in a column of class `clase`, read from the value itself: a number is a
// number (rounded to four decimals below 1e11, as the sheet shows it), a date a date; a text in
// a date column is read as CeldaDeTexto reads it; a text column takes the text the sheet shows.
// Desconocida: CeldaDeValor(valor).
CeldaHoja CeldaDeValor(const QVariant& valor, ClaseColumna clase);

// A text cell as a .csv file holds it: a text whose first character, or the first one after its
// blanks and tabs, would start a formula in a spreadsheet ("=", "+", "-", "@") or that begins with
// a tab or a carriage return gets a leading apostrophe, as spreadsheet users are advised; any other
// is unchanged. Nothing is trimmed.
QString TextoSeguroCsv(const QString& texto);
