/*
 * Small helpers shared by the start-up code: a lenient boolean reader, the family's date and time
 * patterns, and a file check that works by actually opening the file.
 */
#include "startup/ValoresCompartidos.h"

#include <QFile>
#include <QFileInfo>

bool LeerBooleano(const QString& texto, bool porDefecto) {
    const QString t = texto.toUpper();
    // With porDefecto true, anything outside the false list reads as true, so "" or "X" both read
    // as true. The other branch mirrors this.
    if (porDefecto) {
        static const QString falsos[] = {QStringLiteral("FALSE"), QStringLiteral("FALSO"),
                                         QStringLiteral("0"), QStringLiteral("NO"),
                                         QStringLiteral("N")};
        for (const QString& f : falsos)
            if (t == f) return false;
        return true;
    }
    static const QString verdaderos[] = {QStringLiteral("TRUE"), QStringLiteral("VERDADERO"),
                                         QStringLiteral("1"), QStringLiteral("SI"),
                                         QStringLiteral("S")};
    for (const QString& v : verdaderos)
        if (t == v) return true;
    return false;
}

QString FormatoFechaHora() {
    return QStringLiteral("dd/MM/yy HH:mm");
}
QString FormatoFecha() {
    return QStringLiteral("dd/MM/yy");
}
QString FormatoHora() {
    return QStringLiteral("HH:mm");
}

bool ExisteArchivo(const QString& ruta) {
    // Every double quote is removed, not only the surrounding pair, so "\"/r/a b.rpt\"" is checked
    // as /r/a b.rpt.
    const QString limpia = QString(ruta).remove(u'"');
    if (limpia.isEmpty()) return false;
    if (QFileInfo(limpia).isDir()) return false;
    QFile f(limpia);
    const bool abierto = f.open(QIODevice::ReadOnly | QIODevice::Text);
    f.close();
    return abierto;
}
