/*
 * Runs queued database jobs one at a time on a thread of its own, which owns its own connection.
 * Encolar appends numbered jobs under mutex_ and wakes correr. correr takes the front job, puts
 * its number in enCurso_, opens the connection and prepares the interruption on it when it finds
 * the connection closed, runs the job, then clears enCurso_. Cancelar and the destructor drop
 * queued jobs and interrupt the running one; the destructor also sets parar_ and joins the thread.
 */
#include "datasheet/TrabajadorSql.h"
#include "data/Conexion.h"
#include "datasheet/InterrupcionSql.h"
#include <QSqlQuery>
#include <QThread>

struct TrabajadorSql::Interno {
    InterrupcionSql interrupcion;
};

TrabajadorSql::TrabajadorSql(Datos datos)
    : datos_(std::move(datos)), interno_(std::make_unique<Interno>()) {
    // The thread starts last, so datos_ and interno_ already exist when correr reads them.
    hilo_.reset(QThread::create([this] { correr(); }));
    hilo_->setObjectName(QStringLiteral("TrabajadorSql"));
    hilo_->start();
}

TrabajadorSql::~TrabajadorSql() {
    {
        QMutexLocker bloqueo(&mutex_);
        parar_ = true;
        cola_.clear();
        if (enCurso_) {
            canceladoEnCurso_ = true;
            interno_->interrupcion.Interrumpir();
        }
    }
    hayTrabajo_.wakeAll();
    hilo_->wait();
}

quint64 TrabajadorSql::Encolar(Trabajo trabajo) {
    QMutexLocker bloqueo(&mutex_);
    // Pre-increment numbers jobs from 1, so 0 in enCurso_ means no job is running.
    const quint64 numero = ++ultimo_;
    cola_.emplace_back(numero, std::move(trabajo));
    hayTrabajo_.wakeOne();
    return numero;
}

void TrabajadorSql::Cancelar(quint64 hasta) {
    QMutexLocker bloqueo(&mutex_);
    while (!cola_.empty() && cola_.front().first <= hasta)
        cola_.pop_front();
    // The statement is interrupted while the lock is held: the worker cannot start its next
    // statement before the request has reached this one.
    if (enCurso_ && enCurso_ <= hasta && !canceladoEnCurso_) {
        canceladoEnCurso_ = true;
        interno_->interrupcion.Interrumpir();
    }
}

bool TrabajadorSql::Ocupado() const {
    QMutexLocker bloqueo(&mutex_);
    return enCurso_ != 0 || !cola_.empty();
}

void TrabajadorSql::correr() {
    Conexion cn;
    cn.carpetaArchivos = datos_.carpeta;
    cn.CommandTimeout = datos_.tiempoEspera;
    cn.alEjecutar = datos_.alEjecutar;
    for (;;) {
        Trabajo trabajo;
        {
            QMutexLocker bloqueo(&mutex_);
            while (cola_.empty() && !parar_)
                hayTrabajo_.wait(&mutex_);
            if (parar_) break;
            enCurso_ = cola_.front().first;
            trabajo = std::move(cola_.front().second);
            cola_.pop_front();
            canceladoEnCurso_ = false;
        }
        try {
            // The connection is opened whenever a job finds it closed, the first job included.
            if (!cn.Abierta()) {
                cn.Abrir(datos_.cadena);
                // Pages and counts are short statements: compiling them costs more than it saves.
                if (cn.motor() == Motor::PostgreSQL)
                    QSqlQuery(cn.bd()).exec(QStringLiteral("SET jit = off"));
                QMutexLocker bloqueo(&mutex_);
                interno_->interrupcion.Preparar(cn.bd());
            }
            trabajo.ejecutar(cn, canceladoEnCurso_);
        } catch (const ExcepcionVq& ex) {
            if (trabajo.fallar) trabajo.fallar(ex.error, canceladoEnCurso_);
        }
        // enCurso_ is cleared only after fallar has run too, so Ocupado stays true until the
        // failure has been reported.
        QMutexLocker bloqueo(&mutex_);
        enCurso_ = 0;
    }
    QMutexLocker bloqueo(&mutex_);
    interno_->interrupcion.Liberar();
}
