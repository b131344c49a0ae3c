/*
 * Reads selection formulas and named values by recursive descent, turning a selection into an SQL
 * condition with one ? per literal. Lector keeps a cursor p_ into the text. Condicion descends
 * through Disyuncion, Conjuncion, Negacion and Comparacion. Each level builds a parenthesised
 * fragment and appends its literals to one shared list, in the order their ? marks appear. Field
 * names pass through the resolver, so column text comes from it, not from the formula. Each syntax
 * error throws ExcepcionVq with the one-based position where reading stopped.
 */
#include "report/FormulaSeleccion.h"
#include "platform/ErrorVq.h"
#include <QDate>
#include <QRegularExpression>

namespace {

// A small recursive-descent reader over the formula's characters.
class Lector {
public:
    // The text is held by reference, so it must outlive the reader. resolver_ is null for Valor,
    // whose path reads literals but never a field.
    Lector(const QString& texto, const ResolverCampo* resolver) : t_(texto), resolver_(resolver) {}

    CondicionSeleccion Condicion() {
        CondicionSeleccion c;
        Blancos();
        // A blank formula gives an empty sql and no values, which means every row.
        if (Fin()) return c;
        c.sql = Disyuncion(c.valores);
        Blancos();
        // Anything left after a complete expression is refused, not ignored.
        if (!Fin()) Fallar(QStringLiteral("sobra texto"));
        return c;
    }

    std::pair<QString, QVariant> Valor() {
        Blancos();
        const QString nombre = Palabra();
        if (nombre.isEmpty()) Fallar(QStringLiteral("se esperaba un nombre"));
        Blancos();
        if (!Tomar(u'=')) Fallar(QStringLiteral("se esperaba ="));
        Blancos();
        const QVariant v = Literal();
        Blancos();
        if (!Fin()) Fallar(QStringLiteral("sobra texto"));
        return {nombre, v};
    }

private:
    [[noreturn]] void Fallar(const QString& detalle) const {
        throw ExcepcionVq(
            NumeroError::ArgumentoInvalido,
            QStringLiteral("La fórmula de selección no es válida (posición %1: %2): %3")
                .arg(p_ + 1)
                .arg(detalle, t_),
            QStringLiteral("ImprimirReporte"));
    }
    bool Fin() const { return p_ >= t_.size(); }
    // Past the end this gives a null QChar, so Tomar and the character tests fail without reading
    // out of range.
    QChar Actual() const { return Fin() ? QChar() : t_.at(p_); }
    void Blancos() {
        while (!Fin() && Actual().isSpace())
            ++p_;
    }
    bool Tomar(QChar c) {
        if (Actual() != c) return false;
        ++p_;
        return true;
    }
    // A word of letters, digits and "_" (empty when none starts here).
    QString Palabra() {
        const qsizetype inicio = p_;
        while (!Fin() && (Actual().isLetterOrNumber() || Actual() == u'_'))
            ++p_;
        return t_.mid(inicio, p_ - inicio);
    }
    // The next word, if it is `palabra` (case ignored) and stands alone; consumes it.
    bool PalabraClave(QLatin1String palabra) {
        const qsizetype inicio = p_;
        // Palabra reads a whole word, so "orden" is not taken for "or". On a mismatch the cursor
        // is rewound.
        if (Palabra().compare(palabra, Qt::CaseInsensitive) == 0) return true;
        p_ = inicio;
        return false;
    }

