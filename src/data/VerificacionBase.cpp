/*
 * Checks an open connection's database once and words the first problem as a Spanish message. On
 * SQLite, an integrity check of the file runs before anything else, so a damaged file is reported
 * as damaged rather than as missing tables. Then, on every engine, the table names the connection
 * lists are compared, ignoring case and schema, with the required names. A closed connection, like
 * a usable database, gives an empty text.
 */
#include "data/VerificacionBase.h"
#include "data/Conexion.h"
#include <QSqlError>
#include <QSqlQuery>

QString ProblemaDeLaBase(Conexion& cn, const QStringList& tablas) {
    // Nothing can be read without an open connection, so no problem is reported.
    if (!cn.Abierta()) return QString();
    const bool sqlite = cn.motor() == Motor::SQLite;
    const QString nombre =
        sqlite ? QStringLiteral("El archivo de base de datos '") + cn.bd().databaseName() +
                     QStringLiteral("'")
               : QStringLiteral("La base de datos '") + cn.datos().base + QStringLiteral("'");
    if (sqlite) {
        QSqlQuery q(cn.bd());
        QStringList problemas;
        // The check stops after five problem rows. If the statement itself fails, the driver's
        // error text is the problem.
        if (!q.exec(QStringLiteral("PRAGMA quick_check(5)"))) {
            problemas << q.lastError().databaseText().trimmed();
        } else {
            while (q.next())
                problemas << q.value(0).toString();
            // The check answers a single row "ok" when the file is intact.
            if (problemas == QStringList{QStringLiteral("ok")}) problemas.clear();
        }
        // The joined problems are cut to 300 characters so the message stays readable.
        if (!problemas.isEmpty())
            return nombre + QStringLiteral(" está dañado (") +
                   problemas.join(QStringLiteral("; ")).left(300) +
                   QStringLiteral(").\r\nRestaure la última copia de seguridad de la base o "
                                  "elija otra base de datos.");
    }
    QStringList presentes;
    for (const QString& t : cn.Tablas()) {
        // A qualified name such as "dbo.Tarifas" is compared as "tarifas". Both sides are lowered,
        // so case never decides.
        const QString nombre = t.section(QLatin1Char('.'), -1).trimmed().toLower();
        // The engine's own catalogue is not a table of the database.
        if (!nombre.startsWith(QLatin1String("sqlite_"))) presentes << nombre;
    }
    QStringList faltan;
    for (const QString& t : tablas)
        if (!presentes.contains(t.toLower())) faltan << t;
    if (faltan.isEmpty()) return QString();
    // The message says the database has no tables at all, or none of the required ones, or else
    // lists the missing names as `tablas` spells them.
    const QString que =
        presentes.isEmpty() ? QStringLiteral(" está vacía: no tiene ninguna tabla")
        : faltan.size() == tablas.size()
            ? QStringLiteral(" no tiene las tablas de las listas de tarifas")
            : QStringLiteral(" no tiene las tablas ") + faltan.join(QStringLiteral(", "));
    return nombre + que +
           QStringLiteral(".\r\nVerifique que eligió la base de datos correcta o restaure una "
                          "copia de seguridad.");
}
