/*
 * Builds the SQL text a data-sheet grid runs from its EstadoConsulta: row counts, one page, the
 * whole result, field discovery and ordering. The text comes in a native SQLite form, a SQL Server
 * form and an Oracle form. SentenciaPagina and SentenciaCompleta first store ArmarWhere's result
 * in e.ClausulaWhere, which ArmarPaginacion then reads. Search conditions come from CondicionCampo
 * or CondicionTodos and are joined into e.FiltroBusqueda by AgregarFiltro, which later statements
 * add to the base WHERE. Statements containing "exec " are returned as written.
 */
#include "datasheet/SentenciasGrilla.h"
#include "platform/Texto.h"
#include <QDate>
#include <QRegularExpression>
#include <QStringView>

namespace {

bool contiene(const QString& texto, QLatin1String que) {
    return texto.contains(que, Qt::CaseInsensitive);
}

QString mensajeRechazo(const char* palabra) {
    return QStringLiteral("El objeto VqDbGrid no admite la palabra reservada ''") +
           QLatin1String(palabra) +
           QStringLiteral("'' dentro de la sentencia SQL de selección.\r\n"
                          "De persistir el inconveniente comuníquese con el administrador del "
                          "sistema.");
}

QString numero(qint64 n) {
    return QString::number(n);
}

// The key the page is read by: PrimaryKey, which becomes "ID" when empty.
const QString& clave(EstadoConsulta& e) {
    // Writes the default back into the state, so later statements and the caller see "ID" as well.
    if (e.PrimaryKey.isEmpty()) e.PrimaryKey = QStringLiteral("ID");
    return e.PrimaryKey;
}

// Rows skipped before a page are PageSize × (pagina − 1), rounded and never negative. With
// PageSize 50, page 3 skips 100 rows, while page 0 or 1 skips 0.
qint64 filasAntes(const EstadoConsulta& e, double pagina) {
    return qMax<qint64>(0, qRound64(double(e.PageSize) * pagina - double(e.PageSize)));
}

// The base statement's FROM part (from " FROM" to its end).
QString desdeFrom(const QString& sql) {
    const int pos = sql.indexOf(QLatin1String(" FROM"), 0, Qt::CaseInsensitive);
    // Returns "" when the statement has no " FROM".
    return pos < 0 ? QString() : sql.mid(pos);
}

// The page's order with the key as the last sort column.
QString ordenConClave(const QString& orden, const QString& k) {
    // The key is always the last sort column, so rows with equal sort values keep one order from
    // page to page. With no order the page sorts by the key alone, and " ORDER BY NOMBRE" with key
    // ID becomes " ORDER BY NOMBRE, ID".
    if (orden.trimmed().isEmpty()) return QStringLiteral(" ORDER BY ") + k;
    return orden + QStringLiteral(", ") + k;
}

QString literal(const QString& texto) {
    // Doubles each apostrophe, so O'Neil becomes O''Neil; no surrounding quotes are added here.
    return QString(texto).replace(QLatin1Char('\''), QLatin1String("''"));
}

QString literalFecha(const QString& texto, FormaSentencias forma) {
    // Only the native form rewrites a date LeerFecha accepts as 'yyyy-MM-dd'. Other forms, and
    // text LeerFecha rejects, keep the trimmed text quoted.
    if (forma == FormaSentencias::Nativa)
        if (const auto fecha = LeerFecha(texto))
            return QLatin1Char('\'') + fecha->toString(QStringLiteral("yyyy-MM-dd")) +
                   QLatin1Char('\'');
    return QLatin1Char('\'') + literal(texto.trimmed()) + QLatin1Char('\'');
}

// The search text as a LIKE pattern that finds the text as typed: its wildcards ("%", "_" and,
// on SQL Server, the "[" of a character class), PostgreSQL's default escape character "\\" and
// the escape character "!" itself are preceded by "!", and the condition says ESCAPE '!'. A text
// without any of them is written as it is.
QString condicionLike(const QString& expresion, const QString& texto, FormaSentencias forma) {
    // For example, searching 50%_a gives LIKE '%50!%!_a%' ESCAPE '!'. Outside SQL Server a "["
    // stays unescaped.
    const QString buscado = texto.trimmed();
    QString patron;
    patron.reserve(buscado.size() + 8);
    bool escapado = false;
    for (const QChar c : buscado) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('!') ||
            c == QLatin1Char('\\') ||
            (c == QLatin1Char('[') && forma == FormaSentencias::SqlServer)) {
            patron += QLatin1Char('!');
            escapado = true;
        }
        patron += c;
    }
    // Apostrophes are doubled after escaping, so they never need a "!". The expression is
    // converted to NVARCHAR before it is matched.
    return QStringLiteral(" CONVERT(NVARCHAR,") + expresion + QStringLiteral(") LIKE '%") +
           literal(patron) + QStringLiteral("%'") +
           (escapado ? QStringLiteral(" ESCAPE '!'") : QString());
}

} // namespace

