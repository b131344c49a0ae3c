/*
 * Holds one named Qt connection to SQLite, to PostgreSQL, or to SQL Server or Oracle through ODBC,
 * chosen from a "key=value;" connection string. Abrir builds the driver connection and, for
 * SQLite, installs a busy handler that asks SeguirEsperando whether to keep waiting for another
 * writer. Ejecutar cuts a script into parts, sends the transaction keywords to the transaction
 * methods and the rest to ejecutarUna, which adapts the SQL to the engine and copies the rows.
 * Every failure goes through Fallar, which leaves the error alone in Errores and throws it.
 */
#include "data/Conexion.h"
#include "data/DialectoMotores.h"
#include "data/FuncionesSqlite.h"
#include "data/MapaErrores.h"
#include "data/MensajesConexion.h"
#include "data/TiposCampo.h"
#include "platform/Ajustes.h"
#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

// fetchAndAddRelaxed gives distinct numbers even across threads, so two Conexion objects never
// share a Qt connection name.
QAtomicInt gContadorConexiones;

// Any name not listed here falls to SQL Server.
Motor motorDeNombre(const QString& nombre) {
    const QString n = nombre.trimmed().toLower();
    if (n == QLatin1String("sqlite")) return Motor::SQLite;
    if (n == QLatin1String("pg") || n == QLatin1String("postgres") ||
        n == QLatin1String("postgresql"))
        return Motor::PostgreSQL;
    if (n == QLatin1String("oracle")) return Motor::Oracle;
    return Motor::SqlServer;
}

ErrorVq errorSimple(long numero, const QString& descripcion) {
    ErrorVq e;
    e.numero = numero;
    e.descripcion = descripcion;
    e.origen = QStringLiteral("Conexion");
    return e;
}

// A local database named without folder lives in the application folder, with ".db" added
// when the name has no extension.
QString archivoLocal(const QString& base, const QString& carpeta) {
    QString ruta = base.trimmed();
    if (ruta.isEmpty()) return ruta;
    QFileInfo info(ruta);
    if (info.isRelative() && !carpeta.isEmpty()) ruta = QDir(carpeta).filePath(ruta);
    // With the folder "/app", "tarifas" becomes "/app/tarifas.db"; ".db" is added only when no
    // file of the bare name exists, so an existing "/app/tarifas" is kept. An absolute path keeps
    // its folder.
    if (QFileInfo(ruta).suffix().isEmpty() && !QFileInfo::exists(ruta))
        ruta += QStringLiteral(".db");
    return ruta;
}

// SQL Server and Oracle take a statement batch as it is, cut only at "GO" lines (the scripts'
// batch separator, which no server understands); SQLite and PostgreSQL get one statement at a time.
std::vector<QString> partesDelScript(const QString& sentencia, Motor motor) {
    if (motor == Motor::SQLite || motor == Motor::PostgreSQL) return PartirScript(sentencia);
    std::vector<QString> partes;
    QString actual;
    for (const QString& linea : sentencia.split(QLatin1Char('\n'))) {
        // "a\nGO\nb" gives "a" and "b". When there are no parts, one part (possibly blank) is
        // still added, so the result is never empty.
        if (linea.trimmed().compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0) {
            if (!actual.trimmed().isEmpty()) partes.push_back(actual);
            actual.clear();
        } else {
            if (!actual.isEmpty()) actual += QLatin1Char('\n');
            actual += linea;
        }
    }
    if (!actual.trimmed().isEmpty() || partes.empty()) partes.push_back(actual);
    return partes;
}

} // namespace

