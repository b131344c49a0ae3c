#include "platform/Citas.h"
#include <QLocale>

QString CitaBreve(const QString& texto, int largo) {
    if (texto.size() <= largo) return QStringLiteral("«") + texto + QStringLiteral("»");
    return QStringLiteral("«") + texto.left(largo) + QStringLiteral("…» (") +
           QLocale(QLocale::Spanish, QLocale::Argentina).toString(qlonglong(texto.size())) +
           QStringLiteral(" caracteres)");
}

QString CitasBreves(const QStringList& textos, int largo) {
    QStringList citas;
    for (const QString& t : textos)
        citas << CitaBreve(t, largo);
    return citas.join(QStringLiteral(", "));
}
