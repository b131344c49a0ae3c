/*
 * Reads the lookup column-width file one line at a time. A small field reader splits each line
 * into table and widths. The widths of every record that names the table are gathered, and later
 * records overwrite earlier values column by column.
 */
#include "lookup/AnchosConsulta.h"
#include "platform/Texto.h"
#include <QFile>
#include <QTextStream>

namespace {

// One field from `pos`: between double quotes when it starts with one, else up to the next
// comma. `pos` ends after the field's comma (or at the end of the line).
QString campo(const QString& linea, qsizetype& pos) {
    // Leading blanks are skipped before the opening quote is looked for.
    while (pos < linea.size() && linea.at(pos) == QLatin1Char(' '))
        ++pos;
    QString valor;
    if (pos < linea.size() && linea.at(pos) == QLatin1Char('"')) {
        // An unclosed quote takes the rest of the line as the field.
        const qsizetype cierre = linea.indexOf(QLatin1Char('"'), pos + 1);
        const qsizetype fin = cierre < 0 ? linea.size() : cierre;
        valor = linea.mid(pos + 1, fin - pos - 1);
        pos = cierre < 0 ? linea.size() : cierre + 1;
        // Text between the closing quote and the next comma is dropped: `"T" x,5|` gives T, and
        // reading resumes at "5|".
        const qsizetype coma = linea.indexOf(QLatin1Char(','), pos);
        pos = coma < 0 ? linea.size() : coma + 1;
        return valor;
    }
    const qsizetype coma = linea.indexOf(QLatin1Char(','), pos);
    const qsizetype fin = coma < 0 ? linea.size() : coma;
    // Only unquoted fields are trimmed; quoted ones keep their inner blanks.
    valor = linea.mid(pos, fin - pos).trimmed();
    pos = coma < 0 ? linea.size() : coma + 1;
    return valor;
}

} // namespace

bool PartirRegistroAnchos(const QString& linea, QString& tabla, QString& anchos) {
    // Only the first two fields are read, so anything after a third comma is ignored.
    if (!linea.contains(QLatin1Char(','))) return false;
    qsizetype pos = 0;
    tabla = campo(linea, pos);
    anchos = campo(linea, pos);
    return true;
}

QList<double> LeerAnchosConsulta(const QString& ruta, const QString& tabla) {
    QList<double> anchos;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return anchos;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString linea = in.readLine();
        if (linea.trimmed().isEmpty()) continue;
        QString nombre;
        QString resto;
        // A line without a comma ends the whole read; widths gathered so far are still returned.
        if (!PartirRegistroAnchos(linea, nombre, resto)) break;
        if (nombre.trimmed().compare(tabla.trimmed(), Qt::CaseInsensitive) != 0) continue;
        for (qsizetype i = 0;; ++i) {
            const qsizetype barra = resto.indexOf(QLatin1Char('|'));
            // Text after the last "|" is ignored: "300|400" yields one width, 300.
            if (barra < 0) break;
            const double ancho = TextoAMoneda(resto.left(barra));
            // Column i of a later record overwrites column i; columns the later record lacks keep
            // their earlier values. "T,100|200|" followed by "T,150|" gives 150, 200.
            if (i < anchos.size())
                anchos[i] = ancho;
            else
                anchos.append(ancho);
            resto = resto.mid(barra + 1);
        }
    }
    return anchos;
}
