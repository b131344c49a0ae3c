/*
 * Reads the declared widths of a table's text columns from what each engine exposes: SQLite's
 * table_info with the width parsed from the declared type, PostgreSQL's vq_anchos table, and the
 * driver's field record for SQL Server and Oracle.
 */
#include "data/AnchosColumnas.h"
#include "data/Conexion.h"
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

bool nombreSimple(const QString& nombre) {
    static const QRegularExpression simple(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return simple.match(nombre).hasMatch();
}

} // namespace

QHash<QString, int> AnchosColumnas(Conexion& conexion, const QString& tabla) {
    QHash<QString, int> anchos;
    const QString nombre = tabla.trimmed();
    if (!conexion.Abierta() || !nombreSimple(nombre)) return anchos;
    QSqlQuery q(conexion.bd());
    switch (conexion.motor()) {
    case Motor::SQLite: {
        // Takes the first number after "(": "VARCHAR(40)" gives 40, "NCHAR( 8 )" gives 8, and a
        // plain "CHAR" matches nothing and is left out.
        static const QRegularExpression ancho(QStringLiteral("\\(\\s*(\\d+)"));
        if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(nombre))) return anchos;
        while (q.next()) {
            const QString tipo = q.value(2).toString();
            if (!tipo.contains(QLatin1String("CHAR"), Qt::CaseInsensitive)) continue;
            const QRegularExpressionMatch m = ancho.match(tipo);
            if (m.hasMatch()) anchos.insert(q.value(1).toString().toLower(), m.captured(1).toInt());
        }
        break;
    }
    case Motor::PostgreSQL:
        q.prepare(
            QStringLiteral("SELECT columna, ancho FROM vq_anchos WHERE tabla = ? AND ancho IS "
                           "NOT NULL"));
        // The lookup uses the lowered name, so "MA_CUENTAS" and "ma_cuentas" find the same rows.
        q.addBindValue(nombre.toLower());
        if (!q.exec()) return anchos;
        while (q.next())
            anchos.insert(q.value(0).toString().toLower(), q.value(1).toInt());
        break;
    case Motor::SqlServer:
    case Motor::Oracle: {
        const QSqlRecord r = conexion.bd().record(nombre);
        for (int i = 0; i < r.count(); ++i) {
            const QSqlField f = r.field(i);
            // Only string fields with a positive reported length are kept.
            if (f.metaType().id() == QMetaType::QString && f.length() > 0)
                anchos.insert(f.name().toLower(), f.length());
        }
        break;
    }
    }
    return anchos;
}