// Keys are trimmed and compared in lower case, items without "=" are ignored, and a later key
// overwrites an earlier one. A provider containing "oracle" or "jet" chooses the engine only when
// no "motor" key is given; otherwise the engine keeps the default of DatosCadena.
DatosCadena LeerCadenaConexion(const QString& cadena) {
    DatosCadena d;
    QString motor;
    QString fuenteDatos;
    for (const QString& item : cadena.split(QLatin1Char(';'))) {
        const int igual = item.indexOf(QLatin1Char('='));
        if (igual < 0) continue;
        const QString clave = item.left(igual).trimmed().toLower();
        const QString valor = item.mid(igual + 1).trimmed();
        if (clave == QLatin1String("provider"))
            d.proveedor = valor;
        else if (clave == QLatin1String("server"))
            d.servidor = valor;
        else if (clave == QLatin1String("database") || clave == QLatin1String("initial catalog"))
            d.base = valor;
        else if (clave == QLatin1String("data source"))
            fuenteDatos = valor;
        else if (clave == QLatin1String("uid") || clave == QLatin1String("user id"))
            d.usuario = valor;
        else if (clave == QLatin1String("pwd") || clave == QLatin1String("password"))
            d.clave = valor;
        else if (clave == QLatin1String("motor"))
            motor = valor;
        else if (clave == QLatin1String("puerto"))
            d.puerto = valor;
    }
    if (!motor.isEmpty())
        d.motor = motorDeNombre(motor);
    else if (d.proveedor.contains(QLatin1String("oracle"), Qt::CaseInsensitive))
        d.motor = Motor::Oracle;
    else if (d.proveedor.contains(QLatin1String("jet"), Qt::CaseInsensitive))
        d.motor = Motor::SQLite;
    // "Data Source" names the database only when neither "Database" nor "Initial Catalog" is set.
    if (d.base.isEmpty()) d.base = fuenteDatos;
    return d;
}

// fetchAndAddRelaxed returns the value before the increment, so the first object is
// "vq_conexion_0".
Conexion::Conexion()
    : nombre_(QStringLiteral("vq_conexion_%1").arg(gContadorConexiones.fetchAndAddRelaxed(1))) {}

Conexion::~Conexion() {
    if (bd_.isValid()) bd_.close();
    // The handle is reset before removeDatabase, so this object holds no copy of the connection
    // when Qt removes it.
    bd_ = QSqlDatabase();
    if (QSqlDatabase::contains(nombre_)) QSqlDatabase::removeDatabase(nombre_);
}

bool Conexion::Abierta() const {
    return bd_.isValid() && bd_.isOpen();
}

// Afterwards Errores holds only this error; the function never returns normally.
void Conexion::Fallar(ErrorVq error) {
    Errores.clear();
    Errores.append(error);
    throw ExcepcionVq(std::move(error));
}

