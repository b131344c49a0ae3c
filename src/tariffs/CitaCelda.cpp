/*
 * Formats cell text for messages. CitaCelda keeps at most kCaracteresCita characters, turns CR, LF
 * and tab into blanks, and for longer text adds an ellipsis and the full length grouped by
 * CifraAgrupada.
 */
#include "tariffs/CitaCelda.h"

QString CifraAgrupada(qint64 numero) {
    const QString digitos = QString::number(numero < 0 ? -numero : numero);
    QString r;
    r.reserve(digitos.size() + digitos.size() / 3 + 1);
    if (numero < 0) r += QLatin1Char('-');
    for (qsizetype i = 0; i < digitos.size(); ++i) {
        // A point goes before each digit whose count of remaining digits is a multiple of 3:
        // 1234567 gives 1.234.567.
        if (i > 0 && (digitos.size() - i) % 3 == 0) r += QLatin1Char('.');
        r += digitos.at(i);
    }
    return r;
}

QString CitaCelda(const QString& texto) {
    const bool larga = texto.size() > kCaracteresCita;
    qsizetype corte = larga ? kCaracteresCita : texto.size();
    // A character outside the basic plane is never split in two.
    if (larga && texto.at(corte - 1).isHighSurrogate()) --corte;
    QString cita = texto.left(corte);
    for (QChar& c : cita)
        if (c == u'\r' || c == u'\n' || c == u'\t') c = QLatin1Char(' ');
    if (!larga) return QStringLiteral("«") + cita + QStringLiteral("»");
    return QStringLiteral("«") + cita + QStringLiteral("…» (") + CifraAgrupada(texto.size()) +
           QStringLiteral(" caracteres)");
}
