// Under Spanish conventions "1.500" is fifteen hundred wherever a person gives it to the program:
// a block pasted from a spreadsheet, a sheet imported from a text file or a workbook, the
// percentage box. Numbers with more decimals than a price holds are refused with that reason.
#include "ApoyoImportacion.h"
#include "platform/NumeroTecleado.h"
#include "platform/Texto.h"
#include "tariffs/ImportacionBandas.h"
#include "tariffs/LecturaPlanilla.h"
#include "tariffs/OperacionesLista.h"
#include "tariffs/PortapapelesGrilla.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList cabeceras() {
    return {QStringLiteral("Cant. Hasta"), QStringLiteral("A o V"),
            TextoAncho(QStringLiteral("ROSARIO"), 50) + QStringLiteral("    2"),
            TextoAncho(QStringLiteral("CÓRDOBA"), 50) + QStringLiteral("    3")};
}

} // namespace

class PruebaMilesRegionales : public QObject {
    Q_OBJECT

    QLocale antes_;

private slots:
    void init() {
        antes_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    }
    void cleanup() { QLocale::setDefault(antes_); }

    // A pasted block: the grid keeps its numbers in the regional form, thousands read as such.
    void pegado_data() {
        QTest::addColumn<QString>("pegado");
        QTest::addColumn<QStringList>("celdas"); // the row as the grid keeps it
        QTest::addColumn<QString>("motivo");     // "" when the block is taken
        QTest::newRow("miles") << "1.500\tA\t2.000\t1.234,5"
                               << QStringList{"1500", "A", "2000", "1234,5"} << "";
        QTest::newRow("decimales")
            << "12.5\tv\t1,5\t0,0125" << QStringList{"12,5", "V", "1,5", "0,0125"} << "";
        QTest::newRow("cinco decimales")
            << "10\tA\t0,00001\t1" << QStringList{}
            << "No se pegó nada: «0,00001» tiene más de 4 decimales (fila 1, destino ROSARIO (2)).";
        QTest::newRow("grupo mal puesto")
            << "10\tA\t1.23.456\t1" << QStringList{}
            << "No se pegó nada: «1.23.456» no es un número (fila 1, destino ROSARIO (2)).";
    }
    void pegado() {
        QFETCH(QString, pegado);
        QFETCH(QStringList, celdas);
        QFETCH(QString, motivo);
        const BloquePegado b = LeerBloquePegado(pegado + QStringLiteral("\r\n"), 1, 0, cabeceras());
        QCOMPARE(b.motivo, motivo);
        QCOMPARE(b.valido, motivo.isEmpty());
        if (b.valido) QCOMPARE(b.filas.at(0), ModeloGrilla::Fila(celdas.cbegin(), celdas.cend()));
    }

    // A text file's thresholds 500 / 1.000 / 2.000 are 500, 1000 and 2000, in that order.
    void importacionDeTexto() {
        InterpreteBandas i(cabeceras());
        i.Fila(1, {QStringLiteral("Cant. Hasta"), QStringLiteral("A o V"), QStringLiteral("2"),
                   QStringLiteral("3")});
        i.Fila(2, {QStringLiteral("2.000"), QStringLiteral("A"), QStringLiteral("1.250,50"),
                   QStringLiteral("3")});
        i.Fila(3, {QStringLiteral("500"), QStringLiteral("A"), QStringLiteral("1"),
                   QStringLiteral("2")});
        i.Fila(4, {QStringLiteral("1.000"), QStringLiteral("A"), QStringLiteral("12.5"),
                   QStringLiteral("1.500")});
        const ResultadoImportacion r = i.Terminar();
        QVERIFY(r.valido());
        QCOMPARE(r.filas.size(), size_t(3));
        QStringList umbrales, importes;
        for (const auto& f : r.filas) {
            umbrales << f.at(0);
            importes << f.at(2) + QLatin1Char('|') + f.at(3);
        }
        QCOMPARE(umbrales, (QStringList{"500", "1000", "2000"}));
        QCOMPARE(importes, (QStringList{"1|2", "12,5|1500", "1250,5|3"}));

        InterpreteBandas mal(cabeceras());
        mal.Fila(1, {QStringLiteral("Cant. Hasta"), QStringLiteral("A o V"), QStringLiteral("2")});
        mal.Fila(2, {QStringLiteral("0,00001"), QStringLiteral("A"), QStringLiteral("1")});
        const ResultadoImportacion m = mal.Terminar();
        QCOMPARE(m.problemas.size(), size_t(1));
        QVERIFY2(m.problemas.at(0).texto.contains(QStringLiteral("tiene más de 4 decimales")),
                 qPrintable(m.problemas.at(0).texto));
    }

    // A workbook's number cells hold the plain form ("1.125" is one and an eighth): they are
    // not read as thousands; a text cell typed "1.500" is.
    void celdasNumericasDelLibro() {
        QTemporaryDir carpeta;
        const QString libro = carpeta.filePath(QStringLiteral("libro.xlsx"));
        QVERIFY(CorrerPython(QStringLiteral("import sys, openpyxl\n"
                                            "wb = openpyxl.Workbook()\n"
                                            "ws = wb.active\n"
                                            "ws.append([1.125, '1.500', 1500, 0.1 + 0.2, 1e-3])\n"
                                            "wb.save(sys.argv[1])\n"),
                             {libro}));
        QStringList celdas;
        QVERIFY(LeerPlanilla(libro, [&](int, const CeldasFila& fila) {
                    celdas.clear();
                    for (const CeldaPlanilla& c : fila)
                        celdas << c.texto;
                }).leida);
        QCOMPARE(celdas, (QStringList{"1,125", "1.500", "1500", "0,3", "0,001"}));
        QStringList leidos;
        for (const QString& c : celdas)
            leidos << QString::number(LeerNumeroTecleado(c).valor);
        QCOMPARE(leidos, (QStringList{"1.125", "1500", "1500", "0.3", "0.001"}));
    }

    void porcentaje() {
        QCOMPARE(LeerPorcentaje(QStringLiteral("1.000")).value_or(0), 1000);
        QCOMPARE(LeerPorcentaje(QStringLiteral("12,5")).value_or(0), 12);
        QVERIFY(!LeerPorcentaje(QStringLiteral("0,00001")));
    }
};

QTEST_GUILESS_MAIN(PruebaMilesRegionales)
#include "test_miles_regionales.moc"
