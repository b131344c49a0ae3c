#pragma once

class QSqlDatabase;
struct sqlite3;
struct pg_cancel;

// Stops the statement a connection is running, from any thread: SQLite through sqlite3_interrupt
// on the connection's handle, PostgreSQL by a cancel request to the server (PQcancel). Other
// engines are not interrupted (their late results are simply not used).
//
// Preparar and Liberar run in the connection's own thread; the owner keeps Interrumpir from
// running while Liberar does (one lock around both).
class InterrupcionSql {
public:
    InterrupcionSql() = default;
    ~InterrupcionSql();
    InterrupcionSql(const InterrupcionSql&) = delete;
    InterrupcionSql& operator=(const InterrupcionSql&) = delete;

    void Preparar(QSqlDatabase& bd);
    void Interrumpir();
    void Liberar();

private:
    sqlite3* sqlite_ = nullptr;
    pg_cancel* pg_ = nullptr;
};