// Matches the words only with a blank on each side, in any case. JOIN is tested before GROUP BY,
// so it names the message when both appear.
std::optional<QString> RechazoSentencia(const QString& sql) {
    if (contiene(sql, QLatin1String(" join "))) return mensajeRechazo("JOIN");
    if (contiene(sql, QLatin1String(" group by "))) return mensajeRechazo("GROUP BY");
    return std::nullopt;
}

// Returns the word after the first FROM up to the next blank, so "SELECT A FROM CLIENTES WHERE
// X=1" gives "CLIENTES". sinBlanco drops the leading blank from the marker, so a FROM at the very
// start also matches. Without a FROM the result is "".
QString TablaDeSentencia(const QString& sql, bool sinBlanco) {
    const QLatin1String marca = sinBlanco ? QLatin1String("FROM ") : QLatin1String(" FROM ");
    const int pos = sql.indexOf(marca, 0, Qt::CaseInsensitive);
    if (pos < 0) return QString();
    const QString resto = sql.mid(pos + marca.size());
    const int blanco = resto.indexOf(QLatin1Char(' '));
    // With no blank after the name, the rest of the text, trimmed, is returned.
    return (blanco < 0 ? resto : resto.left(blanco)).trimmed();
}

QString ListaSeleccion(const EstadoConsulta& e) {
    // A non-empty CamposSel takes the place of Campos.
    return ExpandirAlias(e.alias, e.CamposSel.isEmpty() ? e.Campos : e.CamposSel);
}

// Cuts the statement at its first "Order by". With a search filter, the filter is appended with "
// and " when the SQL contains "Where" anywhere and with " where " otherwise. When there was no
// Order by, the base is rebuilt from the select list and the FROM part.
QString SentenciaBaseCuenta(const EstadoConsulta& e) {
    const int orden = e.SQL.indexOf(QLatin1String("Order by"), 0, Qt::CaseInsensitive);
    const QString antesDelOrden = orden >= 0 ? e.SQL.left(orden) : e.SQL;
    if (e.FiltroBusqueda.isEmpty()) return antesDelOrden;
    const QString base = orden >= 0
                             ? antesDelOrden
                             : QStringLiteral("SELECT ") + ListaSeleccion(e) + desdeFrom(e.SQL);
    return base +
           (contiene(e.SQL, QLatin1String("Where")) ? QStringLiteral(" and ")
                                                    : QStringLiteral(" where ")) +
           e.FiltroBusqueda;
}

QString SentenciaContar(const EstadoConsulta& e, FormaSentencias forma) {
    if (forma == FormaSentencias::Nativa) {
        // The keys of the rows the pages show. The limit keeps SQLite from merging the subquery
        // into the count, so that the joins of a view that the count does not need are left out.
        EstadoConsulta copia = e;
        // Works on a copy because clave writes the default key into its argument, and e is const
        // here.
        return QStringLiteral("SELECT COUNT(*) FROM (SELECT ") + clave(copia) +
               QStringLiteral(" FROM ") + TablaDeSentencia(e.SQL, true) + QStringLiteral(" ") +
               ArmarWhere(e) + QStringLiteral(" LIMIT 9223372036854775807) AS Cuenta");
    }
    // Only the number of rows is read: the select list of the searched statement (which repeats
    // the key) is left out, so that the derived table never holds two columns of one name.
    QString contada = SentenciaBaseCuenta(e);
    // Applies only when there is a filter and no Order by, the case in which SentenciaBaseCuenta
    // rebuilds the select list; "*" takes its place.
    if (!e.FiltroBusqueda.isEmpty() && !contiene(e.SQL, QLatin1String("Order by")))
        contada = QStringLiteral("SELECT *") + desdeFrom(e.SQL) +
                  (contiene(e.SQL, QLatin1String("Where")) ? QStringLiteral(" and ")
                                                           : QStringLiteral(" where ")) +
                  e.FiltroBusqueda;
    // Oracle takes the derived table's alias without AS; the other forms write AS Cuenta.
    return QStringLiteral("SELECT COUNT(*) FROM (") + contada +
           (forma == FormaSentencias::Oracle ? QStringLiteral(") Cuenta")
                                             : QStringLiteral(") AS Cuenta"));
}

