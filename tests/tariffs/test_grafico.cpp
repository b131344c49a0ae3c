// The chart of prices: the lines built from a grid, the window opened from the editor, and
// before and after on one chart in the comparison. VQ_PRUEBA_AMBOS_MOTORES
#include "ApoyoTarifas.h"
#include "Captura.h"
#include "Modal.h"
#include "tariffs/ComparacionListas.h"
#include "tariffs/EscrituraBandas.h"
#include "tariffs/GraficoPrecios.h"
#include "tariffs/SeriesPrecios.h"
#include "tariffs/VentanaComparacion.h"
#include "tariffs/VentanaGrafico.h"
#include <QCheckBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace {

// A grid of destinations `destinos` ("   1", "   2" ...) with `filas` rows written as
// "quantity;letter;cell;cell..." separated by "|".
ListaBandas bandasDeTexto(int destinos, const QString& filas) {
    GrillaTarifas grilla;
    QStringList cabeceras = {QStringLiteral("Cant. Hasta"), QStringLiteral("A o V")};
    for (int d = 1; d <= destinos; ++d)
        cabeceras << QStringLiteral("DESTINO %1 %2").arg(d).arg(d, 4);
    grilla.Modelo().AsignarCabeceras(cabeceras);
    std::vector<ModeloGrilla::Fila> celdas;
    for (const QString& f : filas.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QStringList partes = f.split(QLatin1Char(';'));
        celdas.emplace_back(partes.begin(), partes.end());
    }
    grilla.Modelo().AgregarFilas(std::move(celdas));
    return BandasDeGrilla(grilla, QStringLiteral("   1"), QStringLiteral("KG"),
                          QStringLiteral("   1"));
}

// A curve in a few characters: its unbroken pieces as "[x:y x:y]" and its band tops as
// "A5=100" (flat) or "V10=25" (per unit), the freight at the top.
QString describir(const CurvaPrecios& c) {
    QStringList partes;
    for (const auto& tramo : c.tramos) {
        QStringList puntos;
        for (const QPointF& p : tramo)
            puntos << QString::number(p.x()) + QLatin1Char(':') + QString::number(p.y());
        partes << QLatin1Char('[') + puntos.join(QLatin1Char(' ')) + QLatin1Char(']');
    }
    for (const TopeBanda& t : c.topes)
        partes << QStringLiteral("%1%2=%3")
                      .arg(t.aforo ? QLatin1Char('A') : QLatin1Char('V'))
                      .arg(t.cantidad)
                      .arg(t.importe);
    return partes.join(QLatin1Char(' '));
}

QString describirTodas(const ListaBandas& l, bool porUnidad) {
    std::vector<int> todos;
    for (int i = 0; i < l.destinos.size(); ++i)
        todos.push_back(i);
    QStringList r;
    for (const CurvaPrecios& c : CurvasPrecios(l, todos, porUnidad))
        r << describir(c);
    return r.join(QStringLiteral(" | "));
}

// Every text the chart's scene shows: axis titles and labels, legend entries.
QStringList textosDelGrafico(GraficoPrecios* g) {
    QApplication::processEvents();
    QStringList r;
    for (QGraphicsItem* i : g->vista->scene()->items())
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(i)) r << t->toPlainText();
    return r;
}

} // namespace

class PruebaGrafico : public QObject {
    Q_OBJECT

private slots:
    // The program's locale on a system without one of its own.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina)); }

