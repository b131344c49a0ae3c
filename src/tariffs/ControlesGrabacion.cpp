/*
 * Checks the grid model row by row and returns at the first problem it finds. Within a row it
 * checks the quantity, then its uniqueness, then each amount from left to right. Model index i is
 * reported as grid row i + 1, because the model holds data rows only.
 */
#include "tariffs/ControlesGrabacion.h"
#include "platform/NumeroTecleado.h"
#include "tariffs/GrillaTarifas.h"
#include <QHash>
#include <cmath>

namespace {

// "ROSARIO (2)": the destination of a grid column.
QString destino(const GrillaTarifas& g, int columna) {
    // The header's last 4 characters are the code and the rest is the description; a header
    // shorter than 4 characters gives an empty description.
    const QString h = g.TextMatrix(0, columna);
    return h.left(std::max<qsizetype>(0, h.size() - 4)).trimmed() + QStringLiteral(" (") +
           h.right(4).trimmed() + QLatin1Char(')');
}

QString fila(int r) {
    return QStringLiteral("la fila ") + QString::number(r);
}

} // namespace

ProblemaGrilla RevisarGrilla(const GrillaTarifas& g) {
    const ModeloGrilla& m = g.Modelo();
    QHash<qint64, int> cantidades; // quantity in ten-thousandths -> grid row
    for (int i = 0; i < m.Filas(); ++i) {
        const int r = i + 1;
        const QString texto = m.Celda(i, 0).trimmed();
        int primerImporte = -1;
        // The first non-blank amount column, from 2 on; it only decides whether a bad quantity
        // matters and which destination the message names.
        for (int c = 2; c < m.Columnas() && primerImporte < 0; ++c)
            if (!m.Celda(i, c).trimmed().isEmpty()) primerImporte = c;
        const NumeroTecleado q = LeerNumeroTecleado(texto);
        // An empty or unreadable quantity is a problem only when the row has amounts; otherwise
        // the row is skipped, as the save skips it.
        if (q.vacio() || q.rechazado()) {
            if (primerImporte >= 0)
                return {r, 0,
                        QStringLiteral("La fila ") + QString::number(r) +
                            QStringLiteral(" tiene importes (destino ") +
                            destino(g, primerImporte) +
                            QStringLiteral(") pero no «Cant. Hasta»: no se grabarían.\r\nInforme "
                                           "la cantidad o borre la fila.")};
            continue;
        }
        if (!(q.valor > 0)) {
            if (primerImporte >= 0)
                return {r, 0,
                        QStringLiteral("La «Cant. Hasta» de ") + fila(r) + QStringLiteral(" es ") +
                            texto +
                            QStringLiteral(": debe ser mayor que 0 (con ella sus importes no se "
                                           "grabarían).")};
            continue;
        }
        // Duplicates are compared in ten-thousandths: 10 and 10.00001 both give 100000 and are
        // reported as repeated.
        const qint64 clave = std::llround(q.valor * 10000.0);
        if (const auto previa = cantidades.constFind(clave); previa != cantidades.constEnd())
            return {r, 0,
                    QStringLiteral("La «Cant. Hasta» ") + texto + QStringLiteral(" de ") + fila(r) +
                        QStringLiteral(" ya está en ") + fila(previa.value()) +
                        QStringLiteral(": cada cantidad va una sola vez en la lista.")};
        cantidades.insert(clave, r);
        for (int c = 2; c < m.Columnas(); ++c) {
            const NumeroTecleado v = LeerNumeroTecleado(m.Celda(i, c));
            // Only amounts read as numbers are checked; this loop reports nothing for blank or
            // unreadable text.
            if (v.esNumero() && v.valor < 0)
                return {r, c,
                        QStringLiteral("El importe de ") + fila(r) +
                            QStringLiteral(" para el destino ") + destino(g, c) +
                            QStringLiteral(" es negativo (") + m.Celda(i, c).trimmed() +
                            QStringLiteral(").")};
        }
    }
    return {};
}