bool SeCuentaFilaAFila(const EstadoConsulta& e) {
    // True for any statement holding "exec ", the same test that makes SentenciaPagina and
    // SentenciaCompleta return the SQL unchanged.
    return contiene(e.SQL, QLatin1String("exec "));
}

QString ArmarWhere(const EstadoConsulta& e) {
    // Takes the text from the first WHERE up to a later "order by", or to the end, and appends the
    // filter with AND. "… WHERE A=1 ORDER BY B" with filter F gives "WHERE A=1  AND F". With no
    // WHERE the filter alone becomes " where F", and with no filter the result is "".
    const int donde = e.SQL.indexOf(QLatin1String("WHERE"), 0, Qt::CaseInsensitive);
    if (donde >= 0) {
        const int orden = e.SQL.indexOf(QLatin1String("order by"), 0, Qt::CaseInsensitive);
        QString w = orden > donde ? e.SQL.mid(donde, orden - donde) : e.SQL.mid(donde);
        if (!e.FiltroBusqueda.isEmpty()) w += QStringLiteral(" AND ") + e.FiltroBusqueda;
        return w;
    }
    return e.FiltroBusqueda.isEmpty() ? QString() : QStringLiteral(" where ") + e.FiltroBusqueda;
}

// Builds the FROM part of a paged select, using TOP for SQL Server or ROWNUM for Oracle. The inner
// select takes PageSize rows whose key is not among the keys of the rows before the page. PageSize
// 50 on page 3 gives TOP 50 … NOT IN (SELECT TOP 100 ID …). It reads e.ClausulaWhere, so
// ArmarWhere's result must already be stored there.
QString ArmarPaginacion(EstadoConsulta& e, double pagina, bool oracle) {
    const QString k = clave(e);
    const QString n = numero(e.PageSize);
    const QString s = numero(filasAntes(e, pagina));
    const QString t = TablaDeSentencia(e.SQL, true);
    const QString& w = e.ClausulaWhere;
    const QString& o = e.OrderBy;
    const QString& f = e.FiltroBusqueda;

    QString a;
    // a gathers the conditions for the page's rows: the filter (unless Find is 1), then the where
    // clause stripped of "where " and of the filter, so the filter is not added twice.
    if (e.Find != 1 && !f.isEmpty()) a += QStringLiteral(" and ") + f;
    QString r = ReemplazarTexto(w, QStringLiteral("where "), QString());
    if (!f.trimmed().isEmpty()) {
        r = ReemplazarTexto(r, QStringLiteral(" and ") + f, QString());
        r = ReemplazarTexto(r, f, QString());
    }
    if (!r.trimmed().isEmpty()) a += QStringLiteral(" and ") + r;

    if (oracle) {
        // ROWNUM joins the inner where with WHERE when the clause is blank and with AND otherwise.
        const QString j =
            w.trimmed().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
        return QStringLiteral(" FROM (SELECT *  FROM ") + t + QStringLiteral(" WHERE ROWNUM<=") +
               n + QStringLiteral(" AND ") + k + QStringLiteral(" NOT IN (SELECT ") + k +
               QStringLiteral(" FROM ") + t + QStringLiteral(" ") + w + j +
               QStringLiteral(" ROWNUM<=") + s + QStringLiteral(" ") + o + QStringLiteral(") ") +
               a + QStringLiteral(" ") + o + QStringLiteral(")  Paginacion ");
    }
    return QStringLiteral(" FROM (SELECT TOP ") + n + QStringLiteral(" *  FROM ") + t +
           QStringLiteral(" WHERE ") + k + QStringLiteral(" NOT IN (SELECT TOP ") + s +
           QStringLiteral(" ") + k + QStringLiteral(" FROM ") + t + QStringLiteral(" ") + w +
           QStringLiteral(" ") + o + QStringLiteral(") ") + a + QStringLiteral(" ") + o +
           QStringLiteral(") AS Paginacion ");
}

