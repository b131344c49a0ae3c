#pragma once
#include "platform/ErrorVq.h"
#include <QDateTime>
#include <QString>

// The error log "VQERR.LOG": one line per error shown, in the family's fixed format.

// "Ha ocurrido el Siguiente Error (<número>) <descripción>", trimmed.
QString MensajeDeError(const ErrorVq& error);
// The word logged for an answer: "Reintentar", "Ignorar", "Abortar", "Cancelar", "Sí", "No" or "".
QString PalabraRespuesta(int respuesta);
// One log line without its line end. `rutina` is the routine name, or a null QString when none.
QString LineaRegistroError(const QDateTime& momento, const QString& rutina, const QString& mensaje,
                           int respuesta);
// The text with every line break (and the blanks around it) turned into one blank.
QString UnaLinea(const QString& texto);
// Appends the line and CR LF to `archivo`; a file that cannot be written, or that is not a regular
// file (a FIFO, a device), is skipped silently.
// Line breaks inside the line (an engine's message with its detail and hint lines) become
// blanks, so that each error is exactly one line of the log.
void AnexarRegistroError(const QString& archivo, const QString& linea);
// Hides the value of every password item ("Pwd=", "Password=", "PWD=") of a text, so that no
// connection string or data-source text can carry a password into a log or a message.
QString OcultarClaves(const QString& texto);
