#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <utility>

// The selection formula of a report, in the family's simple forms:
//
//   {vt_tarifasenco.idtarea} = '   1'
//   {vt_tarifasenco.cantidad_hasta} >= 1.000,5 and not ({vt_tarifasenco.unidad} = 'KG')
//   {tabla.fecha} < #31/12/2026# or {tabla.fecha} = Date(2027, 1, 15)
//
// A comparison is a field between braces, one of = <> < <= > >=, and a literal: text between
// apostrophes or double quotes (the quote doubled inside stands for itself), a number in the
// Spanish form (decimal comma, thousands point), a date #dd/mm/yyyy# or Date(yyyy, mm, dd), or
// true/false. Comparisons join with and/or, negate with not and group with parentheses. Anything
// else is refused.
//
// The formula becomes a condition whose values are bound parameters: no text of the formula ever
// becomes part of the statement. Field names come from the resolver, which answers with the
// column name to write (taken from the data source, never from the formula) or refuses the field.

struct CondicionSeleccion {
    // The condition with one "?" per value, or "" for every row.
    QString sql;
    QVariantList valores;
};

// Answers the column to write for {tabla.campo} ({campo} gives an empty `tabla`); raises
// ExcepcionVq for a field the report does not know.
using ResolverCampo = std::function<QString(const QString& tabla, const QString& campo)>;

// Raises ExcepcionVq (description in Spanish, naming the position) for a formula that does not
// follow the forms above.
CondicionSeleccion LeerFormulaSeleccion(const QString& formula, const ResolverCampo& resolver);

// A named value passed to a report: "NombreEmpresa = 'Transportes del Sur'" gives the name and
// the text; the value may be any literal of the selection formula. Raises ExcepcionVq otherwise.
std::pair<QString, QVariant> LeerFormulaValor(const QString& formula);

// The text between apostrophes as a formula literal, every apostrophe inside doubled.
QString LiteralFormula(const QString& texto);
