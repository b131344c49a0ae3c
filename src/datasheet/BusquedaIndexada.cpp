/*
 * Builds the condition that answers a search of every column through the index kept over the band
 * view, in one of two forms. SQLite gets a MATCH phrase on TA_BUSQUEDA_TARIFAS, and PostgreSQL
 * gets an ILIKE on ta_busqueda_tarifas. CondicionIndice runs its gates in order: index kind,
 * table, text length and separator, then each searched expression. The first failure returns
 * nothing, so the caller keeps its LIKE condition.
 */
#include "datasheet/BusquedaIndexada.h"
#include "data/FuncionesSqlite.h"
#include <QSet>

namespace {

// The separator between the columns of an indexed text (char(31) on both engines).
constexpr char16_t kSeparador = 0x1F;

// Only the apostrophes are doubled. The enclosing apostrophes come from the caller's text.
QString literal(QString texto) {
    return texto.replace(QLatin1Char('\''), QLatin1String("''"));
}

// "[NAME]" or "NAME" as NAME, upper case; "" for anything else (a qualified name, an expression).
QString nombreColumna(const QString& expresion) {
    QString n = expresion.trimmed();
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']')))
        n = n.mid(1, n.size() - 2).trimmed();
    for (const QChar c : n)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_')) return QString();
    return n.toUpper();
}

// "dbo.[VT_TARIFASENCO]" gives "VT_TARIFASENCO". The text is cut at its last dot before the
// brackets are removed.
QString nombreTabla(const QString& tabla) {
    QString t = tabla.trimmed().section(QLatin1Char('.'), -1);
    t.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return t.trimmed();
}

} // namespace

QString VistaIndiceBusqueda() {
    return QStringLiteral("VT_TARIFASENCO");
}

QStringList ColumnasIndiceBusqueda() {
    return {QStringLiteral("ID"),
            QStringLiteral("IDTAREA"),
            QStringLiteral("DESCRIPCION"),
            QStringLiteral("UNIDAD"),
            QStringLiteral("CODIGO_ORIGEN"),
            QStringLiteral("ORIGEN"),
            QStringLiteral("CODIGO_DESTINO"),
            QStringLiteral("DESTINO"),
            QStringLiteral("CANTIDAD_HASTA"),
            QStringLiteral("BANDA"),
            QStringLiteral("VALOR")};
}

std::optional<QString> CondicionIndice(IndiceBusqueda indice, const QString& tabla,
                                       const QStringList& expresiones, const QString& texto,
                                       bool& completa) {
    // Every early return leaves `completa` false.
    completa = false;
    if (indice == IndiceBusqueda::Ninguno || expresiones.isEmpty()) return std::nullopt;
    if (nombreTabla(tabla).compare(VistaIndiceBusqueda(), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QString buscado = texto.trimmed();
    // Length is counted in code points, so a character outside the basic plane counts once. "ab"
    // is refused and "abc" passes.
    if (buscado.toUcs4().size() < 3 || buscado.contains(QChar(kSeparador))) return std::nullopt;
    const QStringList columnas = ColumnasIndiceBusqueda();
    QSet<QString> buscadas;
    for (const QString& e : expresiones) {
        const QString n = nombreColumna(e);
        // A single expression that is not a view column disqualifies the whole search.
        if (!columnas.contains(n)) return std::nullopt;
        buscadas.insert(n);
    }
    // The set counts a repeated column once. The search is complete only when all eleven view
    // columns are among the expressions.
    completa = buscadas.size() == columnas.size();
    if (indice == IndiceBusqueda::Sqlite) {
        // A phrase of the trigram index, folded as the indexed text is.
        QString frase = PlegarTextoVq(buscado);
        // Quoting happens in two layers. The phrase's double quotes are doubled first, then
        // literal() doubles the apostrophes; the SQL parser undoes the second layer before MATCH
        // reads the phrase.
        frase.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return QStringLiteral("ID IN (SELECT rowid FROM TA_BUSQUEDA_TARIFAS WHERE "
                              "TA_BUSQUEDA_TARIFAS MATCH '\"") +
               literal(frase) + QStringLiteral("\"')");
    }
    // ILIKE folds case as the LIKE of the text columns does; the wildcards typed are literal.
    QString patron;
    patron.reserve(buscado.size() + 8);
    // "!" is the escape character, so it is escaped too. "50%" becomes "50!%", and the condition
    // reads ILIKE '%50!%%' ESCAPE '!'.
    for (const QChar c : buscado) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('!'))
            patron += QLatin1Char('!');
        patron += c;
    }
    return QStringLiteral("ID IN (SELECT id FROM ta_busqueda_tarifas WHERE texto ILIKE '%") +
           literal(patron) + QStringLiteral("%' ESCAPE '!')");
}
