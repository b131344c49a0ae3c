// Values as the report shows them: numbers in the regional form (written directly, the same text
// as QLocale's), the formats of the templates, and the templates themselves.
#include "report/FormatoReporte.h"
#include <QDate>
#include <QtTest>

class PruebaFormatoReporte : public QObject {
    Q_OBJECT
private slots:
    // The direct writing gives QLocale's own text, in locales with every kind of separator.
    void numerosComoQLocale_data() {
        // The rows span locales with comma or point decimals and different group separators, plus
        // the C locale, so the direct writing is checked against each form QLocale produces.
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("es_AR") << QLocale(QLocale::Spanish, QLocale::Argentina);
        QTest::newRow("es_ES") << QLocale(QLocale::Spanish, QLocale::Spain);
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("de_CH") << QLocale(QLocale::German, QLocale::Switzerland);
        QTest::newRow("fr_FR") << QLocale(QLocale::French, QLocale::France);
        QTest::newRow("hi_IN") << QLocale(QLocale::Hindi, QLocale::India);
        QTest::newRow("ar_EG") << QLocale(QLocale::Arabic, QLocale::Egypt);
        QTest::newRow("C") << QLocale::c();
    }
    // For each locale, every value is written with 0, 2 and 4 decimals by FormatoRegional::Numero
    // and compared with QLocale::toString in 'f' form.
    void numerosComoQLocale() {
        QFETCH(QLocale, locale);
        const FormatoRegional f(locale);
        // The expected text turns a value that rounds to zero at d decimals into 0.0, so no minus
        // sign shows: for -0.25 with d = 0, round(-0.25) is -0 and its abs is 0, so "0" is
        // expected rather than "-0". Values such as 999999.994 check carrying, since at two
        // decimals it rounds to 999999.99 and at none to 1000000.
        for (double v : {0.0, 0.75, 1.13, 7.0, 99.999, 1234.5, -1234.5, 15000.0, 999999.994,
                         1234567.891, -0.25, 2000000.0, 123456789012.34})
            for (int d : {0, 2, 4})
                QCOMPARE(f.Numero(v, d),
                         locale.toString(std::abs(std::round(v * std::pow(10, d))) == 0 ? 0.0 : v,
                                         'f', d));
        // No "-0,00".
        QCOMPARE(f.Numero(-0.001, 2), locale.toString(0.0, 'f', 2));
        // Beyond what the direct writing covers, QLocale writes it.
        QCOMPARE(f.Numero(1e17, 2), locale.toString(1e17, 'f', 2));
    }

    // Every expected text uses the Spanish (Argentina) form that formatos builds: a point groups
    // thousands and a comma marks decimals.
    void formatos_data() {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<int>("formato");
        QTest::addColumn<QString>("texto");
        // The formats go in as int because the data column is int; formatos turns each back into
        // FormatoValor.
        const int texto = int(FormatoValor::Texto), codigo = int(FormatoValor::Codigo),
                  numero = int(FormatoValor::Numero), importe = int(FormatoValor::Importe),
                  porcentaje = int(FormatoValor::Porcentaje), entero = int(FormatoValor::Entero),
                  fecha = int(FormatoValor::Fecha);
        // A null value gives empty text whatever the format.
        QTest::newRow("nulo") << QVariant() << importe << "";
        // Codigo drops the leading blanks, so "   7" becomes "7", while Texto keeps a string
        // exactly as given, blanks included.
        QTest::newRow("codigo") << QVariant("   7") << codigo << "7";
        QTest::newRow("texto tal cual") << QVariant("  Ñandú ") << texto << "  Ñandú ";
        // Texto still writes a number in the regional form, so 2.5 becomes "2,5".
        QTest::newRow("texto de numero") << QVariant(2.5) << texto << "2,5";
        // Numero shows only the decimals the value holds, up to four: 1000.0 gives "1.000", 2.5
        // gives "2,5" and 0.1234 gives "0,1234".
        QTest::newRow("numero sin decimales") << QVariant(1000.0) << numero << "1.000";
        QTest::newRow("numero con decimales") << QVariant(2.5) << numero << "2,5";
        QTest::newRow("numero de cuatro") << QVariant(0.1234) << numero << "0,1234";
        // A qlonglong, as SQLite returns whole numbers, is grouped like a double.
        QTest::newRow("numero entero de SQLite")
            << QVariant(qlonglong(999999)) << numero << "999.999";
        // Importe shows at least two decimals: 1234.5 becomes "1.234,50".
        QTest::newRow("importe") << QVariant(1234.5) << importe << "1.234,50";
        // A string holding a number with a decimal point is read as that number, "12.5" giving
        // "12,50"; text that is not numeric passes unchanged.
        QTest::newRow("importe de texto") << QVariant("12.5") << importe << "12,50";
        QTest::newRow("importe no numerico") << QVariant("abc") << importe << "abc";
        QTest::newRow("porcentaje") << QVariant(10.5) << porcentaje << "10,50 %";
        // Amounts keep every decimal they hold, up to four.
        QTest::newRow("importe de cuatro") << QVariant(0.0125) << importe << "0,0125";
        QTest::newRow("importe de tres") << QVariant(12.345) << importe << "12,345";
        // 0.1 + 0.2 is 0.30000000000000004 as a double; that noise lies beyond four decimals, so
        // the value shows as "0,30".
        QTest::newRow("importe con ruido") << QVariant(0.1 + 0.2) << importe << "0,30";
        // At 1e14 the amount is still grouped in threes, with no exponent.
        QTest::newRow("importe grande") << QVariant(1e14) << importe << "100.000.000.000.000,00";
        QTest::newRow("porcentaje de tres") << QVariant(2.125) << porcentaje << "2,125 %";
        // Entero rounds, so 2.5 shows as "3".
        QTest::newRow("entero") << QVariant(2.5) << entero << "3";
        // Dates are written day/month/year with two-digit day and month, under Fecha and under
        // Texto alike.
        QTest::newRow("fecha") << QVariant(QDate(2026, 9, 12)) << fecha << "12/09/2026";
        QTest::newRow("fecha como texto") << QVariant(QDate(2026, 9, 2)) << texto << "02/09/2026";
    }
    void formatos() {
        QFETCH(QVariant, valor);
        QFETCH(int, formato);
        QFETCH(QString, texto);
        const FormatoRegional f(QLocale(QLocale::Spanish, QLocale::Argentina));
        // The fetched int is converted back to FormatoValor before it is passed.
        QCOMPARE(f.Texto(valor, FormatoValor(formato)), texto);
    }

