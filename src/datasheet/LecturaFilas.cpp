/*
 * Runs one statement forward-only through Qt SQL and hands each row to the callback as it is
 * stepped, so memory does not grow with the result.
 */
#include "datasheet/LecturaFilas.h"
#include "data/Conexion.h"
#include "data/DialectoMotores.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

void LeerFilas(Conexion& cn, const QString& sentencia,
               const std::function<bool(const std::vector<QVariant>& fila)>& porFila) {
    cn.Errores.clear();
    cn.ExigirUnaSentencia(sentencia);
    if (cn.alEjecutar) cn.alEjecutar(sentencia);
    QString texto = TraducirSentencia(sentencia, cn.motor());
    if (cn.motor() == Motor::SQLite) texto = ConIntercalacion(texto, QLatin1String("VQ"));
    QSqlQuery q(cn.bd());
    q.setForwardOnly(true);
    // Numeric values come back as doubles rather than as exact decimal strings.
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!q.exec(texto)) cn.Fallar(cn.ErrorDe(q.lastError()));
    const int columnas = q.record().count();
    // One vector is refilled in place for every row; the callback must copy whatever it keeps.
    std::vector<QVariant> fila(static_cast<size_t>(columnas));
    while (q.next()) {
        for (int i = 0; i < columnas; ++i)
            fila[static_cast<size_t>(i)] = q.value(i);
        if (!porFila(fila)) return;
    }
    // An error met while stepping is reported only when the callback did not stop the read first.
    if (q.lastError().isValid() && q.lastError().type() != QSqlError::NoError)
        cn.Fallar(cn.ErrorDe(q.lastError()));
}
