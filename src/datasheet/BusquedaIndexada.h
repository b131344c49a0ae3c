#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The search of every column ("Todos") through the search index the program keeps over the band
// view (data/EsquemaBusqueda.h). Pure text functions: none of them touches a database.
//
// The index holds, per band, the text of its row in the view (every column as CONVERT(NVARCHAR)
// shows it, between separators), folded as LIKE folds it; a band is found when that text holds
// the search text, which is when some column is LIKE '%text%'. Trigram indexes cannot serve a
// text shorter than three characters: such a search, and any search the index cannot answer
// exactly, keeps the plain LIKE condition.

enum class IndiceBusqueda { Ninguno, Sqlite, Postgres };

// The view the index covers, and its columns.
QString VistaIndiceBusqueda();
QStringList ColumnasIndiceBusqueda();

// The condition that picks, through the index, the rows of `tabla` (the sheet's table) where one
// of `expresiones` (the searched columns as EquiCampo gives them, "[NAME]") holds `texto`, or
// nothing when the index cannot serve the search (no index, another table, a text shorter than
// three characters or holding the separator, an expression that is not a column of the view).
// `completa` tells whether the condition alone is the search (every column of the view is
// searched); otherwise the rows it picks must still pass the LIKE condition.
std::optional<QString> CondicionIndice(IndiceBusqueda indice, const QString& tabla,
                                       const QStringList& expresiones, const QString& texto,
                                       bool& completa);
