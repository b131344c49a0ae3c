// Comparing a list with its loaded state or another list: the band-by-band rule, and the window
// reached from the editor. VQ_PRUEBA_AMBOS_MOTORES
#include "ApoyoTarifas.h"
#include "Captura.h"
#include "Modal.h"
#include "tariffs/ComparacionListas.h"
#include "tariffs/EscrituraBandas.h"
#include "tariffs/VentanaComparacion.h"
#include <QLabel>
#include <QPushButton>
#include <QTableView>

// Registering the enum as a metatype lets QTest::addColumn and QFETCH carry BandaComparada::Estado
// as a data column.
Q_DECLARE_METATYPE(BandaComparada::Estado)

namespace {

// A list of one band at threshold 5 of destination "   1"; letter "" means no band at all.
ListaBandas unaBanda(const QString& letra, double importe) {
    ListaBandas l;
    l.destinos = {QStringLiteral("   1")};
    // An empty letter returns the destination with no row, so the band exists on one side only and
    // is reported as added or removed.
    if (letra.isEmpty()) return l;
    FilaBanda f;
    f.cantidad = 5;
    (letra == QLatin1String("A") ? f.banda : f.valor) = importe;
    l.filas.push_back(f);
    return l;
}

} // namespace

class PruebaComparacion : public QObject {
    Q_OBJECT

private slots:
    // The program's locale on a system without one of its own.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina)); }

    void reglas_data() {
        QTest::addColumn<QString>("letraAntes");
        QTest::addColumn<double>("antes");
        QTest::addColumn<QString>("letraAhora");
        QTest::addColumn<double>("ahora");
        QTest::addColumn<BandaComparada::Estado>("estado");
        QTest::addColumn<double>("variacion"); // NaN: none
        const double nada = std::nan("");
        QTest::newRow("igual") << "V" << 40.0 << "V" << 40.0 << BandaComparada::Igual << 0.0;
        // The amounts differ by 0.00003, and the row expects the bands to count as equal.
        QTest::newRow("igual a la cuarta decimal")
            << "A" << 12.34561 << "A" << 12.34564 << BandaComparada::Igual << 0.0;
        // (44 − 40) / 40 × 100 = 10.
        QTest::newRow("sube 10 %")
            << "V" << 40.0 << "V" << 44.0 << BandaComparada::Cambiada << 10.0;
        QTest::newRow("baja a la mitad")
            << "A" << 1000.0 << "A" << 500.0 << BandaComparada::Cambiada << -50.0;
        QTest::newRow("misma cifra, otra letra")
            << "A" << 40.0 << "V" << 40.0 << BandaComparada::Cambiada << 0.0;
        // From 0 the percentage would divide by zero, so the row expects `variacion` to be empty
        // even though the band changed.
        QTest::newRow("desde 0 no hay porcentaje")
            << "A" << 0.0 << "A" << 5.0 << BandaComparada::Cambiada << nada;
        QTest::newRow("agregada") << "" << 0.0 << "V" << 7.0 << BandaComparada::Agregada << nada;
        QTest::newRow("quitada") << "A" << 7.0 << "" << 0.0 << BandaComparada::Quitada << nada;
    }
    void reglas() {
        QFETCH(QString, letraAntes);
        QFETCH(double, antes);
        QFETCH(QString, letraAhora);
        QFETCH(double, ahora);
        QFETCH(BandaComparada::Estado, estado);
        QFETCH(double, variacion);
        const Comparacion c =
            CompararBandas(unaBanda(letraAntes, antes), unaBanda(letraAhora, ahora));
        // Both lists share destination "   1" and threshold 5, so each pair yields exactly one
        // compared band.
        QCOMPARE(c.bandas.size(), size_t(1));
        const BandaComparada& b = c.bandas.front();
        QCOMPARE(b.estado, estado);
        QCOMPARE(b.destino, QStringLiteral("   1"));
        QCOMPARE(b.cantidad, 5.0);
        QCOMPARE(b.variacion.has_value(), !std::isnan(variacion));
        if (b.variacion)
            QVERIFY2(std::abs(*b.variacion - variacion) < 1e-9,
                     qPrintable(QString::number(*b.variacion)));
        // Exactly one of the four counters is incremented for the single band.
        QCOMPARE(c.agregadas + c.quitadas + c.cambiadas + c.iguales, 1);
    }

