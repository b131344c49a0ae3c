// How values read in the data sheet and what they become in an exported sheet: amounts greater
// than zero are numbers, day-first dates are dates, the rest texts; a value typed straight from
// the database becomes the same cell as its text on screen.
#include "datasheet/CeldasHoja.h"
#include <QDateTime>
#include <QtTest>

// Registering the enum lets QTest::addColumn and QFETCH carry CeldaHoja::Tipo through the test
// data; without it these tests do not compile.
Q_DECLARE_METATYPE(CeldaHoja::Tipo)

class PruebaCeldasHoja : public QObject {
    Q_OBJECT

private slots:
    // TextoCelda gives the on-screen text: a decimal comma (12.5 gives "12,5"), an empty text for
    // a null value, strings kept as they are with their leading blanks, day-first dates, and a
    // date-time whose time is midnight shown as the date alone.
    void texto_data() {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("importe") << QVariant(12.5) << "12,5";
        QTest::newRow("entero") << QVariant(qlonglong(250)) << "250";
        QTest::newRow("nulo") << QVariant() << "";
        QTest::newRow("codigo") << QVariant(QStringLiteral("   1")) << "   1";
        QTest::newRow("fecha") << QVariant(QDate(2023, 12, 25)) << "25/12/2023";
        QTest::newRow("fecha y hora")
            << QVariant(QDateTime(QDate(2023, 12, 25), QTime(10, 30))) << "25/12/2023 10:30:00";
        QTest::newRow("medianoche")
            << QVariant(QDateTime(QDate(2023, 12, 25), QTime(0, 0))) << "25/12/2023";
    }
    void texto() {
        QFETCH(QVariant, valor);
        QFETCH(QString, texto);
        QCOMPARE(TextoCelda(valor), texto);
    }

