/*
 * Turns report values into text in one regional form. The FormatoRegional constructor writes a few
 * sample numbers its own way and compares each with QLocale's text, and turns on its own writing
 * only if every sample matches. Numero then builds digits, separators and decimals by hand, or
 * hands the number to QLocale. Texto picks the shape by FormatoValor, using DecimalesImporte so
 * amounts show the decimals they hold. Rellenar joins a template's fixed pieces with its fields'
 * formatted values.
 */
#include "report/FormatoReporte.h"
#include "platform/Decimales.h"
#include "platform/TextoRegional.h"
#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace {

// The value as a number, when it is one or a text that reads as one.
bool EsNumero(const QVariant& v, double& numero) {
    bool ok = EsTipoNumerico(v);
    if (ok)
        numero = v.toDouble();
    else if (v.typeId() == QMetaType::QString)
        numero = v.toString().trimmed().toDouble(&ok);
    // Values that are not finite, whether numeric or read from text, count as no number, so
    // callers fall back to the value's own text.
    return ok && std::isfinite(numero);
}

QString Fecha(const QVariant& valor) {
    const QDate fecha =
        valor.typeId() == QMetaType::QDateTime ? valor.toDateTime().date() : valor.toDate();
    // A value that is no valid date, such as free text, shows as its own text.
    return fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : valor.toString();
}

} // namespace

bool EsFormatoImporte(FormatoValor formato) {
    return formato == FormatoValor::Importe || formato == FormatoValor::Porcentaje;
}

int DecimalesImporte(const QVariant& valor) {
    double numero = 0;
    if (!valor.isValid() || valor.isNull() || !EsNumero(valor, numero)) return 2;
    const double a = std::abs(numero);
    // Below 1e11 the amount times 10000 stays under 1e15, where a double holds every integer, so
    // rounding to ten-thousandths is exact.
    if (a < 1e11) {
        // Ten-thousandths: exact for every amount of four decimals or fewer.
        const long long n = std::llround(a * 10000.0);
        // 12.5 gives n = 125000, a multiple of 100: two decimals. 1.235 gives 12350: three. 0.0125
        // gives 125: four. Anything past the fourth decimal is rounded away.
        return n % 100 == 0 ? 2 : n % 10 == 0 ? 3 : 4;
    }
    return std::max(2, DecimalesDe(numero));
}

QLocale LocaleReporte() {
    return FormaEscrita();
}

FormatoRegional::FormatoRegional(const QLocale& locale)
    : locale_(locale), coma_(locale.decimalPoint()), miles_(locale.groupSeparator()),
      menos_(locale.negativeSign()) {
    // Written directly only where that gives QLocale's own text.
    directo_ = true;
    // The samples cover a negative, several thousands groups, zero, and 999999999.994, which
    // rounds up into a new thousands group with no decimals. One mismatch leaves directo_ false,
    // and Numero then always defers to QLocale.
    for (double prueba : {-1234567.891, 1000.0, 12.5, 0.0, 999999999.994})
        for (int decimales : {0, 2, 4})
            directo_ =
                directo_ && Numero(prueba, decimales) == locale_.toString(prueba, 'f', decimales);
}

QString FormatoRegional::Numero(double valor, int decimales) const {
    const double escala = std::pow(10.0, decimales);
    // No "-0,00" for a tiny negative amount.
    if (std::round(valor * escala) == 0.0) valor = 0.0;
    // From 9e15 units on, the scaled amount nears the largest integer a double holds exactly, so
    // QLocale writes it instead.
    if (!directo_ || std::abs(valor) * escala >= 9e15)
        return locale_.toString(valor, 'f', decimales);
    const long long unidades = std::llround(std::abs(valor) * escala);
    // 1234.567 with two decimals: unidades = 123457, entero = 1234, and the remainder below is 57.
    const long long entero = unidades / static_cast<long long>(escala);
    QString digitos = QString::number(entero);
    QString texto;
    texto.reserve(digitos.size() + digitos.size() / 3 + decimales + 3);
    if (valor < 0) texto += menos_;
    const qsizetype n = digitos.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes before each digit that starts a three-digit group counted from the
        // right. For "1234567" (n = 7) that is before i = 1 and i = 4, giving 1.234.567 with a
        // point separator.
        if (i > 0 && (n - i) % 3 == 0) texto += miles_;
        texto += digitos.at(i);
    }
    if (decimales > 0) {
        texto += coma_;
        const long long resto = unidades % static_cast<long long>(escala);
        // Restores the leading zeros of the decimals: a remainder of 5 with two decimals is
        // written 05.
        texto += QString::number(resto).rightJustified(decimales, u'0');
    }
    return texto;
}

QString FormatoRegional::Texto(const QVariant& valor, FormatoValor formato, int decimales) const {
    if (!valor.isValid() || valor.isNull()) return QString();
    double numero = 0;
    switch (formato) {
    case FormatoValor::Codigo:
        return valor.toString().trimmed();
    case FormatoValor::Fecha:
        return Fecha(valor);
    case FormatoValor::Importe:
    case FormatoValor::Porcentaje: {
        if (!EsNumero(valor, numero)) return valor.toString();
        // Takes the column's decimals or the value's own, whichever is more, kept between two and
        // four. A column of 3 with 12.5 gives three decimals.
        const int n = std::clamp(std::max(decimales, DecimalesImporte(valor)), 2, 4);
        return formato == FormatoValor::Importe ? Numero(numero, n)
                                                : Numero(numero, n) + QStringLiteral(" %");
    }
    case FormatoValor::Entero:
        return EsNumero(valor, numero) ? Numero(std::round(numero), 0) : valor.toString();
    case FormatoValor::Numero:
    case FormatoValor::Texto:
        if (valor.typeId() == QMetaType::QDate || valor.typeId() == QMetaType::QDateTime)
            return Fecha(valor);
        // A Texto field keeps a string as typed even if it reads as a number. A Numero field
        // rewrites such a string in the regional form.
        if ((formato == FormatoValor::Texto && valor.typeId() == QMetaType::QString) ||
            !EsNumero(valor, numero))
            return valor.toString();
        {
            // Decimals only as needed, up to four.
            QString texto = Numero(numero, 4);
            // Trailing zeros go, then a bare comma: 12,5000 becomes 12,5 and 7,0000 becomes 7.
            if (texto.contains(coma_)) {
                while (texto.endsWith(u'0'))
                    texto.chop(1);
                if (texto.endsWith(coma_)) texto.chop(coma_.size());
            }
            return texto;
        }
    }
    return valor.toString();
}

QString Rellenar(const Plantilla& plantilla, const std::function<QVariant(const QString&)>& valor,
                 const FormatoRegional& formato) {
    QString texto;
    for (const PiezaPlantilla& p : plantilla)
        texto += p.esCampo ? formato.Texto(valor(p.texto), p.formato) : p.texto;
    return texto;
}
