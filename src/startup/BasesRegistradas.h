#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Contexto;

// The connections registered on this workstation: "BASES.TXT" in the application folder, one
// connection per line, five fields joined by ",":
//   key ("DB / SERVER": upper case, server without port), database, login user (the database
//   name, by the family's convention), login password (Codificar of the database name), server
//   (as typed, with ":" and the port).
// Values cannot contain commas. Lines end in CR LF; LF alone is read as well.
//
// Servers of the engines we add carry their scheme ("pg/host:port", "sqlite/local"), which is how
// a registered connection remembers its engine; the dialog's platform list adds it when the
// typed server has none.

struct BaseRegistrada {
    QString nombre;     // field 1, the key shown in the list
    QString base;       // field 2
    QString usuario;    // field 3
    QString contrasena; // field 4, decoded
    QString servidor;   // field 5
};

// Path of BASES.TXT in the application folder.
QString ArchivoBases(Contexto& ctx);

// The records of the file, in file order; fields are trimmed, a missing field reads "", blank
// lines are skipped. A missing file gives no records. Raises ExcepcionVq when the file exists but
// cannot be read.
QList<BaseRegistrada> LeerBases(const QString& archivo);

// Reloads the list: the keys of every record whose trimmed key is not empty. Read errors go to
// the error dialog under "FormLoad" (Reintentar reads again, Ignorar goes on, anything else gives
// what was read so far).
QStringList llenarlist(Contexto& ctx);

// The record whose trimmed key equals the trimmed `Nombre` exactly (case counts); nothing when
// there is none or the file does not exist.
std::optional<BaseRegistrada> DatosBase(Contexto& ctx, const QString& Nombre);

// Engine scheme a server names: "pg" (also written "postgres/" or "postgresql/"), "sqlite", or ""
// for SQL Server and Oracle.
QString EsquemaServidor(const QString& servidor);

// The trimmed server with the scheme of the dialog's platform (2 PostgreSQL, 3 SQLite) in front,
// unless it already names one.
QString EspecificacionServidor(const QString& servidor, int plataforma);

// The key of a connection: upper-case trimmed database + " / " + upper-case trimmed server
// without its port (":" and what follows).
QString ClaveConexion(const QString& base, const QString& servidor);

// The line a registration appends (no line end): key, database, database, Codificar(database)
// trimmed, server.
QString RegistroBase(const QString& base, const QString& servidor);

// Appends one line to the file (created when missing), starting a new line first when the file
// does not end in one. The line is written in the file's own form: UTF-8, or Latin-1 in a file
// that is not UTF-8; when such a file cannot hold the line, the whole file is written again as
// UTF-8 (under a temporary name, then renamed), so every record still reads as it did. Raises
// ExcepcionVq when the file cannot be written.
void AnexarBase(const QString& archivo, const QString& linea);

// A registered server split for the dialog: the port is what follows the first ":" (empty when
// none); the server is the trimmed part before it without the engine scheme, in upper case for
// SQL Server and Oracle (engines named by a scheme keep case: socket folders and file names
// depend on it); `plataforma` is the dialog's platform index the server implies.
struct ServidorYPuerto {
    QString servidor;
    QString puerto;
    int plataforma = 0;
};
ServidorYPuerto SepararPuerto(const QString& servidorRegistrado);

// The server text the session connects with. SQL Server and Oracle: the trimmed server as typed
// (the port is shown only). PostgreSQL: "pg/" + host + ":" + port (5432 when none is given), since
// the engine needs it. SQLite: "sqlite/" + name.
QString ServidorParaConectar(const QString& servidor, const QString& puerto, int plataforma);

// The server written into field 5 by a registration: the server text with ":" and the port
// (1433 when the port is empty or 0; 5432 for PostgreSQL) unless it already has one; SQLite
// has no port.
QString ServidorARegistrar(const QString& servidor, const QString& puerto, int plataforma);

// Tries to open a connection with the main session's connection object (closed first when open)
// and closes it again. False on any error.
bool ExisteBaseDeDatos(Contexto& ctx, const QString& Servidor, const QString& DbName,
                       const QString& Usuario, const QString& Password, const QString& Proveedor);

// The connection dialog's fields as "Registrar" uses them; the four texts are trimmed in place.
struct CamposRegistro {
    QString servidor;
    QString base;
    QString usuario;
    QString contrasena;
    QString puerto;
    int plataforma = 0;
};

// What "Registrar" ended with.
enum class ResultadoRegistro {
    Registrada,  // appended to BASES.TXT
    Existente,   // the key was already there ("ya existe"); nothing written
    SinConexion, // no connection could be opened ("NO SE PUDO CONECTAR ..."); nothing written
    Error        // an unexpected error was shown; the closing steps ran
};

// "Registrar": refuses a key already in the file, tests the connection (through the main session
// when the direct test fails, which shows the connection error and may ask again), appends the
// record, starts the site's "ODBC.exe" when the application folder has one, and closes the main
// session's connection. The caller reloads the list (llenarlist) unless the result is Existente
// or SinConexion.
ResultadoRegistro RegistrarConexion(Contexto& ctx, CamposRegistro& campos);
