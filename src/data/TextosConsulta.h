#pragma once
#include <QString>
#include <QVariant>
#include <optional>

// Statement texts of the session's one-line lookups and of the field addition. Pure functions;
// the session opens what they build.
//
// The key's type is a variant type code: 8 text, 7 date, 3, 4 or 5 number; any other value, or
// an invalid variant (argument omitted), inserts the key as it is. A text key always goes between
// apostrophes with every apostrophe inside doubled, so the key can never end the literal.
// A number key is written as NumeroClave reads it.

// Key of a number comparison: the leading decimal number of the text (blanks skipped, an optional
// sign, digits and point; "12,5" reads as 12, "abc" as 0), written with "." as decimal separator
// in its shortest exact form ("12", "0.5", "-3").
QString NumeroClave(const QString& valor);

// ExisteEnTabla. A blank Condicion counts as none.
QString TextoExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                           const QVariant& Tipodato, const QString& Condicion);

// ExisteEnTablaST: no TOP, and the text key compared without trimming.
QString TextoExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado,
                             const QString& Campo, const QVariant& Tipodato,
                             const QString& Condicion);

// DatosTabla: " AND " and the condition follow when the trimmed condition is not "".
QString TextoDatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                        const QVariant& Tipodato, const QString& Condicion, bool UsaTrim);

// BuscaMaximo: " WHERE " and the trimmed condition when one is given and not blank.
QString TextoBuscaMaximo(const QString& QueTabla, const QString& QueCampo,
                         const std::optional<QString>& Condicion);

// BuscaUltimoCodigo: " WHERE " and the condition (as given) when its trimmed text is not "".
QString TextoBuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo,
                               const QString& Condicion);

// BuscaMinimo: " WHERE " and the trimmed condition when one is given and not blank.
QString TextoBuscaMinimo(const QString& QueTabla, const QString& QueCampo,
                         const std::optional<QString>& Condicion);

// AddField: "ALTER TABLE dbo.T ADD C type Null " or "... Not Null ", then, with a default value,
// " CONSTRAINT DF_T_C DEFAULT (value)" (table and column trimmed in the constraint name). The
// type and the default value are in the server's own syntax.
QString TextoAddField(const QString& Tabla, const QString& Campo, const QString& Tipo,
                      bool PermiteNulos, const std::optional<QString>& ValorDefault);