    // ClasificarCelda works without a column class, so only amounts greater than zero become
    // numbers: "0" and "-5" stay texts. The dot is the thousands separator ("1.234,56" reads as
    // 1234.56), while "4.1.03" does not read as a number. Text cells come back trimmed.
    void clasificar_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<CeldaHoja::Tipo>("tipo");
        QTest::addColumn<double>("numero");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("12,50") << "12,50" << CeldaHoja::Numero << 12.5 << "";
        QTest::newRow("miles") << "1.234,56" << CeldaHoja::Numero << 1234.56 << "";
        QTest::newRow("codigo con blancos") << "   1" << CeldaHoja::Numero << 1.0 << "";
        QTest::newRow("cero") << "0" << CeldaHoja::Texto << 0.0 << "0";
        QTest::newRow("negativo") << "-5" << CeldaHoja::Texto << 0.0 << "-5";
        QTest::newRow("fecha") << "25/12/2023" << CeldaHoja::Fecha << 0.0 << "";
        QTest::newRow("cuenta") << "4.1.03" << CeldaHoja::Texto << 0.0 << "4.1.03";
        QTest::newRow("texto") << " O'Brien; cía. " << CeldaHoja::Texto << 0.0 << "O'Brien; cía.";
        QTest::newRow("vacio") << "" << CeldaHoja::Texto << 0.0 << "";
    }
    void clasificar() {
        QFETCH(QString, texto);
        QFETCH(CeldaHoja::Tipo, tipo);
        QFETCH(double, numero);
        QFETCH(QString, resultado);
        const CeldaHoja c = ClasificarCelda(texto);
        QCOMPARE(c.tipo, tipo);
        // Only the member that matches the expected type is checked; the other members of the cell
        // are left unchecked here.
        if (tipo == CeldaHoja::Numero) QCOMPARE(c.numero, numero);
        if (tipo == CeldaHoja::Texto) QCOMPARE(c.texto, resultado);
        if (tipo == CeldaHoja::Fecha) QCOMPARE(c.fecha, QDate(2023, 12, 25));
    }

    // By the column's class: a text column keeps its text exactly, a number column reads every
    // amount, a date column the sheet's dates; what does not read as its column's type is text.
    void porClase_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("clase");
        QTest::addColumn<CeldaHoja::Tipo>("tipo");
        QTest::addColumn<double>("numero");
        // The class travels as an int because ClaseColumna has no registered metatype; porClase
        // casts it back.
        const int texto = int(ClaseColumna::Texto), numero = int(ClaseColumna::Numero),
                  fecha = int(ClaseColumna::Fecha);
        // In a text column nothing is reread, so codes with zeros, thousands marks, dashes, dates
        // and blanks all stay texts.
        QTest::newRow("codigo con ceros") << "0012" << texto << CeldaHoja::Texto << 0.0;
        QTest::newRow("miles en texto") << "1.000" << texto << CeldaHoja::Texto << 0.0;
        QTest::newRow("guiones en texto") << "1-2-03" << texto << CeldaHoja::Texto << 0.0;
        QTest::newRow("fecha en texto") << "25/12/2023" << texto << CeldaHoja::Texto << 0.0;
        QTest::newRow("blancos en texto") << "   1 " << texto << CeldaHoja::Texto << 0.0;
        // In a number column "0" and "-5" read as numbers, unlike ClasificarCelda, which keeps
        // them as texts.
        QTest::newRow("cero") << "0" << numero << CeldaHoja::Numero << 0.0;
        QTest::newRow("negativo") << "-5" << numero << CeldaHoja::Numero << -5.0;
        QTest::newRow("decimales") << "12,5" << numero << CeldaHoja::Numero << 12.5;
        QTest::newRow("letras en numero") << "N/D" << numero << CeldaHoja::Texto << 0.0;
        QTest::newRow("vacio en numero") << "" << numero << CeldaHoja::Texto << 0.0;
        QTest::newRow("fecha") << "25/12/2023" << fecha << CeldaHoja::Fecha << 0.0;
        QTest::newRow("fecha y hora") << "25/12/2023 10:30:00" << fecha << CeldaHoja::Fecha << 0.0;
        // 31 February is no date, so the cell falls back to text, just as a non-number does in a
        // number column.
        QTest::newRow("fecha imposible") << "31/02/2023" << fecha << CeldaHoja::Texto << 0.0;
        QTest::newRow("guiones en fecha") << "1-2-03" << fecha << CeldaHoja::Texto << 0.0;
    }
    void porClase() {
        QFETCH(QString, texto);
        QFETCH(int, clase);
        QFETCH(CeldaHoja::Tipo, tipo);
        QFETCH(double, numero);
        const CeldaHoja c = CeldaDeTexto(texto, ClaseColumna(clase));
        QCOMPARE(c.tipo, tipo);
        if (tipo == CeldaHoja::Numero) QCOMPARE(c.numero, numero);
        // The text is compared with the untrimmed input, so CeldaDeTexto keeps "   1 " exactly,
        // while ClasificarCelda trims.
        if (tipo == CeldaHoja::Texto) QCOMPARE(c.texto, texto);
        if (tipo == CeldaHoja::Fecha) QCOMPARE(c.fecha, QDate(2023, 12, 25));
    }

    // A value straight from the database gives the cell its text on screen gives in that column.
    void valorPorClase() {
        // Each value is read both directly and through its on-screen text in the same column
        // class. For 123.45678, whatever number TextoCelda's text reads back as, CeldaDeValor must
        // give that same number.
        const std::pair<QVariant, ClaseColumna> casos[] = {
            {QVariant(0.0), ClaseColumna::Numero},
            {QVariant(-5.0), ClaseColumna::Numero},
            {QVariant(qlonglong(7)), ClaseColumna::Numero},
            {QVariant(123.45678), ClaseColumna::Numero},
            {QVariant(QStringLiteral("12.5")), ClaseColumna::Numero},
            {QVariant(), ClaseColumna::Numero},
            {QVariant(QStringLiteral("0012")), ClaseColumna::Texto},
            {QVariant(QStringLiteral(" =1+1")), ClaseColumna::Texto},
            {QVariant(qlonglong(12)), ClaseColumna::Texto},
            {QVariant(QDate(2024, 2, 29)), ClaseColumna::Fecha},
            {QVariant(QDateTime(QDate(2023, 12, 25), QTime(10, 30))), ClaseColumna::Fecha},
            {QVariant(QStringLiteral("25/12/2023")), ClaseColumna::Fecha}};
        for (const auto& [v, clase] : casos) {
            const CeldaHoja directa = CeldaDeValor(v, clase);
            const CeldaHoja leida = CeldaDeTexto(TextoCelda(v), clase);
            QCOMPARE(directa.tipo, leida.tipo);
            // numero and fecha are compared whatever the type, so the members that do not apply
            // must agree as well.
            QCOMPARE(directa.numero, leida.numero);
            QCOMPARE(directa.fecha, leida.fecha);
            if (leida.tipo == CeldaHoja::Texto) QCOMPARE(directa.texto, leida.texto);
        }
        // These checks pin the values themselves. -5.0 stays a number in a number column, and a
        // whole number in a text column becomes its digits "12".
        QCOMPARE(CeldaDeValor(QVariant(-5.0), ClaseColumna::Numero).numero, -5.0);
        QCOMPARE(CeldaDeValor(QVariant(qlonglong(12)), ClaseColumna::Texto).texto,
                 QStringLiteral("12"));
    }

    // TextoSeguroCsv puts an apostrophe before a text that starts with =, +, - or @. The check
    // looks past leading blanks, tabs or carriage returns, and the apostrophe goes before those
    // too. A text that reads as a signed number ("-5", " +12,50") is left alone, while "-2+3" is
    // not a number and gets the apostrophe. An "=" in the middle, blank-only text and the empty
    // text pass through unchanged.
    void textoSeguroCsv_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("seguro");
        QTest::newRow("formula") << "=1+1"
                                 << "'=1+1";
        QTest::newRow("blanco antes") << " =HYPERLINK(\"x\")"
                                      << "' =HYPERLINK(\"x\")";
        QTest::newRow("tabulador antes") << "\t=cmd|' /C calc'!A0"
                                         << "'\t=cmd|' /C calc'!A0";
        QTest::newRow("mas") << "+54 11"
                             << "'+54 11";
        QTest::newRow("menos") << "-x"
                               << "'-x";
        QTest::newRow("cuenta con signos") << "-2+3"
                                           << "'-2+3";
        QTest::newRow("numero negativo") << "-5"
                                         << "-5";
        QTest::newRow("numero con signo y blancos") << " +12,50"
                                                    << " +12,50";
        QTest::newRow("arroba") << "@SUM(A1)"
                                << "'@SUM(A1)";
        QTest::newRow("retorno") << "\rx"
                                 << "'\rx";
        QTest::newRow("texto comun") << "O'Brien"
                                     << "O'Brien";
        QTest::newRow("igual en medio") << "a=b"
                                        << "a=b";
        QTest::newRow("blancos solos") << "   "
                                       << "   ";
        QTest::newRow("vacio") << ""
                               << "";
    }
    void textoSeguroCsv() {
        QFETCH(QString, texto);
        QFETCH(QString, seguro);
        QCOMPARE(TextoSeguroCsv(texto), seguro);
    }

    // With no column class, CeldaDeValor(v) must equal ClasificarCelda(TextoCelda(v)). So 0.0,
    // -5.0, booleans and null take whatever type their text classifies as, and dates must reread
    // from their day-first text.
    void valorComoSuTexto() {
        const QVariant valores[] = {12.5,
                                    0.0,
                                    -5.0,
                                    0.00001,
                                    123.45678,
                                    1e12 + 0.5,
                                    qlonglong(7),
                                    int(0),
                                    true,
                                    false,
                                    QVariant(),
                                    QStringLiteral("12,50"),
                                    QStringLiteral("   1"),
                                    QStringLiteral("C001"),
                                    QStringLiteral("25/12/2023"),
                                    QDate(2024, 2, 29),
                                    QDateTime(QDate(2023, 12, 25), QTime(10, 30))};
        for (const QVariant& v : valores) {
            const CeldaHoja directa = CeldaDeValor(v);
            const CeldaHoja leida = ClasificarCelda(TextoCelda(v));
            QCOMPARE(directa.tipo, leida.tipo);
            if (leida.tipo == CeldaHoja::Numero) QCOMPARE(directa.numero, leida.numero);
            if (leida.tipo == CeldaHoja::Fecha) QCOMPARE(directa.fecha, leida.fecha);
            if (leida.tipo == CeldaHoja::Texto) QCOMPARE(directa.texto, leida.texto);
        }
    }
};

// No QApplication is created, so the functions under test run without one.
QTEST_APPLESS_MAIN(PruebaCeldasHoja)
#include "test_celdas_hoja.moc"
