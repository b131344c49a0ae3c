/*
 * Text helpers for messages: CifraAgrupada groups digits by threes, CitaBreve quotes one text cut
 * to a length and adds its grouped size, and CitasBreves joins several such quotes.
 */
#include "platform/Citas.h"

QString CifraAgrupada(qint64 numero) {
    const QString digitos = QString::number(numero).remove(QLatin1Char('-'));
    QString r;
    r.reserve(digitos.size() + digitos.size() / 3 + 1);
    if (numero < 0) r += QLatin1Char('-');
    for (qsizetype i = 0; i < digitos.size(); ++i) {
        // A point goes before each digit that has a multiple of three digits after it: "1234567"
        // gives 1.234.567.
        if (i > 0 && (digitos.size() - i) % 3 == 0) r += QLatin1Char('.');
        r += digitos.at(i);
    }
    return r;
}

QString CitaBreve(const QString& texto, int largo) {
    const bool larga = texto.size() > largo;
    qsizetype corte = larga ? largo : texto.size();
    // Backing off one character keeps a surrogate pair whole.
    if (larga && corte > 0 && texto.at(corte - 1).isHighSurrogate()) --corte;
    QString cita = texto.left(corte);
    for (QChar& c : cita)
        if (c == u'\r' || c == u'\n' || c == u'\t') c = QLatin1Char(' ');
    if (!larga) return QStringLiteral("«") + cita + QStringLiteral("»");
    return QStringLiteral("«") + cita + QStringLiteral("…» (") + CifraAgrupada(texto.size()) +
           QStringLiteral(" caracteres)");
}

QString CitasBreves(const QStringList& textos, int largo) {
    QStringList citas;
    for (const QString& t : textos)
        citas << CitaBreve(t, largo);
    return citas.join(QStringLiteral(", "));
}
