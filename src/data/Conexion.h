#pragma once
#include "data/Motor.h"
#include "platform/ErrorVq.h"
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

struct pg_conn;
struct sqlite3;

// The parts of a connection string the session acts on.
struct DatosCadena {
    Motor motor = Motor::SqlServer;
    QString proveedor;
    QString servidor;
    QString puerto;
    QString base;
    QString usuario;
    QString clave;
};

// Reads a connection string of the family ("PROVIDER=SQLOLEDB;Server=h;Database =d;UId=u;Pwd=p;"
// and the Oracle and local-file shapes). An extra "Motor=pg;" or "Motor=sqlite;" item (and
// "Puerto=n;") names one of the engines we add; without it the provider decides.
DatosCadena LeerCadenaConexion(const QString& cadena);

// The rows and columns a statement returned, read to the end.
struct ColumnaResultado {
    QString nombre;
    int tipo = 200; // ADO type code
    int tamano = 0; // defined size
};
struct Resultado {
    std::vector<ColumnaResultado> columnas;
    std::vector<std::vector<QVariant>> filas;
};

// One connection to a database engine, in the manner of the family's connection object: it keeps
// its connection string, its time-out and the list of errors of the last failing operation, and
// it translates the family's statements into the engine's dialect just before they reach it.
class Conexion {
public:
    Conexion();
    ~Conexion();
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;

    QString ConnectionString;
    int CursorLocation = 2;
    int CommandTimeout = 30;
    int ConnectionTimeout = 15;
    int IsolationLevel = 4096;
    // Folder that a local database file named without folder is looked for in.
    QString carpetaArchivos;

    bool Abierta() const;
    // Opens with `cadena` (the ConnectionString when empty). Raises ExcepcionVq (3705 when
    // already open) and leaves the error in Errores.
    void Abrir(const QString& cadena = QString());
    // Raises 3704 when already closed.
    void Cerrar();

    Motor motor() const { return motor_; }
    const DatosCadena& datos() const { return datos_; }

    // Errors of the last failing operation, first one first.
    QList<ErrorVq> Errores;

    // Called with every statement in the family's text, before it is translated and sent (the
    // tests read the statements here).
    std::function<void(const QString&)> alEjecutar;

    // Runs one statement (or a script of several) written in the family's SQL; returns what it
    // returned, read to the end. Raises ExcepcionVq after recording it in Errores. `afectadas`
    // receives the number of rows the statements changed.
    Resultado Ejecutar(const QString& sentencia, long* afectadas = nullptr);
    // Runs a read (a recordset, a lookup, a count): exactly one statement, after any leading SET
    // of session options. A text that holds a second statement (after a ";" or starting a new
    // INSERT, DELETE, ...) is refused with NumeroError::ErrorSintaxis before anything runs.
    // Scripts of several statements go through Ejecutar.
    Resultado Consultar(const QString& sentencia);
    // The check of Consultar alone, for readers that send the text themselves: raises
    // ExcepcionVq (NumeroError::ErrorSintaxis, recorded in Errores) when `sentencia` holds more
    // than one statement.
    void ExigirUnaSentencia(const QString& sentencia);

    // Every transaction of the program writes. On SQLite it takes the database's write lock at
    // once (BEGIN IMMEDIATE): a busy file is then waited for as the site says, and a statement
    // that reads before it writes (a trigger, a virtual table) can never fail half-way on a lock
    // it cannot upgrade — SQLite does not wait for that upgrade, it reports "locked" at once.
    void IniciarTransaccion();
    void ConfirmarTransaccion();
    void RevertirTransaccion();
    bool EnTransaccion() const { return enTransaccion_; }

    // The database that unqualified names refer to.
    void AsignarBaseDefecto(const QString& base);

    // Catalogue: table and view names; column names of one table (empty when it does not exist);
    // primary-key columns.
    QStringList Tablas();
    QStringList Columnas(const QString& tabla);
    QStringList ClavePrimaria(const QString& tabla);

    // The Qt connection (for bulk paths that need the engine's own interface).
    QSqlDatabase& bd() { return bd_; }
    // The engine's own handle behind the Qt connection, or null when the connection is not open
    // on that engine.
    sqlite3* ManejadorSqlite();
    pg_conn* ManejadorPostgres();

    // Waiting for another session's lock. While the engine waits, alEsperar is called about
    // every tenth of a second (from the first third of a second on); answering false gives up,
    // and the statement fails with the error of a busy database, described by
    // DescripcionEsperaAbandonada. alTerminarEspera is called once the wait is over, whatever
    // its end. Without alEsperar the wait lasts CommandTimeout seconds.
    std::function<bool()> alEsperar;
    std::function<void()> alTerminarEspera;
    static QString DescripcionEsperaAbandonada();
    // One step of waiting, for code that waits for a lock on its own: calls alEsperar (or,
    // without it, waits up to CommandTimeout seconds since `inicio`, a QDateTime in ms).
    // False when the wait must end.
    bool SeguirEsperando(qint64 desdeMs);
    // Ends a wait begun through SeguirEsperando or the engine.
    void TerminarEspera();

    // Records `error` as the only error of the list and raises it.
    [[noreturn]] void Fallar(ErrorVq error);
    // The engine's error in the family's numbers (see MapaErrores.h).
    ErrorVq ErrorDe(const class QSqlError& e);

private:
    void ejecutarUna(const QString& sentencia, Resultado* resultado, long* afectadas);
    bool conexionViva();
    void prepararSqlite();
    static int esperaSqlite(void* conexion, int intentos);

    bool esperando_ = false;
    bool esperaAbandonada_ = false;
    qint64 inicioEspera_ = 0;

    QString nombre_;
    QSqlDatabase bd_;
    Motor motor_ = Motor::SqlServer;
    DatosCadena datos_;
    bool enTransaccion_ = false;
};
