// Every number the program writes for a person, in each of its forms (the band grid, the quote
// and the comparison, the report, the data sheet and its .csv), reads back as the same value
// through the reader of typed numbers, whatever the workstation's regional form: a price copied
// from any window and pasted or imported elsewhere keeps its value.
#include "datasheet/CeldasHoja.h"
#include "platform/NumeroTecleado.h"
#include "platform/TextoRegional.h"
#include "report/FormatoReporte.h"
#include "startup/PreparacionAplicacion.h"
#include "tariffs/ImportesRegionales.h"

#include <QScopeGuard>
#include <QTest>
#include <functional>
#include <random>

namespace {

struct Forma {
    const char* nombre;
    std::function<QString(double valor, int decimales)> escribir;
};

QString SinPorcentaje(QString t) {
    if (t.endsWith(QStringLiteral(" %"))) t.chop(2);
    return t;
}

// The forms, each given the value and the decimals it holds.
const Forma kFormas[] = {
    {"grilla", [](double v, int) { return TextoNumeroRegional(v); }},
    {"grilla en lote", [](double v, int) { return FormaRegional().Numero(v); }},
    {"caja", [](double v, int) { return TextoValorRegional(v); }},
    {"cotizacion numero", [](double v, int) { return NumeroRegional(v); }},
    {"cotizacion importe", [](double v, int d) { return ImporteRegional(v, std::max(2, d)); }},
    {"comparacion con cuatro", [](double v, int) { return ImporteRegional(v, 4); }},
    {"reporte numero",
     [](double v, int) { return FormatoRegional(LocaleReporte()).Texto(v, FormatoValor::Numero); }},
    {"reporte importe",
     [](double v, int) {
         return FormatoRegional(LocaleReporte()).Texto(v, FormatoValor::Importe);
     }},
    {"reporte importe en columna",
     [](double v, int) {
         return FormatoRegional(LocaleReporte()).Texto(v, FormatoValor::Importe, 4);
     }},
    {"reporte porcentaje",
     [](double v, int) {
         return SinPorcentaje(FormatoRegional(LocaleReporte()).Texto(v, FormatoValor::Porcentaje));
     }},
    {"planilla y csv", [](double v, int) { return TextoNumeroHoja(v); }},
};

} // namespace

class PruebaNumerosEscritos : public QObject {
    Q_OBJECT

private slots:
    void idaYVuelta_data() {
        QTest::addColumn<QString>("sistema");
        // As the program runs on each system: the system's form, Spanish where it has none.
        QTest::newRow("es_AR") << "es_AR";
        QTest::newRow("en_US") << "en_US";
        QTest::newRow("C") << "C";
    }
    void idaYVuelta() {
        QFETCH(QString, sistema);
        const QLocale antes;
        QLocale::setDefault(
            LocalDelPuesto(sistema == QLatin1String("C") ? QLocale::c() : QLocale(sistema)));
        const auto restaurar = qScopeGuard([&] { QLocale::setDefault(antes); });

        std::mt19937 azar(19);
        std::uniform_int_distribution<int> cifras(0, 9), decimalesAzar(0, 4), signo(0, 5);
        int fallos = 0;
        QString primero;
        for (int n = 0; n < 3000; ++n) {
            // Up to 9 whole digits and 0 to 4 decimals, as a decimal text, then its double.
            const int enteras = cifras(azar);
            const int decimales = decimalesAzar(azar);
            QString texto = signo(azar) == 0 ? QStringLiteral("-") : QString();
            for (int i = 0; i < std::max(1, enteras); ++i)
                texto += QChar(u'0' + (enteras == 0 ? 0 : cifras(azar)));
            if (decimales > 0) texto += u'.';
            for (int i = 0; i < decimales; ++i)
                texto += QChar(u'0' + cifras(azar));
            const double valor = texto.toDouble();
            for (const Forma& f : kFormas) {
                const QString escrito = f.escribir(valor, decimales);
                const NumeroTecleado leido = LeerNumeroTecleado(escrito);
                if (leido.esNumero() && leido.valor == valor) continue;
                if (fallos++ == 0)
                    primero = QStringLiteral("%1: %2 escrito «%3» leído %4 (%5)")
                                  .arg(QString::fromLatin1(f.nombre), texto, escrito)
                                  .arg(leido.valor, 0, 'g', 17)
                                  .arg(RazonRechazo(leido));
            }
        }
        QVERIFY2(fallos == 0,
                 qPrintable(QString::number(fallos) + QStringLiteral(" fallos; ") + primero));
    }

    // The forms with thousands write what the reader takes for thousands, and a value the
    // windows show with few digits is not read as a decimal: the mistake this prevents.
    void milesSonMiles() {
        const QLocale antes;
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        const auto restaurar = qScopeGuard([&] { QLocale::setDefault(antes); });
        QCOMPARE(NumeroRegional(1500), QStringLiteral("1.500"));
        QCOMPARE(LeerNumeroTecleado(NumeroRegional(1500)).valor, 1500.0);
        QCOMPARE(FormatoRegional(LocaleReporte()).Texto(2000.0, FormatoValor::Numero),
                 QStringLiteral("2.000"));
        QCOMPARE(LeerNumeroTecleado(QStringLiteral("2.000")).valor, 2000.0);
        // The quantity of 1e14 shows no binary digits.
        QCOMPARE(NumeroRegional(1e14), QStringLiteral("100.000.000.000.000"));
        QCOMPARE(ImporteRegional(1e14, 4), QStringLiteral("100.000.000.000.000,0000"));
    }
};

QTEST_GUILESS_MAIN(PruebaNumerosEscritos)
#include "test_numeros_escritos.moc"
