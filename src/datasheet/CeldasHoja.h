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
