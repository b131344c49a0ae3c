/*
 * Table-driven checks for the text helpers: each _data slot lists rows of input and expected
 * output, and the matching slot fetches one row at a time and compares the helper's result. The
 * rows pin down several behaviours: padding and cutting to a width, right-aligning codes, reading
 * amounts with either comma or point as the decimal mark, lenient number and integer reading,
 * QVariant tests, word counting, removing and replacing characters, trailing slashes and the plain
 * text of a number. The last slot compares TextoNumero with Qt's 'g' format at 15 digits over many
 * pseudo-random values from 1 up.
 */
#include "platform/Controles.h"
#include "platform/Texto.h"

#include <QDate>
#include <QTest>
#include <cmath>
#include <limits>
#include <random>

class PruebaTexto : public QObject {
    Q_OBJECT

private slots:
    // Nothing is trimmed, and leading blanks count toward the width. The text is cut on the right
    // or padded on the right with spaces. A width of zero or below yields an empty string rather
    // than an error.
    void textoAncho_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("ancho");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("rellena a la derecha") << "abc" << 5 << "abc  ";
        QTest::newRow("corta a la derecha") << "abcdef" << 3 << "abc";
        QTest::newRow("justo") << "abcd" << 4 << "abcd";
        QTest::newRow("vacio") << "" << 2 << "  ";
        QTest::newRow("blancos al frente se conservan") << "  1" << 4 << "  1 ";
        QTest::newRow("ancho cero") << "abc" << 0 << "";
        QTest::newRow("ancho negativo") << "abc" << -1 << "";
        QTest::newRow("no ASCII") << "ñandú" << 3 << "ñan";
        // A 50-wide field: the 10-character description plus 40 trailing spaces.
        QTest::newRow("descripcion de 50")
            << "Zona Norte" << 50 << QString("Zona Norte") + QString(40, u' ');
    }
    void textoAncho() {
        QFETCH(QString, texto);
        QFETCH(int, ancho);
        QFETCH(QString, esperado);
        QCOMPARE(TextoAncho(texto, ancho), esperado);
    }

    // Codes are trimmed and then right-aligned with spaces to the width. Leading zeros, asterisks
    // and letters are kept as typed. A code longer than the width comes back trimmed but not cut.
    // Empty or blank input gives an empty string, not a padded one.
    void formatoCodigo_data() {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("ancho");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("numero corto") << "1" << 4 << "   1";
        QTest::newRow("blancos alrededor") << " 12 " << 4 << "  12";
        QTest::newRow("ya alineado") << "   7" << 4 << "   7";
        QTest::newRow("alineado a la izquierda") << "7   " << 4 << "   7";
        QTest::newRow("ceros a la izquierda se conservan") << "0012" << 4 << "0012";
        QTest::newRow("todos los origenes") << "****" << 4 << "****";
        QTest::newRow("no numerico") << "AB" << 4 << "  AB";
        QTest::newRow("mas largo que el ancho no se corta") << "12345" << 4 << "12345";
        // Trimming comes before the width check: '  ABCDEF ' trims to six characters, more than 4,
        // so no padding is added and nothing is cut.
        QTest::newRow("mas largo con blancos") << "  ABCDEF " << 4 << "ABCDEF";
        QTest::newRow("vacio") << "" << 4 << "";
        QTest::newRow("blanco") << "    " << 4 << "";
        // Width 0 leaves only the trim.
        QTest::newRow("sin ancho solo recorta") << " x1 " << 0 << "x1";
        // 'A-1' has 3 characters, so a width of 25 needs 22 leading spaces.
        QTest::newRow("ancho 25") << "A-1" << 25 << QString(22, u' ') + "A-1";
    }
    void formatoCodigo() {
        QFETCH(QString, codigo);
        QFETCH(int, ancho);
        QFETCH(QString, esperado);
        QCOMPARE(FormatoCodigo(codigo, ancho), esperado);
    }

    // A code as the user types it and the same code as the database holds it compare equal once
    // both are formatted; different codes stay different.
    void codigoTecleadoYGuardado_data() {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<bool>("iguales");
        QTest::newRow("1 y alineado") << "1"
                                      << "   1" << true;
        QTest::newRow("con blanco y alineado a la izquierda") << " 1"
                                                              << "1   " << true;
        QTest::newRow("dos cifras") << "12"
                                    << "  12" << true;
        QTest::newRow("letras") << "ab"
                                << "  ab" << true;
        QTest::newRow("todos") << " **** "
                               << "****" << true;
        // Different content stays different after padding: '1' becomes '   1' while '  11' stays '
        // 11'.
        QTest::newRow("distintos") << "1"
                                   << "  11" << false;
        // No case folding takes place: the two codes format to '  ab' and '  AB'.
        QTest::newRow("mayusculas cuentan") << "ab"
                                            << "  AB" << false;
    }
    void codigoTecleadoYGuardado() {
        QFETCH(QString, tecleado);
        QFETCH(QString, guardado);
        QFETCH(bool, iguales);
        // Both sides go through the same width of 4, so in these rows only the trimmed content
        // decides equality.
        QCOMPARE(FormatoCodigo(tecleado, 4) == FormatoCodigo(guardado, 4), iguales);
    }

    // When a single separator appears once, it is the decimal mark, so '1.234' is 1.234. When both
    // kinds appear, the last one is decimal and the other groups thousands. A separator repeated
    // before the decimal part groups thousands, and each group must have three digits. Results are
    // rounded to four decimals, half away from zero. Blanks are allowed only around the text and
    // after the sign. Anything left unread, or a value out of range, makes the text invalid.
    void textoAMoneda_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("esperado");
        QTest::addColumn<bool>("valido");
        QTest::newRow("coma decimal") << "12,50" << 12.5 << true;
        QTest::newRow("punto decimal") << "12.50" << 12.5 << true;
        QTest::newRow("miles con punto") << "1.234,56" << 1234.56 << true;
        QTest::newRow("miles con coma") << "1,234.56" << 1234.56 << true;
        QTest::newRow("varios grupos sin decimales") << "1.234.567" << 1234567.0 << true;
        QTest::newRow("varios grupos con decimales") << "1,234,567.5" << 1234567.5 << true;
        QTest::newRow("un solo punto es decimal") << "1.234" << 1.234 << true;
        QTest::newRow("un sola coma es decimal") << "1,234" << 1.234 << true;
        QTest::newRow("negativo") << "-3,5" << -3.5 << true;
        QTest::newRow("positivo con signo") << "+3,5" << 3.5 << true;
        QTest::newRow("blanco tras el signo") << "- 3,5" << -3.5 << true;
        QTest::newRow("blancos alrededor") << "  7  " << 7.0 << true;
        QTest::newRow("entero") << "100" << 100.0 << true;
        QTest::newRow("cuatro decimales") << "12,3456" << 12.3456 << true;
        // The fifth decimal decides the rounding, so 0,00005 rounds up to 0.0001 and -0,00005 down
        // to -0.0001.
        QTest::newRow("redondea hacia arriba") << "0,00005" << 0.0001 << true;
        QTest::newRow("redondea negativo") << "-0,00005" << -0.0001 << true;
        // The rounding carries through every digit: 2,99995 becomes 3.0000.
        QTest::newRow("redondeo que arrastra") << "2,99995" << 3.0 << true;
        QTest::newRow("redondea hacia abajo") << "1,00004" << 1.0 << true;
        QTest::newRow("sin parte entera") << ",5" << 0.5 << true;
        QTest::newRow("sin decimales tras el separador") << "5," << 5.0 << true;
        // An exponent is accepted after a plain number or a decimal comma, but not after thousands
        // groups, as the row with 1.234.567e2 shows.
        QTest::newRow("exponente") << "1.5e3" << 1500.0 << true;
        QTest::newRow("exponente con coma") << "1,5E-2" << 0.015 << true;
        // The row named as the currency limit must read back as exactly this double. The next
        // whole number above it, in the out-of-range row, is refused.
        QTest::newRow("limite de la moneda")
            << "922337203685477,5807" << 922337203685477.5807 << true;
        // Thousands of leading zeros do not make the text invalid; only the value counts. By
        // contrast, 5000 nines are refused further down.
        QTest::newRow("ceros delante muy largos") << QString(3000, u'0') + "1,5" << 1.5 << true;
        QTest::newRow("letras") << "abc" << 0.0 << false;
        QTest::newRow("vacio") << "" << 0.0 << false;
        QTest::newRow("blancos") << "   " << 0.0 << false;
        QTest::newRow("numero y letras") << "12a" << 0.0 << false;
        QTest::newRow("blanco interior") << "1 234" << 0.0 << false;
        QTest::newRow("dos signos") << "--1" << 0.0 << false;
        QTest::newRow("solo separador") << "," << 0.0 << false;
        QTest::newRow("grupo de miles corto") << "1.2.3" << 0.0 << false;
        QTest::newRow("grupo de miles mezclado corto") << "1,23.4" << 0.0 << false;
        QTest::newRow("decimal repetido") << "1.234,5,6" << 0.0 << false;
        QTest::newRow("exponente sin cifras") << "12e" << 0.0 << false;
        QTest::newRow("exponente con miles") << "1.234.567e2" << 0.0 << false;
        QTest::newRow("fuera del rango de la moneda") << "922337203685478" << 0.0 << false;
        // A value that overflows a double is reported as invalid with 0, never as infinity.
        QTest::newRow("desborda el double") << "1e999" << 0.0 << false;
        QTest::newRow("texto muy largo de cifras") << QString(5000, u'9') << 0.0 << false;
        QTest::newRow("texto muy largo de letras") << QString(5000, u'x') << 0.0 << false;
    }
    void textoAMoneda() {
        QFETCH(QString, texto);
        QFETCH(double, esperado);
        QFETCH(bool, valido);
        // leido starts opposite to the expected flag, so the comparison below passes only if
        // TextoAMoneda actually writes it.
        bool leido = !valido;
        const double v = TextoAMoneda(texto, &leido);
        // This is an exact comparison, and the value is printed to 20 digits on failure. Invalid
        // rows must return exactly 0.
        QVERIFY2(v == esperado, qPrintable(QString::number(v, 'g', 20)));
        QCOMPARE(leido, valido);
        // The call without the flag pointer must give the same value.
        QCOMPARE(TextoAMoneda(texto), v);
        // No negative zero is allowed: a sign bit may appear only on a value below zero. So any
        // input that comes out as zero must give +0.
        QVERIFY(!std::signbit(v) || v < 0);
    }

    // '-0,00001' rounds to zero at four decimals and must still lose its minus sign.
    void cero_negativo_se_lee_como_cero() {
        QVERIFY(!std::signbit(TextoAMoneda("-0")));
        QVERIFY(!std::signbit(TextoAMoneda("-0,00001")));
    }

    // LeerNumero reads a leading number with a point as decimal mark and stops at the first
    // character that cannot continue it. It returns 0 when nothing is read. Leading blanks and
    // zeros are skipped. A comma, a blank, a second point or an 'e' without digits ends the
    // number.
    void leerNumero_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("esperado");
        QTest::newRow("coma no es decimal") << "12,5" << 12.0;
        QTest::newRow("punto y resto ignorado") << "  7.5abc" << 7.5;
        QTest::newRow("letras") << "abc" << 0.0;
        QTest::newRow("vacio") << "" << 0.0;
        QTest::newRow("negativo") << "-3.25" << -3.25;
        QTest::newRow("signo mas") << "+4" << 4.0;
        QTest::newRow("sin parte entera") << ".5" << 0.5;
        QTest::newRow("negativo sin parte entera") << "-.5" << -0.5;
        QTest::newRow("exponente") << "1e3" << 1000.0;
        // '1e' has no exponent digits, so reading stops before the 'e' and gives 1.
        QTest::newRow("exponente incompleto") << "1e" << 1.0;
        QTest::newRow("se detiene en el blanco") << "12 34" << 12.0;
        QTest::newRow("codigo alineado") << "  0012" << 12.0;
        QTest::newRow("segundo punto") << "1.2.3" << 1.2;
        QTest::newRow("solo signo") << "-" << 0.0;
        // A run of digits too long to hold gives 0, not infinity.
        QTest::newRow("demasiado grande") << QString(5000, u'9') << 0.0;
    }
    void leerNumero() {
        QFETCH(QString, texto);
        QFETCH(double, esperado);
        QCOMPARE(LeerNumero(texto), esperado);
    }

    // TextoAEntero takes the leading integer and ignores what follows. Instead of failing, it
    // clamps to the qint32 range: 2147483648 gives the maximum and -99999999999 gives the minimum.
    void textoAEntero_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint32>("esperado");
        QTest::newRow("parte entera") << "12,5" << 12;
        QTest::newRow("negativo y resto") << " -7x" << -7;
        QTest::newRow("letras") << "abc" << 0;
        QTest::newRow("vacio") << "" << 0;
        QTest::newRow("signo mas") << "+15" << 15;
        QTest::newRow("maximo") << "2147483647" << std::numeric_limits<qint32>::max();
        QTest::newRow("sobre el maximo") << "2147483648" << std::numeric_limits<qint32>::max();
        QTest::newRow("minimo") << "-2147483648" << std::numeric_limits<qint32>::min();
        QTest::newRow("bajo el minimo") << "-99999999999" << std::numeric_limits<qint32>::min();
        QTest::newRow("muy largo") << QString(5000, u'9') << std::numeric_limits<qint32>::max();
    }
    void textoAEntero() {
        QFETCH(QString, texto);
        QFETCH(qint32, esperado);
        QCOMPARE(TextoAEntero(texto), esperado);
    }

    // EsNumerico rejects invalid and null variants, NaN, dates, and text that is empty, blank or
    // not a number. Booleans count as numbers, and so does text with a decimal comma or an
    // exponent.
    void esNumerico_data() {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("invalido") << QVariant() << false;
        // A typed but null QVariant counts as not numeric, even though its type is int.
        QTest::newRow("nulo de tipo entero") << QVariant(QMetaType::fromType<int>()) << false;
        QTest::newRow("entero") << QVariant(5) << true;
        QTest::newRow("double") << QVariant(2.5) << true;
        QTest::newRow("NaN") << QVariant(std::nan("")) << false;
        QTest::newRow("booleano") << QVariant(true) << true;
        QTest::newRow("texto con coma") << QVariant(QString("12,5")) << true;
        QTest::newRow("texto grande") << QVariant(QString("1e20")) << true;
        QTest::newRow("texto vacio") << QVariant(QString("")) << false;
        QTest::newRow("texto blanco") << QVariant(QString("  ")) << false;
        QTest::newRow("texto no numerico") << QVariant(QString("abc")) << false;
        QTest::newRow("fecha") << QVariant(QDate(2024, 1, 2)) << false;
    }
    void esNumerico() {
        QFETCH(QVariant, valor);
        QFETCH(bool, esperado);
        QCOMPARE(EsNumerico(valor), esperado);
    }

    // ValorNoNulo replaces an invalid or null variant, typed or not, with an empty string and
    // passes other values through. The slot also checks that the result is never null.
    void valorNoNulo_data() {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QVariant>("esperado");
        QTest::newRow("invalido") << QVariant() << QVariant(QString(""));
        QTest::newRow("nulo de base de datos")
            << QVariant(QMetaType::fromType<double>()) << QVariant(QString(""));
        QTest::newRow("entero") << QVariant(5) << QVariant(5);
        QTest::newRow("texto") << QVariant(QString("x")) << QVariant(QString("x"));
    }
    void valorNoNulo() {
        QFETCH(QVariant, valor);
        QFETCH(QVariant, esperado);
        const QVariant v = ValorNoNulo(valor);
        QCOMPARE(v, esperado);
        QVERIFY(!v.isNull());
    }

    // Words are runs separated by any whitespace, including tabs and CR LF. Leading, trailing and
    // repeated blanks add no words, and a lone '*' counts as one word.
    void contarPalabras_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("esperado");
        QTest::newRow("vacio") << "" << 0;
        QTest::newRow("blancos") << "   " << 0;
        QTest::newRow("una") << "len" << 1;
        QTest::newRow("una con blancos") << "  len  " << 1;
        QTest::newRow("sentencia") << "select top 10 * from t" << 6;
        QTest::newRow("tabuladores y saltos") << " a\tb\r\nc  " << 3;
    }
    void contarPalabras() {
        QFETCH(QString, texto);
        QFETCH(int, esperado);
        QCOMPARE(ContarPalabras(texto), esperado);
    }

    // Every character listed in the second string is removed wherever it appears, matching case
    // exactly. An empty list leaves the text unchanged.
    void quitarCaracteres_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("caracteres");
        QTest::addColumn<QString>("esperado");
        // Only the '=' goes, so the blanks on both sides of it stay: ' = juan' becomes '  juan'.
        QTest::newRow("igual") << " = juan"
                               << "="
                               << "  juan";
        QTest::newRow("todas las apariciones") << "a=b=c"
                                               << "="
                                               << "abc";
        QTest::newRow("dos caracteres") << "(1,2.3)"
                                        << ",."
                                        << "(123)";
        QTest::newRow("tres caracteres") << "x=;y z"
                                         << "=; "
                                         << "xyz";
        QTest::newRow("distingue mayusculas") << "Año AÑO"
                                              << "ñ"
                                              << "Ao AÑO";
        QTest::newRow("sin caracteres") << "abc"
                                        << ""
                                        << "abc";
        QTest::newRow("texto vacio") << ""
                                     << "="
                                     << "";
    }
    void quitarCaracteres() {
        QFETCH(QString, texto);
        QFETCH(QString, caracteres);
        QFETCH(QString, esperado);
        QCOMPARE(QuitarCaracteres(texto, caracteres), esperado);
    }

    // The flag picks which helper is checked. False checks ReemplazarCaracteres, which matches
    // case exactly; true checks ReemplazarTexto, which ignores case. With an empty old text, both
    // return the input unchanged.
    void reemplazar_data() {
        QTest::addColumn<bool>("ignorarMayusculas");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("viejo");
        QTest::addColumn<QString>("nuevo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("coma por punto") << false << "1,5"
                                        << ","
                                        << "."
                                        << "1.5";
        QTest::newRow("retorno y salto") << false << "a\r\nb\r\n"
                                         << "\r\n"
                                         << " "
                                         << "a b ";
        QTest::newRow("asteriscos") << false << "**x*"
                                    << "*"
                                    << "%"
                                    << "%%x%";
        QTest::newRow("caracteres distingue mayusculas") << false << "aAa"
                                                         << "a"
                                                         << "x"
                                                         << "xAx";
        QTest::newRow("caracteres viejo vacio") << false << "abc"
                                                << ""
                                                << "x"
                                                << "abc";
        QTest::newRow("texto ignora mayusculas") << true << "aAa"
                                                 << "a"
                                                 << "x"
                                                 << "xxx";
        // Case-insensitive matching finds the lower-case view name, and the rest of the statement
        // keeps its own case.
        QTest::newRow("nombre de vista") << true << "select * from v_ma_articulos where x"
                                         << "V_MA_ARTICULOS"
                                         << "VT_MA_ARTICULOS"
                                         << "select * from VT_MA_ARTICULOS where x";
        QTest::newRow("texto viejo vacio") << true << "abc"
                                           << ""
                                           << "x"
                                           << "abc";
        // Each original match is replaced once; inserted text is not searched again, so 'ab' gives
        // 'aab'.
        QTest::newRow("reemplazo que contiene al viejo") << true << "ab"
                                                         << "a"
                                                         << "aa"
                                                         << "aab";
    }
    void reemplazar() {
        QFETCH(bool, ignorarMayusculas);
        QFETCH(QString, texto);
        QFETCH(QString, viejo);
        QFETCH(QString, nuevo);
        QFETCH(QString, esperado);
        const QString r = ignorarMayusculas ? ReemplazarTexto(texto, viejo, nuevo)
                                            : ReemplazarCaracteres(texto, viejo, nuevo);
        QCOMPARE(r, esperado);
    }

    // ConBarra ends a non-empty folder with exactly one '/'. Repeated trailing slashes collapse
    // into one, and a final backslash becomes '/'. An empty folder stays empty.
    void conBarra_data() {
        QTest::addColumn<QString>("carpeta");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("vacia") << ""
                               << "";
        QTest::newRow("sin barra") << "/opt/vq"
                                   << "/opt/vq/";
        QTest::newRow("con barra") << "/opt/vq/"
                                   << "/opt/vq/";
        QTest::newRow("con dos barras") << "/opt/vq//"
                                        << "/opt/vq/";
        QTest::newRow("barra invertida final") << "datos\\"
                                               << "datos/";
        // The root already ends in '/', so it comes back unchanged.
        QTest::newRow("raiz") << "/"
                              << "/";
        QTest::newRow("relativa") << "carpeta"
                                  << "carpeta/";
    }
    void conBarra() {
        QFETCH(QString, carpeta);
        QFETCH(QString, esperado);
        QCOMPARE(ConBarra(carpeta), esperado);
    }

    // The plain text form of a number (statements, lists): 15 significant digits, trailing
    // zeros dropped, no exponent; amounts of a few decimals take a shorter road to the same text.
    void textoNumero_data() {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("entero") << 42.0 << "42";
        QTest::newRow("cero negativo") << -0.0 << "0";
        QTest::newRow("dos decimales") << 12.25 << "12.25";
        QTest::newRow("negativo menor que uno") << -0.5 << "-0.5";
        QTest::newRow("cuatro decimales") << 1234.0001 << "1234.0001";
        // 0.1 + 0.2 is not exactly 0.3 as a double; rounding to 15 significant digits hides the
        // difference.
        QTest::newRow("suma inexacta") << 0.1 + 0.2 << "0.3";
        // The 15-digit check in textoNumeroComoQuinceCifras only covers values from 1 up. Below 1,
        // this row fixes the text at fourteen threes after the point.
        QTest::newRow("muchos decimales") << 1.0 / 3.0 << "0.33333333333333";
        QTest::newRow("grande con decimales") << 123456789012.5 << "123456789012.5";
        // Past 15 significant digits an amount's own decimals (up to four) stay, so that what is
        // shown reads back as the same number; noise past them does not show.
        QTest::newRow("quince enteras y medio") << 192233477020377.5 << "192233477020377.5";
        // Three eighths is exact in binary, so all three decimals stay even past 15 significant
        // digits.
        QTest::newRow("quince enteras y tres octavos")
            << 192233477020377.375 << "192233477020377.375";
        QTest::newRow("doce enteras, cuatro decimales") << 123456789012.3456 << "123456789012.3456";
        // The nearest double to ...345,6 is ...345,59375: shown as the reader takes it back.
        QTest::newRow("quince enteras, un decimal") << 123456789012345.6 << "123456789012345.5938";
        QTest::newRow("dieciséis enteras y medio") << 1000000000000000.5 << "1000000000000000.5";
        QTest::newRow("suma inexacta grande") << 123456789012.1 + 0.2 << "123456789012.3";
        // 1e12/3 keeps four decimals, which gives 16 significant digits.
        QTest::newRow("tercio grande") << 1e12 / 3.0 << "333333333333.3333";
        // A value that is not finite gives an empty string.
        QTest::newRow("no finito") << std::numeric_limits<double>::infinity() << "";
    }
    void textoNumero() {
        QFETCH(double, valor);
        // QTEST compares the result with the current row's 'texto' column, looked up by name.
        QTEST(TextoNumero(valor), "texto");
    }

    // From 1 up the text is the value rounded to 15 significant digits ('g' with 15).
    void textoNumeroComoQuinceCifras() {
        // The seed is fixed, so every run checks the same sequence of values.
        std::mt19937_64 azar(20261213);
        std::uniform_int_distribution<qint64> enteros(1, 99999999999LL);
        std::uniform_int_distribution<int> decimales(0, 6);
        std::uniform_real_distribution<double> cualquiera(1.0, 1e11);
        for (int i = 0; i < 200000; ++i) {
            const int d = decimales(azar);
            // Odd rounds draw any double in [1, 1e11). Even rounds draw an integer divided by 10
            // to a power between 0 and 6, which gives values with a few exact-looking decimals.
            double v = i % 2 ? cualquiera(azar) : enteros(azar) / std::pow(10.0, d);
            // Every third value is negated, so negative values are covered too.
            if (i % 3 == 0) v = -v;
            // Scaled integers can fall below 1 in magnitude, and the rule holds only from 1 up, so
            // those values are skipped.
            if (std::fabs(v) < 1) continue;
            const QString esperado = QString::number(v, 'g', 15);
            // This guards the expectation itself: the 'g' text must contain no exponent, since
            // TextoNumero never writes one.
            QVERIFY2(!esperado.contains(QLatin1Char('e')), qPrintable(esperado));
            QCOMPARE(TextoNumero(v), esperado);
        }
    }
};

// The test runs with a QCoreApplication, since the text helpers need no GUI.
QTEST_GUILESS_MAIN(PruebaTexto)
#include "test_texto.moc"