QString SentenciaPagina(EstadoConsulta& e, double pagina, FormaSentencias forma) {
    // Stores the rebuilt where clause in the state, where ArmarPaginacion reads it.
    e.ClausulaWhere = ArmarWhere(e);
    const QString lista = ListaSeleccion(e);
    const bool unaLlamada = contiene(e.SQL, QLatin1String("exec "));
    if (forma == FormaSentencias::Nativa) {
        // The page's keys are read first, with only the key selected, so that the engine skips
        // the rows before the page along an index and without the joins of a view; then the
        // page's rows are read by their keys.
        const QString k = clave(e);
        // Procedure calls go out unchanged, but by this point clave has already set a missing key
        // to ID.
        if (unaLlamada) return e.SQL;
        const QString t = TablaDeSentencia(e.SQL, true);
        const QString orden = ordenConClave(e.OrderBy, k);
        // The inner select reads only the page's keys with LIMIT/OFFSET in page order. The outer
        // select reads the listed fields for those keys and sorts again, because IN keeps no
        // order. PageSize 50 on page 3 gives LIMIT 50 OFFSET 100.
        return QStringLiteral("SELECT ") + lista + QStringLiteral(" FROM ") + t +
               QStringLiteral(" WHERE ") + k + QStringLiteral(" IN (SELECT ") + k +
               QStringLiteral(" FROM ") + t + QStringLiteral(" ") + e.ClausulaWhere + orden +
               QStringLiteral(" LIMIT ") + numero(e.PageSize) + QStringLiteral(" OFFSET ") +
               numero(filasAntes(e, pagina)) + QStringLiteral(")") + orden;
    }
    // Runs before the procedure-call test, so the key default is set in either case.
    const QString p = ArmarPaginacion(e, pagina, forma == FormaSentencias::Oracle);
    if (unaLlamada) return e.SQL;
    // The where clause appears both inside the paging subquery and again after it, applied to the
    // derived table.
    return QStringLiteral("SELECT ") + QStringLiteral(" ") + lista + QStringLiteral(" ") + p +
           e.ClausulaWhere + QStringLiteral(" ") + e.OrderBy;
}

QString SentenciaCompleta(EstadoConsulta& e, FormaSentencias /*forma*/) {
    // Every form gets the same text: the full select list, the table, the where clause and the
    // order, with no paging.
    e.ClausulaWhere = ArmarWhere(e);
    if (contiene(e.SQL, QLatin1String("exec "))) return e.SQL;
    return QStringLiteral("SELECT ") + ListaSeleccion(e) + QStringLiteral(" FROM ") +
           TablaDeSentencia(e.SQL, true) + QStringLiteral(" ") + e.ClausulaWhere +
           QStringLiteral(" ") + e.OrderBy;
}