void Conexion::Abrir(const QString& cadena) {
    if (Abierta())
        Fallar(
            errorSimple(NumeroError::ObjetoAbierto,
                        QStringLiteral("No se permite la operación si el objeto está abierto.")));
    // An empty argument reopens with the ConnectionString kept from before.
    if (!cadena.trimmed().isEmpty()) ConnectionString = cadena;
    datos_ = LeerCadenaConexion(ConnectionString);
    motor_ = datos_.motor;

    // A closed connection left from an earlier opening is dropped, so that addDatabase can
    // register the name again.
    if (bd_.isValid()) bd_ = QSqlDatabase();
    if (QSqlDatabase::contains(nombre_)) QSqlDatabase::removeDatabase(nombre_);

    switch (motor_) {
    case Motor::SQLite: {
        const QString archivo = archivoLocal(datos_.base, carpetaArchivos);
        if (archivo.isEmpty() || !QFileInfo(archivo).isFile())
            Fallar(errorSimple(NumeroError::FalloGeneral, DescripcionArchivoFaltante(archivo)));
        bd_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre_);
        bd_.setDatabaseName(archivo);
        // CommandTimeout is in seconds and the option in milliseconds: 30 gives 30000.
        bd_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(CommandTimeout * 1000));
        break;
    }
    case Motor::PostgreSQL: {
        bd_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nombre_);
        bd_.setHostName(datos_.servidor);
        if (!datos_.puerto.isEmpty()) bd_.setPort(datos_.puerto.toInt());
        bd_.setDatabaseName(datos_.base);
        bd_.setUserName(datos_.usuario);
        bd_.setPassword(datos_.clave);
        // Values below 1 are raised to 1 second, because libpq takes 0 as waiting without limit.
        bd_.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(qMax(1, ConnectionTimeout)));
        break;
    }
    case Motor::SqlServer:
    case Motor::Oracle: {
        bd_ = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nombre_);
        QString odbc;
        if (motor_ == Motor::SqlServer) {
            // The port defaults to 1433; the driver name and the TDS version come from site
            // settings, with these fallbacks.
            odbc =
                QStringLiteral("DRIVER={%1};Server=%2;Port=%3;Database=%4;TDS_Version=%5;"
                               "ClientCharset=UTF-8;")
                    .arg(AjusteSitio(QStringLiteral("ODBC_SQLSERVER"), QStringLiteral("FreeTDS")),
                         datos_.servidor,
                         datos_.puerto.isEmpty() ? QStringLiteral("1433") : datos_.puerto,
                         datos_.base,
                         AjusteSitio(QStringLiteral("TDS_VERSION"), QStringLiteral("7.4")));
        } else {
            odbc = QStringLiteral("DRIVER={%1};Dbq=%2;")
                       .arg(AjusteSitio(QStringLiteral("ODBC_ORACLE"), QStringLiteral("Oracle")),
                            datos_.base);
        }
        bd_.setDatabaseName(odbc);
        bd_.setUserName(datos_.usuario);
        bd_.setPassword(datos_.clave);
        bd_.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(ConnectionTimeout));
        break;
    }
    }

    if (!bd_.open()) {
        ErrorVq e = TraducirError(motor_, bd_.lastError(), false);
        e.numero = NumeroError::FalloGeneral;
        // The error is translated and given the general failure number, and its description names
        // the file for SQLite or the connection data otherwise.
        e.descripcion = motor_ == Motor::SQLite
                            ? DescripcionArchivoSinAbrir(bd_.databaseName(), e.descripcion)
                            : DescripcionFalloApertura(datos_, e.descripcion);
        // The failed connection is released and unregistered before the throw, so a later Abrir
        // starts from nothing.
        bd_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(nombre_);
        Fallar(e);
    }
    enTransaccion_ = false;
    esperando_ = false;
    esperaAbandonada_ = false;
    if (motor_ == Motor::SQLite) prepararSqlite();
    Errores.clear();
    // statement_timeout is in milliseconds; with CommandTimeout at 0 or less no limit is set. A
    // failure of the SET is ignored.
    if (motor_ == Motor::PostgreSQL && CommandTimeout > 0) {
        QSqlQuery q(bd_);
        q.exec(QStringLiteral("SET statement_timeout = %1").arg(CommandTimeout * 1000));
    }
}

// Every SQLite connection: the family's collation and functions, the wait for another writer's
// lock (with the person told and able to give up), commits that are on disk before they return,
// and a first read that tells a file that is not a database at once.
void Conexion::prepararSqlite() {
    RegistrarFuncionesSqlite(bd_);
    // SQLite passes this object back to esperaSqlite at every retry while a lock is held
    // elsewhere.
    if (sqlite3* s = ManejadorSqlite()) sqlite3_busy_handler(s, &Conexion::esperaSqlite, this);
    QSqlQuery q(bd_);
    q.exec(QStringLiteral("PRAGMA synchronous = FULL"));
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        // A file that another program keeps locked is busy, not damaged.
        const bool ocupada = esperaAbandonada_;
        // ErrorDe turns an abandoned wait into TiempoAgotado and clears the flag, so the error is
        // built here, before the connection is dropped.
        const ErrorVq espera = ocupada ? ErrorDe(q.lastError()) : ErrorVq();
        const QString motivo = q.lastError().databaseText().trimmed();
        const QString archivo = bd_.databaseName();
        q.finish();
        bd_.close();
        bd_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(nombre_);
        if (ocupada) Fallar(espera);
        // Fallar throws, so this line is reached only when the wait was not abandoned.
        Fallar(errorSimple(NumeroError::FalloGeneral, DescripcionArchivoDanado(archivo, motivo)));
    }
}

