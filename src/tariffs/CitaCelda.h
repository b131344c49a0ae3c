#pragma once
#include <QString>

// How a cell's text goes into a message: between «» and whole when it is short; its first
// characters, "…" and its length when it is long ("«AAAA…» (200.000.000 caracteres)"), so that a
// huge cell never reaches a message box or a report line whole. Line ends and tabs show as blanks.
QString CitaCelda(const QString& texto);

// Characters a quoted cell shows before it is cut.
constexpr int kCaracteresCita = 30;

// A whole number with its thousands grouped by points, as the messages write counts: 16.777.200.
QString CifraAgrupada(qint64 numero);
