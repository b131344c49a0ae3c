#pragma once
#include "platform/ErrorVq.h"
#include <QMutex>
#include <QString>
#include <QWaitCondition>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>

class Conexion;
class QThread;

// A database connection of its own on a thread of its own: the data sheet counts rows, reads
// pages and streams exports there, so the window never waits for the server. Qt's connections
// belong to the thread that opened them, so the connection is opened, used and closed on the
// worker's thread only.
//
// Jobs run one at a time, in the order they were queued. Cancelling a job drops it when it has
// not started, and when it is running asks the server to stop its statement (SQLite and
// PostgreSQL, see InterrupcionSql); the job then fails with `cancelado` set.
class TrabajadorSql {
public:
    struct Datos {
        QString cadena;  // connection string
        QString carpeta; // folder of local database files
        int tiempoEspera = 30;
        // Called with each statement (in the family's text) on the worker's thread.
        std::function<void(const QString&)> alEjecutar;
    };
    struct Trabajo {
        // Runs on the worker's thread; raises ExcepcionVq on failure. `cancelado` turns true when
        // the job is cancelled while it runs (long loops look at it).
        std::function<void(Conexion&, const std::atomic<bool>& cancelado)> ejecutar;
        // Runs on the worker's thread when the connection cannot be opened or `ejecutar` raised.
        std::function<void(const ErrorVq&, bool cancelado)> fallar;
    };

    explicit TrabajadorSql(Datos datos);
    // Cancels what is running, drops the rest and waits for the thread to close its connection.
    ~TrabajadorSql();
    TrabajadorSql(const TrabajadorSql&) = delete;
    TrabajadorSql& operator=(const TrabajadorSql&) = delete;

    // Queues a job; returns its number (increasing from 1).
    quint64 Encolar(Trabajo trabajo);
    // Cancels every job numbered up to `hasta`.
    void Cancelar(quint64 hasta);
    // True while a job is queued or running.
    bool Ocupado() const;

private:
    void correr();

    Datos datos_;
    mutable QMutex mutex_;
    QWaitCondition hayTrabajo_;
    std::deque<std::pair<quint64, Trabajo>> cola_;
    quint64 ultimo_ = 0;
    quint64 enCurso_ = 0;
    std::atomic<bool> canceladoEnCurso_{false};
    bool parar_ = false;
    struct Interno;
    std::unique_ptr<Interno> interno_;
    std::unique_ptr<QThread> hilo_;
};
