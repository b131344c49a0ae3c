// The bands a save takes from the grid, and the family's statements for them (the text sent to
// SQL Server and Oracle), to the blank.
#include "tariffs/CargaLista.h"
#include "tariffs/EscrituraBandas.h"
#include "tariffs/GrillaTarifas.h"
#include <QTest>

namespace {

// A grid headed with `destinos` (codes of 4 characters) and the given band rows.
void armar(GrillaTarifas& g, const QStringList& destinos, const QList<QStringList>& filas) {
    // Two leading columns, quantity and letter, then one column per destination, its code placed
    // after a 50-character padded name and a space.
    QStringList cabeceras{QStringLiteral("Cant. Hasta"), QStringLiteral("A o V")};
    for (const QString& d : destinos)
        cabeceras << QStringLiteral("UNIDAD ").leftJustified(50, u' ') + QLatin1Char(' ') + d;
    // Sizing the model down to nothing first means the headers and rows that follow are the only
    // content of the grid.
    g.Modelo().Redimensionar(0, 0);
    g.Modelo().AsignarCabeceras(cabeceras);
    for (const QStringList& f : filas)
        g.Modelo().AgregarFila({f.begin(), f.end()});
}

} // namespace

class PruebaSentenciasBandas : public QObject {
    Q_OBJECT

private slots:
    void scriptDeUnaGrillaChica() {
        GrillaTarifas g;
        armar(g, {QStringLiteral("   1"), QStringLiteral("  12")},
              {{"10", "A", "250", ""}, {"", "A", "9", "9"}, {"20,5", "v", "1.234,5", "x"}});
        // The arguments become, in order, the IdTAREA, UnidadMedida and IdUnegOrigen of every
        // insert.
        const ListaBandas b =
            BandasDeGrilla(g, QStringLiteral("   7"), QStringLiteral("KG"), QStringLiteral("   1"));
        const QString cabeza = QStringLiteral(
            "INSERT INTO PORTEZONAENCO (IdTAREA,UnidadMedida,IdUnegOrigen,IdUnegDestino,Cantidad,"
            "Banda,Valor) VALUES (");
        // One DELETE, then each band's INSERT followed by an empty entry. The blank-quantity row
        // yields nothing. Row 1 with "A" puts 250 in Banda for destination 1, and its empty cell
        // gives 0 for destination 12. Row 3 with "v" puts "1.234,5" (dot for thousands, comma for
        // decimals) in Valor as 1234.5, and "x" becomes 0.
        const QStringList esperado{
            QStringLiteral("DELETE PORTEZONAENCO WHERE IDTAREA = '   7'"),
            cabeza + QStringLiteral("'   7','KG','   1','   1',10,250,0)"),
            QString(),
            cabeza + QStringLiteral("'   7','KG','   1','  12',10,0,0)"),
            QString(),
            cabeza + QStringLiteral("'   7','KG','   1','   1',20.5,0,1234.5)"),
            QString(),
            cabeza + QStringLiteral("'   7','KG','   1','  12',20.5,0,0)"),
            QString(),
        };
        QCOMPARE(ScriptBandas(b), esperado);
    }

    // Each quote in the code, origin and destination is doubled, never dropped. The destination "
    // A'" ends as '  A''' once the closing quote is added.
    void apostrofesDobladosNuncaQuitados() {
        ListaBandas b;
        b.codigo = QStringLiteral(" O'1");
        b.unidad = QStringLiteral("KG");
        b.origen = QStringLiteral("****");
        b.destinos = {QStringLiteral("  A'")};
        b.filas = {{0, 5, 1, 0}};
        const QStringList s = ScriptBandas(b);
        QCOMPARE(s.first(), QStringLiteral("DELETE PORTEZONAENCO WHERE IDTAREA = ' O''1'"));
        QVERIFY2(s.at(1).endsWith(QStringLiteral("VALUES (' O''1','KG','****','  A''',5,1,0)")),
                 qPrintable(s.at(1)));
    }

    // Grid of one destination. "A" in either case sends the amount to Banda, and "V" or no letter
    // sends it to Valor. An empty or non-numeric amount still makes a band, with 0. A quantity
    // that is empty, zero, negative or not a number drops the row.
    void bandasDeLaGrilla_data() {
        QTest::addColumn<QStringList>("fila");
        QTest::addColumn<int>("bandas");
        QTest::addColumn<double>("banda");
        QTest::addColumn<double>("valor");
        QTest::newRow("A") << QStringList({"5", "A", "100"}) << 1 << 100.0 << 0.0;
        QTest::newRow("a minuscula") << QStringList({"5", "a", "100"}) << 1 << 100.0 << 0.0;
        QTest::newRow("V") << QStringList({"5", "V", "100"}) << 1 << 0.0 << 100.0;
        QTest::newRow("sin letra va a Valor") << QStringList({"5", "", "100"}) << 1 << 0.0 << 100.0;
        QTest::newRow("celda vacia") << QStringList({"5", "A", ""}) << 1 << 0.0 << 0.0;
        QTest::newRow("celda con letras") << QStringList({"5", "A", "abc"}) << 1 << 0.0 << 0.0;
        QTest::newRow("cantidad vacia") << QStringList({"", "A", "100"}) << 0 << 0.0 << 0.0;
        QTest::newRow("cantidad cero") << QStringList({"0", "A", "100"}) << 0 << 0.0 << 0.0;
        QTest::newRow("cantidad negativa") << QStringList({"-1", "A", "100"}) << 0 << 0.0 << 0.0;
        QTest::newRow("cantidad con letras") << QStringList({"x", "A", "100"}) << 0 << 0.0 << 0.0;
    }
    void bandasDeLaGrilla() {
        QFETCH(QStringList, fila);
        QFETCH(int, bandas);
        QFETCH(double, banda);
        QFETCH(double, valor);
        GrillaTarifas g;
        armar(g, {QStringLiteral("   3")}, {fila});
        const ListaBandas b =
            BandasDeGrilla(g, QStringLiteral("   1"), QStringLiteral("KG"), QStringLiteral("****"));
        // The destination is kept even when every row is dropped.
        QCOMPARE(b.destinos, QStringList({"   3"}));
        QCOMPARE(int(b.filas.size()), bandas);
        // Without this return, front() would be read on an empty list.
        if (bandas == 0) return;
        QCOMPARE(b.filas.front().banda, banda);
        QCOMPARE(b.filas.front().valor, valor);
    }

    // The load statement reads all six columns ordered by Cantidad, with the code's apostrophe
    // doubled.
    void sentenciaDeCarga() {
        QCOMPARE(SentenciaBandas(QStringLiteral(" O'1")),
                 QStringLiteral("SELECT IdUnegDestino, Cantidad, Banda, Valor, IdUnegOrigen, "
                                "UnidadMedida FROM portezonaenco with(nolock) where idtarea = ' "
                                "O''1' ORDER BY Cantidad"));
    }
};

QTEST_MAIN(PruebaSentenciasBandas)
#include "test_sentencias_bandas.moc"
