/*
 * Builds the SQL text that replication sends. ClausulaReplicacion joins a free condition and key
 * values into one WHERE clause. ClaseDeColumna picks how a value is treated: by the target
 * column's type, the source column's type, or the value itself. LiteralDestino turns the value
 * into text for that class and engine, and MismoValor compares values by class to decide which
 * columns changed. The Sentencia functions put table, columns, literals and clause together into
 * SELECT, INSERT, UPDATE and DELETE statements.
 */
#include "replication/SentenciasReplicacion.h"
#include "data/Literales.h"
#include "platform/Texto.h"
#include "startup/ValoresCompartidos.h"
#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace {

bool esNulo(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

// Tests run in this order, so a type that more than one test accepts takes the first class.
std::optional<ClaseValor> claseDeTipo(int tipo) {
    if (ADOBoolean(tipo)) return ClaseValor::Booleano;
    if (ADONumeric(tipo) || ADOCurrency(tipo)) return ClaseValor::Numero;
    if (adodate(tipo)) return ClaseValor::Fecha;
    if (ADOText(tipo)) return ClaseValor::Texto;
    return std::nullopt;
}

std::optional<ClaseValor> claseDeValor(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        return ClaseValor::Booleano;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return ClaseValor::Numero;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return ClaseValor::Fecha;
    default:
        return std::nullopt;
    }
}

// A number as the database gave it: numbers as they are, texts read as amounts.
double numeroDe(const QVariant& v) {
    // Text goes through TextoAMoneda, so an amount stored as text compares as a number.
    if (v.typeId() == QMetaType::QString) return TextoAMoneda(v.toString());
    return v.toDouble();
}

bool booleanoDe(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    const QString texto = SQLValue(v, QString());
    return !texto.isEmpty() && LeerBooleano(texto, true);
}

QDateTime fechaDe(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
    const QString t = v.toString().trimmed();
    // Formats are tried in order and the first that parses wins; an invalid QDateTime means no
    // format matched.
    for (const char* formato :
         {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss.zzz",
          "yyyy-MM-ddTHH:mm:ss.zzz", "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy"}) {
        const QDateTime f = QDateTime::fromString(t, QString::fromLatin1(formato));
        if (f.isValid()) return f;
    }
    return QDateTime();
}

QString literalNumero(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Infinity and NaN have no SQL literal, so they are sent as Null.
        if (!std::isfinite(d)) return QStringLiteral("Null");
        // Shortest form that reads back as the same double, with '.' as the separator whatever the
        // locale.
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::QString:
        return SQLValue(v, QStringLiteral("@"));
    default:
        return v.toString();
    }
}

QString literalFecha(const QVariant& v, Motor motor) {
    const QDateTime f = fechaDe(v);
    // Text that no format reads is sent quoted as it is.
    if (!f.isValid()) return SQLValue(v.toString(), QStringLiteral("'"));
    const bool sqlServer = motor == Motor::SqlServer || motor == Motor::Oracle;
    QString formato = sqlServer ? QStringLiteral("yyyyMMdd") : QStringLiteral("yyyy-MM-dd");
    // The time part is added only when it is not midnight, so date-only values stay date-only.
    if (f.time() != QTime(0, 0)) formato += QStringLiteral(" HH:mm:ss");
    return QLatin1Char('\'') + f.toString(formato) + QLatin1Char('\'');
}

} // namespace

std::optional<QString> ClausulaReplicacion(const QString& condicion, const QStringList& claves,
                                           const QStringList& valores) {
    QString clausula;
    // A condition that already has WHERE is used as is; a non-blank one without it is prefixed.
    if (condicion.contains(QLatin1String("WHERE "), Qt::CaseInsensitive))
        clausula = condicion;
    else if (!condicion.trimmed().isEmpty())
        clausula = QStringLiteral(" WHERE ") + condicion;
    // Values and keys pair by position and empty values are skipped. With claves {CODIGO, LINEA}
    // and valores {'A', 3}: " WHERE CODIGO = 'A' AND LINEA = 3". A non-empty value with no key
    // gives nullopt; no values and no condition give an empty clause.
    for (qsizetype i = 0; i < valores.size(); ++i) {
        const QString& valor = valores.at(i);
        if (valor.isEmpty()) continue;
        if (i >= claves.size() || claves.at(i).trimmed().isEmpty()) return std::nullopt;
        if (clausula.isEmpty())
            clausula = i == 1 ? QStringLiteral(" Where ") : QStringLiteral(" WHERE ");
        else
            clausula += QStringLiteral(" AND ");
        clausula += claves.at(i) + QStringLiteral(" = ") + valor;
    }
    return clausula;
}

QStringList ColumnasExcluidasInsercion() {
    return {QStringLiteral("ID"), QStringLiteral("IMAGEN"), QStringLiteral("TRANSMISION"),
            QStringLiteral("RECEPCION"), QStringLiteral("OBSERVACIONES")};
}

