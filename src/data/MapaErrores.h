#pragma once
#include "data/Motor.h"
#include "platform/ErrorVq.h"
#include <QSqlError>

// Maps an engine's own error onto the numbers the family's routines act on: the provider number
// (ErrorVq::numero) and the native SQL Server code (ErrorVq::nativo) for the cases the program
// distinguishes. `perdida` says the engine reported the connection gone.
ErrorVq TraducirError(Motor motor, const QSqlError& error, bool perdida);
