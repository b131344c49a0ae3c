#include "report/FormatoReporte.h"
#include <QDate>
#include <QDateTime>
#include <cmath>

namespace {

bool EsNumero(const QVariant& v, double& numero) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        numero = v.toDouble();
        return std::isfinite(numero);
    case QMetaType::QString: {
        bool ok = false;
        numero = v.toString().trimmed().toDouble(&ok);
        return ok && std::isfinite(numero);
    }
    default:
        return false;
    }
}

QString Numero(double v, int decimales, const QLocale& locale) {
    // No "-0,00" for a tiny negative amount.
    const double escala = std::pow(10.0, decimales);
    if (std::round(v * escala) == 0.0) v = 0.0;
    return locale.toString(v, 'f', decimales);
}

} // namespace

QLocale LocaleReporte() {
    const QLocale sistema;
    if (sistema.language() == QLocale::C) return QLocale(QLocale::Spanish, QLocale::Argentina);
    return sistema;
}

QString TextoFormateado(const QVariant& valor, FormatoValor formato, const QLocale& locale) {
    if (!valor.isValid() || valor.isNull()) return QString();
    double numero = 0;
    switch (formato) {
    case FormatoValor::Codigo:
        return valor.toString().trimmed();
    case FormatoValor::Fecha: {
        const QDate fecha =
            valor.typeId() == QMetaType::QDateTime ? valor.toDateTime().date() : valor.toDate();
        return fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : valor.toString();
    }
    case FormatoValor::Importe:
        return EsNumero(valor, numero) ? Numero(numero, 2, locale) : valor.toString();
    case FormatoValor::Porcentaje:
        return EsNumero(valor, numero) ? Numero(numero, 2, locale) + QStringLiteral(" %")
                                       : valor.toString();
    case FormatoValor::Entero:
        return EsNumero(valor, numero) ? Numero(std::round(numero), 0, locale) : valor.toString();
    case FormatoValor::Numero:
    case FormatoValor::Texto:
        if ((formato == FormatoValor::Texto && valor.typeId() == QMetaType::QString) ||
            !EsNumero(valor, numero)) {
            if (valor.typeId() == QMetaType::QDate)
                return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
            return valor.toString();
        }
        {
            // Decimals only as needed, up to four.
            QString texto = Numero(numero, 4, locale);
            const QString coma = locale.decimalPoint();
            if (texto.contains(coma)) {
                while (texto.endsWith(u'0'))
                    texto.chop(1);
                if (texto.endsWith(coma)) texto.chop(coma.size());
            }
            return texto;
        }
    }
    return valor.toString();
}

QString Rellenar(const Plantilla& plantilla, const std::function<QVariant(const QString&)>& valor,
                 const QLocale& locale) {
    QString texto;
    for (const PiezaPlantilla& p : plantilla)
        texto += p.esCampo ? TextoFormateado(valor(p.texto), p.formato, locale) : p.texto;
    return texto;
}