    void curvas_data() {
        QTest::addColumn<int>("destinos");
        QTest::addColumn<QString>("filas");
        QTest::addColumn<bool>("porUnidad");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("aforo: escalones")
            << 1 << "5;A;100|10;A;150" << false << "[0:100 5:100 5:150 10:150] A5=100 A10=150";
        QTest::newRow("valor unitario: sube con la cantidad")
            << 1 << "5;V;2|10;V;1,5" << false << "[0:0 5:10 5:7.5 10:15] V5=10 V10=15";
        QTest::newRow("aforo y valor unitario")
            << 1 << "5;A;100|20;V;6" << false << "[0:100 5:100 5:30 20:120] A5=100 V20=120";
        QTest::newRow("celda vacía corta la línea")
            << 1 << "5;A;100|10;A;|15;A;130" << false
            << "[0:100 5:100] [10:130 15:130] A5=100 A15=130";
        QTest::newRow("importe 0 como vacía")
            << 1 << "5;A;100|10;V;0|15;V;2" << false << "[0:100 5:100] [10:20 15:30] A5=100 V15=30";
        QTest::newRow("fila sin letra: valor unitario, como se graba")
            << 1 << "5;;4" << false << "[0:0 5:20] V5=20";
        QTest::newRow("letra en minúscula") << 1 << "5;a;100" << false << "[0:100 5:100] A5=100";
        QTest::newRow("desordenadas, sin cantidad y repetidas")
            << 1 << "10;A;150|;A;99|5;A;100|5;A;300" << false
            << "[0:100 5:100 5:150 10:150] A5=100 A10=150";
        QTest::newRow("aforo por unidad") << 1 << "5;A;10|10;A;8|20;V;7" << true
                                          << "[0:0 5:50 5:40 10:80 10:70 20:140] A5=50 "
                                             "A10=80 V20=140";
        QTest::newRow("destino sin precios") << 1 << "5;A;|10;V;" << false << "";
        QTest::newRow("varios destinos, cada uno lo suyo")
            << 3 << "5;A;100;200;|10;V;;3;1" << false
            << "[0:100 5:100] A5=100 | [0:200 5:200 5:15 10:30] A5=200 V10=30 | [5:5 10:10] V10=10";
    }
    void curvas() {
        QFETCH(int, destinos);
        QFETCH(QString, filas);
        QFETCH(bool, porUnidad);
        QFETCH(QString, esperado);
        QCOMPARE(describirTodas(bandasDeTexto(destinos, filas), porUnidad), esperado);
    }

    // Which destinations have something to draw.
    void destinosConPrecio() {
        const ListaBandas l = bandasDeTexto(4, QStringLiteral("5;A;;7;|10;V;;;0,5;0"));
        QCOMPARE(DestinosConPrecio(l), (std::vector<int>{1, 2}));
    }

    void textoTope_data() {
        QTest::addColumn<bool>("aforo");
        QTest::addColumn<double>("cantidad");
        QTest::addColumn<double>("monto");
        QTest::addColumn<bool>("porUnidad");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("aforo") << true << 25.0 << 3150.5 << false
                               << "Cant. Hasta 25: aforo 3.150,50";
        QTest::newRow("valor unitario")
            << false << 1000.0 << 2.5 << false
            << "Cant. Hasta 1.000: valor unitario 2,5 × 1.000 = 2.500,00";
        QTest::newRow("aforo por unidad") << true << 12.5 << 8.0 << true
                                          << "Cant. Hasta 12,5: aforo por unidad 8 × 12,5 = 100,00";
    }
    void textoTope() {
        QFETCH(bool, aforo);
        QFETCH(double, cantidad);
        QFETCH(double, monto);
        QFETCH(bool, porUnidad);
        QFETCH(QString, esperado);
        TopeBanda t;
        t.aforo = aforo;
        t.cantidad = cantidad;
        t.monto = monto;
        t.importe = (aforo && !porUnidad) ? monto : monto * cantidad;
        QCOMPARE(TextoTope(t, porUnidad), esperado);
    }

    // Before and after of a comparison drawn from its bands: each side is the list it came from,
    // a band added only after, a band removed only before.
    void ladosDeLaComparacion() {
        const ListaBandas antes = bandasDeTexto(2, QStringLiteral("5;A;100;2|10;A;150;"));
        const ListaBandas ahora = bandasDeTexto(2, QStringLiteral("5;A;110;|10;A;150;|20;V;9;"));
        const Comparacion c = CompararBandas(antes, ahora);
        const QString dibujoAntes = describirTodas(LadoComparacion(c, true), false);
        const QString dibujoAhora = describirTodas(LadoComparacion(c, false), false);
        QCOMPARE(dibujoAntes,
                 QStringLiteral("[0:100 5:100 5:150 10:150] A5=100 A10=150 | [0:2 5:2] A5=2"));
        QCOMPARE(
            dibujoAhora,
            QStringLiteral("[0:110 5:110 5:150 10:150 10:90 20:180] A5=110 A10=150 V20=180 | "));
        QCOMPARE(dibujoAntes, describirTodas(antes, false));
        QCOMPARE(dibujoAhora, describirTodas(ahora, false));
    }

