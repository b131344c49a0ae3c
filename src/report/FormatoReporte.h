#pragma once
#include "report/DefinicionReporte.h"
#include <QLocale>
#include <QString>
#include <QVariant>
#include <functional>

// The clerk's regional form for numbers: the system's locale, or Spanish (Argentina) when the
// system has none (the "C" locale of a bare server or scheduled job).
QLocale LocaleReporte();

// A value as the report shows it in `formato` (Null and invalid values show nothing).
QString TextoFormateado(const QVariant& valor, FormatoValor formato, const QLocale& locale);

// The text of a template: each named piece asks `valor` for its value and formats it.
QString Rellenar(const Plantilla& plantilla, const std::function<QVariant(const QString&)>& valor,
                 const QLocale& locale);
