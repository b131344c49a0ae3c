#pragma once
#include <QString>

// Reduces a server text to its host: what follows the first "/" (when there is one), up
// to the first ":" (dbhost:1433 -> dbhost; tcp/dbhost:1433 -> dbhost; dbhost\INSTANCE unchanged).
QString NombreServidor(const QString& texto);

// The engine a server text names by its scheme ("sqlite/..." or "pg/host:port"), as
// the connection-string items a session appends ("Motor=sqlite;" or "Motor=pg;Puerto=5432;").
// Empty for SQL Server and Oracle, whose connection strings are the family's own.
QString ExtensionMotor(const QString& texto);
