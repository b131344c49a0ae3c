// Concatenations below build each text in one allocation.
#define QT_USE_QSTRINGBUILDER
#include "data/DialectoOracle.h"
#include "data/Sentencias.h"
#include "platform/Texto.h"
#include <QStringList>
#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

constexpr Qt::CaseSensitivity CI = Qt::CaseInsensitive;

// A single word: LEN becomes LENGTH, any other stays.
QString palabraSola(const QString& sentencia) {
    // The compare runs on the whole statement, so only a statement that is exactly these three
    // letters, in any case, becomes LENGTH.
    return sentencia.compare(QLatin1String("LEN"), CI) == 0 ? QStringLiteral("LENGTH") : sentencia;
}

// TOP n: the limit goes after the WHERE conditions and before GROUP BY or ORDER BY.
QString reescribirTop(const QString& s) {
    // This test is only a gate. The position used below is that of the first "top" found, whether
    // or not a blank follows it.
    if (!s.contains(QLatin1String("top "), CI)) return s;
    const qsizetype i = s.indexOf(QLatin1String("top"), 0, CI);
    const QString cabeza = s.left(i);
    // For "SELECT TOP 5 a FROM t WHERE x=1 ORDER BY a", cabeza is "SELECT " and resto is "5 a FROM
    // t WHERE x=1 ORDER BY a". Then cantidad becomes "5" and cuerpo becomes "a FROM t WHERE x=1
    // ORDER BY a".
    const QString resto = s.mid(i + 3).trimmed();
    qsizetype blanco = 0;
    while (blanco < resto.size() && !resto[blanco].isSpace())
        ++blanco;
    const QString cantidad = resto.left(blanco);
    QString cuerpo = resto.mid(blanco + 1);

    QString grupo, orden;
    // Only one tail is kept. A GROUP BY tail already holds any ORDER BY after it, so ORDER BY is
    // looked for only when there is no GROUP BY. Both searches run on the full statement.
    const qsizetype g = s.indexOf(QLatin1String(" GROUP BY "), 0, CI);
    if (g >= 0) {
        grupo = s.mid(g);
    } else {
        const qsizetype o = s.indexOf(QLatin1String("ORDER BY "), 0, CI);
        if (o >= 0) orden = s.mid(o);
    }
    // An existing WHERE gets the limit as one more condition; otherwise the limit opens the WHERE
    // clause.
    const QString limite =
        (s.contains(QLatin1String(" WHERE "), CI) ? QStringLiteral(" AND ROWNUM <= ")
                                                  : QStringLiteral(" WHERE ROWNUM <= ")) +
        cantidad;
    // Every occurrence of the tail is cut out of the body, so it appears once, after the limit.
    // The example ends as "SELECT a FROM t WHERE x=1 AND ROWNUM <= 5 ORDER BY a", with extra
    // blanks.
    if (!grupo.trimmed().isEmpty()) cuerpo.replace(grupo.trimmed(), QStringLiteral(" "), CI);
    if (!orden.trimmed().isEmpty()) cuerpo.replace(orden.trimmed(), QStringLiteral(" "), CI);
    const QString b = QStringLiteral(" ");
    return cabeza + b + cuerpo + b + limite + b + grupo + b + orden;
}

QString reescribirLen(QString s) {
    // The loop covers zero to four blanks between LEN and its parenthesis. A text that already
    // holds " LENGTH(" is left alone, because " LEN(" never occurs in it.
    if (!s.contains(QLatin1String(" LEN"), CI)) return s;
    for (const char* viejo : {" LEN(", " LEN (", " LEN  (", " LEN   (", " LEN    ("})
        s.replace(QLatin1String(viejo), QStringLiteral(" LENGTH("), CI);
    return s;
}

