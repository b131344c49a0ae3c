// Concatenations below build each text in one allocation.
#define QT_USE_QSTRINGBUILDER
#include "data/TextosConsulta.h"
#include "platform/Texto.h"
#include <QLocale>

namespace {

// Each kind picks how the key is written into the comparison, and claseClave chooses it from the
// variant's type code.
enum class ClaseClave { Texto, Fecha, Numero, Otra };

// The code is read as a double, so the int 8, the double 8.0 and the text "8" all give Texto. A
// null or invalid variant, a code that does not read as a number, or a code such as 6 gives Otra.
ClaseClave claseClave(const QVariant& tipodato) {
    if (!tipodato.isValid() || tipodato.isNull()) return ClaseClave::Otra;
    bool ok = false;
    const double d = tipodato.toDouble(&ok);
    if (!ok) return ClaseClave::Otra;
    if (d == 8) return ClaseClave::Texto;
    if (d == 7) return ClaseClave::Fecha;
    if (d == 3 || d == 4 || d == 5) return ClaseClave::Numero;
    return ClaseClave::Otra;
}

// Every apostrophe inside is doubled before the enclosing pair is added, so O'Brien becomes
// 'O''Brien' and the key cannot close the literal early.
QString entreApostrofes(const QString& valor) {
    QString doblado = valor;
    doblado.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doblado + QLatin1Char('\'');
}

// Only a WHERE with a blank on each side counts, in any case.
bool contieneWhere(const QString& condicion) {
    return condicion.contains(QLatin1String(" WHERE "), Qt::CaseInsensitive);
}

// A condition that already carries its own " WHERE " is joined with a single blank. Any other
// condition gets " WHERE " in front, so "ID = 3" becomes " WHERE ID = 3".
QString unionCondicion(const QString& condicion) {
    return (contieneWhere(condicion) ? QStringLiteral(" ") : QStringLiteral(" WHERE ")) + condicion;
}

// Key comparisons shared by ExisteEnTabla and ExisteEnTablaST; `cabeza` is the text up to and
// including " with(nolock)" and the blanks before WHERE.
QString comparacionClave(ClaseClave clase, const QString& cabeza, const QString& Campo,
                         const QString& ValorBuscado) {
    // Both callers return before this for a text key, so the default branch only serves Otra,
    // whose key goes in exactly as given. A date key is trimmed and left unquoted, with one blank
    // after it.
    switch (clase) {
    case ClaseClave::Fecha:
        return cabeza + QStringLiteral("WHERE ") + Campo + QStringLiteral(" = ") +
               ValorBuscado.trimmed() + QStringLiteral(" ");
    case ClaseClave::Numero:
        return cabeza + QStringLiteral("WHERE ") + Campo + QStringLiteral(" = ") +
               NumeroClave(ValorBuscado);
    default:
        return cabeza + QStringLiteral("WHERE ") + Campo + QStringLiteral(" = ") + ValorBuscado;
    }
}

} // namespace

// Zero is tested first, so 0 and -0.0 both come out as "0". Any other value is written in its
// shortest exact form with "." as separator, so "12.50" gives "12.5".
QString NumeroClave(const QString& valor) {
    const double v = LeerNumero(valor);
    if (v == 0.0) return QStringLiteral("0");
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// A non-blank condition replaces the key comparison entirely, and then ValorBuscado, Campo and
// Tipodato are ignored. For example, table MA_X with condition "ID=3" gives "SELECT TOP 1 * FROM
// MA_X with(nolock)  WHERE ID=3".
QString TextoExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                           const QVariant& Tipodato, const QString& Condicion) {
    if (!Condicion.trimmed().isEmpty())
        return QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock) ") +
               unionCondicion(Condicion);
    const ClaseClave clase = claseClave(Tipodato);
    // Both sides are trimmed: the column on the server with LTRIM(RTRIM()) and the key here. A
    // value stored with padding blanks therefore still matches.
    if (clase == ClaseClave::Texto)
        return QStringLiteral("SELECT TOP 1  * FROM ") + Tabla +
               QStringLiteral(" with(nolock)  WHERE LTRIM(RTRIM(") + Campo +
               QStringLiteral(")) =") + entreApostrofes(ValorBuscado.trimmed());
    return comparacionClave(
        clase, QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock)  "),
        Campo, ValorBuscado);
}