    // "Aumentar % Valor" and then "Comparar…" with the list as loaded: every band with an amount
    // changed by 10 %, the empty ones equal, nothing added or removed.
    void ventanaContraLaListaCargada() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        const Bandas guardadas = e.bandas(QStringLiteral("   1"));
        // Bands with both amounts at 0 stay at 0 after a 10 % rise, so they are expected among the
        // equal ones and the rest among the changed.
        int conImporte = 0;
        for (const auto& b : guardadas)
            conImporte += (b.first != 0 || b.second != 0) ? 1 : 0;
        QVERIFY(conImporte > 0);
        e.v().Recalcular(10);
        // One empty answer to the code prompt makes the comparison use the list as loaded.
        e.op().entradas = {QString()};
        QString resumen;
        int filasVistas = -1;
        bool todasDiez = true;
        // The handler is registered before the click because the modal window blocks inside the
        // click. Calling accept() closes the window so mouseClick returns.
        auto espera = AlAbrirseModal([&](QWidget* w) {
            auto* v = qobject_cast<VentanaComparacion*>(w);
            QVERIFY(v);
            resumen = v->lblResumen->text();
            for (const BandaComparada& b : v->modelo->Datos().bandas)
                if (b.estado == BandaComparada::Cambiada)
                    todasDiez = todasDiez && b.variacion && std::abs(*b.variacion - 10) < 1e-6;
            filasVistas = v->tblBandas->model()->rowCount();
            Capturar(v, QStringLiteral("comparar"));
            v->accept();
        });
        QTest::mouseClick(e.v().CmdComparar, Qt::LeftButton);
        // A handler no longer pending proves the window actually opened.
        QVERIFY(!espera.pendiente());
        // With, say, 40 of 64 bands holding amounts, the summary must read "Cambiadas: 40 ·
        // Iguales: 24".
        QVERIFY2(resumen.contains(QStringLiteral("Agregadas: 0 · Quitadas: 0 · Cambiadas: %1 · "
                                                 "Iguales: %2")
                                      .arg(conImporte)
                                      .arg(guardadas.size() - conImporte)),
                 qPrintable(resumen));
        QVERIFY(todasDiez);
        QVERIFY(filasVistas > 0);
        // Comparing writes nothing.
        QCOMPARE(e.bandas(QStringLiteral("   1")), guardadas);
    }

    // Against another saved list, and a code that does not exist.
    void ventanaContraOtraLista() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        // The unknown code gets a message instead of the window, so no modal handler is registered
        // for this click.
        e.op().entradas = {QStringLiteral("9999")};
        QTest::mouseClick(e.v().CmdComparar, Qt::LeftButton);
        QVERIFY2(
            e.textos().join(QLatin1Char('|')).contains(QStringLiteral("La lista 9999 no existe.")),
            qPrintable(e.textos().join(QLatin1Char('|'))));
        // List 1 compared with its own stored state, unchanged on screen, should show no
        // differences.
        e.op().entradas = {QStringLiteral("1")};
        QString resumen;
        auto espera = AlAbrirseModal([&](QWidget* w) {
            auto* v = qobject_cast<VentanaComparacion*>(w);
            QVERIFY(v);
            resumen = v->lblResumen->text();
            v->accept();
        });
        QTest::mouseClick(e.v().CmdComparar, Qt::LeftButton);
        QVERIFY(!espera.pendiente());
        // Only the first three counters are checked, so the number of equal bands is not asserted.
        QVERIFY2(resumen.startsWith(QStringLiteral("Agregadas: 0 · Quitadas: 0 · Cambiadas: 0")),
                 qPrintable(resumen));
    }
};

// The moc include that follows is needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(PruebaComparacion)
#include "test_comparacion.moc"