// SQLite passes the number of earlier calls for the same lock, starting at 0; returning 0 makes
// the statement fail as busy, and any other value retries.
int Conexion::esperaSqlite(void* conexion, int intentos) {
    auto* cn = static_cast<Conexion*>(conexion);
    const qint64 ahora = QDateTime::currentMSecsSinceEpoch();
    if (intentos == 0) {
        cn->esperaAbandonada_ = false;
        cn->inicioEspera_ = ahora;
    }
    if (!cn->SeguirEsperando(cn->inicioEspera_)) return 0;
    // Polls every 20 ms during the first 300 ms, then every 100 ms: at 500 ms of waiting it sleeps
    // 100.
    QThread::msleep(ahora - cn->inicioEspera_ < 300 ? 20 : 100);
    return 1;
}

bool Conexion::SeguirEsperando(qint64 desdeMs) {
    // Marks that a wait took place, so TerminarEspera calls alTerminarEspera only after one.
    esperando_ = true;
    const qint64 transcurrido = QDateTime::currentMSecsSinceEpoch() - desdeMs;
    bool seguir = true;
    // The first 300 ms always keep waiting without asking anyone. After that, alEsperar decides
    // when it is set; otherwise CommandTimeout decides, with 0 or less meaning no limit.
    // CommandTimeout 30 stops the wait after 30000 ms.
    if (transcurrido < 300)
        seguir = true;
    else if (alEsperar)
        seguir = alEsperar();
    else
        seguir = CommandTimeout <= 0 || transcurrido < qint64(CommandTimeout) * 1000;
    if (!seguir) esperaAbandonada_ = true;
    return seguir;
}

void Conexion::TerminarEspera() {
    if (!esperando_) return;
    esperando_ = false;
    if (alTerminarEspera) alTerminarEspera();
}

QString Conexion::DescripcionEsperaAbandonada() {
    return QStringLiteral("La base de datos está ocupada por otro usuario y se dejó de esperar: "
                          "la operación no se hizo. Intente de nuevo en unos momentos.");
}

