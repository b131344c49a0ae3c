#pragma once
#include "replication/ReplicacionDestino.h"
#include <QString>
#include <vector>

class Contexto;

// How replication reaches its targets, read on the window's thread: a point of sale (through its
// server text, by the same rules as the main session: "sqlite/..." a local file, "pg/host:port"
// PostgreSQL, a plain name SQL Server, "#" Oracle), the family's remote statistics service and
// the company-group database; and the status of each point of sale in V_TA_TPV.

// Site settings: the connection time-out of the targets in seconds (PUNTOS_VENTA_TIEMPO_CONEXION,
// 15 by default) and how many targets are served at once (PUNTOS_VENTA_SIMULTANEOS, 8).
int TiempoConexionPuntosVenta();
int PuntosVentaSimultaneos();
// The login password of a target database: the site setting PUNTOS_VENTA_CLAVE when an
// installation gives one, otherwise the database name itself (the family's points of sale and
// group database are set up so).
QString ClaveDestino(const QString& base);

// The connection to `servidor` (a server text), database, user and password. Values that would
// change the connection text (";", "=", braces; a password may hold "=") make no connection: the
// result then has no connection text and says why in `problema`.
AccesoBase AccesoDe(Contexto& ctx, const QString& servidor, const QString& base,
                    const QString& usuario, const QString& clave);

// The connections a point of sale's test tries, in order: its own (trimmed arguments), or, when
// `Servidor` is blank, the remote statistics service: the keys "grServer", "grdbname", "gruser",
// "grpass" of the statistics database and then the secondary "grServer1" ... "grpass1". A blank
// key takes its default and is created with it ("ESTADISTICAS" for the database and the user,
// the site settings ESTADISTICAS_REMOTAS_SERVIDOR / ESTADISTICAS_REMOTAS_SERVIDOR2 for the
// server); the password's default (ESTADISTICAS_REMOTAS_CLAVE) is used but never written.
std::vector<AccesoBase> PruebaPuntoVenta(Contexto& ctx, const QString& Servidor,
                                         const QString& Base, const QString& Usuario,
                                         const QString& Clave);

// Opens `cn` on the first of `pruebas` that answers; its index, or -1 (the last error in
// `error`). Safe on any thread.
int ProbarConexion(Conexion& cn, const std::vector<AccesoBase>& pruebas,
                   const QString& carpetaArchivos, int tiempoConexion, ErrorVq* error = nullptr);

// Marks the point of sale `codigo` connected (CONECTADO = 1) or not (CONECTADO = 0 and
// ULTIMA_DETECCION = the server's date and time). Errors go to the error dialog under
// "Conexion Base Remota": Reintentar repeats, any other answer gives false. Nothing for an empty
// code.
bool RegistrarConexion(Contexto& ctx, const QString& codigo, bool conectado);

// The statuses of the points of sale one replication reached or not, written together in one
// transaction of the main session (CONECTADO = 1; or CONECTADO = 0 and ULTIMA_DETECCION = the
// server's date and time, read once). Entries without code are left out. Errors go to the error
// dialog under "Conexion Base Remota": Reintentar writes them all again, any other answer leaves
// none written and gives false.
struct EstadoPuntoVenta {
    QString codigo;
    bool conectado = false;
};
bool RegistrarConexiones(Contexto& ctx, const std::vector<EstadoPuntoVenta>& estados);

// The family's connection test of one point of sale, all of it on the calling thread: tries the
// connection, records the outcome in V_TA_TPV (not for the remote statistics service) and tells
// whether it opened. ReplicarTabla runs the same steps with the connection on a thread of its own.
bool ConectarPuntoVenta(Contexto& ctx, const QString& Servidor, const QString& Base,
                        const QString& Usuario, const QString& Clave, const QString& Codigo);

// The target database of a replication: a blank server or database takes the configuration key
// "GRP_Server" or "GRP_Base"; the login user and password are the database name (see
// ClaveDestino), so `Usuario` is not used.
AccesoBase ConectarDestino(Contexto& ctx, const QString& Servidor, const QString& Base,
                           const QString& Usuario);

// Whether the company-group database takes `tabla`, from the configuration keys.
bool TablaDelGrupo(Contexto& ctx, const QString& tabla);
