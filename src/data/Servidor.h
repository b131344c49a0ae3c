#pragma once
#include <QString>

// Reduces a server text to its host: what follows the first "/" (when there is one), up
// to the first ":" (dbhost:1433 -> dbhost; tcp/dbhost:1433 -> dbhost; dbhost\INSTANCE unchanged).
QString NombreServidor(const QString& texto);

// The engine a server text names by its scheme ("sqlite/..." or "pg/host:port"), as
// the connection-string items a session appends ("Motor=sqlite;" or "Motor=pg;Puerto=5432;").
// Empty for SQL Server and Oracle, whose connection strings are the family's own.
QString ExtensionMotor(const QString& texto);

// The server text that names the same engine again: the inverse of splitting a server text into
// the host (NombreServidor) and the engine items (ExtensionMotor), as a session keeps them. For
// SQL Server and Oracle (no engine items) the server itself; "sqlite/" + server, or "pg/" +
// server (+ ":" + port), for the engines we add.
QString EspecificacionServidor(const QString& servidor, const QString& extension);
