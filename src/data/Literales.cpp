// Concatenations below build each text in one allocation.
#define QT_USE_QSTRINGBUILDER
#include "data/Literales.h"
#include "platform/ErrorVq.h"
#include "platform/Texto.h"
#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>

namespace {

// The whole number a type code holds, if it holds one.
std::optional<qint64> codigoTipo(const QVariant& tipo) {
    // Null or an invalid variant has no code. Each integer type converts directly, so 133 gives
    // 133. A bool falls to the default case and gives none.
    if (!tipo.isValid() || tipo.isNull()) return std::nullopt;
    switch (tipo.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return tipo.toLongLong();
    // An unsigned value above the largest qint64 gives no code rather than wrapping to a negative
    // one.
    case QMetaType::ULongLong: {
        const qulonglong v = tipo.toULongLong();
        if (v > qulonglong(std::numeric_limits<qint64>::max())) return std::nullopt;
        return qint64(v);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = tipo.toDouble();
        // A floating value counts only when it is finite, whole and at most 1e15 in magnitude:
        // 133.0 gives 133, while 133.5 or infinity give none.
        if (!std::isfinite(d) || d != std::floor(d) || std::abs(d) > 1e15) return std::nullopt;
        return qint64(d);
    }
    case QMetaType::QString: {
        bool ok = false;
        // The text is trimmed before parsing, so " 201 " gives 201; "abc" or "" give none.
        const qint64 v = tipo.toString().trimmed().toLongLong(&ok);
        if (!ok) return std::nullopt;
        return v;
    }
    default:
        return std::nullopt;
    }
}

// Compares the code with each listed number in turn; a value without a code belongs to no set.
bool enConjunto(const QVariant& tipo, std::initializer_list<int> codigos) {
    const std::optional<qint64> c = codigoTipo(tipo);
    if (!c) return false;
    for (int v : codigos)
        if (*c == v) return true;
    return false;
}

// A bool becomes "1" or "0" instead of QVariant's own text for it, and dates are written day
// first. Any other type uses QVariant::toString, which writes numbers with "." as the decimal
// point.
QString textoDeValor(const QVariant& valor) {
    switch (valor.typeId()) {
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = valor.toDateTime();
        // A date-time exactly at midnight is written as its date alone.
        if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    default:
        return valor.toString();
    }
}

// An amount written with "." as decimal separator, at most 4 decimals, no trailing zeros.
QString textoImporte(double importe) {
    // Always writes four decimals first; trailing zeros are then removed, and the point too when
    // nothing follows it: 12.5 gives "12.5000" then "12.5", and 3 gives "3.0000" then "3".
    QString s = QString::number(importe, 'f', 4);
    // Zeros are stripped only when a point is present, so the zeros of a whole number such as
    // "100" are never removed.
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    // A small negative amount that rounds to zero, such as -0.00001, reaches this line as "-0" and
    // is written "0".
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

// Builds the error with the routine's name; the caller throws it.
ExcepcionVq argumentoInvalido(const QString& rutina) {
    return ExcepcionVq(NumeroError::ArgumentoInvalido,
                       QStringLiteral("Llamada a procedimiento o argumento no válido"), rutina);
}

} // namespace

bool adodate(const QVariant& tipo) {
    return enConjunto(tipo, {7, 133, 137, 134, 135, 64});
}

bool ADOText(const QVariant& tipo) {
    return enConjunto(tipo, {8, 201, 203, 200, 202, 130, 129});
}

bool ADONumeric(const QVariant& tipo) {
    return enConjunto(tipo, {20, 14, 5, 3, 131, 4, 2, 16, 21, 19, 18, 17});
}

bool ADOCurrency(const QVariant& tipo) {
    return enConjunto(tipo, {6});
}

bool ADOBoolean(const QVariant& tipo) {
    return enConjunto(tipo, {11});
}

QString ADOComilla(const QVariant& tipo) {
    return adodate(tipo) || ADOText(tipo) ? QStringLiteral("'") : QString();
}

QString SQLValue(const QVariant& valor, const QString& tipo) {
    const bool nulo = !valor.isValid() || valor.isNull();
    // "@" is checked before the Null test, so a Null amount raises an error instead of giving
    // NULL.
    if (tipo == QLatin1String("@")) {
        if (nulo)
            throw ExcepcionVq(NumeroError::ConversionInvalida,
                              QStringLiteral("Uso no válido de Null"), QStringLiteral("SQLValue"));
        return textoImporte(TextoAMoneda(textoDeValor(valor)));
    }
    if (nulo) return QStringLiteral("NULL");
    const QString texto = textoDeValor(valor);
    if (tipo == QLatin1String("'")) {
        QString doblado = texto;
        doblado.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + doblado + QLatin1Char('\'');
    }
    return texto;
}

QString stSTF(QString& nombre, bool parte) {
    const qsizetype punto = nombre.indexOf(QLatin1Char('.'));
    // With two or more dots the flag is ignored: "a.b.c" gives "b.c", and StripOwner also stores
    // "b.c" in nombre.
    if (punto >= 0 && nombre.indexOf(QLatin1Char('.'), punto + 1) >= 0) return StripOwner(nombre);
    if (!parte) {
        if (punto < 0) throw argumentoInvalido(QStringLiteral("stSTF"));
        return nombre.left(punto);
    }
    // "dbo.T" gives "T" when parte is true; with parte false it gives "dbo" at the line above.
    return punto < 0 ? nombre : nombre.mid(punto + 1);
}

QString AddBrackets(const QString& nombre) {
    // Only a space counts as a blank: "Mi Tabla" gives "[Mi Tabla]", and "[Mi Tabla]" is left
    // unchanged.
    if (nombre.contains(QLatin1Char(' ')) && !nombre.startsWith(QLatin1Char('[')))
        return QLatin1Char('[') + nombre + QLatin1Char(']');
    return nombre;
}

QString StripConnect(const QString& nombre) {
    const qsizetype flecha = nombre.indexOf(QLatin1String("->"));
    if (flecha < 0) return nombre;
    // Position counted from 1 is flecha + 1; the name keeps its first (flecha - 1) characters.
    if (flecha == 0) throw argumentoInvalido(QStringLiteral("StripConnect"));
    return nombre.left(flecha - 1);
}

QString StripBrackets(const QString& nombre) {
    if (!nombre.startsWith(QLatin1Char('['))) return nombre;
    // A name of at least two characters never throws: "[]" gives "".
    if (nombre.size() < 2) throw argumentoInvalido(QStringLiteral("StripBrackets"));
    return nombre.mid(1, nombre.size() - 2);
}

QString StripOwner(QString& nombre) {
    const qsizetype punto = nombre.indexOf(QLatin1Char('.'));
    if (punto < 0) return nombre;
    // Only the first part is removed and the caller's string is changed in place: "dbo.T" becomes
    // "T".
    nombre = nombre.mid(punto + 1);
    return nombre;
}

QString StripFileName(const QString& ruta) {
    // Whichever separator comes last wins, so "a\b/c.db" gives "a\b", and "/x" gives "".
    const qsizetype barra =
        std::max(ruta.lastIndexOf(QLatin1Char('\\')), ruta.lastIndexOf(QLatin1Char('/')));
    if (barra < 0) return QString();
    return ruta.left(barra);
}