QStringList ColumnasExcluidasActualizacion() {
    return {QStringLiteral("ID"), QStringLiteral("IMAGE"), QStringLiteral("OBSERVACIONES"),
            QStringLiteral("DescripcionAdicional")};
}

ClaseValor ClaseDeColumna(int tipoDestino, int tipoFuente, const QVariant& valor,
                          Motor motorDestino) {
    const std::optional<ClaseValor> destino = claseDeTipo(tipoDestino);
    // On SQLite a target column reported as text does not decide; the source column's type, then
    // the value's own type, then Texto do.
    if (destino && !(motorDestino == Motor::SQLite && *destino == ClaseValor::Texto))
        return *destino;
    if (const std::optional<ClaseValor> fuente = claseDeTipo(tipoFuente)) return *fuente;
    if (const std::optional<ClaseValor> propia = claseDeValor(valor)) return *propia;
    return ClaseValor::Texto;
}

QString LiteralDestino(const QVariant& valor, ClaseValor clase, Motor motor) {
    if (esNulo(valor)) return QStringLiteral("Null");
    switch (clase) {
    case ClaseValor::Numero:
        return literalNumero(valor);
    case ClaseValor::Booleano: {
        const bool b = booleanoDe(valor);
        if (motor == Motor::PostgreSQL) return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        return b ? QStringLiteral("1") : QStringLiteral("0");
    }
    case ClaseValor::Fecha:
        return literalFecha(valor, motor);
    case ClaseValor::Texto:
        break;
    }
    // Values that are not strings are first rendered by SQLValue, then quoted as text.
    return SQLValue(valor.typeId() == QMetaType::QString ? valor : QVariant(SQLValue(valor, {})),
                    QStringLiteral("'"));
}

bool MismoValor(const QVariant& destino, const QVariant& fuente, ClaseValor clase) {
    // Null matches only null, so a change to or from null is always sent.
    if (esNulo(destino) || esNulo(fuente)) return esNulo(destino) && esNulo(fuente);
    switch (clase) {
    case ClaseValor::Numero: {
        const double a = numeroDe(destino);
        const double b = numeroDe(fuente);
        // Relative tolerance: 100 and 100.0000000001 differ by 1e-10, within 1e-7, so they count
        // as equal.
        return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
    }
    case ClaseValor::Booleano:
        return booleanoDe(destino) == booleanoDe(fuente);
    case ClaseValor::Fecha: {
        const QDateTime a = fechaDe(destino);
        const QDateTime b = fechaDe(fuente);
        // Dates that either side cannot parse fall through to the text comparison.
        if (a.isValid() && b.isValid()) return a == b;
        break;
    }
    case ClaseValor::Texto:
        break;
    }
    // Texts are compared without regard to case, so a change of case alone is not sent.
    return SQLValue(destino, {}).compare(SQLValue(fuente, {}), Qt::CaseInsensitive) == 0;
}

QString SentenciaLecturaDestino(const QString& tabla, const QString& clausula) {
    static const char* const confidenciales[] = {"MA_CUENTAS", "V_TA_DEPOSITO", "MV_ASIENTOS",
                                                 "V_TA_FAMILIAS", "V_TA_CAJAS"};
    QString nombre = tabla;
    // Tables on this list are read under the "@admin_" prefixed name.
    for (const char* c : confidenciales)
        if (tabla.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            nombre = QStringLiteral("@admin_") + tabla;
    return QStringLiteral("SELECT * FROM ") + nombre + clausula;
}

QString SentenciaLecturaFuente(const QString& tabla, const QString& clausula) {
    return QStringLiteral("SELECT * FROM  ") + tabla + clausula;
}

QString SentenciaInsercion(const QString& tabla, const QStringList& columnas,
                           const QStringList& literales) {
    // Columns and literals pair by position; the caller builds literals in column order.
    return QStringLiteral("INSERT INTO ") + tabla + QStringLiteral("(") +
           columnas.join(QLatin1Char(',')) + QStringLiteral(") ") + QStringLiteral(" VALUES (") +
           literales.join(QLatin1Char(',')) + QStringLiteral(")");
}

QString SentenciaActualizacion(const QString& tabla, const QStringList& items,
                               const QString& clausula) {
    if (items.isEmpty()) return QString();
    QString lista;
    // With items {A=1, B=2} the list reads "A=1  , B=2  , "; trimming leaves a final comma, which
    // chop removes, giving "A=1  , B=2".
    for (const QString& item : items)
        lista += item + QStringLiteral("  , ");
    lista = lista.trimmed();
    lista.chop(1);
    return QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + lista + clausula;
}

QString SentenciaBorrado(const QString& tabla, const QString& clausula) {
    return QStringLiteral("DELETE ") + tabla + clausula;
}