    // The destination list: keys check and uncheck, the chart follows, and no more than the
    // chart can show is drawn.
    void eleccionDeDestinos() {
        GraficoPrecios::Lado lado;
        QString filas = QStringLiteral("5;A");
        for (int d = 0; d < 12; ++d)
            filas += QStringLiteral(";%1").arg(100 + d);
        lado.bandas = bandasDeTexto(12, filas);
        QStringList cabeceras;
        for (const QString& d : lado.bandas.destinos)
            cabeceras << QStringLiteral("DESTINO ") + d.trimmed() + QLatin1Char(' ') + d;
        GraficoPrecios g({lado}, cabeceras, QStringLiteral("Kilos"));
        g.show();
        QApplication::setActiveWindow(&g);
        QVERIFY(QTest::qWaitForWindowActive(&g));
        QCOMPARE(g.Series().size(), size_t(0));
        g.lstDestinos->setFocus();
        QCOMPARE(g.lstDestinos->currentRow(), 0);
        QTest::keyClick(g.lstDestinos, Qt::Key_Space);
        QCOMPARE(g.DestinosElegidos(), QStringList{QStringLiteral("   1")});
        QCOMPARE(g.Series().size(), size_t(1));
        QCOMPARE(g.Series().front().nombre, QStringLiteral("DESTINO 1 (1)"));
        QCOMPARE(describir(g.Series().front().curva), QStringLiteral("[0:100 5:100] A5=100"));
        QTest::keyClick(g.lstDestinos, Qt::Key_Down);
        QTest::keyClick(g.lstDestinos, Qt::Key_Space);
        QCOMPARE(g.Series().size(), size_t(2));
        QCOMPARE(g.Series().back().curva.destino, QStringLiteral("   2"));
        QTest::keyClick(g.lstDestinos, Qt::Key_Space);
        QCOMPARE(g.DestinosElegidos(), QStringList{QStringLiteral("   1")});

        // Eleven asked for: ten drawn; the eleventh checked by hand is refused with a note.
        QStringList todos = lado.bandas.destinos.mid(0, 11);
        g.ElegirDestinos(todos);
        QCOMPARE(g.DestinosElegidos(), lado.bandas.destinos.mid(0, 10));
        QCOMPARE(g.Series().size(), size_t(GraficoPrecios::kMaximoDestinos));
        g.lstDestinos->setCurrentRow(11);
        QTest::keyClick(g.lstDestinos, Qt::Key_Space);
        QCOMPARE(g.DestinosElegidos().size(), GraficoPrecios::kMaximoDestinos);
        QVERIFY2(g.lblNota->text().contains(QStringLiteral("hasta 10 destinos")),
                 qPrintable(g.lblNota->text()));

        // Alt+N empties the chart (the button's mnemonic clicks it a moment later).
        QTest::keyClick(g.lstDestinos, Qt::Key_N, Qt::AltModifier);
        QTRY_VERIFY(g.DestinosElegidos().isEmpty());
        QCOMPARE(g.Series().size(), size_t(0));
    }

