// Typed numbers read in the workstation's regional form: groups of thousands are thousands,
// decimals keep their meaning, what cannot be settled is refused; and the decimal texts the
// program writes numbers with.
#include "platform/Decimales.h"
#include "platform/NumeroTecleado.h"

#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>
#include <cmath>
#include <vector>

namespace {

using M = NumeroTecleado::Motivo;

// "C" selects QLocale::c(); any other name goes to the QLocale constructor.
QLocale Forma(const QString& nombre) {
    return nombre == QLatin1String("C") ? QLocale::c() : QLocale(nombre);
}

} // namespace

class PruebaNumeroTecleado : public QObject {
    Q_OBJECT

private slots:
    void lectura_data() {
        QTest::addColumn<QString>("puesto"); // the program's default locale
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("motivo"); // NumeroTecleado::Motivo; Ninguno for a number
        QTest::addColumn<double>("valor");
        // Each row sets the default locale to puesto and reads texto. With motivo Ninguno the
        // number is accepted with value valor; any other motivo is a refusal, and valor is then 0.
        const struct {
            const char* puesto;
            const char* texto;
            M motivo;
            double valor;
        } casos[] = {
            // Spanish: "." groups, "," is the decimal sign.
            {"es_AR", "1.500", M::Ninguno, 1500},
            {"es_AR", "12.345.678", M::Ninguno, 12345678},
            {"es_AR", "1.234,56", M::Ninguno, 1234.56},
            {"es_AR", "-1.500", M::Ninguno, -1500},
            {"es_AR", "+ 2.000,5", M::Ninguno, 2000.5},
            {"es_AR", "1,5", M::Ninguno, 1.5},
            {"es_AR", "1,500", M::Ninguno, 1.5},
            {"es_AR", "12.5", M::Ninguno, 12.5},
            {"es_AR", "1.23", M::Ninguno, 1.23},
            {"es_AR", "1.5000", M::Ninguno, 1.5},
            {"es_AR", "0.500", M::Ninguno, 0.5},
            {"es_AR", ".500", M::Ninguno, 0.5},
            {"es_AR", "1234.567", M::Ninguno, 1234.567},
            {"es_AR", "1,234.56", M::Ninguno, 1234.56},
            {"es_AR", "1,234,567", M::Ninguno, 1234567},
            {"es_AR", "1,25e1", M::Ninguno, 12.5},
            {"es_AR", "1e5", M::Ninguno, 100000},
            {"es_AR", "12.5.0", M::NoEsNumero, 0},
            {"es_AR", "1.234.5", M::NoEsNumero, 0},
            {"es_AR", "01.500", M::NoEsNumero, 0},
            {"es_AR", "1.234,5,6", M::NoEsNumero, 0},
            {"es_AR", "1.234.567e2", M::NoEsNumero, 0},
            {"es_AR", "1 250", M::NoEsNumero, 0},
            {"es_AR", "1.500 kg", M::NoEsNumero, 0},
            {"es_AR", "-", M::NoEsNumero, 0},
            {"es_AR", ",", M::NoEsNumero, 0},
            // Decimals: four at most; zeros beyond the fourth are none.
            {"es_AR", "0,0125", M::Ninguno, 0.0125},
            {"es_AR", "1,50000", M::Ninguno, 1.5},
            {"es_AR", "0,00001", M::Decimales, 0},
            {"es_AR", "12,34567", M::Decimales, 0},
            {"es_AR", "1e-5", M::Decimales, 0},
            // What the program holds exactly.
            {"es_AR", "100.000.000.000.000", M::Ninguno, 1e14},
            {"es_AR", "1e14", M::Ninguno, 1e14},
            {"es_AR", "12345678901,2345", M::Ninguno, 12345678901.2345},
            {"es_AR", "922337203685477", M::Ninguno, 922337203685477.0},
            {"es_AR", "99999999999999,9999", M::Excede, 0},
            {"es_AR", "922337203685477,5808", M::Excede, 0},
            {"es_AR", "1e300", M::Excede, 0},
            {"es_AR", "0e999", M::Ninguno, 0},
            // English: "," groups, "." is the decimal sign; "1,5" is still a decimal.
            {"en_US", "1,500", M::Ninguno, 1500},
            {"en_US", "1,234,567.5", M::Ninguno, 1234567.5},
            {"en_US", "1.500", M::Ninguno, 1.5},
            {"en_US", "1,5", M::Ninguno, 1.5},
            {"en_US", "0,500", M::Ninguno, 0.5},
            {"en_US", "1.234,5", M::Ninguno, 1234.5},
            {"en_US", "1,500.5.5", M::NoEsNumero, 0},
            // The bare "C" form, as a test without start-up has it: "." is the decimal sign.
            {"C", "1.500", M::Ninguno, 1.5},
            {"C", "1,500", M::Ninguno, 1500},
            // French: blanks group; a lone "." could be either, and is refused.
            {"fr_FR", "1\u202F500", M::Ninguno, 1500},
            {"fr_FR", "1\u00A0500,25", M::Ninguno, 1500.25},
            {"fr_FR", "12.5", M::Ninguno, 12.5},
            {"fr_FR", "1.500", M::NoEsNumero, 0},
            {"fr_FR", "1 500", M::NoEsNumero, 0},
        };
        // Row names join the locale and the text, for example "es_AR 1.500". The texts are read as
        // UTF-8 so the French narrow and no-break spaces survive.
        for (const auto& c : casos)
            QTest::newRow(qPrintable(QString::fromLatin1(c.puesto) + QLatin1Char(' ') +
                                     QString::fromUtf8(c.texto)))
                << QString::fromLatin1(c.puesto) << QString::fromUtf8(c.texto) << int(c.motivo)
                << c.valor;
    }
    void lectura() {
        QFETCH(QString, puesto);
        QFETCH(QString, texto);
        QFETCH(int, motivo);
        QFETCH(double, valor);
        // The previous default locale is saved here, and the scope guard restores it even when a
        // QCOMPARE returns early, so later rows and slots never see the changed default.
        const QLocale antes;
        QLocale::setDefault(Forma(puesto));
        const auto restaurar = qScopeGuard([&] { QLocale::setDefault(antes); });
        // No locale is passed, so the default that was just set is used.
        const NumeroTecleado n = LeerNumeroTecleado(texto);
        QCOMPARE(int(n.motivo), motivo);
        // rechazado must be true exactly when motivo is not Ninguno. NumeroAceptable and
        // RazonRechazo must agree with it, giving an empty reason only for accepted numbers.
        QCOMPARE(n.rechazado(), motivo != int(M::Ninguno));
        QCOMPARE(n.valor, valor);
        QCOMPARE(NumeroAceptable(texto), !n.rechazado());
        QCOMPARE(RazonRechazo(n).isEmpty(), !n.rechazado());
    }

