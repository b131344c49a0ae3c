#pragma once
#include "platform/Texto.h"
#include "report/DefinicionReporte.h"
#include <QLocale>
#include <QString>
#include <QVariant>
#include <functional>

// The clerk's regional form for numbers: the system's locale, or Spanish (Argentina) when the
// system has none (the "C" locale of a bare server or scheduled job).
QLocale LocaleReporte();

// Values as a report shows them, in one regional form. Amounts are the bulk of a price list, so
// numbers are written here directly (same text as QLocale's, several times faster) whenever the
// locale groups thousands in threes.
class FormatoRegional {
public:
    explicit FormatoRegional(const QLocale& locale = LocaleReporte());

    // A number with `decimales` decimals, thousands grouped.
    QString Numero(double valor, int decimales) const;
    // A value in `formato` (Null and invalid values show nothing). Amounts and percentages show
    // every decimal they hold up to four, never fewer than `decimales` (at least two): a column
    // passes the most its amounts hold (DecimalesImporte) so that they stay aligned.
    QString Texto(const QVariant& valor, FormatoValor formato, int decimales = 2) const;
    const QLocale& Locale() const { return locale_; }

private:
    QLocale locale_;
    QString coma_, miles_, menos_;
    bool directo_ = false;
};

// Formats that show a value as an amount (importe, porcentaje).
bool EsFormatoImporte(FormatoValor formato);

// Decimals an amount shows: those it holds, at least two and at most four (0.0125 shows four,
// 12.5 two). A value that is no number counts two.
int DecimalesImporte(const QVariant& valor);

// The text of a template: each named piece asks `valor` for its value and formats it.
QString Rellenar(const Plantilla& plantilla, const std::function<QVariant(const QString&)>& valor,
                 const FormatoRegional& formato);