    // Ctrl+G on the editor opens the chart of the grid as it is: the destination of the current
    // column with the first ones, its band tops those of the grid's column, axes in Spanish and in
    // the regional form, flat bands named in the legend. "Gráfico…" opens it too.
    void ventanaDesdeElEditor() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("3"));
        const int columna = e.columnaDe(QStringLiteral("  12"));
        QVERIFY(columna > 2);
        // A change not saved is drawn: the second band of destination 12 raised, the third
        // emptied (its line breaks).
        e.escribirCelda(2, columna, QStringLiteral("9999,5"));
        e.escribirCelda(3, columna, QStringLiteral("0"));
        e.g().SetCelda(1, columna);
        e.g().setFocus();
        QStringList elegidos;
        QString serie, lista;
        QStringList textos;
        auto espera = AlAbrirseModal([&](QWidget* w) {
            auto* v = qobject_cast<VentanaGrafico*>(w);
            QVERIFY(v);
            elegidos = v->grafico->DestinosElegidos();
            lista = v->lblLista->text();
            for (const GraficoPrecios::Serie& s : v->grafico->Series())
                if (s.curva.destino == QLatin1String("  12")) serie = describir(s.curva);
            textos = textosDelGrafico(v->grafico);
            Capturar(v, QStringLiteral("grafico"));
            Tecla(v, Qt::Key_Escape);
            QVERIFY(!v->isVisible());
        });
        e.tecla(Qt::Key_G, Qt::ControlModifier);
        QVERIFY(!espera.pendiente());
        QCOMPARE(elegidos, (QStringList{QStringLiteral("   1"), QStringLiteral("   2"),
                                        QStringLiteral("   3"), QStringLiteral("   4"),
                                        QStringLiteral("  12")}));
        QCOMPARE(serie, QStringLiteral("[0:3700 1:3700 1:9999.5 3:9999.5] A1=3700 A3=9999.5"));
        QVERIFY2(lista.startsWith(QStringLiteral("Lista 3 · BULTOS")), qPrintable(lista));
        const QString todo = textos.join(QLatin1Char('|'));
        for (const QString& t :
             {QStringLiteral("Cantidad (Bultos/Cantidad)"), QStringLiteral("Flete sin IVA"),
              QStringLiteral("AÑATUYA (12)"), QStringLiteral("Aforo (A): importe fijo de la banda"),
              QStringLiteral("10.000")})
            QVERIFY2(textos.contains(t), qPrintable(t + QStringLiteral(" no está en ") + todo));
        QVERIFY2(!todo.contains(QStringLiteral("Valor unitario")), qPrintable(todo));
        // Nothing was written.
        QCOMPARE(e.bandas(QStringLiteral("   3")).value({QStringLiteral("  12"), 3.0}).first,
                 8100.0);
        QCOMPARE(e.bandas(QStringLiteral("   3")).value({QStringLiteral("  12"), 10.0}).first,
                 22200.0);

        bool abierta = false;
        auto otra = AlAbrirseModal(
            [&](QWidget* w) { abierta = qobject_cast<VentanaGrafico*>(w) != nullptr; });
        QTest::mouseClick(e.v().CmdGrafico, Qt::LeftButton);
        QVERIFY(!otra.pendiente());
        QVERIFY(abierta);
    }

    // The comparison's chart: before dashed and after solid for each destination that changes,
    // after a percentage rise every band top 10 % higher; against another list, that list's
    // "Multiplicar el importe por la unidad de medida" shapes its side.
    void graficoDeLaComparacion() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("3"));
        e.v().Recalcular(10);
        e.op().entradas = {QString()};
        std::vector<GraficoPrecios::Serie> series;
        QStringList elegidos;
        auto espera = AlAbrirseModal([&](QWidget* w) {
            auto* v = qobject_cast<VentanaComparacion*>(w);
            QVERIFY(v);
            Tecla(v, Qt::Key_G, Qt::AltModifier);
            QCOMPARE(v->tabPaginas->currentIndex(), 1);
            series = v->Grafico()->Series();
            elegidos = v->Grafico()->DestinosElegidos();
            Capturar(v, QStringLiteral("comparar-grafico"));
            v->accept();
        });
        QTest::mouseClick(e.v().CmdComparar, Qt::LeftButton);
        QVERIFY(!espera.pendiente());
        QCOMPARE(elegidos.size(), 5);
        QCOMPARE(elegidos.front(), QStringLiteral("   1"));
        QCOMPARE(series.size(), size_t(10));
        for (size_t i = 0; i + 1 < series.size(); i += 2) {
            const GraficoPrecios::Serie& antes = series[i];
            const GraficoPrecios::Serie& ahora = series[i + 1];
            QCOMPARE(antes.lado, 0);
            QCOMPARE(ahora.lado, 1);
            QVERIFY2(antes.nombre.startsWith(QStringLiteral("antes: ")), qPrintable(antes.nombre));
            QVERIFY2(ahora.nombre.startsWith(QStringLiteral("ahora: ")), qPrintable(ahora.nombre));
            QCOMPARE(ahora.curva.destino, antes.curva.destino);
            QCOMPARE(antes.curva.topes.size(), size_t(3));
            QCOMPARE(ahora.curva.topes.size(), antes.curva.topes.size());
            for (size_t t = 0; t < antes.curva.topes.size(); ++t)
                QVERIFY(std::abs(ahora.curva.topes[t].importe -
                                 antes.curva.topes[t].importe * 1.1) < 0.01);
        }

        // List 3 is flat per band; list 1, multiplied by the unit, rises on its flat bands.
        e.op().entradas = {QStringLiteral("1")};
        auto otra = AlAbrirseModal([&](QWidget* w) {
            auto* v = qobject_cast<VentanaComparacion*>(w);
            QVERIFY(v);
            series = v->Grafico()->Series();
            v->accept();
        });
        QTest::mouseClick(e.v().CmdComparar, Qt::LeftButton);
        QVERIFY(!otra.pendiente());
        QVERIFY(series.size() >= 2);
        const CurvaPrecios& lista1 = series[0].curva;
        QCOMPARE(series[0].lado, 0);
        QCOMPARE(lista1.destino, QStringLiteral("   1"));
        QCOMPARE(describir(lista1).section(QLatin1Char(']'), -1).trimmed(),
                 QStringLiteral("A5=6250 A10=18500 A25=78750 V100=9500"));
        QVERIFY(series[1].curva.topes.front().aforo);
        QCOMPARE(series[1].curva.topes.front().importe, series[1].curva.topes.front().monto);
    }
};

QTEST_MAIN(PruebaGrafico)
#include "test_grafico.moc"