sqlite3* Conexion::ManejadorSqlite() {
    if (!bd_.isValid() || !bd_.driver()) return nullptr;
    const QVariant h = bd_.driver()->handle();
    // The driver handle is a QVariant that holds a sqlite3*; checking its type name makes the
    // handle of any other driver give nullptr.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

pg_conn* Conexion::ManejadorPostgres() {
    if (!bd_.isValid() || !bd_.driver()) return nullptr;
    const QVariant h = bd_.driver()->handle();
    // Both spellings are accepted because libpq's PGconn is a typedef of struct pg_conn.
    if (!h.isValid() ||
        (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<pg_conn* const*>(h.constData());
}

void Conexion::Cerrar() {
    if (!Abierta())
        Fallar(
            errorSimple(NumeroError::ObjetoCerrado,
                        QStringLiteral("No se permite la operación si el objeto está cerrado.")));
    // Only closes: the connection stays registered under nombre_, for a reopening or for the
    // destructor.
    bd_.close();
    enTransaccion_ = false;
}

bool Conexion::conexionViva() {
    if (!Abierta()) return false;
    if (motor_ == Motor::PostgreSQL) {
        PGconn* pg = ManejadorPostgres();
        // Without a handle the connection counts as alive, as any open connection of another
        // engine does.
        return !pg || PQstatus(pg) == CONNECTION_OK;
    }
    return true;
}

ErrorVq Conexion::ErrorDe(const QSqlError& e) {
    ErrorVq r = TraducirError(motor_, e, !conexionViva());
    // The person gave up waiting for a busy database: said plainly, not in the engine's words.
    if (esperaAbandonada_) {
        r.numero = NumeroError::TiempoAgotado;
        r.descripcion = DescripcionEsperaAbandonada();
        esperaAbandonada_ = false;
    }
    // A failing statement also ends a wait in progress, so the listener is told either way.
    TerminarEspera();
    return r;
}

void Conexion::ejecutarUna(const QString& sentencia, Resultado* resultado, long* afectadas) {
    if (!Abierta())
        Fallar(errorSimple(
            NumeroError::ConexionInvalida,
            QStringLiteral("La conexión no se puede usar para realizar esta "
                           "operación. Está cerrada o no es válida en este contexto.")));
    QSqlQuery q(bd_);
    q.setForwardOnly(true);
    // Numeric values arrive as doubles; forward-only reading suits the single pass that copies the
    // rows.
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    QString texto = TraducirSentencia(sentencia, motor_);
    // SQLite text passes through ConIntercalacion with the collation name VQ.
    if (motor_ == Motor::SQLite) texto = ConIntercalacion(texto, QLatin1String("VQ"));
    const bool ok = q.exec(texto);
    if (!ok) Fallar(ErrorDe(q.lastError()));
    TerminarEspera();
    // Only a SELECT fills the result, and a later SELECT in the same script replaces the rows of
    // an earlier one; affected counts add up across parts.
    if (q.isSelect()) {
        Resultado r;
        const QSqlRecord registro = q.record();
        const int n = registro.count();
        r.columnas.reserve(n);
        for (int i = 0; i < n; ++i) {
            const QSqlField campo = registro.field(i);
            r.columnas.push_back({campo.name(), TipoAdo(campo, motor_), TamanoAdo(campo)});
        }
        while (q.next()) {
            std::vector<QVariant> fila;
            fila.reserve(n);
            for (int i = 0; i < n; ++i)
                fila.push_back(q.value(i));
            r.filas.push_back(std::move(fila));
        }
        // An error raised while fetching rows shows only after the loop, so it is checked here.
        if (q.lastError().isValid() && q.lastError().type() != QSqlError::NoError)
            Fallar(ErrorDe(q.lastError()));
        if (resultado) *resultado = std::move(r);
    } else if (afectadas && q.numRowsAffected() > 0) {
        *afectadas += q.numRowsAffected();
    }
}

Resultado Conexion::Ejecutar(const QString& sentencia, long* afectadas) {
    Errores.clear();
    if (afectadas) *afectadas = 0;
    if (alEjecutar) alEjecutar(sentencia);
    Resultado resultado;
    const std::vector<QString> partes = partesDelScript(sentencia, motor_);
    // A rollback on failure belongs to this call only when no transaction was open before it.
    const bool transaccionPropia = !enTransaccion_;
    try {
        for (const QString& parte : partes) {
            // Only these exact whole texts count as transaction commands; any other spelling, such
            // as "begin transaction", goes to the engine and leaves enTransaccion_ untouched.
            if (parte == QLatin1String("BEGIN TRANSACTION"))
                IniciarTransaccion();
            else if (parte == QLatin1String("COMMIT TRANSACTION"))
                ConfirmarTransaccion();
            else if (parte == QLatin1String("ROLLBACK TRANSACTION"))
                RevertirTransaccion();
            else
                ejecutarUna(parte, &resultado, afectadas);
        }
    } catch (const ExcepcionVq&) {
        // A script that opened a transaction and failed inside it leaves nothing behind.
        if (transaccionPropia && enTransaccion_) {
            // RevertirTransaccion's own failure would replace Errores, so the original errors are
            // kept and restored before the first exception is rethrown.
            const QList<ErrorVq> errores = Errores;
            try {
                RevertirTransaccion();
            } catch (const ExcepcionVq&) {
            }
            Errores = errores;
        }
        throw;
    }
    return resultado;
}

Resultado Conexion::Consultar(const QString& sentencia) {
    ExigirUnaSentencia(sentencia);
    return Ejecutar(sentencia);
}

// Leading SET statements do not count: "SET x=1; SELECT 1" passes, while "SELECT 1; SELECT 2" and
// "SELECT 1; SET x=1" both count two and fail.
void Conexion::ExigirUnaSentencia(const QString& sentencia) {
    int sentencias = 0;
    bool soloAjustes = true;
    for (const QString& parte : PartirScript(sentencia)) {
        static const QRegularExpression set(QStringLiteral("^SET\\s"),
                                            QRegularExpression::CaseInsensitiveOption);
        const bool ajuste = set.match(parte).hasMatch();
        if (ajuste && soloAjustes) continue;
        soloAjustes = false;
        ++sentencias;
    }
    if (sentencias > 1)
        Fallar(errorSimple(NumeroError::ErrorSintaxis,
                           QStringLiteral("La consulta contiene más de una sentencia y no se "
                                          "ejecutó: una lectura admite una sola sentencia.")));
}

void Conexion::IniciarTransaccion() {
    if (!Abierta())
        Fallar(errorSimple(NumeroError::ConexionInvalida,
                           QStringLiteral("La conexión está cerrada.")));
    if (motor_ == Motor::SQLite) {
        QSqlQuery q(bd_);
        // BEGIN IMMEDIATE takes the write lock at once, so any wait for another writer happens
        // here, through the busy handler, rather than at the first write.
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) Fallar(ErrorDe(q.lastError()));
    } else if (!bd_.transaction()) {
        Fallar(ErrorDe(bd_.lastError()));
    }
    TerminarEspera();
    enTransaccion_ = true;
}

void Conexion::ConfirmarTransaccion() {
    // With no transaction open, commit and rollback do nothing. The flag is cleared before the
    // driver call, so a failed commit or rollback is not taken as still open.
    if (!enTransaccion_) return;
    enTransaccion_ = false;
    if (!bd_.commit()) Fallar(ErrorDe(bd_.lastError()));
    TerminarEspera();
}

void Conexion::RevertirTransaccion() {
    if (!enTransaccion_) return;
    enTransaccion_ = false;
    if (!bd_.rollback()) Fallar(ErrorDe(bd_.lastError()));
}

void Conexion::AsignarBaseDefecto(const QString& base) {
    if (!Abierta() || base.trimmed().isEmpty()) return;
    if (motor_ == Motor::SqlServer) {
        QSqlQuery q(bd_);
        // The brackets quote the name and each "]" inside it is doubled: "a]b" becomes "[a]]b]".
        if (!q.exec(QStringLiteral("USE [%1]")
                        .arg(QString(base).replace(QLatin1Char(']'), QLatin1String("]]")))))
            Fallar(ErrorDe(q.lastError()));
    }
    // The other engines name the database when connecting: nothing to change.
}

QStringList Conexion::Tablas() {
    if (!Abierta()) return {};
    return bd_.tables(QSql::AllTables);
}

QStringList Conexion::Columnas(const QString& tabla) {
    if (!Abierta()) return {};
    // PostgreSQL folds unquoted names to lower case, so the catalog is searched with the lowered
    // name.
    const QString nombre =
        motor_ == Motor::PostgreSQL ? tabla.trimmed().toLower() : tabla.trimmed();
    const QSqlRecord r = bd_.record(nombre);
    QStringList columnas;
    for (int i = 0; i < r.count(); ++i)
        columnas << r.fieldName(i);
    return columnas;
}

QStringList Conexion::ClavePrimaria(const QString& tabla) {
    if (!Abierta()) return {};
    const QString nombre =
        motor_ == Motor::PostgreSQL ? tabla.trimmed().toLower() : tabla.trimmed();
    const QSqlIndex indice = bd_.primaryIndex(nombre);
    QStringList columnas;
    for (int i = 0; i < indice.count(); ++i)
        columnas << indice.fieldName(i);
    return columnas;
}
