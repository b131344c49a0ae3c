#pragma once
#include "lookup/ArchivoConsultas.h"
#include <QString>
#include <QStringList>
#include <optional>

// How a lookup turns a table name (or a ready SELECT) into the statement its window shows. Pure
// functions: the caller reads the configuration, the definition file and the table's fields.

// The extra condition as the statement takes it: a trimmed text longer than one character that
// does not begin with "(" becomes " (" + condition + ") "; anything else is kept as it came.
QString EnvolverCondicion(const QString& Where);

// The row limit of generated statements: the number in the "TopConsArt" key (as text), 1000
// when it reads 0.
QString LimiteFilas(const QString& TopConsArt);

// A caller's SELECT: the article table name is replaced by its lookup view, and a non-blank
// condition is appended (" WHERE " in front unless the condition holds WHERE already). The
// condition comes back with " WHERE " in front when it was added.
QString SentenciaDesdeSelect(const QString& SQL, QString& Where);

// The columns of a definition record ("|A|B|") that are plain column names: letters, digits and
// "_" (after at most two names and "." that qualify it), or one name in brackets. Anything else
// (an expression, a subquery, a second statement) is left out and added to `descartadas`, and
// never reaches a statement. The result keeps the record's form: "|" + name + "|" for each name.
QString ColumnasDeDefinicion(const QString& columnas, QStringList& descartadas);

// A statement from a definition record. `CampoBusqueda` "" takes the first column of the record.
// Nothing when the record names a single column (the lookup has to be configured first).
std::optional<QString> SentenciaDesdeDefinicion(const DefinicionConsulta& definicion,
                                                const QString& limite, QString& CampoBusqueda,
                                                const QString& Where);

// The column list of a table without a definition, from its fields in the table's order: the list
// runs in reverse field order and skips the audit fields (ID, FECHAHORA_MODIFICACION,
// FECHAHORA_GRABACION) except on the tables searched by them. The search column is the last
// description-like field (DESCRIPCION, NOMBRE, DETALLE) taken, else the first field taken; the
// deposits have fixed columns. `CampoBusqueda` "" receives that column; one given by the caller
// stays. An empty list gives " * ".
QString ColumnasDeTabla(const QString& SQL, const QStringList& campos, QString& CampoBusqueda);

// True for the tables whose columns are fixed (no need to read their fields).
bool TieneColumnasFijas(const QString& SQL);

// The statement on a table without a definition, from its column list.
QString SentenciaDeTabla(const QString& SQL, const QString& columnas, const QString& limite,
                         const QString& CampoBusqueda, const QString& Where);
