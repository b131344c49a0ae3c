#pragma once
#include "data/Conexion.h"
#include "platform/ErrorVq.h"
#include "replication/GruposTablas.h"
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>
#include <vector>

// The work done on one target database (a point of sale or the company-group database). It uses
// a connection of its own and nothing of the main session, so targets can be served on threads
// of their own; everything the person sees and the main database records is done afterwards, by
// the caller, from the result.

// How to reach one database. `cadena` holds the password: it is never shown nor logged.
struct AccesoBase {
    QString servidor; // the host, as messages name it
    QString base;
    QString cadena;
    // Why these values cannot make a connection (a database name carrying ";Database=..."): the
    // connection is not tried. Empty when they can.
    QString problema;
};

struct DestinoReplicacion {
    QString codigo;      // CODIGO of the point of sale; "" for the group
    QString descripcion; // its name, or the group database's
    // Connection test of a point of sale: the first of these that opens passes it. Empty: no
    // test (the group database).
    std::vector<AccesoBase> pruebas;
    AccesoBase acceso;
    Operaciones operaciones;
    bool estadisticasRemotas = false; // the test went to the remote statistics service
};

// What one call sends, the same for every target.
struct PedidoReplicacion {
    QString tabla;
    int operacion = 0;
    // The WHERE clause; nothing when a value has no key column.
    std::optional<QString> clausula;
    // The selected rows of the source (operations 1 and 2).
    Resultado fuente;
    QString carpetaArchivos; // where local database files named without folder live
    // Seconds a target has to answer a connection, and at most to wait, all told, for a lock
    // that another program holds on its data.
    int tiempoConexion = 15;
    // Set when the person gives up: the targets not yet begun and those waiting for a lock are
    // left as they are (ResultadoReplicacion::cancelado).
    const std::atomic<bool>* cancelado = nullptr;
};

struct ResultadoReplicacion {
    enum class Falla { Ninguna, Insercion, Actualizacion };

    bool conectado = false; // the connection test passed (or there was none)
    bool destinoAbierto = false;
    bool sinCondicion = false; // skipped: the rows could not be selected by a condition
    bool cancelado = false;    // given up before it was served: the target was not changed
    Falla falla = Falla::Ninguna;
    ErrorVq error;        // of the failing step
    QString sentencia;    // the failing statement
    QStringList enviadas; // every statement sent to the target, in the family's text
    double segundos = 0;
};

// Opens `cn` on `acceso` with the connection time-out and the 360-second command time-out; a
// lock held by another session is waited for at most `tiempoConexion` seconds per statement
// (PostgreSQL, SQL Server; on SQLite the caller bounds the wait through Conexion::alEsperar).
// Raises ExcepcionVq, without trying, when the values of `acceso` cannot make a connection.
void AbrirAcceso(Conexion& cn, const AccesoBase& acceso, const QString& carpetaArchivos,
                 int tiempoConexion);

// The column names of a target table in catalogue order, without the excluded ones (compared
// without regard to case). Empty when the table does not exist.
QStringList VerificaCampos(Conexion& cn, const QString& tabla, const QStringList& excluidas);

// Tests the point of sale (when it has a test), opens the target and sends it the change: the
// inserts of every selected source row in one transaction when the target has none of them, the
// changed columns when it has, or the delete. The target's waits for locks held by other
// programs last at most the pedido's tiempoConexion in all, and end as soon as the pedido is
// cancelled; a target cancelled before it begins is not touched. Safe to run on any thread.
ResultadoReplicacion ReplicarEnDestino(const PedidoReplicacion& pedido,
                                       const DestinoReplicacion& destino);
