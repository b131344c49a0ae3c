/*
 * Formats numbers for the windows by taking TextoNumero's plain text and putting the workstation's
 * decimal sign in place of its '.'. FormaEscrita uses the same locale, but Spanish (Argentina)
 * under the bare C locale.
 */
#include "platform/TextoRegional.h"
#include "platform/Controles.h"
#include <QLocale>

QLocale FormaDelPuesto() {
    return QLocale();
}

QLocale FormaEscrita() {
    const QLocale forma = FormaDelPuesto();
    if (forma.language() == QLocale::C) return QLocale(QLocale::Spanish, QLocale::Argentina);
    return forma;
}

FormaRegional::FormaRegional() {
    const QString separador = FormaDelPuesto().decimalPoint();
    // The sign is kept only when it differs from '.', so an empty separador_ lets Numero leave the
    // plain text untouched.
    if (separador != QLatin1String(".")) separador_ = separador;
}

QString FormaRegional::Numero(double valor) const {
    QString texto = TextoNumero(valor);
    if (!separador_.isEmpty()) {
        // Only the first '.' is replaced. The plain form has no thousands groups, so "12.5" under
        // a ',' locale becomes "12,5".
        const qsizetype punto = texto.indexOf(QLatin1Char('.'));
        if (punto >= 0) texto.replace(punto, 1, separador_);
    }
    return texto;
}

QString FormaRegional::Valor(const QVariant& valor) const {
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        if (valor.isNull()) return QString();
        return Numero(valor.toDouble());
    default:
        return TextoValor(valor);
    }
}

QString TextoNumeroRegional(double valor) {
    return FormaRegional().Numero(valor);
}

QString TextoValorRegional(const QVariant& valor) {
    return FormaRegional().Valor(valor);
}
