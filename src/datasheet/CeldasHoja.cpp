/*
 * Turns database values and data-sheet texts into the text the sheet shows and into typed cells
 * (text, number or date) for a spreadsheet export. TextoCelda writes a value in regional form;
 * ClasificarCelda guesses a cell's type from its text alone, and the one-argument CeldaDeValor
 * reaches the same result for numbers and dates without writing them out and reading them back.
 * The two-argument forms let the column's database type, from ClaseDeTipo, decide instead of
 * guessing. TextoSeguroCsv prepares text cells for .csv files.
 */
#include "datasheet/CeldasHoja.h"
#include "datasheet/SentenciasGrilla.h"
#include "platform/Controles.h"
#include "platform/Texto.h"
#include "platform/TextoRegional.h"
#include <QDateTime>
#include <cmath>
#include <optional>

QString TextoNumeroHoja(double valor) {
    // The number is written with a point as decimal sign and every '.' is then swapped for the
    // workstation's sign: 12.5 becomes "12,5" under a comma convention.
    QString texto = TextoNumero(valor);
    const QString decimal = FormaEscrita().decimalPoint();
    if (decimal != QLatin1String(".")) texto.replace(QLatin1Char('.'), decimal);
    return texto;
}

QString TextoCelda(const QVariant& valor) {
    // Invalid and null values are caught before the type switch, so a null date or number shows as
    // "" and not as a default value.
    if (!valor.isValid() || valor.isNull()) return QString();
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return TextoNumeroHoja(valor.toDouble());
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime momento = valor.toDateTime();
        // A date-time at exactly midnight shows as a date only: 25 Dec 2023 00:00 gives
        // "25/12/2023", while 08:30 that day gives "25/12/2023 08:30:00".
        return momento.time() == QTime(0, 0)
                   ? momento.date().toString(QStringLiteral("dd/MM/yyyy"))
                   : momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    default:
        return TextoValor(valor);
    }
}

namespace {

// Magnitudes below this are rounded to four decimals and used as numbers directly; CeldaDeValor
// sends larger ones through their text, and celdaNumero keeps them unrounded.
constexpr double kMaximoDirecto = 1e11;

// Only a text that starts (after its blanks) with a digit, a sign or a separator can be an
// amount or a date: any other is a text without reading further.
bool puedeSerNumero(const QString& t) {
    if (t.isEmpty()) return false;
    const QChar c = t.front();
    return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.') ||
           c == QLatin1Char(',');
}

} // namespace

CeldaHoja ClasificarCelda(const QString& texto) {
    CeldaHoja c;
    // The stored text is trimmed, but TextoAMoneda below reads the untrimmed original; an empty or
    // blank text fails puedeSerNumero and stays an empty text cell.
    c.texto = texto.trimmed();
    if (!puedeSerNumero(c.texto)) return c;
    bool valido = false;
    const double importe = TextoAMoneda(texto, &valido);
    // Only positive amounts become numbers; "0" and "-5" go on to the date reading and stay text
    // unless LeerFecha accepts them.
    if (valido && importe > 0) {
        c.tipo = CeldaHoja::Numero;
        c.numero = importe;
    } else if (const auto fecha = LeerFecha(c.texto)) {
        c.tipo = CeldaHoja::Fecha;
        c.fecha = *fecha;
    }
    return c;
}

CeldaHoja CeldaDeValor(const QVariant& valor) {
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
        // A null number falls to the end and becomes ClasificarCelda(""), an empty text cell.
        if (valor.isNull()) break;
        // Below 1e11 the sheet's text of a number keeps its four decimals, so the number is the
        // one that text reads as; larger ones go through the text.
        const double v = std::round(valor.toDouble() * 10000.0) / 10000.0;
        // Zero, negatives and values of 1e11 or more break out to the text path, so they end up
        // exactly as ClasificarCelda would classify their shown text.
        if (v > 0 && v < kMaximoDirecto) {
            CeldaHoja c;
            c.tipo = CeldaHoja::Numero;
            c.numero = v;
            return c;
        }
        break;
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        if (valor.isNull()) break;
        {
            CeldaHoja c;
            c.tipo = CeldaHoja::Fecha;
            c.fecha =
                valor.typeId() == QMetaType::QDate ? valor.toDate() : valor.toDateTime().date();
            // The date cell keeps the shown text as well, with the time when there is one.
            c.texto = TextoCelda(valor);
            return c;
        }
    default:
        break;
    }
    // Texts, booleans, nulls and the numbers rejected above are classified from the text the sheet
    // shows.
    return ClasificarCelda(TextoCelda(valor));
}

// Any code not listed below, including ones this switch does not know, is treated as text.
ClaseColumna ClaseDeTipo(int tipoAdo) {
    switch (tipoAdo) {
    case 2:   // smallint
    case 3:   // integer
    case 4:   // single
    case 5:   // double
    case 6:   // currency
    case 14:  // decimal
    case 16:  // tinyint
    case 17:  // unsigned tinyint
    case 18:  // unsigned smallint
    case 19:  // unsigned integer
    case 20:  // bigint
    case 21:  // unsigned bigint
    case 131: // numeric
    case 139: // variable numeric
        return ClaseColumna::Numero;
    case 7:   // date (automation)
    case 133: // date
    case 135: // date and time
        return ClaseColumna::Fecha;
    default:
        return ClaseColumna::Texto;
    }
}

