/*
 * Serves one target database for one replication request. ReplicarEnDestino builds an Envio around
 * a connection of its own. Envio checks for cancellation, runs the point of sale's connection test
 * and opens the target. It then either sends the delete, or reads the target rows the clause
 * selects and inserts every source row in one transaction or updates the changed columns. Each
 * outcome is written into the caller's ResultadoReplicacion rather than thrown. The connection's
 * callbacks record every statement sent and bound lock waits by the request's tiempoConexion and
 * its cancel flag.
 */
#include "replication/ReplicacionDestino.h"
#include "data/Sinonimos.h"
#include "replication/ConexionPuntoVenta.h"
#include "replication/SentenciasReplicacion.h"
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>

namespace {

// Command time-out of a target session, in seconds.
constexpr int kTiempoSentencias = 360;

// Matches names without regard to case and returns the first match, or -1 when none matches;
// callers treat -1 as a column the other side lacks.
int indiceColumna(const std::vector<ColumnaResultado>& columnas, const QString& nombre) {
    for (size_t i = 0; i < columnas.size(); ++i)
        if (columnas[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

// Errors raised by replication itself, not by a database, all carry ErrorSintaxis and origin
// "Replicar" so they read like database errors in the result.
ErrorVq errorPropio(long nativo, const QString& descripcion) {
    ErrorVq e;
    e.numero = NumeroError::ErrorSintaxis;
    e.nativo = nativo;
    e.descripcion = descripcion;
    e.origen = QStringLiteral("Replicar");
    return e;
}

ErrorVq columnaFaltante(const QString& columna, const QString& tabla) {
    return errorPropio(
        CodigoNativo::ColumnaInvalida,
        QStringLiteral("La columna %1 de %2 no existe en la base principal").arg(columna, tabla));
}

// Holds references to the request, the target and the result, so all three must outlive it;
// ReplicarEnDestino keeps them for the whole call.
class Envio {
public:
    Envio(const PedidoReplicacion& pedido, const DestinoReplicacion& destino,
          ResultadoReplicacion& r)
        : pedido_(pedido), destino_(destino), r_(r) {
        // Every statement the connection runs is appended to r_.enviadas, including the read and
        // each insert.
        cn_.alEjecutar = [this](const QString& s) { r_.enviadas << s; };
        // A lock that another program holds on a point of sale (an SQLite file open in another
        // program) is waited for no longer than the site gives a point of sale to answer, all
        // the waits of this target together, and not at all once the person cancelled.
        cn_.alEsperar = [this] {
            // The budget covers all waits of this target together. With tiempoConexion 15, 9000 ms
            // already waited and a current wait begun 6000 ms ago, 9000 + 6000 is not below 15000,
            // so waiting stops.
            const qint64 ahora = QDateTime::currentMSecsSinceEpoch();
            // The engine asks first a third of a second into the wait.
            if (inicioEspera_ < 0) inicioEspera_ = ahora - 300;
            return !cancelado() &&
                   esperadoMs_ + (ahora - inicioEspera_) < qint64(pedido_.tiempoConexion) * 1000;
        };
        // Closes the current wait: its length joins esperadoMs_, and -1 marks that none is
        // running, so the next alEsperar starts a new one.
        cn_.alTerminarEspera = [this] {
            if (inicioEspera_ >= 0)
                esperadoMs_ += QDateTime::currentMSecsSinceEpoch() - inicioEspera_;
            inicioEspera_ = -1;
        };
    }

    void Ejecutar() {
        // Checked before connecting, so a target the person gave up on is never opened.
        if (cancelado()) {
            r_.cancelado = true;
            return;
        }
        if (!conectar()) return;
        const int op = pedido_.operacion;
        // Any other operation stops here after connecting: the call only tests and opens the
        // target.
        if (op < 1 || op > 3) return;
        // Without a clause no statement is sent, so a delete or update never reaches every row of
        // the table.
        if (!pedido_.clausula || pedido_.clausula->trimmed().isEmpty()) {
            r_.sinCondicion = true;
            return;
        }
        if (op == 3) {
            if (destino_.operaciones.borrar)
                enviar(SentenciaBorrado(pedido_.tabla, *pedido_.clausula),
                       ResultadoReplicacion::Falla::Actualizacion);
            return;
        }
        Resultado actuales;
        // The read failing counts as an insert failure.
        const QString lectura =
            QuitarMarcaAdmin(SentenciaLecturaDestino(pedido_.tabla, *pedido_.clausula));
        try {
            actuales = cn_.Ejecutar(lectura);
        } catch (const ExcepcionVq& ex) {
            fallar(ex, ResultadoReplicacion::Falla::Insercion, lectura);
            return;
        }
        // No selected row on the target means insert; any row means update. Either step runs only
        // when the target's Operaciones allows it.
        if (actuales.filas.empty()) {
            if (destino_.operaciones.insertar) insertar(actuales);
        } else if (destino_.operaciones.actualizar) {
            actualizar(actuales);
        }
    }

private:
    bool cancelado() const { return pedido_.cancelado && pedido_.cancelado->load(); }

    // A wait for a lock that ended because the person cancelled: the target is given up, not
    // failed.
    void dejarSiSeCancelo() {
        // Only a timed-out lock wait with the cancel flag set is turned into a cancellation; other
        // errors stay failures even after a cancel.
        if (!cancelado() || r_.error.numero != NumeroError::TiempoAgotado) return;
        r_.cancelado = true;
        r_.falla = ResultadoReplicacion::Falla::Ninguna;
        r_.error = ErrorVq();
        r_.sentencia.clear();
    }

    bool conectar() {
        // ProbarConexion gives the index of the test access that opened, or a negative value. A
        // negative value fails the target only when it has tests; the group, with none, goes
        // straight on to open its acceso.
        const int probado = ProbarConexion(cn_, destino_.pruebas, pedido_.carpetaArchivos,
                                           pedido_.tiempoConexion, &r_.error);
        if (!destino_.pruebas.empty() && probado < 0) {
            dejarSiSeCancelo();
            return false;
        }
        r_.conectado = true;
        // Clears errors left by test accesses that did not open before the one that did.
        r_.error = ErrorVq();
        // The test session serves as the target when both reach the same database.
        if (probado < 0 ||
            destino_.pruebas[static_cast<size_t>(probado)].cadena != destino_.acceso.cadena) {
            if (ProbarConexion(cn_, {destino_.acceso}, pedido_.carpetaArchivos,
                               pedido_.tiempoConexion, &r_.error) < 0) {
                dejarSiSeCancelo();
                return false;
            }
        }
        r_.destinoAbierto = true;
        return true;
    }

    void fallar(const ExcepcionVq& ex, ResultadoReplicacion::Falla falla,
                const QString& sentencia) {
        r_.falla = falla;
        // The first error the connection recorded is preferred to the exception's own, since it
        // names the statement that failed.
        r_.error = cn_.Errores.isEmpty() ? ex.error : cn_.Errores.first();
        r_.sentencia = sentencia;
        dejarSiSeCancelo();
    }

    void fallar(const ErrorVq& error, ResultadoReplicacion::Falla falla) {
        r_.falla = falla;
        r_.error = error;
    }

    void enviar(const QString& sentencia, ResultadoReplicacion::Falla falla) {
        try {
            cn_.Ejecutar(sentencia);
        } catch (const ExcepcionVq& ex) {
            fallar(ex, falla, sentencia);
        }
    }

    void insertar(const Resultado& actuales) {
        const auto falla = ResultadoReplicacion::Falla::Insercion;
        // Columns come from the target's catalogue, minus the excluded ones; each must also exist
        // in the source or the whole insert fails before anything is sent.
        const QStringList columnas =
            VerificaCampos(cn_, pedido_.tabla, ColumnasExcluidasInsercion());
        if (columnas.isEmpty()) {
            fallar(errorPropio(208, QStringLiteral("La tabla %1 no existe en la base de datos %2")
                                        .arg(pedido_.tabla, destino_.acceso.base)),
                   falla);
            return;
        }
        std::vector<int> origen;
        std::vector<int> tipos;
        for (const QString& c : columnas) {
            const int i = indiceColumna(pedido_.fuente.columnas, c);
            if (i < 0) {
                fallar(columnaFaltante(c, pedido_.tabla), falla);
                return;
            }
            origen.push_back(i);
            const int d = indiceColumna(actuales.columnas, c);
            // The column type comes from the target's read, which describes its columns even with
            // no rows.
            tipos.push_back(d < 0 ? 0 : actuales.columnas[static_cast<size_t>(d)].tipo);
        }
        QStringList sentencias;
        for (const std::vector<QVariant>& fila : pedido_.fuente.filas) {
            QStringList literales;
            for (size_t k = 0; k < origen.size(); ++k) {
                const QVariant& valor = fila[static_cast<size_t>(origen[k])];
                const int tipoFuente = pedido_.fuente.columnas[static_cast<size_t>(origen[k])].tipo;
                literales << LiteralDestino(
                    valor, ClaseDeColumna(tipos[k], tipoFuente, valor, cn_.motor()), cn_.motor());
            }
            sentencias << SentenciaInsercion(pedido_.tabla, columnas, literales);
        }
        if (sentencias.isEmpty()) return;
        // The target gets every row or none.
        QString actual;
        try {
            cn_.IniciarTransaccion();
            for (const QString& s : sentencias) {
                // Tracks the statement running; it is cleared before the commit, so a failing
                // commit records no statement.
                actual = s;
                cn_.Ejecutar(s);
            }
            actual.clear();
            cn_.ConfirmarTransaccion();
        } catch (const ExcepcionVq& ex) {
            fallar(ex, falla, actual);
            // Keeps the errors of the failing statement, so a rollback that fails cannot replace
            // them.
            const QList<ErrorVq> errores = cn_.Errores;
            try {
                cn_.RevertirTransaccion();
            } catch (const ExcepcionVq&) {
                // A session that is gone has rolled back on its own.
            }
            cn_.Errores = errores;
        }
    }

    void actualizar(const Resultado& actuales) {
        // Only the first source row and the first target row are compared.
        if (pedido_.fuente.filas.empty()) return;
        const std::vector<QVariant>& destino = actuales.filas.front();
        const std::vector<QVariant>& fuente = pedido_.fuente.filas.front();
        const QStringList excluidas = ColumnasExcluidasActualizacion();
        QStringList items;
        for (size_t i = 0; i < actuales.columnas.size(); ++i) {
            const ColumnaResultado& columna = actuales.columnas[i];
            if (excluidas.contains(columna.nombre, Qt::CaseInsensitive)) continue;
            const int f = indiceColumna(pedido_.fuente.columnas, columna.nombre);
            if (f < 0) {
                fallar(columnaFaltante(columna.nombre, pedido_.tabla),
                       ResultadoReplicacion::Falla::Actualizacion);
                return;
            }
            const QVariant& valor = fuente[static_cast<size_t>(f)];
            const ClaseValor clase =
                ClaseDeColumna(columna.tipo, pedido_.fuente.columnas[static_cast<size_t>(f)].tipo,
                               valor, cn_.motor());
            // Only columns whose values differ go into the SET list; when none differ
            // SentenciaActualizacion returns empty and nothing is sent.
            if (!MismoValor(destino[i], valor, clase))
                items << columna.nombre + QLatin1Char('=') +
                             LiteralDestino(valor, clase, cn_.motor());
        }
        const QString sentencia = SentenciaActualizacion(pedido_.tabla, items, *pedido_.clausula);
        if (!sentencia.isEmpty()) enviar(sentencia, ResultadoReplicacion::Falla::Actualizacion);
    }

    const PedidoReplicacion& pedido_;
    const DestinoReplicacion& destino_;
    ResultadoReplicacion& r_;
    qint64 inicioEspera_ = -1; // when the current wait for a lock began (ms); -1 none
    qint64 esperadoMs_ = 0;    // the waits of this target that are over
    Conexion cn_;
};

} // namespace

void AbrirAcceso(Conexion& cn, const AccesoBase& acceso, const QString& carpetaArchivos,
                 int tiempoConexion) {
    // A value that cannot make a connection makes Fallar raise before any attempt.
    if (!acceso.problema.isEmpty()) {
        ErrorVq e;
        e.numero = NumeroError::FalloGeneral;
        e.descripcion = acceso.problema;
        e.origen = QStringLiteral("Conexion");
        cn.Fallar(e);
    }
    cn.carpetaArchivos = carpetaArchivos;
    cn.ConnectionTimeout = tiempoConexion;
    cn.CommandTimeout = kTiempoSentencias;
    cn.Abrir(acceso.cadena);
    cn.AsignarBaseDefecto(acceso.base);
    // A row that another session keeps locked is waited for no longer than a point of sale has
    // to answer; the statement then fails as on a busy database.
    const qint64 espera = qint64(qMax(1, tiempoConexion)) * 1000;
    QSqlQuery q(cn.bd());
    if (cn.motor() == Motor::PostgreSQL)
        q.exec(QStringLiteral("SET lock_timeout = %1").arg(espera));
    else if (cn.motor() == Motor::SqlServer)
        q.exec(QStringLiteral("SET LOCK_TIMEOUT %1").arg(espera));
}

QStringList VerificaCampos(Conexion& cn, const QString& tabla, const QStringList& excluidas) {
    QStringList columnas;
    for (const QString& c : cn.Columnas(tabla))
        if (!excluidas.contains(c, Qt::CaseInsensitive)) columnas << c;
    return columnas;
}

ResultadoReplicacion ReplicarEnDestino(const PedidoReplicacion& pedido,
                                       const DestinoReplicacion& destino) {
    QElapsedTimer reloj;
    reloj.start();
    ResultadoReplicacion r;
    {
        // The block ends the Envio, and its connection with it, before the time is read, so
        // segundos includes that teardown.
        Envio envio(pedido, destino, r);
        envio.Ejecutar();
    }
    r.segundos = reloj.nsecsElapsed() / 1e9;
    return r;
}
