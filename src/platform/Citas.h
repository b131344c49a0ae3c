#pragma once
#include <QString>
#include <QStringList>

// A text quoted for a message or a log line: "«texto»", or, when it is longer than `largo`
// characters, its first `largo` characters, "…" and its whole length ("«AAAA…» (200.000.000
// caracteres)"), so that no stored, typed or read text of any size is ever shown or logged whole.
// Line ends and tabs show as blanks; a character outside the basic plane is never cut in two.
QString CitaBreve(const QString& texto, int largo = 40);
// Each text of the list quoted so, separated by ", ".
QString CitasBreves(const QStringList& textos, int largo = 40);

// Characters a quoted spreadsheet cell shows before it is cut.
constexpr int kCaracteresCita = 30;
// A spreadsheet cell's text quoted so.
inline QString CitaCelda(const QString& texto) { return CitaBreve(texto, kCaracteresCita); }

// A whole number with its thousands grouped by points, as the messages write counts: 16.777.200.
QString CifraAgrupada(qint64 numero);
