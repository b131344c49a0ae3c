/*
 * Builds a throwaway database pair for one test object, main plus statistics, on SQLite or
 * PostgreSQL as VQ_MOTOR chooses, and opens a named direct connection to each. On SQLite both are
 * fresh files in a temporary folder. On PostgreSQL, schema templates are built once per server
 * under an exclusive advisory lock, stamped with a SHA-1 of their schema files as the database
 * comment and rebuilt only when that stamp differs; each object then copies the template under the
 * shared lock into its own database. Liberar closes the connections and drops the copy, and runs
 * both on destruction and when construction fails.
 */
#include "BaseDePrueba.h"

#include "data/CargaEsquema.h"
#include "data/FuncionesSqlite.h"
#include "platform/ErrorVq.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <atomic>

namespace {

// Key of the advisory lock that serialises building the templates on one server.
constexpr qint64 llavePlantillas = 5651800211;
// Serves as the SQLite file name, the PostgreSQL role and the shared PostgreSQL statistics
// database.
const QString nombreEstadisticas = QStringLiteral("VQ_ESTADISTICAS");

// Combined with the process id it makes every object's suffix unique, within a process and across
// processes sharing one server.
std::atomic<int> contador{0};

// Wraps a failure as ExcepcionVq; when the driver's native code is not a number, toLong gives 0
// for nativo while estadoSql keeps the text.
ExcepcionVq Falla(const QString& descripcion, const QSqlError& error = QSqlError()) {
    ErrorVq e;
    e.numero = NumeroError::FalloGeneral;
    e.nativo = error.nativeErrorCode().toLong();
    e.estadoSql = error.nativeErrorCode();
    e.descripcion = descripcion;
    e.origen = QStringLiteral("BaseDePrueba");
    return ExcepcionVq(e);
}

// Quotes an identifier, doubling inner quotes: a"b becomes "a""b".
QString Citar(const QString& nombre) {
    return u'"' + QString(nombre).replace(u'"', QLatin1String("\"\"")) + u'"';
}

// Quotes a string literal, doubling apostrophes: O'1 becomes 'O''1'.
QString Literal(const QString& texto) {
    return u'\'' + QString(texto).replace(u'\'', QLatin1String("''")) + u'\'';
}

// Version of a set of schema files: a template built from other files is rebuilt.
QString Version(const QStringList& recursos) {
    // Hashes the files in list order, so changing any file, or adding demo.sql, changes the
    // version.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& recurso : recursos)
        hash.addData(LeerArchivoSql(recurso).toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

// The handle lives in its own block so it is gone before removeDatabase, which otherwise warns
// that the connection is still in use.
void Quitar(const QString& conexion) {
    if (conexion.isEmpty() || !QSqlDatabase::contains(conexion)) return;
    {
        QSqlDatabase db = QSqlDatabase::database(conexion, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(conexion);
}

// Runs an administration statement; `mostrar` false keeps the statement out of the message
// (it carries a password).
void Administrar(QSqlDatabase& db, const QString& sql, bool mostrar = true) {
    QSqlQuery consulta(db);
    // Throws on failure, so a failed administration step aborts the whole preparation.
    if (!consulta.exec(sql))
        throw Falla(QStringLiteral("PostgreSQL de prueba: %1%2")
                        .arg(consulta.lastError().text(),
                             mostrar ? QStringLiteral(" — en: ") + sql : QString()),
                    consulta.lastError());
}

// Releases the templates' lock without throwing (used while another error is on its way).
void Desbloquear(QSqlDatabase& db, const QString& funcion) {
    QSqlQuery consulta(db);
    // The result is ignored on purpose so the exception already in flight is the one that
    // propagates; funcion must match the lock kind held.
    consulta.exec(QStringLiteral("SELECT %1(%2)").arg(funcion).arg(llavePlantillas));
}

// Returns the first column of the first row, or an invalid QVariant when there is none, whose
// toString is empty and toInt 0.
QVariant Valor(QSqlDatabase& db, const QString& sql) {
    QSqlQuery consulta(db);
    if (!consulta.exec(sql))
        throw Falla(QStringLiteral("PostgreSQL de prueba: %1 — en: %2")
                        .arg(consulta.lastError().text(), sql),
                    consulta.lastError());
    return consulta.next() ? consulta.value(0) : QVariant();
}

} // namespace

// For example process 4321 building its third object gets "_4321_3" and connection
// "vq_prueba_4321_3_directa".
BaseDePrueba::BaseDePrueba(bool conDemo) {
    sufijo_ = QStringLiteral("_%1_%2").arg(QCoreApplication::applicationPid()).arg(++contador);
    const QString prefijo = QStringLiteral("vq_prueba") + sufijo_;
    conexionDirecta_ = prefijo + QStringLiteral("_directa");
    conexionEstadisticas_ = prefijo + QStringLiteral("_estadisticas");
    conexionAdministracion_ = prefijo + QStringLiteral("_administracion");

    // Trimmed and lower-cased, so " PG " selects PostgreSQL; anything else is an error rather than
    // a skip.
    motor_ = qEnvironmentVariable("VQ_MOTOR", QStringLiteral("sqlite")).trimmed().toLower();
    if (motor_ != QLatin1String("sqlite") && motor_ != QLatin1String("pg"))
        throw Falla(QStringLiteral("VQ_MOTOR=%1: se esperaba sqlite o pg").arg(motor_));
    if (!carpeta_.isValid())
        throw Falla(QStringLiteral("No se puede crear una carpeta temporal: %1")
                        .arg(carpeta_.errorString()));
    // A throwing constructor never runs the destructor, so whatever was already opened is released
    // here before rethrowing.
    try {
        if (motor_ == QLatin1String("sqlite"))
            PrepararSqlite(conDemo);
        else
            PrepararPostgres(conDemo);
    } catch (...) {
        Liberar();
        throw;
    }
}

BaseDePrueba::~BaseDePrueba() {
    Liberar();
}

// The admin connection exists only on PostgreSQL, so SQLite files are simply left in the temporary
// folder. The copy is dropped only once baseDeDatos_ names it; a failed drop only warns, since
// this also runs from the destructor.
void BaseDePrueba::Liberar() {
    Quitar(conexionDirecta_);
    Quitar(conexionEstadisticas_);
    if (QSqlDatabase::contains(conexionAdministracion_)) {
        {
            QSqlDatabase administracion = QSqlDatabase::database(conexionAdministracion_, false);
            if (administracion.isOpen() && !baseDeDatos_.isEmpty()) {
                QSqlQuery consulta(administracion);
                if (!consulta.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                                       .arg(Citar(baseDeDatos_))))
                    qWarning("No se pudo borrar la base de prueba %s: %s", qPrintable(baseDeDatos_),
                             qPrintable(consulta.lastError().text()));
            }
        }
        Quitar(conexionAdministracion_);
    }
}

// For example "pg/localhost:5432".
QString BaseDePrueba::servidor() const {
    if (esPostgres()) return QStringLiteral("pg/%1:%2").arg(host_).arg(puerto_);
    return QStringLiteral("sqlite/local");
}

QSqlDatabase BaseDePrueba::directa() const {
    return QSqlDatabase::database(conexionDirecta_);
}

QSqlDatabase BaseDePrueba::directaEstadisticas() const {
    return QSqlDatabase::database(conexionEstadisticas_);
}

void BaseDePrueba::ejecutar(const QString& sql) {
    Ejecutar(directa(), sql);
}

void BaseDePrueba::ejecutarEstadisticas(const QString& sql) {
    Ejecutar(directaEstadisticas(), sql);
}

// Records the failure at this location for QtTest and also throws, so the calling test stops at
// the failing statement.
void BaseDePrueba::Ejecutar(QSqlDatabase db, const QString& sql) {
    QSqlQuery consulta(db);
    if (consulta.exec(sql)) return;
    const QString mensaje = QStringLiteral("La sentencia falló (%1): %2\n%3")
                                .arg(motor_, consulta.lastError().text(), sql);
    QTest::qFail(qPrintable(mensaje), __FILE__, __LINE__);
    throw Falla(mensaje, consulta.lastError());
}

// base is a database name on PostgreSQL and a file path on SQLite. A connection that fails to open
// stays registered under its name until Quitar removes it.
QSqlDatabase BaseDePrueba::Conectar(const QString& nombreConexion, const QString& base) const {
    QSqlDatabase db;
    if (esPostgres()) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nombreConexion);
        db.setHostName(host_);
        db.setPort(puerto_);
        db.setUserName(usuario_);
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombreConexion);
    }
    db.setDatabaseName(base);
    if (!db.open())
        throw Falla(QStringLiteral("No se puede abrir la base de prueba %1: %2")
                        .arg(base, db.lastError().text()),
                    db.lastError());
    // The custom SQLite functions are per connection, so every SQLite connection needs them
    // registered.
    if (!esPostgres() && !RegistrarFuncionesSqlite(db))
        throw Falla(
            QStringLiteral("No se pudieron registrar las funciones de SQLite en %1").arg(base));
    return db;
}

