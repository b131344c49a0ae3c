/*
 * Rounds doubles to a set number of decimals using the shortest decimal digits that read back as
 * the same double, never binary arithmetic. TextoDecimal builds the text with QString;
 * RedondearDecimal repeats the same cut and carry on a char buffer with to_chars and from_chars,
 * and falls back to TextoDecimal's text when the buffer cannot hold the digits. DecimalesDe counts
 * decimals from TextoDecimal's text. Every function rounds the magnitude, halves up, and puts the
 * sign back only on a non-zero result.
 */
#include "platform/Decimales.h"
#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Adds one to a text of decimal digits ("0999" -> "1000", "99" -> "100").
void SumarUno(QString& digitos) {
    // Walks from the last digit, turning each 9 into 0 until a smaller digit can be raised; when
    // every digit was 9 a leading 1 is added, e.g. "99" becomes "00" and then "100".
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        if (digitos[i] == u'9') {
            digitos[i] = u'0';
        } else {
            digitos[i] = QChar(digitos[i].unicode() + 1);
            return;
        }
    }
    digitos.prepend(u'1');
}

} // namespace

QString TextoDecimal(double valor, int decimales) {
    if (!std::isfinite(valor)) return QString();
    // Out-of-range counts take the nearest bound: -3 works as 0, 20 as 15.
    decimales = std::clamp(decimales, 0, 15);
    // Fixed notation, shortest digits that read back as the same double.
    const QString corto = QString::number(std::fabs(valor), 'f', QLocale::FloatingPointShortest);
    const qsizetype punto = corto.indexOf(u'.');
    QString entero = punto < 0 ? corto : corto.left(punto);
    QString fraccion = punto < 0 ? QString() : corto.mid(punto + 1);
    // Example: 2.675 at 2 gives entero "2" and fraccion "675"; the cut digit is '5', so "267"
    // becomes "268" and the result is "2.68".
    if (fraccion.size() > decimales) {
        const bool subir = fraccion.at(decimales) >= u'5';
        QString cifras = entero + fraccion.left(decimales);
        if (subir) SumarUno(cifras);
        // The carry can lengthen the digits, so the split counts from the right: 9.996 at 2 gives
        // "999", then "1000", so "10" and "00".
        entero = cifras.left(cifras.size() - decimales);
        fraccion = cifras.right(decimales);
    } else {
        fraccion = fraccion.leftJustified(decimales, u'0');
    }
    if (entero.isEmpty()) entero = QStringLiteral("0");
    QString texto = decimales > 0 ? entero + u'.' + fraccion : entero;
    // A negative value that rounds to nothing, such as -0.001 at 2 giving "0.00", gets no minus
    // sign.
    const bool cero =
        std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c == u'0' || c == u'.'; });
    if (valor < 0 && !cero) texto.prepend(u'-');
    return texto;
}

double RedondearDecimal(double valor, int decimales) {
    if (!std::isfinite(valor)) return valor;
    decimales = std::clamp(decimales, 0, 15);
    // TextoDecimal's rounding done on a buffer of characters: the shortest digits of the
    // magnitude, cut at `decimales` and carried up from a 5, read back. Values too large for
    // the buffer take the texts' way.
    char cifras[72];
    // Writing starts one char in, leaving a spare slot in front for a carry that adds a digit
    // (99.96 at 1 becomes 100.0).
    const std::to_chars_result corto = std::to_chars(cifras + 1, cifras + sizeof cifras,
                                                     std::fabs(valor), std::chars_format::fixed);
    if (corto.ec != std::errc()) return TextoDecimal(valor, decimales).toDouble();
    char* inicio = cifras + 1;
    char* fin = corto.ptr;
    char* const punto = std::find(inicio, fin, '.');
    // With no more fraction digits than asked for, the digits are read back unchanged.
    if (punto != fin && fin - punto - 1 > decimales) {
        const bool subir = punto[1 + decimales] >= '5';
        // At 0 decimals the point is dropped along with the fraction.
        fin = decimales > 0 ? punto + 1 + decimales : punto;
        // The carry skips the point and, when it runs past the first digit, writes 1 into the
        // spare slot: 9.96 at 1 cuts to "9.9", then "0.0", then "10.0".
        for (char* c = fin - 1; subir; --c) {
            if (c < inicio) {
                *--inicio = '1';
                break;
            }
            if (*c == '.') continue;
            if (*c != '9') {
                ++*c;
                break;
            }
            *c = '0';
        }
    }
    double redondeado = 0;
    const std::from_chars_result leido = std::from_chars(inicio, fin, redondeado);
    if (leido.ec != std::errc()) return TextoDecimal(valor, decimales).toDouble();
    return valor < 0 && redondeado != 0 ? -redondeado : redondeado;
}

int DecimalesDe(double valor, int maximo) {
    if (maximo <= 0 || !std::isfinite(valor)) return 0;
    const QString t = TextoDecimal(valor, maximo);
    // Counts down from `maximo` once for each trailing zero of the rounded text: 12.5 at 4 is
    // "12.5000", so 1; 0.00001 rounds to "0.0000", so 0.
    int n = maximo;
    for (qsizetype i = t.size() - 1; n > 0 && t.at(i) == u'0'; --i)
        --n;
    return n;
}