QString SentenciaDescubrirCampos(const QString& sql) {
    // Takes the statement before its first Order by and turns every whole-word SELECT, subqueries
    // included, into SELECT TOP 1.
    static const QRegularExpression select(QStringLiteral("\\bSELECT\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    const int orden = sql.indexOf(QLatin1String("Order by"), 0, Qt::CaseInsensitive);
    QString base = orden >= 0 ? sql.left(orden) : sql;
    return base.replace(select, QStringLiteral("SELECT TOP 1"));
}

// Returns the statement's tail from its ORDER BY, preferring the match with a blank before it, or
// "" when there is none.
QString OrdenNatural(const QString& sql) {
    if (!contiene(sql, QLatin1String("Order by"))) return QString();
    int pos = sql.indexOf(QLatin1String(" Order by"), 0, Qt::CaseInsensitive);
    if (pos < 0) pos = sql.indexOf(QLatin1String("Order by"), 0, Qt::CaseInsensitive);
    return sql.mid(pos);
}

// OrdenSent 3 keeps the current order and 0 restores the statement's own order. 1 and 2 sort by
// the given column ascending or descending, and any other value changes nothing.
void ArmarOrden(EstadoConsulta& e, const QString& titulo) {
    if (e.OrdenSent == 3) return;
    if (e.OrdenSent == 0) {
        e.OrderBy = OrdenNatural(e.SQL);
        return;
    }
    if (e.OrdenSent != 1 && e.OrdenSent != 2) return;
    const QString n = EquiCampo(e.alias, QLatin1Char('[') + titulo + QLatin1Char(']'), false);
    const QString d = e.OrdenSent == 1 ? QStringLiteral(" Asc ") : QStringLiteral(" Desc ");
    // With Order 1, or no current order, the column replaces the whole order.
    if (e.Order == 1 || e.OrderBy.trimmed().isEmpty()) {
        e.OrderBy = QStringLiteral(" Order by ") + n + d;
        return;
    }
    // Removes earlier mentions of the column in either direction before appending it. Clicking A
    // descending on " Order by A Asc , B Asc " leaves " Order by  B Asc ", which then becomes "
    // Order by  B Asc , A Desc ".
    for (const char* sentido : {"Asc", "Desc"}) {
        const QString s = QLatin1String(sentido);
        for (const QString& quitar :
             {n + QLatin1Char(' ') + s + QStringLiteral(" ,"),
              QStringLiteral(", ") + n + QLatin1Char(' ') + s + QLatin1Char(' '),
              QStringLiteral(", ") + n + QLatin1Char(' ') + s,
              QLatin1Char(' ') + n + QLatin1Char(' ') + s + QLatin1Char(' '),
              QLatin1Char(' ') + n + QLatin1Char(' ') + s})
            e.OrderBy = ReemplazarTexto(e.OrderBy, quitar, QString());
    }
    // When only "Order by" is left, the column follows it with a blank instead of a comma.
    const bool soloOrden =
        e.OrderBy.trimmed().compare(QLatin1String("Order by"), Qt::CaseInsensitive) == 0;
    e.OrderBy += (soloOrden ? QStringLiteral(" ") : QStringLiteral(", ")) + n + d;
}

QString CondicionCampo(const EstadoConsulta& e, const QString& campo, bool esFecha,
                       const QString& texto, FormaSentencias forma) {
    const QString expresion =
        EquiCampo(e.alias, QLatin1Char('[') + campo + QLatin1Char(']'), false);
    // Date columns are compared for equality with the date literal; other columns get a LIKE
    // search. The condition starts with a blank so it can follow AND.
    if (esFecha)
        return QLatin1Char(' ') + expresion + QStringLiteral(" = ") + literalFecha(texto, forma);
    return condicionLike(expresion, texto, forma);
}

QString CondicionTodos(const EstadoConsulta& e, const QStringList& titulos,
                       const QList<bool>& sonFecha, const QString& texto, FormaSentencias forma,
                       IndiceBusqueda indice) {
    const QString apertura = QStringLiteral(" (");
    QString c = apertura;
    // The text is read as a date once; when it is not one, date columns are skipped rather than
    // compared.
    const bool esFecha = LeerFecha(texto).has_value();
    QStringList buscadas;
    bool conFecha = false;
    for (int i = 0; i < titulos.size(); ++i) {
        // The first condition added gets no " or ", because nothing has been appended yet after "
        // (".
        const QString separador = c == apertura ? QString() : QStringLiteral(" or ");
        const QString expresion =
            EquiCampo(e.alias, QLatin1Char('[') + titulos[i] + QLatin1Char(']'), false);
        if (sonFecha.value(i)) {
            if (!esFecha) continue;
            conFecha = true;
            c += separador + QLatin1Char(' ') + expresion + QStringLiteral(" = ") +
                 literalFecha(texto, forma);
        } else {
            buscadas << expresion;
            c += separador + condicionLike(expresion, texto, forma);
        }
    }
    c += QStringLiteral(") ");
    // Only the native form with no date condition asks CondicionIndice about the searched text
    // columns; when it gives nothing the OR list is used alone.
    if (forma != FormaSentencias::Nativa || conFecha) return c;
    bool completa = false;
    const auto porIndice =
        CondicionIndice(indice, TablaDeSentencia(e.SQL, true), buscadas, texto, completa);
    if (!porIndice) return c;
    // The index condition is joined to the OR list with AND, unless CondicionIndice reports it
    // complete, in which case it stands alone.
    return QStringLiteral(" (") + *porIndice + (completa ? QString() : QStringLiteral(" AND") + c) +
           QStringLiteral(") ");
}

void AgregarFiltro(EstadoConsulta& e, const QString& condicion) {
    // Joins with " and " unless the current filter is blank.
    e.FiltroBusqueda +=
        (e.FiltroBusqueda.trimmed().isEmpty() ? QString() : QStringLiteral(" and ")) + condicion;
}

namespace {

// Reads a run of 1 to `maximo` digits at `pos`; -1 when there is none or it is longer.
int digitos(QStringView t, qsizetype& pos, int maximo, int* cuantos = nullptr) {
    // Counts only ASCII digits. With maximo 4, a run of seven digits returns -1 on the fifth
    // digit, with pos left after the first four and cuantos unset.
    int valor = 0;
    int n = 0;
    while (pos < t.size() && t[pos].isDigit() && t[pos].unicode() < 128) {
        if (++n > maximo) return -1;
        valor = valor * 10 + (t[pos].unicode() - '0');
        ++pos;
    }
    if (cuantos) *cuantos = n;
    return n == 0 ? -1 : valor;
}

// A time after a date: blanks (or "T" after a year-first date), h:mm and optionally :ss.
bool horaAlFinal(QStringView t, qsizetype pos, bool conT) {
    // Accepts nothing after the date, or blanks followed by one or two hour digits, a colon,
    // exactly two minute digits and optionally a colon with two second digits, ending the text.
    // "T" replaces the blanks only after a year-first date. The values are not range-checked.
    if (pos == t.size()) return true;
    if (conT && t[pos] == QLatin1Char('T')) {
        ++pos;
    } else {
        if (!t[pos].isSpace()) return false;
        while (pos < t.size() && t[pos].isSpace())
            ++pos;
    }
    if (digitos(t, pos, 2) < 0 || pos >= t.size() || t[pos] != QLatin1Char(':')) return false;
    ++pos;
    int n = 0;
    if (digitos(t, pos, 2, &n) < 0 || n != 2) return false;
    if (pos < t.size() && t[pos] == QLatin1Char(':')) {
        ++pos;
        if (digitos(t, pos, 2, &n) < 0 || n != 2) return false;
    }
    return pos == t.size();
}

} // namespace

std::optional<QDate> LeerFecha(const QString& texto) {
    const QString recortado = texto.trimmed();
    const QStringView t(recortado);
    qsizetype pos = 0;
    int n = 0;
    // One or two digits here mean day first, four mean year first; three digits are rejected
    // below.
    const int primero = digitos(t, pos, 4, &n);
    if (primero < 0 || pos >= t.size()) return std::nullopt;
    const QChar separador = t[pos];
    // The same separator, "/" or "-", must appear on both sides of the month.
    if (separador != QLatin1Char('/') && separador != QLatin1Char('-')) return std::nullopt;
    ++pos;
    const int segundo = digitos(t, pos, 2);
    if (segundo < 0 || pos >= t.size() || t[pos] != separador) return std::nullopt;
    ++pos;
    int m = 0;
    const int tercero = digitos(t, pos, 4, &m);
    QDate fecha;
    if (n == 4) {
        // yyyy-mm-dd
        if (m < 1 || m > 2 || !horaAlFinal(t, pos, true)) return std::nullopt;
        fecha = QDate(primero, segundo, tercero);
    } else {
        // Day first; two-digit years read as the spreadsheets and the family's programs read them.
        if (n > 2 || (m != 2 && m != 4) || !horaAlFinal(t, pos, false)) return std::nullopt;
        // Day first takes a two- or four-digit year. Two-digit years under 30 are read as 20xx and
        // the rest as 19xx, so 29 gives 2029 and 30 gives 1930.
        const int anio = m == 2 ? tercero + (tercero < 30 ? 2000 : 1900) : tercero;
        fecha = QDate(anio, segundo, primero);
    }
    // QDate rejects impossible values, such as day 31 in month 2 or month 13.
    if (!fecha.isValid()) return std::nullopt;
    return fecha;
}

QString AplanarSentencia(const QString& sql) {
    // "\n" is replaced first, so "\r\n" becomes "\r " and then two blanks, which the run step
    // below reduces.
    QString s = ReemplazarCaracteres(sql, QStringLiteral("\n"), QStringLiteral(" "));
    s = ReemplazarCaracteres(s, QStringLiteral("\r\n"), QStringLiteral(" "));
    s = ReemplazarCaracteres(s, QStringLiteral("\r"), QStringLiteral(" "));
    // Runs of two, three and four blanks are replaced by one blank, in that order.
    for (const char* corrida : {"  ", "   ", "    "})
        s = ReemplazarCaracteres(s, QLatin1String(corrida), QStringLiteral(" "));
    return s;
}
