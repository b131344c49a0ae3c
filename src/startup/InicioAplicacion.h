#pragma once
#include <QString>

class Contexto;

// The value of one token of the family command line ("@Server", "@DbName", ...): found without
// regard to case from the start of the line (the first occurrence wins), up to the next ";"
// (the rest of the line when none follows), without "=" and trimmed; `porDefecto` when absent.
QString LeerToken(const QString& linea, const QString& token,
                  const QString& porDefecto = QString());

// What a session opened without asking (a run from the command line, with no connection dialog)
// misses in the family command line, as one Spanish sentence: "" when it names a server and a
// user.
QString FaltaEnLineaSesion(const QString& linea);

// The start-up: reads the command line, opens the main session (asking for the connection when
// the line gives no server or no user) and the statistics session, tells the context's lookup
// object (when it has one) its connection and the definitions file "consultas.vqd" of the
// application folder, loads the configuration. The default files of the application folder are
// not written here: each subsystem writes its own from the program's entry point.
// Returns false when the session could not be opened (the program must end).
bool InicioAplicacion(Contexto& ctx, const QString& lineaComando, const QString& CadenaConexion,
                      int TipoCursor);

// Opens the statistics session and sets the statement time-out (360 seconds when it cannot).
void ConectarEstadisticas(Contexto& ctx);

// Tells the person, in one message, which site settings are not acceptable (they are not used).
void AvisarAjustesSitio(Contexto& ctx);

// The one check of the main session's database (ProblemaDeLaBase on the tables the editor needs).
// When it cannot be used: one message (which database, what is wrong, what to do), the session
// is closed and the answer is false.
bool BaseUtilizable(Contexto& ctx);