    QString Disyuncion(QVariantList& valores) {
        QString sql = Conjuncion(valores);
        for (;;) {
            Blancos();
            if (!PalabraClave(QLatin1String("or"))) return sql;
            // Left-associative: "a or b or c" gives "((a OR b) OR c)". Each side comes from
            // Conjuncion, so "and" binds tighter than "or".
            sql = QStringLiteral("(%1 OR %2)").arg(sql, Conjuncion(valores));
        }
    }
    QString Conjuncion(QVariantList& valores) {
        QString sql = Negacion(valores);
        for (;;) {
            Blancos();
            if (!PalabraClave(QLatin1String("and"))) return sql;
            sql = QStringLiteral("(%1 AND %2)").arg(sql, Negacion(valores));
        }
    }
    QString Negacion(QVariantList& valores) {
        // Every "not" and every parenthesis nests a level; formulas are a few levels deep, and the
        // limit keeps a text of thousands of them from exhausting the stack.
        if (profundidad_ >= kProfundidadMaxima)
            Fallar(QStringLiteral("demasiados paréntesis o not anidados"));
        ++profundidad_;
        // The guard undoes the increment on every way out, including a throw from a deeper level.
        const struct Nivel {
            int& p;
            ~Nivel() { --p; }
        } nivel{profundidad_};
        Blancos();
        if (PalabraClave(QLatin1String("not")))
            return QStringLiteral("(NOT %1)").arg(Negacion(valores));
        if (Tomar(u'(')) {
            const QString dentro = Disyuncion(valores);
            Blancos();
            if (!Tomar(u')')) Fallar(QStringLiteral("falta el paréntesis de cierre"));
            // The inner fragment is already parenthesised, so the parentheses need not be written
            // again.
            return dentro;
        }
        return Comparacion(valores);
    }
    QString Comparacion(QVariantList& valores) {
        Blancos();
        const QString columna = Campo();
        Blancos();
        const QString op = Operador();
        Blancos();
        // Appending here keeps the values in the same left-to-right order as the ? marks in the
        // finished text.
        valores << Literal();
        return QStringLiteral("(%1 %2 ?)").arg(columna, op);
    }
    QString Campo() {
        if (!Tomar(u'{')) Fallar(QStringLiteral("se esperaba un campo entre llaves"));
        Blancos();
        QString tabla = Palabra();
        QString campo;
        Blancos();
        if (Tomar(u'.')) {
            Blancos();
            campo = Palabra();
        } else {
            campo = tabla;
            tabla.clear();
        }
        Blancos();
        if (campo.isEmpty() || !Tomar(u'}')) Fallar(QStringLiteral("campo mal escrito"));
        return (*resolver_)(tabla, campo);
    }
    QString Operador() {
        // Two-character operators are tried first, so "<=" is not read as "<" followed by a stray
        // "=".
        static const char* const ops[] = {"<>", "<=", ">=", "=", "<", ">"};
        for (const char* op : ops) {
            const QLatin1String o(op);
            if (t_.mid(p_, o.size()) == o) {
                p_ += o.size();
                return QString(o);
            }
        }
        Fallar(QStringLiteral("se esperaba = <> < <= > o >="));
    }
    QVariant Literal() {
        const QChar c = Actual();
        if (c == u'\'' || c == u'"') return Texto(c);
        if (c == u'#') return FechaNumeral();
        // A leading sign goes to Numero, which allows blanks between the sign and the digits.
        if (c.isDigit() || c == u'-' || c == u'+') return Numero();
        const qsizetype inicio = p_;
        const QString palabra = Palabra();
        if (palabra.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (palabra.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
        if (palabra.compare(QLatin1String("date"), Qt::CaseInsensitive) == 0) return FechaFuncion();
        // Rewinds so that the reported position points at the start of the unknown word.
        p_ = inicio;
        Fallar(QStringLiteral("se esperaba un valor"));
    }
    QString Texto(QChar comilla) {
        ++p_;
        QString valor;
        for (;;) {
            if (Fin()) Fallar(QStringLiteral("texto sin cerrar"));
            const QChar c = t_.at(p_++);
            if (c != comilla) {
                valor += c;
                continue;
            }
            // A doubled quote stands for one quote: 'it''s' reads as it's.
            if (Actual() == comilla) {
                valor += c;
                ++p_;
                continue;
            }
            return valor;
        }
    }
    QVariant Numero() {
        static const QRegularExpression patron(
            QStringLiteral("[+-]?\\s*(\\d{1,3}(\\.\\d{3})+|\\d+)(,\\d+)?(?![\\w.,])"));
        const QRegularExpressionMatch m = patron.match(
            t_, p_, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch())
            Fallar(QStringLiteral("número mal escrito (coma decimal, punto de miles)"));
        p_ = m.capturedEnd();
        QString texto = m.captured(0);
        // "- 1.234,5" becomes "-1234.5" before conversion.
        texto.remove(u' ').remove(u'.').replace(u',', u'.');
        bool ok = false;
        const double v = texto.toDouble(&ok);
        // A number too large for a double fails the conversion and is refused.
        if (!ok) Fallar(QStringLiteral("número fuera de rango"));
        return v;
    }
    QVariant FechaNumeral() {
        ++p_;
        const qsizetype fin = t_.indexOf(u'#', p_);
        if (fin < 0) Fallar(QStringLiteral("fecha sin cerrar"));
        const QDate d =
            QDate::fromString(t_.mid(p_, fin - p_).trimmed(), QStringLiteral("d/M/yyyy"));
        if (!d.isValid()) Fallar(QStringLiteral("fecha no válida (dd/mm/aaaa)"));
        // The cursor moves past the closing # only once the date is valid, so an error points at
        // the start of the date.
        p_ = fin + 1;
        return d;
    }
    QVariant FechaFuncion() {
        Blancos();
        if (!Tomar(u'(')) Fallar(QStringLiteral("se esperaba ( tras Date"));
        int partes[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            Blancos();
            // Palabra takes only letters, digits and "_", so a signed part such as -1 fails here.
            const QString n = Palabra();
            bool ok = false;
            partes[i] = n.toInt(&ok);
            if (!ok) Fallar(QStringLiteral("Date lleva año, mes y día"));
            Blancos();
            if (!Tomar(i < 2 ? u',' : u')')) Fallar(QStringLiteral("Date lleva año, mes y día"));
        }
        // QDate is invalid for days that do not exist, such as Date(2027, 2, 30), which is then
        // refused.
        const QDate d(partes[0], partes[1], partes[2]);
        if (!d.isValid()) Fallar(QStringLiteral("fecha no válida"));
        return d;
    }

    // The depth limit counts nested "not"s and opening parentheses together.
    static constexpr int kProfundidadMaxima = 100;

    const QString& t_;
    const ResolverCampo* resolver_;
    qsizetype p_ = 0;
    int profundidad_ = 0;
};

} // namespace

CondicionSeleccion LeerFormulaSeleccion(const QString& formula, const ResolverCampo& resolver) {
    return Lector(formula, &resolver).Condicion();
}

std::pair<QString, QVariant> LeerFormulaValor(const QString& formula) {
    return Lector(formula, nullptr).Valor();
}

QString LiteralFormula(const QString& texto) {
    // "O'Brien" becomes 'O''Brien', which the formula reader reads back as O'Brien.
    return QLatin1Char('\'') + QString(texto).replace(u'\'', QStringLiteral("''")) +
           QLatin1Char('\'');
}
