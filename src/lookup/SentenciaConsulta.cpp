/*
 * Builds the SELECT text for a lookup in one of three ways. The first starts from a caller's
 * statement plus a condition. The second uses a stored definition of '|'-separated columns, a
 * table and a condition. The third uses a bare table or view name, with columns picked from its
 * field list. LimiteFilas supplies the TOP value. CampoBusqueda is in/out: each builder fills it
 * only when the caller left it empty, and it becomes the ORDER BY column.
 */
#include "lookup/SentenciaConsulta.h"
#include "platform/Texto.h"
#include <QRegularExpression>

namespace {

// Only the first argument is trimmed, so b must already have no padding.
bool igual(const QString& a, const QString& b) {
    return a.trimmed().compare(b, Qt::CaseInsensitive) == 0;
}

bool contiene(const QString& texto, const QString& parte) {
    return texto.contains(parte, Qt::CaseInsensitive);
}

} // namespace

// Wraps the untrimmed text unless it already starts with '(' or trims to one character or fewer.
// For example, "A=1 OR B=2" becomes " (A=1 OR B=2) ".
QString EnvolverCondicion(const QString& Where) {
    const QString t = Where.trimmed();
    if (t.size() > 1 && !t.startsWith(QLatin1Char('(')))
        return QStringLiteral(" (") + Where + QStringLiteral(") ");
    return Where;
}

QString LimiteFilas(const QString& TopConsArt) {
    // When the number read is 0, the limit becomes 1000. For example, "250" gives "250".
    const auto n = static_cast<qint64>(LeerNumero(TopConsArt.trimmed()));
    return n == 0 ? QStringLiteral("1000") : QString::number(n);
}

QString SentenciaDesdeSelect(const QString& SQL, QString& Where) {
    QString sentencia =
        ReemplazarTexto(SQL, QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("VT_MA_ARTICULOS"));
    if (!Where.trimmed().isEmpty()) {
        // Where is in/out. It gets " WHERE " unless it already contains that word anywhere, case
        // ignored, and it is appended straight after the statement.
        if (!contiene(Where, QStringLiteral("WHERE"))) Where = QStringLiteral(" WHERE ") + Where;
        sentencia += Where;
    }
    return sentencia;
}

QString ColumnasDeDefinicion(const QString& columnas, QStringList& descartadas) {
    // Accepts a name with up to two dotted qualifiers, or a bracketed name.
    static const QRegularExpression nombre(
        QStringLiteral("^(\\w+\\.){0,2}(\\w+|\\[[^\\[\\]]+\\])$"),
        QRegularExpression::UseUnicodePropertiesOption);
    QString r;
    for (const QString& item : columnas.split(QLatin1Char('|'))) {
        const QString t = item.trimmed();
        if (t.isEmpty()) continue;
        if (nombre.match(t).hasMatch())
            r += QLatin1Char('|') + t;
        else
            descartadas << t;
    }
    // The result is wrapped in '|' on both sides. For example, " a | x+y | t.b" gives "|a|t.b|"
    // and adds "x+y" to descartadas.
    return r.isEmpty() ? r : r + QLatin1Char('|');
}

std::optional<QString> SentenciaDesdeDefinicion(const DefinicionConsulta& definicion,
                                                const QString& limite, QString& CampoBusqueda,
                                                const QString& Where) {
    // "|a|b|" becomes "a,b": one leading and one trailing comma are removed.
    QString columnas = QString(definicion.columnas).replace(QLatin1Char('|'), QLatin1Char(','));
    columnas = columnas.trimmed();
    if (columnas.startsWith(QLatin1Char(','))) columnas.remove(0, 1);
    if (columnas.endsWith(QLatin1Char(','))) columnas.chop(1);
    if (columnas.isEmpty()) columnas = QStringLiteral("*");

    const qsizetype coma = columnas.indexOf(QLatin1Char(','));
    // At least two columns are required. "*" or a single column gives no statement.
    if (coma < 0) return std::nullopt;
    if (CampoBusqueda.isEmpty()) CampoBusqueda = columnas.left(coma);

    QString condicion = definicion.condicion.trimmed();
    // The definition's own condition takes precedence over Where.
    if (condicion.isEmpty() && !Where.trimmed().isEmpty()) condicion = Where;

    QString tabla = definicion.tabla.trimmed();
    if (igual(tabla, QStringLiteral("VT_PROVEEDORES")) ||
        igual(tabla, QStringLiteral("VT_CLIENTES"))) {
        if (condicion.trimmed().isEmpty()) condicion = QStringLiteral("Dada_De_Baja = 0");
    } else if (igual(tabla, QStringLiteral("V_MA_ARTICULOS"))) {
        tabla = QStringLiteral("VT_MA_ARTICULOS");
        if (condicion.trimmed().isEmpty()) condicion = QStringLiteral("SUSPENDIDO = 0");
    }

    return QStringLiteral("SELECT TOP ") + limite + QLatin1Char(' ') + columnas +
           QStringLiteral(" FROM ") + tabla + QStringLiteral("  with(nolock) ") +
           (condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ")) + condicion +
           QStringLiteral(" ORDER BY ") + CampoBusqueda;
}

bool TieneColumnasFijas(const QString& SQL) {
    return igual(SQL, QStringLiteral("V_TA_DEPOSITO"));
}

// Each field is prepended, so the list comes out reversed. ID and audit fields are skipped except
// for the two views, where they become the search field. The last name-like field wins as search
// field, otherwise the first kept field does. For example, {Codigo, Descripcion, Precio} gives
// "Precio,Descripcion,Codigo" and "Descripcion".
QString ColumnasDeTabla(const QString& SQL, const QStringList& campos, QString& CampoBusqueda) {
    QString lista;
    QString busqueda;
    if (TieneColumnasFijas(SQL)) {
        lista = QStringLiteral("Descripcion,IdDeposito,UnidadNegocio,");
        busqueda = QStringLiteral("IDDEPOSITO");
    } else {
        const bool porAuditoria = igual(SQL, QStringLiteral("v_mv_mutuales")) ||
                                  igual(SQL, QStringLiteral("V_MV_TROPA_STOCK"));
        for (const QString& campo : campos) {
            const QString nombre = campo.toUpper();
            if (nombre == QLatin1String("ID") ||
                nombre == QLatin1String("FECHAHORA_MODIFICACION") ||
                nombre == QLatin1String("FECHAHORA_GRABACION")) {
                if (!porAuditoria) continue;
                busqueda = campo;
            } else if (nombre == QLatin1String("DESCRIPCION") ||
                       nombre == QLatin1String("NOMBRE") || nombre == QLatin1String("DETALLE")) {
                busqueda = campo;
            } else if (lista.isEmpty()) {
                busqueda = campo;
            }
            lista = campo + QLatin1Char(',') + lista;
        }
    }
    if (CampoBusqueda.isEmpty()) CampoBusqueda = busqueda;
    // With no field kept, every column is selected.
    if (lista.isEmpty()) return QStringLiteral(" * ");
    lista.chop(1);
    return lista;
}

QString SentenciaDeTabla(const QString& SQL, const QString& columnas, const QString& limite,
                         const QString& CampoBusqueda, const QString& Where) {
    // " WHERE " is added whenever Where is not blank, even if Where already holds it.
    return QStringLiteral("SELECT TOP ") + limite + QLatin1Char(' ') + columnas +
           QStringLiteral(" FROM ") + SQL +
           (Where.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ")) + QLatin1Char(' ') +
           Where + QStringLiteral(" ORDER BY ") + CampoBusqueda;
}
