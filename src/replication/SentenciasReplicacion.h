#pragma once
#include "data/Motor.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// The statements replication sends, written in SQL Server text (the data layer translates them
// for the target's engine), and the literals that carry the source's values. Pure functions.

// The WHERE clause that selects the replicated rows: `condicion` as it is when it holds
// "WHERE ", otherwise " WHERE " + `condicion` (nothing when it is blank); then, for each
// non-empty value, " WHERE " while the clause is still empty (" Where " for the second value) or
// " AND ", the key column of the same position, " = " and the value (already a literal).
// Nothing when a non-empty value has no key column to go with it.
std::optional<QString> ClausulaReplicacion(const QString& condicion, const QStringList& claves,
                                           const QStringList& valores);

// Columns left out of the column list of an insert.
QStringList ColumnasExcluidasInsercion(); // ID, IMAGEN, TRANSMISION, RECEPCION, OBSERVACIONES
// Columns of the target row that an update never compares nor sets.
QStringList ColumnasExcluidasActualizacion(); // ID, IMAGE, OBSERVACIONES, DescripcionAdicional

// The kind of literal a column takes.
enum class ClaseValor { Texto, Numero, Booleano, Fecha };

// The kind of a column from the target's ADO type, the source's ADO type and the value. The
// target decides, except where it cannot tell (SQLite reports dates and untyped columns as
// text); then the source's type, then the value itself.
ClaseValor ClaseDeColumna(int tipoDestino, int tipoFuente, const QVariant& valor,
                          Motor motorDestino);

// A valid literal of `motor` for the value: "Null" for Null; a number with "." as decimal
// separator (a text is read as an amount, "10,5" is 10.5); a boolean as 1/0 (TRUE/FALSE on
// PostgreSQL), read from a text as the family does (true unless it says false; empty is false);
// a date as 'yyyyMMdd HH:mm:ss' on SQL Server and 'yyyy-MM-dd HH:mm:ss' elsewhere (without the
// time at midnight); a text between apostrophes with every apostrophe inside doubled.
QString LiteralDestino(const QVariant& valor, ClaseValor clase, Motor motor);

// Whether a target value already equals the source value: Null only equals Null; numbers compare
// as numbers, booleans as booleans, dates as dates, texts without regard to case.
bool MismoValor(const QVariant& destino, const QVariant& fuente, ClaseValor clase);

// "SELECT * FROM " + name + clause, where name is the table, or "@admin_" + table for the
// confidential tables (MA_CUENTAS, V_TA_DEPOSITO, MV_ASIENTOS, V_TA_FAMILIAS, V_TA_CAJAS).
QString SentenciaLecturaDestino(const QString& tabla, const QString& clausula);
// "SELECT * FROM  " + table + clause: the source rows, read on the main session.
QString SentenciaLecturaFuente(const QString& tabla, const QString& clausula);
// "INSERT INTO " + table + "(" + columns + ") " + " VALUES (" + literals + ")".
QString SentenciaInsercion(const QString& tabla, const QStringList& columnas,
                           const QStringList& literales);
// "UPDATE " + table + " SET " + items + clause; each item is column + "=" + literal, and the
// items are joined as the family writes them (each followed by "  , ", the list trimmed and its
// last character dropped). Empty when there is no item.
QString SentenciaActualizacion(const QString& tabla, const QStringList& items,
                               const QString& clausula);
// "DELETE " + table + clause.
QString SentenciaBorrado(const QString& tabla, const QString& clausula);