    // A column passes the decimals of its longest amount: the others show as many.
    void importesDeUnaColumna() {
        const FormatoRegional f(QLocale(QLocale::Spanish, QLocale::Argentina));
        // The third argument is the column's decimal count, so 1.5 with 4 gives "1,5000". The
        // value's own decimals still win when it has more: 0.0125 with 3 gives "0,0125". Text that
        // is not numeric ignores the count.
        QCOMPARE(f.Texto(1.5, FormatoValor::Importe, 4), QStringLiteral("1,5000"));
        QCOMPARE(f.Texto(0.0125, FormatoValor::Importe, 3), QStringLiteral("0,0125"));
        QCOMPARE(f.Texto(7.0, FormatoValor::Porcentaje, 3), QStringLiteral("7,000 %"));
        QCOMPARE(f.Texto(QStringLiteral("abc"), FormatoValor::Importe, 4), QStringLiteral("abc"));
        // DecimalesImporte gives the decimals an amount needs, with two as the least: 0.0125 needs
        // 4, 1.125 needs 3, 12.5 needs 2, and a null value needs 2.
        QCOMPARE(DecimalesImporte(0.0125), 4);
        QCOMPARE(DecimalesImporte(12.5), 2);
        QCOMPARE(DecimalesImporte(1.125), 3);
        QCOMPARE(DecimalesImporte(QVariant()), 2);
    }

    // LeerPlantilla reads "{NAME:format}" placeholders and Rellenar asks the lambda for each name,
    // formatting its value with f.
    void plantillas() {
        const FormatoRegional f(QLocale(QLocale::Spanish, QLocale::Argentina));
        // Unknown names get a null value, so "{NADA}" leaves empty text, while "  20" under codigo
        // loses its blanks and 10.5 under porcentaje becomes "10,50 %".
        const auto valor = [](const QString& n) -> QVariant {
            if (n == QLatin1String("IDTAREA")) return QStringLiteral("  20");
            if (n == QLatin1String("TASA")) return 10.5;
            return QVariant();
        };
        QCOMPARE(Rellenar(LeerPlantilla(QStringLiteral(
                              "Lista {IDTAREA:codigo} - IVA {TASA:porcentaje}{NADA}")),
                          valor, f),
                 QStringLiteral("Lista 20 - IVA 10,50 %"));
        // A doubled brace writes one literal brace. A placeholder without a format keeps the value
        // as it comes: a space plus the "  20" gives three blanks before "20".
        QCOMPARE(Rellenar(LeerPlantilla(QStringLiteral("{{literal}} {IDTAREA}")), valor, f),
                 QStringLiteral("{literal}   20"));
    }

    // Without a regional form (a bare server's "C"), the report uses Spanish (Argentina).
    void localeDelReporte() {
        // The current default is saved and restored at the end, so the slots that follow keep
        // their locale.
        const QLocale antes;
        // With "C" as the default, LocaleReporte falls back to Spanish (Argentina). Any other
        // default, as at the next step, is returned unchanged.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(LocaleReporte(), QLocale(QLocale::Spanish, QLocale::Argentina));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        QCOMPARE(LocaleReporte(), QLocale(QLocale::English, QLocale::UnitedKingdom));
        QLocale::setDefault(antes);
    }
};

// QTEST_MAIN builds main and runs each private slot, feeding each one the rows of its _data slot.
QTEST_MAIN(PruebaFormatoReporte)
#include "test_formato_reporte.moc"