// Quoted day-first dates become TO_DATE('dd/mm/yyyy','DD/MM/YYYY'). Literals are read naively,
// from one quote to the next.
QString reescribirFechas(const QString& s) {
    // With fewer than two quotes there is no literal, and only the folding of doubled TO_DATE
    // below applies.
    const qsizetype primera = s.indexOf(QLatin1Char('\''));
    QString salida;
    if (primera < 0 || s.indexOf(QLatin1Char('\''), primera + 1) < 0) {
        salida = s;
    } else {
        salida.reserve(s.size());
        qsizetype pos = 0;
        for (;;) {
            // Each pass takes the next pair of quotes as one literal and resumes after its closing
            // quote. So a quote that closes one literal never opens the next.
            const qsizetype a = s.indexOf(QLatin1Char('\''), pos);
            if (a < 0) break;
            const qsizetype b = s.indexOf(QLatin1Char('\''), a + 1);
            if (b < 0) break;
            salida += QStringView(s).mid(pos, a - pos);
            // The text between the quotes goes to Sentencias::LeerFechaDiaMes. When that gives a
            // date, the literal is written back as dd/MM/yyyy inside TO_DATE, so '1/2/2020'
            // becomes TO_DATE('01/02/2020','DD/MM/YYYY').
            const auto fecha = Sentencias::LeerFechaDiaMes(QStringView(s).mid(a + 1, b - a - 1));
            if (fecha)
                salida += QStringLiteral("TO_DATE('") +
                          fecha->toString(QStringLiteral("dd/MM/yyyy")) +
                          QStringLiteral("','DD/MM/YYYY')");
            else
                salida += QStringView(s).mid(a, b - a + 1);
            pos = b + 1;
        }
        salida += QStringView(s).mid(pos);
    }
    // A statement already written with TO_DATE('01/02/2020','DD/MM/YYYY') gets its date wrapped a
    // second time. The loop folds TO_DATE(TO_DATE( and the doubled mask back into one call, and
    // repeats while a nested pair remains.
    const QString doble = QStringLiteral("TO_DATE(TO_DATE(");
    while (salida.contains(doble, CI)) {
        salida.replace(doble, QStringLiteral("TO_DATE("), CI);
        salida.replace(QStringLiteral("'DD/MM/YYYY'),'DD/MM/YYYY')"),
                       QStringLiteral("'DD/MM/YYYY')"), CI);
    }
    return salida;
}

// "= ''" and "=''" from the first "WHERE " on become " IS NULL ".
QString reescribirVacios(const QString& s) {
    const qsizetype w = s.indexOf(QLatin1String("WHERE "), 0, CI);
    // Text before the first WHERE, such as the SET list of an UPDATE, is never touched, so "SET a
    // = ''" keeps its empty text.
    if (w < 0 || !s.contains(QLatin1String("''"))) return s;
    QString cola = s.mid(w);
    // For example, "WHERE b = ''" becomes "WHERE b  IS NULL ". Neither pattern occurs inside the
    // other.
    cola.replace(QLatin1String("= ''"), QStringLiteral(" IS NULL "), CI);
    cola.replace(QLatin1String("=''"), QStringLiteral(" IS NULL "), CI);
    return s.left(w) + cola;
}

// Style 103 whose last opening parenthesis before it is that of TO_CHAR( becomes the mask.
QString reescribirEstilo103(const QString& s) {
    if (!s.contains(QLatin1String("103"))) return s;
    QString salida;
    salida.reserve(s.size());
    qsizetype ultimoParentesis = -1; // in salida
    const QLatin1String toChar("TO_CHAR(");
    for (qsizetype i = 0; i < s.size();) {
        // This matches the digits 103 when the eight characters ending at the latest parenthesis
        // read TO_CHAR( in any case; the >= 7 test keeps that window inside salida. So TO_CHAR(
        // fecha, 103) becomes TO_CHAR( fecha, 'DD/MM/YYYY'). This is why the step runs after
        // CONVERT(NVARCHAR, has become TO_CHAR(.
        if (s[i] == QLatin1Char('1') && i + 2 < s.size() && s[i + 1] == QLatin1Char('0') &&
            s[i + 2] == QLatin1Char('3') && ultimoParentesis >= 7 &&
            QStringView(salida).mid(ultimoParentesis - 7, 8).compare(toChar, CI) == 0) {
            salida += QStringLiteral("'DD/MM/YYYY'");
            i += 3;
            continue;
        }
        if (s[i] == QLatin1Char('(')) ultimoParentesis = salida.size();
        salida += s[i];
        ++i;
    }
    return salida;
}