// The text key is compared exactly as given, with no trimming on either side, and every match is
// returned, not just the first.
QString TextoExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado,
                             const QString& Campo, const QVariant& Tipodato,
                             const QString& Condicion) {
    if (!Condicion.trimmed().isEmpty())
        return QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)  ") +
               unionCondicion(Condicion);
    const ClaseClave clase = claseClave(Tipodato);
    const QString cabeza =
        QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)   ");
    if (clase == ClaseClave::Texto)
        return cabeza + QStringLiteral("WHERE ") + Campo + QStringLiteral(" =") +
               entreApostrofes(ValorBuscado);
    return comparacionClave(clase, cabeza, Campo, ValorBuscado);
}

// The key comparison is always written. A condition is added with AND instead of replacing it, and
// a date key goes between '#' marks, unlike in comparacionClave.
QString TextoDatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                        const QVariant& Tipodato, const QString& Condicion, bool UsaTrim) {
    const QString cabeza =
        QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE ");
    QString texto;
    switch (claseClave(Tipodato)) {
    case ClaseClave::Texto:
        if (UsaTrim)
            texto = cabeza + QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral(")) =") +
                    entreApostrofes(ValorBuscado.trimmed()) + QStringLiteral(" ");
        else
            texto = cabeza + Campo + QStringLiteral(" =") + entreApostrofes(ValorBuscado) +
                    QStringLiteral(" ");
        break;
    case ClaseClave::Fecha:
        texto =
            cabeza + Campo + QStringLiteral(" = #") + ValorBuscado.trimmed() + QStringLiteral("# ");
        break;
    case ClaseClave::Numero:
        texto = cabeza + Campo + QStringLiteral(" = ") + NumeroClave(ValorBuscado);
        break;
    case ClaseClave::Otra:
        texto = cabeza + Campo + QStringLiteral(" = ") + ValorBuscado;
        break;
    }
    // The condition is only trimmed for the emptiness test. It is appended as given.
    if (!Condicion.trimmed().isEmpty()) texto += QStringLiteral(" AND ") + Condicion;
    return texto;
}

// A missing optional and a blank condition both leave the WHERE out. The maximum comes back in a
// column named MAYOR.
QString TextoBuscaMaximo(const QString& QueTabla, const QString& QueCampo,
                         const std::optional<QString>& Condicion) {
    QString texto =
        QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
    if (Condicion && !Condicion->trimmed().isEmpty())
        texto += QStringLiteral(" WHERE ") + Condicion->trimmed();
    return texto;
}

// The text is the same as TextoBuscaMaximo's, except that the condition is appended untrimmed.
QString TextoBuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo,
                               const QString& Condicion) {
    QString texto =
        QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
    if (!Condicion.trimmed().isEmpty()) texto += QStringLiteral(" WHERE ") + Condicion;
    return texto;
}

// Unlike the two MAX builders, this one reads the table with(nolock), and the minimum comes back
// as MENOR.
QString TextoBuscaMinimo(const QString& QueTabla, const QString& QueCampo,
                         const std::optional<QString>& Condicion) {
    QString texto = QStringLiteral("SELECT MIN(") + QueCampo + QStringLiteral(") AS MENOR FROM ") +
                    QueTabla + QStringLiteral("  with(nolock) ");
    if (Condicion && !Condicion->trimmed().isEmpty())
        texto += QStringLiteral(" WHERE ") + Condicion->trimmed();
    return texto;
}

// The table name is untrimmed after dbo. but trimmed in the constraint name. For example,
// "CLIENTES ", "ZONA", "int", false, "0" gives "ALTER TABLE dbo.CLIENTES  ADD ZONA int Not Null
// CONSTRAINT DF_CLIENTES_ZONA DEFAULT (0)".
QString TextoAddField(const QString& Tabla, const QString& Campo, const QString& Tipo,
                      bool PermiteNulos, const std::optional<QString>& ValorDefault) {
    QString texto = QStringLiteral("ALTER TABLE dbo.") + Tabla + QStringLiteral(" ADD ") + Campo +
                    QStringLiteral(" ") + Tipo +
                    (PermiteNulos ? QStringLiteral(" Null ") : QStringLiteral(" Not Null "));
    if (ValorDefault)
        texto += QStringLiteral(" CONSTRAINT DF_") + Tabla.trimmed() + QStringLiteral("_") +
                 Campo.trimmed() + QStringLiteral(" DEFAULT (") + *ValorDefault +
                 QStringLiteral(")");
    return texto;
}
