#pragma once
#include <QDateTime>
#include <QString>

class Contexto;

// The current date and time as the database server sees it (to whole seconds). Without an
// answer from the server: the configured operation date when "UTILIZARFECHADIA" is on and it
// reads as a date, otherwise the workstation's clock; an invalid date when nothing could be read.
QDateTime FechaServidor(Contexto& ctx);

// A statement written for SQL Server, rewritten for Oracle when the main session is an Oracle one.
QString SQLDialecto(Contexto& ctx, const QString& Sentencia);
