#pragma once
#include <QString>

class Contexto;

// Starts a sibling program of the family with the current session on its command line, so that
// it opens the same database as the same user without asking. `Programa` is "SHELL:" + a full
// path, "SHELL:" + a program name, or a bare program name (both looked for in the application
// folder). `IdProceso` receives the started program's process id, 0 when nothing started.
void MenuExes(Contexto& ctx, const QString& Programa, QString Parametro, qint64& IdProceso);

// The command-line text handed to the sibling (the session's server, database, user, password,
// extra parameter, logged user and cash box, in the family's token form).
QString LineaComandosHermano(Contexto& ctx, QString Parametro);
