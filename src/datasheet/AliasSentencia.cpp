/*
 * Reads the " as " clauses of a statement into pairs of expression and alias, and translates
 * between the two. CargarAlias takes one clause at a time and removes its text from a working
 * copy, so the next search finds the following clause. EquiCampo looks a name up in either
 * direction, and ExpandirAlias uses it to write each caption in a select list back as "expression
 * as caption".
 */
#include "datasheet/AliasSentencia.h"
#include "platform/Texto.h"

namespace {

// The blanks on both sides keep a word that merely contains "as", such as BASE, from being taken
// for a clause.
constexpr QLatin1String kAs(" as ");

// Text that already holds a "[" is kept exactly as it is, untrimmed. Anything else is trimmed and
// bracketed.
QString entreCorchetes(const QString& texto) {
    if (texto.contains(QLatin1Char('['))) return texto;
    return QLatin1Char('[') + texto.trimmed() + QLatin1Char(']');
}

// The alias after " as ": bracketed, or up to the first separator.
QString ladoAlias(const QString& despues) {
    // A bracket that never closes makes the whole rest the alias.
    if (despues.startsWith(QLatin1Char('['))) {
        const int cierre = despues.indexOf(QLatin1Char(']'));
        return cierre < 0 ? despues : despues.left(cierre + 1);
    }
    const int coma = despues.indexOf(QLatin1Char(','));
    const int blanco = despues.indexOf(QLatin1Char(' '));
    // The cut comes at whichever of comma or blank appears first. "Cliente, SUM(...)" has its
    // comma at position 7 and its blank at 8, so the alias is "Cliente".
    const QChar separador =
        coma >= 0 && (blanco < 0 || coma < blanco) ? QLatin1Char(',') : QLatin1Char(' ');
    const int fin = despues.indexOf(separador);
    return fin < 0 ? despues : despues.left(fin);
}

// The expression before " as ": bracketed, or after the last separator.
QString ladoExpresion(const QString& antes) {
    if (antes.endsWith(QLatin1Char(']'))) {
        const int apertura = antes.lastIndexOf(QLatin1Char('['));
        return apertura < 0 ? antes : antes.mid(apertura);
    }
    const int coma = antes.lastIndexOf(QLatin1Char(','));
    const int blanco = antes.lastIndexOf(QLatin1Char(' '));
    // The cut comes after the later of the last comma and the last blank. With neither,
    // lastIndexOf gives -1 and the whole text is the expression.
    const int corte = coma > blanco ? coma : blanco;
    return antes.mid(corte + 1);
}

} // namespace

TablaAlias CargarAlias(const QString& sql) {
    // The table starts with one empty pair. Each clause fills the last pair and then appends a new
    // empty one, which is why the table always ends with an empty pair.
    TablaAlias tabla(1);
    QString copia = sql;
    for (;;) {
        const int pos = copia.indexOf(kAs, 0, Qt::CaseInsensitive);
        if (pos < 0) break;
        const QString aliasCrudo = ladoAlias(copia.mid(pos + kAs.size()).trimmed());
        // The blank in front of " as " is included, then trimmed away, so the expression ends
        // right at its last character.
        const QString expresionCruda = ladoExpresion(copia.left(pos + 1).trimmed());
        QString alias = aliasCrudo;
        alias.remove(QLatin1Char(','));
        QString expresion = QuitarCaracteres(expresionCruda, QStringLiteral(",()"));
        tabla.back() = {entreCorchetes(expresion), entreCorchetes(alias)};
        tabla.emplace_back();
        // The clause text is replaced by a blank in the working copy, so the next indexOf moves on
        // to the next clause.
        const QString siguiente =
            ReemplazarTexto(copia, expresionCruda + kAs + aliasCrudo, QStringLiteral(" "));
        // If nothing was replaced, the same " as " would be found again forever, so the scan
        // stops.
        if (siguiente == copia) break;
        copia = siguiente;
    }
    return tabla;
}

// The first matching pair wins. With `Equivalencia` the lookup goes from expression to alias;
// without it, from alias to expression.
QString EquiCampo(const TablaAlias& tabla, const QString& Campo, bool Equivalencia) {
    for (const ParAlias& par : tabla) {
        const QString& buscado = Equivalencia ? par.Expresion : par.Alias;
        if (buscado.compare(Campo, Qt::CaseInsensitive) == 0)
            return Equivalencia ? par.Alias : par.Expresion;
    }
    return Campo;
}

QString ExpandirAlias(const TablaAlias& tabla, const QString& Lista) {
    QString resultado = Lista;
    // Items are cut only at ", ", so "A,B" written without a blank stays a single item.
    for (const QString& item : Lista.split(QStringLiteral(", "))) {
        const QString expresion = EquiCampo(tabla, item, false);
        // Only items that are captions get replaced. Every occurrence of the item in the list is
        // rewritten, not just the item itself.
        if (expresion.compare(item, Qt::CaseInsensitive) != 0)
            resultado = ReemplazarTexto(resultado, item, expresion + kAs + item);
    }
    return resultado;
}