// These are the words that open a statement in a script. They are matched anywhere in the text,
// and the trailing blanks are part of each match.
const char* const kClavesScript[] = {"INSERT ",  "DELETE ",      "UPDATE ",         "CREATE ",
                                     "DROP ",    "ALTER ",       "SET TRANSACTION", "COMMIT",
                                     "ROLLBACK", "IF NOT EXIST", "IF EXIST",        "GRANT "};

// The pairs run in the order given, each over the whole text. Longer forms must come first:
// replacing BEGIN TRAN first would turn BEGIN TRANSACTION into SET TRANSACTIONSACTION.
void reemplazarTodos(QString& t, std::initializer_list<std::pair<const char*, const char*>> pares) {
    for (const auto& [viejo, nuevo] : pares)
        t.replace(QLatin1String(viejo), QLatin1String(nuevo), CI);
}

// The replacements of the script runner, in their order; each group is skipped when the text
// cannot hold any of its patterns.
QString normalizarScript(const QString& script) {
    QString t = script;
    if (t.contains(QLatin1String("NOCOUNT"), CI))
        reemplazarTodos(t, {{"SET NOCOUNT ON", ""}, {"SET NOCOUNT OFF", ""}});
    if (t.contains(QLatin1String("GO"), CI))
        reemplazarTodos(t, {{" GO ", " "}, {"\r\nGO ", " "}, {"\r\nGO\r\n", " "}});
    // Carriage returns become blanks only after the \r\nGO forms above, which need them.
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    if (t.contains(QLatin1String("GO"), CI)) {
        // Separator lines ended by a bare line feed, or at the very start or end of the text.
        QStringList lineas = t.split(QLatin1Char('\n'));
        // A line is dropped when, once trimmed, it is GO in any case, so blanks left from carriage
        // returns do not keep it.
        lineas.removeIf(
            [](const QString& l) { return l.trimmed().compare(QLatin1String("GO"), CI) == 0; });
        t = lineas.join(QLatin1Char('\n'));
    }
    if (t.contains(QLatin1String("TRAN"), CI))
        reemplazarTodos(t, {{"BEGIN TRANSACTION", "SET TRANSACTION"},
                            {"BEGIN TRANS", "SET TRANSACTION"},
                            {"COMMIT TRANSACTION", "COMMIT"},
                            {"COMMIT TRANS", "COMMIT"},
                            {"ROLLBACK TRANSACTION", "ROLLBACK"},
                            {"ROLLBACK TRANS", "ROLLBACK"},
                            // The short forms, which SQL Server also takes.
                            {"BEGIN TRAN", "SET TRANSACTION"},
                            {"COMMIT TRAN", "COMMIT"},
                            {"ROLLBACK TRAN", "ROLLBACK"}});
    return t;
}

} // namespace