// The user is fixed, and both files are created before being opened.
void BaseDePrueba::PrepararSqlite(bool conDemo) {
    usuario_ = QStringLiteral("ADMIN");
    const QDir carpeta(carpeta_.path());
    baseDeDatos_ = carpeta.absoluteFilePath(QStringLiteral("tarifas.db"));
    baseEstadisticas_ = carpeta.absoluteFilePath(nombreEstadisticas + QStringLiteral(".db"));
    CrearBaseSqlite(baseDeDatos_, conDemo);
    CrearBaseEstadisticasSqlite(baseEstadisticas_);
    Conectar(conexionDirecta_, baseDeDatos_);
    Conectar(conexionEstadisticas_, baseEstadisticas_);
    disponible_ = true;
}

// Without VQ_PG_HOST the object stays unavailable with motivo_ set, so tests skip instead of
// failing.
void BaseDePrueba::PrepararPostgres(bool conDemo) {
    host_ = qEnvironmentVariable("VQ_PG_HOST").trimmed();
    if (host_.isEmpty()) {
        motivo_ = QStringLiteral("VQ_MOTOR=pg sin VQ_PG_HOST: no hay servidor PostgreSQL de "
                                 "prueba (ver scripts/pg-prueba.sh)");
        return;
    }
    bool numerico = false;
    // A non-numeric VQ_PG_PUERTO is a configuration error and throws.
    puerto_ = qEnvironmentVariable("VQ_PG_PUERTO", QStringLiteral("5432")).toInt(&numerico);
    if (!numerico) throw Falla(QStringLiteral("VQ_PG_PUERTO no es un número"));
    usuario_ = qEnvironmentVariable("VQ_PG_USUARIO", QStringLiteral("postgres")).trimmed();

    QSqlDatabase administracion = Conectar(conexionAdministracion_, QStringLiteral("postgres"));
    // Silences notices such as those from DROP DATABASE IF EXISTS on a database that is not there.
    Administrar(administracion, QStringLiteral("SET client_min_messages = warning"));

    QStringList recursos{QStringLiteral(":/db/postgres/base.sql"),
                         QStringLiteral(":/db/postgres/esquema.sql"),
                         QStringLiteral(":/db/postgres/busqueda.sql"),
                         QStringLiteral(":/db/postgres/historial.sql")};
    if (conDemo) recursos << QStringLiteral(":/db/demo.sql");
    const QString plantilla =
        conDemo ? QStringLiteral("vq_plantilla") : QStringLiteral("vq_plantilla_vacia");
    const QString versionPlantilla = Version(recursos);
    const QString versionEstadisticas = Version({QStringLiteral(":/db/postgres/base.sql"),
                                                 QStringLiteral(":/db/postgres/estadisticas.sql")});

    // Builds `nombre` from `cargar` under a temporary name, then renames it, so that a build cut
    // short never leaves a half-loaded database under the final name.
    auto construir = [&](const QString& nombre, const QString& version, auto cargar) {
        // The temporary name is unique per object; both it and a stale final database are dropped
        // first.
        const QString provisional = QStringLiteral("vq_construccion") + sufijo_;
        Administrar(administracion,
                    QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(Citar(nombre)));
        Administrar(
            administracion,
            QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(Citar(provisional)));
        // template0 gives an empty UTF8 database independent of whatever template1 holds.
        Administrar(administracion, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 "
                                                   "ENCODING 'UTF8'")
                                        .arg(Citar(provisional)));
        // The loading connection is removed on both paths before the rename, since PostgreSQL
        // cannot rename a database that still has open connections.
        const QString conexion = conexionAdministracion_ + QStringLiteral("_carga");
        try {
            QSqlDatabase db = Conectar(conexion, provisional);
            cargar(db);
        } catch (...) {
            Quitar(conexion);
            throw;
        }
        Quitar(conexion);
        Administrar(administracion, QStringLiteral("ALTER DATABASE %1 RENAME TO %2")
                                        .arg(Citar(provisional), Citar(nombre)));
        // The version stamp that vigente compares on later runs.
        Administrar(
            administracion,
            QStringLiteral("COMMENT ON DATABASE %1 IS %2").arg(Citar(nombre), Literal(version)));
    };
    // A database that is missing or has no comment compares as an empty string and is never
    // current.
    auto vigente = [&](const QString& nombre, const QString& version) {
        return Valor(administracion,
                     QStringLiteral("SELECT shobj_description(oid, 'pg_database') FROM "
                                    "pg_database WHERE datname = %1")
                         .arg(Literal(nombre)))
                   .toString() == version;
    };

    // Only one process checks and builds templates at a time; others wait here and then find them
    // current.
    Administrar(administracion, QStringLiteral("SELECT pg_advisory_lock(%1)").arg(llavePlantillas));
    try {
        // The statistics login of the family, so that the program can open VQ_ESTADISTICAS
        // as it does on a site; its password (when given) comes from VQ_ESTADISTICAS_CLAVE.
        const QString clave = qEnvironmentVariable("VQ_ESTADISTICAS_CLAVE");
        const QString conClave =
            clave.isEmpty() ? QString() : QStringLiteral(" PASSWORD %1").arg(Literal(clave));
        const bool existeRol =
            Valor(administracion, QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname "
                                                 "= %1")
                                      .arg(Literal(nombreEstadisticas)))
                .toInt() > 0;
        if (!existeRol)
            Administrar(administracion,
                        QStringLiteral("CREATE ROLE %1 LOGIN").arg(Citar(nombreEstadisticas)));
        // false keeps the password out of any error message.
        if (!conClave.isEmpty())
            Administrar(administracion,
                        QStringLiteral("ALTER ROLE %1%2").arg(Citar(nombreEstadisticas), conClave),
                        false);

        // The statistics database is shared by every object, not copied, so it is only rebuilt
        // when its schema files change.
        if (!vigente(nombreEstadisticas, versionEstadisticas))
            construir(nombreEstadisticas, versionEstadisticas, [&](QSqlDatabase& db) {
                CargarEsquemaEstadisticasPostgres(db);
                Administrar(db, QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA public TO %1")
                                    .arg(Citar(nombreEstadisticas)));
            });
        if (!vigente(plantilla, versionPlantilla))
            construir(plantilla, versionPlantilla,
                      [&](QSqlDatabase& db) { CargarEsquemaPostgres(db, conDemo); });
    } catch (...) {
        Desbloquear(administracion, QStringLiteral("pg_advisory_unlock"));
        throw;
    }
    Administrar(administracion,
                QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(llavePlantillas));

    // Copies are made under the shared lock, so that no template is rebuilt meanwhile.
    baseDeDatos_ = QStringLiteral("vq_t") + sufijo_;
    baseEstadisticas_ = nombreEstadisticas;
    // Shared holders copy concurrently while a builder waiting for the exclusive lock cannot
    // rebuild the template underneath them.
    Administrar(administracion,
                QStringLiteral("SELECT pg_advisory_lock_shared(%1)").arg(llavePlantillas));
    try {
        // Removes a leftover copy with the same name before creating a fresh one.
        Administrar(
            administracion,
            QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(Citar(baseDeDatos_)));
        Administrar(administracion, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2")
                                        .arg(Citar(baseDeDatos_), Citar(plantilla)));
    } catch (...) {
        Desbloquear(administracion, QStringLiteral("pg_advisory_unlock_shared"));
        throw;
    }
    Administrar(administracion,
                QStringLiteral("SELECT pg_advisory_unlock_shared(%1)").arg(llavePlantillas));

    Conectar(conexionDirecta_, baseDeDatos_);
    Conectar(conexionEstadisticas_, baseEstadisticas_);
    disponible_ = true;
}
