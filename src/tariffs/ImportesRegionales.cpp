/*
 * Converts the plain decimal text that TextoDecimal writes (a point before the decimals, a leading
 * minus) into the workstation's form. regional splits it at the point, sets the sign aside, groups
 * the integer digits and rejoins them with the local decimal sign. The public functions only
 * choose how many decimals TextoDecimal writes.
 */
#include "tariffs/ImportesRegionales.h"
#include "platform/Decimales.h"
#include "platform/TextoRegional.h"
#include <cmath>

namespace {

// "1234567.891" in the workstation's form: "1.234.567,891" under Spanish conventions.
QString regional(const QString& comun) {
    const QLocale local = FormaDelPuesto();
    QString entero = comun;
    QString decimales;
    const qsizetype punto = comun.indexOf(QLatin1Char('.'));
    if (punto >= 0) {
        entero = comun.left(punto);
        decimales = comun.mid(punto + 1);
    }
    QString signo;
    if (entero.startsWith(QLatin1Char('-'))) {
        signo = QStringLiteral("-");
        entero.remove(0, 1);
    }
    // The separators go in from the right, every three digits, and the loop stops before index 0,
    // so there is never a leading separator. For "1234567" (size 7) they go in at 4 and then 1,
    // giving "1.234.567" under Spanish conventions.
    for (qsizetype i = entero.size() - 3; i > 0; i -= 3)
        entero.insert(i, local.groupSeparator());
    return signo + entero + (decimales.isEmpty() ? QString() : local.decimalPoint() + decimales);
}

} // namespace

double Redondear(double valor, int decimales) {
    return RedondearDecimal(valor, decimales);
}

QString ImporteRegional(double valor, int decimales) {
    return regional(TextoDecimal(valor, decimales));
}

QString NumeroRegional(double valor) {
    return regional(TextoDecimal(valor, DecimalesDe(valor)));
}

QString PorcentajeRegional(const std::optional<double>& cambio) {
    // The change is rounded to hundredths first, so NumeroRegional, which drops trailing zeros,
    // shows at most two decimals.
    return cambio ? NumeroRegional(std::round(*cambio * 100.0) / 100.0) + QStringLiteral(" %")
                  : QString();
}
