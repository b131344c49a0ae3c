#include "tariffs/ImportesRegionales.h"
#include <QLocale>
#include <cmath>
#include <limits>

namespace {

// "1234567.891" in the workstation's form: "1.234.567,891" under Spanish conventions.
QString regional(const QString& comun) {
    const QLocale local;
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
    for (qsizetype i = entero.size() - 3; i > 0; i -= 3)
        entero.insert(i, local.groupSeparator());
    return signo + entero + (decimales.isEmpty() ? QString() : local.decimalPoint() + decimales);
}

} // namespace

double Redondear(double valor, int decimales) {
    const double escala = std::pow(10.0, decimales);
    // The nearest representation of the decimal the value stands for, then half away from zero.
    return std::round(valor * escala * (1.0 + 4 * std::numeric_limits<double>::epsilon())) / escala;
}

QString ImporteRegional(double valor, int decimales) {
    const double r = Redondear(valor, decimales);
    return regional(QString::number(r == 0 ? 0.0 : r, 'f', decimales));
}

QString NumeroRegional(double valor) {
    QString t = QString::number(Redondear(valor, 4), 'f', 4);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    if (t == QLatin1String("-0")) t = QStringLiteral("0");
    return regional(t);
}
