/*
 * Takes the native handle behind a Qt SQL connection and keeps what a later interrupt needs: the
 * raw SQLite connection, or a PostgreSQL cancel object made from the server connection.
 * Interrumpir acts on whichever is set, and Liberar drops both, freeing the cancel object.
 */
#include "datasheet/InterrupcionSql.h"
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <libpq-fe.h>
#include <sqlite3.h>

InterrupcionSql::~InterrupcionSql() {
    Liberar();
}

void InterrupcionSql::Preparar(QSqlDatabase& bd) {
    Liberar();
    if (!bd.isOpen() || !bd.driver()) return;
    const QVariant h = bd.driver()->handle();
    if (!h.isValid() || !h.data()) return;
    const char* tipo = h.typeName();
    // The handle's type name chooses the engine; any other type leaves both members null, so
    // Interrumpir does nothing.
    if (qstrcmp(tipo, "sqlite3*") == 0) {
        sqlite_ = *static_cast<sqlite3* const*>(h.data());
    } else if (qstrcmp(tipo, "PGconn*") == 0 || qstrcmp(tipo, "pg_conn*") == 0) {
        if (PGconn* pg = *static_cast<PGconn* const*>(h.data())) pg_ = PQgetCancel(pg);
    }
}

void InterrupcionSql::Interrumpir() {
    if (sqlite_) sqlite3_interrupt(sqlite_);
    if (pg_) {
        char error[256];
        PQcancel(pg_, error, sizeof error);
    }
}

void InterrupcionSql::Liberar() {
    sqlite_ = nullptr;
    if (pg_) PQfreeCancel(pg_);
    pg_ = nullptr;
}
