#pragma once
#include "platform/ErrorVq.h"
#include <QString>

class Contexto;

// The standard error dialog: shows the error, appends its line to VQERR.LOG in the log folder and
// returns the answer (0, showing and writing nothing, when there is no error). `Botones` < 0 means
// the default Abort/Retry/Ignore with the critical icon; a null `Rutina` means none was given.
int MostrarError(Contexto& ctx, const ErrorVq& error, int Botones = -1,
                 const QString& Rutina = QString());

// The folder of the error dialog's log: the "tmp" variable when "temp" is set, else the fallback
// folder; ends in a separator.
QString CarpetaLogErrores(Contexto& ctx);

// Appends one row to AUX_ERR on the main session; failures are skipped silently.
void GrabarErrorAux(Contexto& ctx, const QString& SQL, QString Proceso, long NumeroError,
                    const QString& Descripcion);
