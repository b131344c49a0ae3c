#pragma once
#include <QString>
#include <QStringList>

// Key columns of a replicated table (up to six), in the order the caller's values follow them.
// "@ADMIN_" (any case) is removed from the name first; names compare without regard to case.
// A table no rule names has no key columns (the band table PORTEZONAENCO among them): the
// result is empty.
QStringList ClavesTabla(const QString& tabla);
