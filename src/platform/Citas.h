#pragma once
#include <QString>
#include <QStringList>

// A text quoted for a message or a log line: "«texto»", or, when it is longer than `largo`
// characters, its first `largo` characters, "…" and its whole length ("«AAAA…» (200.000
// caracteres)"), so that no stored or typed text of any size is ever shown or logged whole.
QString CitaBreve(const QString& texto, int largo = 40);
// Each text of the list quoted so, separated by ", ".
QString CitasBreves(const QStringList& textos, int largo = 40);