namespace {

CeldaHoja celdaTexto(const QString& texto) {
    CeldaHoja c;
    c.texto = texto;
    return c;
}

CeldaHoja celdaNumero(double valor) {
    CeldaHoja c;
    c.tipo = CeldaHoja::Numero;
    // Unlike CeldaDeValor, sign does not matter here: -1.23456 rounds to -1.2346, while a
    // magnitude of 1e11 or more is kept as it is.
    c.numero = std::fabs(valor) < kMaximoDirecto ? std::round(valor * 10000.0) / 10000.0 : valor;
    return c;
}

// A date as the sheet shows it: dd/mm/yyyy, optionally followed by the time.
std::optional<QDate> fechaDeHoja(const QString& texto) {
    const QString t = texto.trimmed();
    static const QString formatos[] = {QStringLiteral("dd/MM/yyyy"),
                                       QStringLiteral("dd/MM/yyyy HH:mm:ss"),
                                       QStringLiteral("dd/MM/yyyy HH:mm")};
    for (const QString& f : formatos) {
        // Only the format of the same length is tried, so day and month need two digits:
        // "5/1/2023" (8 characters) matches none and is not a date, while "05/01/2023" (10) does.
        if (t.size() != f.size()) continue;
        const QDateTime momento = QDateTime::fromString(t, f);
        // Only the date part is kept; any time in the text is dropped from the cell value.
        if (momento.isValid()) return momento.date();
    }
    return std::nullopt;
}

CeldaHoja celdaFecha(const QDate& fecha, const QString& texto) {
    CeldaHoja c;
    c.tipo = CeldaHoja::Fecha;
    c.fecha = fecha;
    c.texto = texto;
    return c;
}

} // namespace

// A number column accepts any valid amount, zero and negatives included; a date column accepts
// only the sheet's own formats; a text column keeps the text untrimmed.
CeldaHoja CeldaDeTexto(const QString& texto, ClaseColumna clase) {
    switch (clase) {
    case ClaseColumna::Desconocida:
        return ClasificarCelda(texto);
    case ClaseColumna::Numero: {
        bool valido = false;
        const double importe = TextoAMoneda(texto, &valido);
        return valido ? celdaNumero(importe) : celdaTexto(texto);
    }
    case ClaseColumna::Fecha:
        if (const auto fecha = fechaDeHoja(texto)) return celdaFecha(*fecha, texto);
        return celdaTexto(texto);
    case ClaseColumna::Texto:
        break;
    }
    return celdaTexto(texto);
}

CeldaHoja CeldaDeValor(const QVariant& valor, ClaseColumna clase) {
    if (clase == ClaseColumna::Desconocida) return CeldaDeValor(valor);
    // Null is an empty text cell whatever the column's class.
    if (!valor.isValid() || valor.isNull()) return celdaTexto(QString());
    // Booleans are excluded so true/false go through their text instead of becoming 1 or 0; NaN
    // and infinities also go through the text.
    if (clase == ClaseColumna::Numero && EsTipoNumerico(valor) &&
        valor.typeId() != QMetaType::Bool && std::isfinite(valor.toDouble()))
        return celdaNumero(valor.toDouble());
    if (clase == ClaseColumna::Fecha) {
        if (valor.typeId() == QMetaType::QDate)
            return celdaFecha(valor.toDate(), TextoCelda(valor));
        if (valor.typeId() == QMetaType::QDateTime)
            return celdaFecha(valor.toDateTime().date(), TextoCelda(valor));
    }
    // What is left (a text value in a number or date column, or any value in a text column) is
    // read from the text the sheet shows.
    return CeldaDeTexto(TextoCelda(valor), clase);
}

QString TextoSeguroCsv(const QString& texto) {
    if (texto.isEmpty()) return texto;
    const QChar primero = texto.front();
    // A leading tab or carriage return is prefixed before any blank skipping, since the loop below
    // would skip it as a blank.
    if (primero == QLatin1Char('\t') || primero == QLatin1Char('\r'))
        return QLatin1Char('\'') + texto;
    for (const QChar c : texto) {
        // Leading blanks are passed over; the first non-blank character alone decides.
        if (c.isSpace()) continue;
        if (c == QLatin1Char('=') || c == QLatin1Char('@')) return QLatin1Char('\'') + texto;
        // A signed number ("-5", "+12,50") is a number, not a formula.
        if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
            bool numero = false;
            TextoAMoneda(texto, &numero);
            // The whole text is read as an amount: "-5" is kept unchanged, "-A1" becomes "'-A1".
            return numero ? texto : QLatin1Char('\'') + texto;
        }
        // Any other first character ends the scan and the text is returned unchanged.
        break;
    }
    return texto;
}
