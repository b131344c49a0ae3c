#include "platform/TextoRegional.h"
#include "platform/Controles.h"
#include <QLocale>

namespace {

QString ConSeparadorRegional(QString texto) {
    const QString separador = QLocale().decimalPoint();
    if (separador != QLatin1String(".")) {
        const qsizetype punto = texto.indexOf(QLatin1Char('.'));
        if (punto >= 0) texto.replace(punto, 1, separador);
    }
    return texto;
}

} // namespace

QString TextoNumeroRegional(double valor) {
    return ConSeparadorRegional(TextoNumero(valor));
}

QString TextoValorRegional(const QVariant& valor) {
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        if (valor.isNull()) return QString();
        return TextoNumeroRegional(valor.toDouble());
    default:
        return TextoValor(valor);
    }
}
