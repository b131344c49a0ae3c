/*
 * Converts between the server text a user writes, optionally with an engine scheme such as
 * "pg/host:port", and the host plus the engine items a session keeps, and back.
 */
#include "data/Servidor.h"
#include "data/Conexion.h"

QString NombreServidor(const QString& texto) {
    QString r = texto;
    // The scheme is not checked: "pg/db:5432" gives "db".
    const int barra = r.indexOf(QLatin1Char('/'));
    if (barra >= 0) r = r.mid(barra + 1);
    const int dosPuntos = r.indexOf(QLatin1Char(':'));
    if (dosPuntos >= 0) r = r.left(dosPuntos);
    return r;
}

QString ExtensionMotor(const QString& texto) {
    const QString t = texto.trimmed();
    const int barra = t.indexOf(QLatin1Char('/'));
    if (barra < 0) return QString();
    const QString esquema = t.left(barra).trimmed().toLower();
    if (esquema == QLatin1String("sqlite")) return QStringLiteral("Motor=sqlite;");
    if (esquema == QLatin1String("pg") || esquema == QLatin1String("postgres") ||
        esquema == QLatin1String("postgresql")) {
        const QString resto = t.mid(barra + 1);
        // The port follows the last colon; a non-numeric or zero port is dropped: "pg/db:abc"
        // gives "Motor=pg;".
        const int dosPuntos = resto.lastIndexOf(QLatin1Char(':'));
        QString r = QStringLiteral("Motor=pg;");
        if (dosPuntos >= 0) {
            bool ok = false;
            const int puerto = resto.mid(dosPuntos + 1).trimmed().toInt(&ok);
            if (ok && puerto > 0) r += QStringLiteral("Puerto=%1;").arg(puerto);
        }
        return r;
    }
    return QString();
}

QString EspecificacionServidor(const QString& servidor, const QString& extension) {
    // A blank extension keeps the server text as it is.
    if (extension.trimmed().isEmpty()) return servidor;
    const DatosCadena motor = LeerCadenaConexion(extension);
    switch (motor.motor) {
    case Motor::SQLite:
        return QStringLiteral("sqlite/") + servidor;
    case Motor::PostgreSQL:
        return QStringLiteral("pg/") + servidor +
               (motor.puerto.isEmpty() ? QString() : QStringLiteral(":") + motor.puerto);
    case Motor::SqlServer:
    case Motor::Oracle:
        break;
    }
    return servidor;
}
