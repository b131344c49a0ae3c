/*
 * Reads the database server's clock and adapts statements to the connection's dialect.
 * FechaServidor runs getDate() on the main session in steps that ignore errors, normalises the
 * answer with leerFecha, and otherwise falls back to the configured date or the local clock.
 * SQLDialecto returns statements unchanged unless the connection string mentions oracle.
 */
#include "startup/ValoresServidor.h"
#include "data/DB_Dll.h"
#include "data/DialectoOracle.h"
#include "platform/Pasos.h"
#include "platform/Texto.h"
#include "startup/ClavesConfiguracion.h"
#include "startup/Contexto.h"

namespace {

QDateTime leerFecha(const QVariant& valor) {
    // Typed date values are used directly. Anything else is read from its trimmed text against the
    // patterns below: the first valid match wins, and ISO text is tried last.
    if (valor.typeId() == QMetaType::QDateTime) return valor.toDateTime();
    if (valor.typeId() == QMetaType::QDate) return valor.toDate().startOfDay();
    const QString t = valor.toString().trimmed();
    for (const char* formato :
         {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz",
          "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy", "d/M/yyyy", "dd/MM/yy", "yyyy-MM-dd"}) {
        const QDateTime f = QDateTime::fromString(t, QString::fromLatin1(formato));
        if (f.isValid()) return f;
    }
    return QDateTime::fromString(t, Qt::ISODate);
}

} // namespace

QDateTime FechaServidor(Contexto& ctx) {
    QDateTime resultado;
    Recordset rs;
    QString sentencia = QStringLiteral("select  getDate() as fecha");
    EjecutarPasos(
        {[&] { ctx.Principal().AbrirRecordset(sentencia, rs, nullptr, 0, 1, -1, true); },
         [&] {
             // If the recordset did not open, resultado stays invalid; the fallbacks apply only to
             // an open but empty result.
             if (!rs.Abierto()) return;
             if (!rs.Eof()) {
                 // Written as day/month/year and read back: whole seconds, day and month kept.
                 const QString texto = leerFecha(rs.Valor(QStringLiteral("fecha")))
                                           .toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
                 // The round trip through the text pattern drops the milliseconds: 10:15:30.457
                 // becomes 10:15:30.
                 resultado = QDateTime::fromString(texto, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
             } else if (ctx.config.UtilizarFechaDia) {
                 const QDateTime f = leerFecha(Cfg(ctx, QStringLiteral("FECHAOPERHASTA")));
                 resultado = f.isValid() ? f : ctx.entorno.Ahora();
             } else {
                 resultado = ctx.entorno.Ahora();
             }
         },
         [&] { rs.Cerrar(); }},
        IgnorarTodo);
    return resultado;
}

QString SQLDialecto(Contexto& ctx, const QString& Sentencia) {
    // Any case-insensitive occurrence of "oracle" anywhere in the connection string selects the
    // rewrite.
    if (!ctx.Principal().gConnString.contains(QLatin1String("oracle"), Qt::CaseInsensitive))
        return Sentencia;
    return SQLDialectoOracle(Sentencia);
}