    // The plain texts grids hold are read without the general reader's work; they must read as
    // the general reader reads them, which a blank around the text sends them to. Random texts
    // of every length of whole and decimal part (both signs, leading zeros, too many decimals
    // or digits, the other separator) in forms with either decimal sign. The seed is printed.
    void lecturaSencillaIgualALaGeneral_data() {
        QTest::addColumn<QString>("puesto");
        // C and en_US use "." as the decimal sign, while es_AR and de_DE use ",", so both kinds of
        // separator get tried in both roles.
        for (const char* puesto : {"C", "es_AR", "en_US", "de_DE"})
            QTest::newRow(puesto) << QString::fromLatin1(puesto);
    }
    void lecturaSencillaIgualALaGeneral() {
        QFETCH(QString, puesto);
        const QLocale forma = Forma(puesto);
        // A fresh seed lets each run try different texts; it goes into the failure message so that
        // a failing run can be repeated.
        const quint32 semilla = QRandomGenerator::global()->generate();
        QRandomGenerator azar(semilla);
        const auto cifras = [&](int n) {
            QString t;
            for (int i = 0; i < n; ++i)
                t += QChar(u'0' + azar.bounded(10));
            return t;
        };
        for (int i = 0; i < 4000; ++i) {
            // One text in four is negative and the whole part has 1 to 16 digits. Two texts in
            // three get "." or "," followed by 0 to 6 digits, for example "-0012,345678" or "7.".
            QString t = azar.bounded(4) == 0 ? QStringLiteral("-") : QString();
            t += cifras(azar.bounded(1, 17));
            if (azar.bounded(3) > 0)
                t += (azar.bounded(2) ? QStringLiteral(".") : QStringLiteral(",")) +
                     cifras(azar.bounded(0, 7));
            const NumeroTecleado directo = LeerNumeroTecleado(t, forma);
            // The leading blank makes the text not plain, which sends it through the general
            // reader. Both results must match in state, reason, value and even the sign of a zero.
            const NumeroTecleado general = LeerNumeroTecleado(QLatin1Char(' ') + t, forma);
            const QByteArray donde = "semilla " + QByteArray::number(semilla) + ", texto " +
                                     t.toUtf8() + ": " +
                                     QByteArray::number(directo.valor, 'g', 17) + " y " +
                                     QByteArray::number(general.valor, 'g', 17);
            QVERIFY2(directo.estado == general.estado && directo.motivo == general.motivo &&
                         directo.valor == general.valor &&
                         std::signbit(directo.valor) == std::signbit(general.valor),
                     donde.constData());
        }
    }

