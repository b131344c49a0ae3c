/*
 * Builds the statements of the lookup tree window. It has the fixed family statement, a test for
 * family statements, and the F5 narrowing, which keeps the ORDER BY tail at the end.
 */
#include "lookup/ArbolSentencias.h"
#include "data/Literales.h"
#include "lookup/BusquedaConsulta.h"

QString SentenciaFamiliasArbol() {
    return QStringLiteral("SELECT     TOP 100 PERCENT IdFamilia, Descripcion, ") +
           QStringLiteral("(SELECT     TOP 1 idfamilia FROM @Admin_v_ta_familias a  ") +
           QStringLiteral(" Where a.IdFamilia < b.IdFamilia And "
                          "(Len(LTrim(RTrim(a.IdFamilia))) < Len(LTrim(RTrim(b.IdFamilia)))) ") +
           QStringLiteral(" ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b "
                          "Where IdFamilia<>'' ORDER BY IdFamilia");
}

bool EsSentenciaFamilias(const QString& sentencia) {
    return sentencia.contains(QLatin1String("v_ta_familias"), Qt::CaseInsensitive);
}

qsizetype InicioOrden(const QString& sentencia) {
    return sentencia.indexOf(QLatin1String("order by"), 0, Qt::CaseInsensitive);
}

QString SentenciaBusquedaArbol(const QString& sentencia, const QString& texto) {
    QString base = sentencia;
    QString cola;
    // Only the first "order by" counts, wherever it appears in the statement.
    const qsizetype orden = InicioOrden(sentencia);
    if (orden >= 0) {
        cola = sentencia.mid(orden);
        base = sentencia.left(orden);
    }
    // The join word is chosen from the whole statement, tail included. "select * from T order by
    // x" with "ab" gives "select * from T  where Descripcion like '%ab%' order by x".
    return base + UnionCondicion(sentencia) + QStringLiteral("Descripcion like ") +
           SQLValue(QStringLiteral("%") + texto + QStringLiteral("%"), QStringLiteral("'")) +
           QLatin1Char(' ') + cola;
}