QString ORACLE_Dicc(const QString& sentencia) {
    if (ContarPalabras(sentencia) < 2) return palabraSola(sentencia);
    QString s = reescribirTop(sentencia);
    s = reescribirLen(s);
    s.replace(QLatin1Char('['), QLatin1Char('"'));
    s.replace(QLatin1Char(']'), QLatin1Char('"'));
    s = reescribirFechas(s);
    s.replace(QLatin1String("Charindex"), QStringLiteral("InStr"), CI);
    // Both CONVERT forms must be rewritten before reescribirEstilo103, which only looks inside
    // TO_CHAR(.
    if (s.contains(QLatin1String("CONVERT("), CI)) {
        s.replace(QLatin1String("CONVERT(NVARCHAR,"), QStringLiteral("TO_CHAR("), CI);
        s.replace(QLatin1String("CONVERT(INT,"), QStringLiteral("TO_NUMBER("), CI);
    }
    s = reescribirVacios(s);
    s = reescribirEstilo103(s);
    if (s.contains(QLatin1Char('('))) {
        s.replace(QLatin1String("SUBSTRING("), QStringLiteral("SUBSTR("), CI);
        s.replace(QLatin1String("ISNULL("), QStringLiteral("NVL("), CI);
    }
    return s;
}

QString SQLDialectoOracle(const QString& sentencia) {
    if (ContarPalabras(sentencia) < 2) return palabraSola(sentencia);
    if (!sentencia.contains(QLatin1String("top "), CI)) return sentencia;
    // For "SELECT TOP 10 * FROM t", i is 7, resto is " 10 * FROM t" and estrella is 4. The result
    // is "SELECT  *  FROM t WHERE ROWNUM <=  10 ".
    const qsizetype i = sentencia.indexOf(QLatin1String("top"), 0, CI);
    const QString resto = sentencia.mid(i + 3);
    const qsizetype estrella = resto.indexOf(QLatin1Char('*'));
    if (estrella < 0) return sentencia;
    return sentencia.left(i) + QStringLiteral(" * ") + resto.mid(estrella + 1) +
           QStringLiteral(" WHERE ROWNUM <= ") + resto.left(estrella);
}

QString DescartaSentencia(const QString& sentencia) {
    if (sentencia.contains(QLatin1String("SET NOCOUNT"), CI) ||
        sentencia.contains(QLatin1String("IF NOT EXIST"), CI))
        return QString();
    return sentencia;
}

std::vector<PasoScript> PartirScriptOracle(const QString& script) {
    const QString t = normalizarScript(script);
    std::vector<qsizetype> inicios;
    // Every occurrence of every keyword is a start. The search resumes one character on, so each
    // occurrence is found wherever it sits.
    for (const char* clave : kClavesScript) {
        const QLatin1String c(clave);
        for (qsizetype p = t.indexOf(c, 0, CI); p >= 0; p = t.indexOf(c, p + 1, CI))
            inicios.push_back(p);
    }
    std::sort(inicios.begin(), inicios.end());
    inicios.erase(std::unique(inicios.begin(), inicios.end()), inicios.end());

    std::vector<PasoScript> pasos;
    for (std::size_t k = 0; k < inicios.size(); ++k) {
        const qsizetype fin = k + 1 < inicios.size() ? inicios[k + 1] : t.size();
        const QString sentencia = t.mid(inicios[k], fin - inicios[k]).trimmed();
        // A piece becomes a transaction step only when, once trimmed, it is exactly one of the
        // three commands. "COMMIT WORK" goes on as a statement.
        if (sentencia.compare(QLatin1String("SET TRANSACTION"), CI) == 0) {
            pasos.push_back({PasoScript::Iniciar, QString()});
        } else if (sentencia.compare(QLatin1String("COMMIT"), CI) == 0) {
            pasos.push_back({PasoScript::Confirmar, QString()});
        } else if (sentencia.compare(QLatin1String("ROLLBACK"), CI) == 0) {
            pasos.push_back({PasoScript::Revertir, QString()});
        } else {
            // An IF NOT EXISTS (...) guard ends where the next keyword starts, so
            // DescartaSentencia drops only the guard. "IF NOT EXISTS (SELECT 1 FROM t) CREATE
            // TABLE t ..." leaves the CREATE as its own step.
            const QString traducida = DescartaSentencia(ORACLE_Dicc(sentencia));
            if (!traducida.trimmed().isEmpty()) pasos.push_back({PasoScript::Ejecutar, traducida});
        }
    }
    return pasos;
}
