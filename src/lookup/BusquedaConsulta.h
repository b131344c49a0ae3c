#pragma once
#include <QColor>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <optional>

// Statement and rule helpers of the lookup list window. Pure functions: none of them touches a
// database or a widget, so each one is tested with a table of cases.

// A lookup statement split for narrowing: `base` without its ORDER BY / GROUP BY tail, `cola`
// from "order by" (or from "group by" when something follows it) to the end. Without either,
// `base` is the whole statement and `cola` is "".
struct PartesSentencia {
    QString base;
    QString cola;
};
PartesSentencia PartirSentencia(const QString& sentencia);

// The word after the first "from" of the statement (case ignored), trimmed; the rest of the
// statement, trimmed, when no blank follows it; "" without "from".
QString TablaDeSentencia(const QString& sentencia);

// The statement narrowed by one search box (F5): `campo` LIKE the box's text, joined with
// " and " when the statement already has "where" (else " where "), prefixed with the article
// table's name when the base names it qualified, and followed by the kept tail.
// With `usaLike` the text matches anywhere and blanks are wildcards ('%A%B%'); without it the
// text matches at the start and "*" is a wildcard ('AB%C%'); `textoCaja`, when given, receives
// the box's text as it is shown after the replacement. Every apostrophe of the text is doubled,
// so the text stays one literal whatever is typed.
QString SentenciaAcotada(const QString& sentencia, const QString& campo, const QString& texto,
                         bool usaLike, QString* textoCaja = nullptr);

// How one more condition joins a statement: " and " when it has "where" already (case ignored),
// else " where ".
QString UnionCondicion(const QString& sentencia);

// Stock level of an article row from its reorder point and stock: 1 when the point is 0 and
// there is stock, 2 above the point, 3 below it, 4 otherwise.
int NivelStock(double puntoPedido, double stock);

// A colour number of the family (blue-green-red order, 0xBBGGRR), given as a number or as text
// (decimal, or "&H" hexadecimal); nothing when the value is empty, Null or not a number.
std::optional<QColor> ColorFamilia(const QVariant& valor);

// Width in characters of a list column: the defined size (12 for currency and numeric codes 6
// and 131), capped at 60; ten more when `mas10` (lists widened with "@10").
int AnchoEnCaracteres(int tipoAdo, int tamano, bool mas10);

// The maintenance program and its parameter that "Nuevo" opens for a looked-up table.
struct ProgramaMantenimiento {
    QString programa;
    QString parametro;
};
ProgramaMantenimiento ProgramaParaTabla(const QString& tabla);

// Twips of the family's layouts to pixels (15 twips a pixel) and back. Widths come from files
// anyone can edit: a pixel count is kept within kPixelesMaximos either way, and a width that is
// not a number gives 0.
constexpr int kTwipsPorPixel = 15;
constexpr int kPixelesMaximos = 100000;
inline int TwipsAPixeles(double twips) {
    if (std::isnan(twips)) return 0;
    const double pixeles =
        std::clamp(twips / kTwipsPorPixel, double(-kPixelesMaximos), double(kPixelesMaximos));
    return static_cast<int>(pixeles + (pixeles >= 0 ? 0.5 : -0.5));
}
