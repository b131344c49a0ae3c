// Whole-grid operations in one pass: "Aumentar % Valor " over a large generated grid gives, cell
// for cell, what the rule of one cell gives (a property checked over a grid drawn with a fixed
// seed), and the view hears of it once; inserting, deleting and blanking a row are one change
// each.
#include "CeldasGrilla.h"
#include "platform/Controles.h"
#include "platform/Decimales.h"
#include "platform/NumeroTecleado.h"
#include "platform/Texto.h"
#include "tariffs/GrillaTarifas.h"
#include "tariffs/OperacionesLista.h"
#include <QApplication>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>

namespace {

// The rule of one cell: an amount (read as typed, at most 4 decimals) becomes
// amount + amount x p / 100, the product formed exactly and divided in double precision, kept to
// the 4 decimals an amount is saved with (halves away from zero) and written in the default text
// form of a double; an empty cell or one that is not an amount stays as it is.
QString reglaDeUnaCelda(const QString& celda, int p) {
    const NumeroTecleado n = LeerNumeroTecleado(celda);
    if (!n.esNumero()) return celda;
    const double producto = n.valor * p; // exact: p is a whole number of 16 bits
    return TextoNumero(RedondearDecimal(n.valor + producto / 100.0, 4));
}

// The percentage typed: its value rounded to a whole number, halves to the even neighbour.
int alPar(double x) {
    const double abajo = std::floor(x);
    const double resto = x - abajo;
    if (resto > 0.5) return int(abajo) + 1;
    if (resto < 0.5) return int(abajo);
    return std::fmod(abajo, 2.0) == 0 ? int(abajo) : int(abajo) + 1;
}

// A cell of every kind a clerk's grid can hold.
QString celdaAlAzar(QRandomGenerator& r) {
    const int tipo = int(r.bounded(12));
    const double v = (r.generateDouble() - 0.2) * std::pow(10.0, double(r.bounded(7)));
    switch (tipo) {
    case 0:
        return QString();
    case 1:
        return QStringList{"abc", "12a", "1 2", "$5", "--3", "1.2.3", "-", " "}.at(
            int(r.bounded(8)));
    case 2:
        return QString::number(qint64(v));
    case 3:
        return QString::number(v, 'f', int(r.bounded(7))); // up to 6 decimals
    case 4:
        return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    case 5: { // regional form with thousands
        const qint64 entero = qint64(std::fabs(v)) + 1000;
        QString t = QString::number(entero);
        for (int i = int(t.size()) - 3; i > 0; i -= 3)
            t.insert(i, QLatin1Char('.'));
        return t + QStringLiteral(",") + QString::number(r.bounded(100)).rightJustified(2, u'0');
    }
    case 6:
        return QStringLiteral("%1e%2").arg(int(r.bounded(90)) + 1).arg(int(r.bounded(6)));
    case 7:
        return TextoNumero(v);
    default:
        return TextoNumero(std::round(v * 100) / 100);
    }
}

void llenar(GrillaTarifas& g, int filas, int columnas, quint32 semilla) {
    QStringList cabeceras{QStringLiteral("Cant. Hasta"), QStringLiteral("A o V")};
    for (int c = 2; c < columnas; ++c)
        cabeceras << QStringLiteral("UNIDAD %1").arg(c).leftJustified(50) + QLatin1Char(' ') +
                         QString::number(c).rightJustified(4);
    g.Modelo().Redimensionar(0, 0);
    g.Modelo().AsignarCabeceras(cabeceras);
    QRandomGenerator r(semilla);
    std::vector<ModeloGrilla::Fila> todas;
    for (int f = 0; f < filas; ++f) {
        ModeloGrilla::Fila fila;
        fila.push_back(QString::number((f + 1) * 5));
        fila.push_back(f % 3 == 0 ? QStringLiteral("A") : QStringLiteral("V"));
        for (int c = 2; c < columnas; ++c)
            fila.push_back(celdaAlAzar(r));
        todas.push_back(std::move(fila));
    }
    g.Modelo().AgregarFilas(std::move(todas));
}

} // namespace

class PruebaOperacionesMasivas : public QObject {
    Q_OBJECT

private slots:
    // Over a generated grid of 200 rows x 120 destinations and percentages typed in every form,
    // Recalcular gives what the rule of one cell gives, cell for cell.
    void recalcularEsLaReglaDeCadaCelda() {
        const QStringList tecleados{"8",    "10",  "-10",  "7.6", "8.5", "9,5", "-2.5",
                                    "0.51", "150", "-100", "1",   "33",  "300"};
        GrillaTarifas g;
        for (const QString& tecleado : tecleados) {
            const std::optional<qint16> p = LeerPorcentaje(tecleado);
            QVERIFY2(p, qPrintable(tecleado));
            QCOMPARE(int(*p), alPar(TextoAMoneda(tecleado)));
            llenar(g, 200, 122, 20260914);
            QStringList esperadas = CeldasGrilla(g);
            for (int i = 0; i < esperadas.size(); ++i)
                if (i % g.Cols() >= 2) esperadas[i] = reglaDeUnaCelda(esperadas[i], *p);
            RecalcularGrilla(g, *p);
            const QStringList obtenidas = CeldasGrilla(g);
            for (int i = 0; i < obtenidas.size(); ++i)
                QVERIFY2(obtenidas[i] == esperadas[i],
                         qPrintable(QStringLiteral("%1 %: celda %2 de la fila %3 es %4, debe "
                                                   "ser %5")
                                        .arg(tecleado)
                                        .arg(i % g.Cols())
                                        .arg(i / g.Cols() + 1)
                                        .arg(obtenidas[i], esperadas[i])));
        }
    }

    // The view hears of each whole-grid operation once.
    void unCambioPorOperacion() {
        GrillaTarifas g;
        llenar(g, 200, 302, 7);
        QSignalSpy cambios(&g.Modelo(), &QAbstractItemModel::dataChanged);
        QSignalSpy insertadas(&g.Modelo(), &QAbstractItemModel::rowsInserted);
        QSignalSpy quitadas(&g.Modelo(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy reinicios(&g.Modelo(), &QAbstractItemModel::modelReset);
        RecalcularGrilla(g, 8);
        QCOMPARE(cambios.size(), 1);
        g.InsertarFila(101);
        QCOMPARE(insertadas.size(), 1);
        g.RemoveItem(101);
        QCOMPARE(quitadas.size(), 1);
        g.LimpiarFila(1, 0);
        QCOMPARE(cambios.size(), 2);
        QCOMPARE(reinicios.size(), 0);
        for (int c = 0; c < g.Cols(); ++c)
            QCOMPARE(g.TextMatrix(1, c), QString());
        QCOMPARE(g.Rows(), 201);
    }
};

QTEST_MAIN(PruebaOperacionesMasivas)
#include "test_operaciones_masivas.moc"
