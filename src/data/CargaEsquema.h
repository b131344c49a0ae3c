#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Creation of the family's databases from the SQL files under db/ (compiled in as the resources
// ":/db/sqlite/...", ":/db/postgres/..." and ":/db/demo.sql"). Every function throws
// ExcepcionVq on failure.

// Runs an SQL file (a resource or a file path) statement by statement, in one transaction.
// Statements end with ";" outside quoted text, quoted names, comments and PostgreSQL
// dollar-quoted bodies ($$ ... $$, $tag$ ... $tag$); the statements inside the BEGIN ... END of a
// SQLite CREATE TRIGGER belong to the trigger. On failure the transaction is rolled back
// and the exception carries the engine's message and the first 200 characters of the statement.
void EjecutarArchivoSql(QSqlDatabase& db, const QString& recurso);

// The statements of an SQL text, split as EjecutarArchivoSql does (comment-only pieces dropped).
QStringList DividirSentenciasSql(const QString& texto);

// A new SQLite main database in `archivo` (an existing file is replaced), with the demonstration
// data when `conDemo`.
void CrearBaseSqlite(const QString& archivo, bool conDemo);
// A new SQLite statistics database (VQ_ESTADISTICAS) in `archivo` (an existing file is replaced).
void CrearBaseEstadisticasSqlite(const QString& archivo);

// Loads the main schema (and the demonstration data when `conDemo`) into an empty PostgreSQL
// database. Needs a role that may create extensions and operators (a superuser).
void CargarEsquemaPostgres(QSqlDatabase& db, bool conDemo);
// Loads the statistics schema into an empty PostgreSQL database.
void CargarEsquemaEstadisticasPostgres(QSqlDatabase& db);

// The text of an SQL file or resource (UTF-8); throws ExcepcionVq when it cannot be read.
QString LeerArchivoSql(const QString& recurso);
