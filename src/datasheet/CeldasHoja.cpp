#include "datasheet/CeldasHoja.h"
#include "datasheet/SentenciasGrilla.h"
#include "platform/Controles.h"
#include "platform/Texto.h"
#include <QDateTime>

QString TextoCelda(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return QString();
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return TextoNumero(valor.toDouble()).replace(QLatin1Char('.'), QLatin1Char(','));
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

CeldaHoja ClasificarCelda(const QString& texto) {
    CeldaHoja c;
    c.texto = texto.trimmed();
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