    // Rounding as a number is the decimal text read back, for amounts, their ties (x.xxxx5),
    // carries (9.99995), tiny and huge values and both signs. The seed is printed.
    void redondearIgualAlTexto() {
        const quint32 semilla = QRandomGenerator::global()->generate();
        QRandomGenerator azar(semilla);
        std::vector<double> valores{0.0,      -0.0,   0.00005, -0.00005, 9.99995,
                                    -9.99995, 1e-300, 1e300,   -1e300,   123456789012345.6};
        for (int i = 0; i < 6000; ++i) {
            // The base lies in [-10, 10) with five decimals; for example, 1234567 becomes 12.34567
            // − 10 = 2.34567. Every third value adds 0.00005 to land on a tie at the fourth
            // decimal, and the others are scaled by 10^-6 up to 10^15.
            const double base = std::floor(azar.bounded(2e6)) / 100000.0 - 10;
            const double escala = std::pow(10.0, azar.bounded(-6, 16));
            valores.push_back(i % 3 == 0 ? base + 0.00005 : base * escala);
        }
        for (const double v : valores)
            for (int decimales : {0, 2, 4, 15}) {
                const double esperado = TextoDecimal(v, decimales).toDouble();
                const double obtenido = RedondearDecimal(v, decimales);
                const QByteArray donde = "semilla " + QByteArray::number(semilla) + ", " +
                                         QByteArray::number(v, 'g', 17) + " a " +
                                         QByteArray::number(decimales) + ": " +
                                         QByteArray::number(obtenido, 'g', 17) + " en vez de " +
                                         QByteArray::number(esperado, 'g', 17);
                QVERIFY2(obtenido == esperado && std::signbit(obtenido) == std::signbit(esperado),
                         donde.constData());
            }
    }

    void vacios() {
        // A null text and a text of blanks both count as empty, and empty is accepted, not
        // refused.
        for (const QString& t : {QString(), QStringLiteral("   ")}) {
            const NumeroTecleado n = LeerNumeroTecleado(t);
            QVERIFY(n.vacio());
            QVERIFY(NumeroAceptable(t));
        }
    }

    void razones() {
        // There is one fixed reason text each for NoEsNumero, Decimales and Excede.
        QCOMPARE(RazonRechazo(LeerNumeroTecleado(QStringLiteral("abc"))),
                 QStringLiteral("no es un número"));
        QCOMPARE(RazonRechazo(LeerNumeroTecleado(QStringLiteral("0,00001"))),
                 QStringLiteral("tiene más de 4 decimales"));
        QCOMPARE(RazonRechazo(LeerNumeroTecleado(QStringLiteral("1e20"))),
                 QStringLiteral("excede lo que el programa guarda con exactitud"));
    }

    void textoDecimal_data() {
        QTest::addColumn<double>("valor");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("necesarios"); // DecimalesDe
        // necesarios is what DecimalesDe returns, the decimals the value needs: 1e14 needs 0,
        // 2.675 needs 3, and 9.9999 needs 4.
        QTest::newRow("sin ruido en 1e14") << 1e14 << 4 << "100000000000000.0000" << 0;
        // 2.675 has no exact binary form, yet it must give "2.68", as a half-up rounding of its
        // decimal text does.
        QTest::newRow("medio hacia arriba") << 2.675 << 2 << "2.68" << 3;
        QTest::newRow("medio negativo") << -1.005 << 2 << "-1.01" << 3;
        QTest::newRow("suma binaria") << 0.1 + 0.2 << 2 << "0.30" << 1;
        QTest::newRow("cuatro decimales") << 0.0125 << 4 << "0.0125" << 4;
        QTest::newRow("lleva") << 9.9999 << 2 << "10.00" << 4;
        // -0.0001 to two decimals gives "0.00", never "-0.00".
        QTest::newRow("sin menos cero") << -0.0001 << 2 << "0.00" << 4;
        QTest::newRow("entero") << 1500.0 << 0 << "1500" << 0;
        QTest::newRow("un decimal") << 12.5 << 3 << "12.500" << 1;
    }
    void textoDecimal() {
        QFETCH(double, valor);
        QFETCH(int, decimales);
        QFETCH(QString, texto);
        QFETCH(int, necesarios);
        QCOMPARE(TextoDecimal(valor, decimales), texto);
        // RedondearDecimal must equal the expected text read back as a number.
        QCOMPARE(RedondearDecimal(valor, decimales), texto.toDouble());
        QCOMPARE(DecimalesDe(valor), necesarios);
    }
};

QTEST_GUILESS_MAIN(PruebaNumeroTecleado)
#include "test_numero_tecleado.moc"
