#include "datasheet/CeldasHoja.h"
#include "datasheet/SentenciasGrilla.h"
#include "platform/Controles.h"
#include "platform/Texto.h"
#include "platform/TextoRegional.h"
#include <QDateTime>
#include <cmath>

QString TextoNumeroHoja(double valor) {
    QString texto = TextoNumero(valor);
    const QString decimal = FormaEscrita().decimalPoint();
    if (decimal != QLatin1String(".")) texto.replace(QLatin1Char('.'), decimal);
    return texto;
}

QString TextoCelda(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return QString();
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return TextoNumeroHoja(valor.toDouble());
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime momento = valor.toDateTime();
        return momento.time() == QTime(0, 0)
                   ? momento.date().toString(QStringLiteral("dd/MM/yyyy"))
                   : momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    default:
        return TextoValor(valor);
    }
}

namespace {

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
    c.texto = texto.trimmed();
    if (!puedeSerNumero(c.texto)) return c;
    bool valido = false;
    const double importe = TextoAMoneda(texto, &valido);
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
        if (valor.isNull()) break;
        // Below 1e11 the sheet's text of a number keeps its four decimals, so the number is the
        // one that text reads as; larger ones go through the text.
        const double v = std::round(valor.toDouble() * 10000.0) / 10000.0;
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
            c.texto = TextoCelda(valor);
            return c;
        }
    default:
        break;
    }
    return ClasificarCelda(TextoCelda(valor));
}
