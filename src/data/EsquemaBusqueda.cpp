/*
 * Creates the data sheet's search index from the SQL files built into the program, on SQLite and
 * PostgreSQL databases that lack it. Presence is judged by the index table's name among the
 * connection's tables. ActualizarEsquemaBusqueda checks presence before and after running the
 * statements in one transaction. So a run that reports no error but leaves no table still yields a
 * message.
 */
#include "data/EsquemaBusqueda.h"
#include "data/CargaEsquema.h"
#include "data/Conexion.h"
#include "platform/ErrorVq.h"
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Names may come schema-qualified, so only the part after the last dot is compared, ignoring case.
bool tieneTabla(Conexion& cn, const QString& tabla) {
    for (const QString& t : cn.Tablas())
        if (t.section(QLatin1Char('.'), -1).trimmed().compare(tabla, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString TablaIndiceBusqueda() {
    return QStringLiteral("TA_BUSQUEDA_TARIFAS");
}

QStringList SentenciasEsquemaBusqueda(Motor motor) {
    switch (motor) {
    case Motor::SQLite:
        return DividirSentenciasSql(LeerArchivoSql(QStringLiteral(":/db/sqlite/busqueda.sql")));
    case Motor::PostgreSQL:
        return DividirSentenciasSql(LeerArchivoSql(QStringLiteral(":/db/postgres/busqueda.sql")));
    case Motor::SqlServer:
    case Motor::Oracle:
        break;
    }
    return {};
}

bool HayIndiceBusqueda(Conexion& cn) {
    if (!cn.Abierta()) return false;
    if (cn.motor() != Motor::SQLite && cn.motor() != Motor::PostgreSQL) return false;
    return tieneTabla(cn, TablaIndiceBusqueda());
}

QString ActualizarEsquemaBusqueda(Conexion& cn) {
    const QStringList sentencias =
        cn.Abierta() ? SentenciasEsquemaBusqueda(cn.motor()) : QStringList();
    if (sentencias.isEmpty() || HayIndiceBusqueda(cn)) return QString();
    // Without the band view there is nothing to index, and no message is given.
    if (!tieneTabla(cn, QStringLiteral("VT_TARIFASENCO"))) return QString();
    QString falla;
    try {
        cn.IniciarTransaccion();
        QSqlQuery q(cn.bd());
        for (const QString& s : sentencias)
            if (!q.exec(s)) {
                falla = q.lastError().text().trimmed();
                break;
            }
        q.finish();
        if (falla.isEmpty())
            cn.ConfirmarTransaccion();
        else
            cn.RevertirTransaccion();
    } catch (const ExcepcionVq& e) {
        falla = e.error.descripcion;
        try {
            cn.RevertirTransaccion();
        } catch (const ExcepcionVq&) {
        }
    }
    // The connection's Errores are emptied whether or not the statements worked.
    cn.Errores.clear();
    if (falla.isEmpty() && HayIndiceBusqueda(cn)) return QString();
    return QStringLiteral("No se pudo crear el índice de búsqueda de la planilla (") +
           TablaIndiceBusqueda() + QStringLiteral("): ") + falla;
}
