/*
 * Table-driven checks of the literal and name helpers: type-code classifiers, SQLValue formatting
 * by delimiter, the name splitters stSTF and StripOwner (which also rewrite their argument), the
 * bracket, connection and folder helpers, and the inputs that must throw. Each _data slot fills
 * rows that the slot of the same stem reads back with QFETCH. The argument columns are QString or
 * QVariant, so each row also shows how a helper treats nulls, typed nulls and numbers stored as
 * text.
 */
#include "data/Literales.h"
#include "platform/ErrorVq.h"
#include <QDate>
#include <QDateTime>
#include <QTest>
#include <functional>

class PruebaLiterales : public QObject {
    Q_OBJECT

private slots:
    void clasificadores_data();
    void clasificadores();
    void sqlValue_data();
    void sqlValue();
    void sqlValueNuloComoImporte();
    void stSTF_data();
    void stSTF();
    void nombres_data();
    void nombres();
    void stripOwnerActualizaLaVariable();
    void argumentosInvalidos_data();
    void argumentosInvalidos();
};

// Flags: d adodate, t ADOText, n ADONumeric, c ADOCurrency, b ADOBoolean.
void PruebaLiterales::clasificadores_data() {
    // Classifiers accept a QVariant. A text holding a code, even padded with blanks, a qlonglong
    // and a whole double are read as that code, while 7.5, non-numeric text, empty text and nulls
    // are not. comilla is "'" for date and text classes and empty for everything else.
    QTest::addColumn<QVariant>("tipo");
    QTest::addColumn<QString>("clases");
    QTest::addColumn<QString>("comilla");
    // Each code listed must belong to exactly the classes in that row's letter string and to no
    // other.
    for (int c : {7, 133, 137, 134, 135, 64})
        QTest::addRow("fecha %d", c) << QVariant(c) << "d"
                                     << "'";
    for (int c : {8, 201, 203, 200, 202, 130, 129})
        QTest::addRow("texto %d", c) << QVariant(c) << "t"
                                     << "'";
    for (int c : {20, 14, 5, 3, 131, 4, 2, 16, 21, 19, 18, 17})
        QTest::addRow("numero %d", c) << QVariant(c) << "n"
                                      << "";
    // Code 6 counts only as currency, not as numeric, and takes no quote.
    QTest::newRow("moneda 6 no es numero") << QVariant(6) << "c"
                                           << "";
    QTest::newRow("booleano 11 ni texto ni numero") << QVariant(11) << "b"
                                                    << "";
    for (int c : {0, 1, 9, 10, 12, 13, 72, 128, 132, 136, 138, 204, 205, -7})
        QTest::addRow("ninguno %d", c) << QVariant(c) << ""
                                       << "";
    QTest::newRow("texto con el codigo") << QVariant(QStringLiteral(" 135 ")) << "d"
                                         << "'";
    QTest::newRow("entero largo") << QVariant(qlonglong(3)) << "n"
                                  << "";
    QTest::newRow("doble entero") << QVariant(8.0) << "t"
                                  << "'";
    QTest::newRow("doble fraccionario") << QVariant(7.5) << ""
                                        << "";
    QTest::newRow("texto no numerico") << QVariant(QStringLiteral("fecha")) << ""
                                       << "";
    QTest::newRow("texto vacio") << QVariant(QString()) << ""
                                 << "";
    QTest::newRow("nulo") << QVariant() << ""
                          << "";
    QTest::newRow("nulo tipado") << QVariant(QMetaType::fromType<int>()) << ""
                                 << "";
    QTest::newRow("booleano verdadero") << QVariant(true) << ""
                                        << "";
}

void PruebaLiterales::clasificadores() {
    QFETCH(QVariant, tipo);
    QFETCH(QString, clases);
    QFETCH(QString, comilla);
    // Each classifier is checked on its own, so a code that fell into a second class would fail
    // its row.
    QCOMPARE(adodate(tipo), clases.contains('d'));
    QCOMPARE(ADOText(tipo), clases.contains('t'));
    QCOMPARE(ADONumeric(tipo), clases.contains('n'));
    QCOMPARE(ADOCurrency(tipo), clases.contains('c'));
    QCOMPARE(ADOBoolean(tipo), clases.contains('b'));
    QCOMPARE(ADOComilla(tipo), comilla);
}

// The delimiter selects the format: "'" quotes and doubles apostrophes, "" writes the value as it
// is, and "@" normalises an amount. Null gives NULL with "'" or "", while with "@" it throws, as
// sqlValueNuloComoImporte checks.
void PruebaLiterales::sqlValue_data() {
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("esperado");
    const QString q = QStringLiteral("'");
    const QString a = QStringLiteral("@");
    QTest::newRow("nulo entre comillas") << QVariant() << q << "NULL";
    QTest::newRow("nulo sin delimitador") << QVariant() << ""
                                          << "NULL";
    QTest::newRow("nulo tipado") << QVariant(QMetaType::fromType<QString>()) << q << "NULL";
    QTest::newRow("texto") << QVariant("abc") << q << "'abc'";
    QTest::newRow("texto vacio") << QVariant("") << q << "''";
    QTest::newRow("numero sin delimitador") << QVariant(5) << ""
                                            << "5";
    QTest::newRow("texto sin delimitador") << QVariant("12") << ""
                                           << "12";
    QTest::newRow("apostrofe doblado") << QVariant("O'Brien") << q << "'O''Brien'";
    QTest::newRow("solo apostrofes") << QVariant("''") << q << "''''''";
    QTest::newRow("intento de cerrar el literal")
        << QVariant("x'; DROP TABLE T; --") << q << "'x''; DROP TABLE T; --'";
    QTest::newRow("blancos conservados") << QVariant("  12") << q << "'  12'";
    QTest::newRow("no ascii") << QVariant("Año ñandú") << q << "'Año ñandú'";
    // Dates are written as dd/MM/yyyy; a time is added only when it is not midnight.
    QTest::newRow("fecha") << QVariant(QDate(2020, 2, 1)) << q << "'01/02/2020'";
    QTest::newRow("fecha y hora") << QVariant(QDateTime(QDate(2020, 2, 1), QTime(9, 5, 7))) << q
                                  << "'01/02/2020 09:05:07'";
    QTest::newRow("fecha a medianoche")
        << QVariant(QDateTime(QDate(2020, 2, 1), QTime(0, 0))) << q << "'01/02/2020'";
    QTest::newRow("booleano") << QVariant(true) << ""
                              << "1";
    QTest::newRow("doble") << QVariant(12.5) << ""
                           << "12.5";
    // Amounts.
    QTest::newRow("importe coma decimal") << QVariant("12,50") << a << "12.5";
    QTest::newRow("importe punto decimal") << QVariant("12.50") << a << "12.5";
    QTest::newRow("importe miles y coma") << QVariant("1.234,56") << a << "1234.56";
    QTest::newRow("importe miles y punto") << QVariant("1,234.56") << a << "1234.56";
    QTest::newRow("importe varios miles") << QVariant("1.234.567") << a << "1234567";
    QTest::newRow("importe negativo") << QVariant(" -3,5 ") << a << "-3.5";
    QTest::newRow("importe cero negativo") << QVariant("-0,00") << a << "0";
    QTest::newRow("importe cuatro decimales") << QVariant("12,34567") << a << "12.3457";
    QTest::newRow("importe entero") << QVariant("250") << a << "250";
    QTest::newRow("importe vacio") << QVariant("") << a << "0";
    QTest::newRow("importe blanco") << QVariant("   ") << a << "0";
    QTest::newRow("importe ilegible") << QVariant("abc") << a << "0";
    QTest::newRow("importe con apostrofe") << QVariant("1'0") << a << "0";
    QTest::newRow("importe doble") << QVariant(0.1 + 0.2) << a << "0.3";
    QTest::newRow("importe entero nativo") << QVariant(42) << a << "42";
    QTest::newRow("importe fuera de rango") << QVariant(1e20) << a << "0";
}

void PruebaLiterales::sqlValue() {
    QFETCH(QVariant, valor);
    QFETCH(QString, tipo);
    QFETCH(QString, esperado);
    QCOMPARE(SQLValue(valor, tipo), esperado);
}

// Unlike the other delimiters, a null read as an amount, typed or not, must throw
// ConversionInvalida rather than give NULL or 0.
void PruebaLiterales::sqlValueNuloComoImporte() {
    for (const QVariant& nulo : {QVariant(), QVariant(QMetaType::fromType<double>())}) {
        try {
            SQLValue(nulo, QStringLiteral("@"));
            QFAIL("un Null leido como importe debe fallar");
        } catch (const ExcepcionVq& e) {
            QCOMPARE(e.error.numero, NumeroError::ConversionInvalida);
        }
    }
}

// With two parts, false returns the part before the dot and true the part after it, leaving nombre
// alone. With three parts, the first part is removed from nombre and the remaining two-part name
// is returned for either flag. A dot at either end yields an empty part.
void PruebaLiterales::stSTF_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<bool>("parte");
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<QString>("nombreDespues");
    QTest::newRow("duenio") << "dbo.CLIENTES" << false << "dbo"
                            << "dbo.CLIENTES";
    QTest::newRow("tabla") << "dbo.CLIENTES" << true << "CLIENTES"
                           << "dbo.CLIENTES";
    QTest::newRow("tres partes falso") << "db.dbo.CLIENTES" << false << "dbo.CLIENTES"
                                       << "dbo.CLIENTES";
    QTest::newRow("tres partes verdadero") << "db.dbo.CLIENTES" << true << "dbo.CLIENTES"
                                           << "dbo.CLIENTES";
    QTest::newRow("sin punto, parte verdadera") << "CLIENTES" << true << "CLIENTES"
                                                << "CLIENTES";
    QTest::newRow("punto final") << "dbo." << true << ""
                                 << "dbo.";
    QTest::newRow("punto inicial") << ".T" << false << ""
                                   << ".T";
}

void PruebaLiterales::stSTF() {
    QFETCH(QString, nombre);
    QFETCH(bool, parte);
    QFETCH(QString, esperado);
    QFETCH(QString, nombreDespues);
    // The :: is needed because the slot named stSTF hides the global function inside the class.
    QCOMPARE(::stSTF(nombre, parte), esperado);
    QCOMPARE(nombre, nombreDespues);
}

// Columns: function (B AddBrackets, C StripConnect, S StripBrackets, F StripFileName).
void PruebaLiterales::nombres_data() {
    QTest::addColumn<QString>("funcion");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("corchetes con blanco") << "B"
                                          << "Unidad de Negocio"
                                          << "[Unidad de Negocio]";
    QTest::newRow("corchetes ya puestos") << "B"
                                          << "[Unidad de Negocio]"
                                          << "[Unidad de Negocio]";
    QTest::newRow("corchetes sin blanco") << "B"
                                          << "CLIENTES"
                                          << "CLIENTES";
    QTest::newRow("corchetes vacio") << "B"
                                     << ""
                                     << "";
    QTest::newRow("conexion") << "C"
                              << "CLIENTES ->CONTA"
                              << "CLIENTES";
    QTest::newRow("conexion sin blanco") << "C"
                                         << "CLIENTES->CONTA"
                                         << "CLIENTE";
    QTest::newRow("conexion en segunda posicion") << "C"
                                                  << "a->b"
                                                  << "";
    QTest::newRow("sin conexion") << "C"
                                  << "CLIENTES"
                                  << "CLIENTES";
    QTest::newRow("quitar corchetes") << "S"
                                      << "[Unidad de Negocio]"
                                      << "Unidad de Negocio";
    QTest::newRow("quitar corchetes vacios") << "S"
                                             << "[]"
                                             << "";
    QTest::newRow("quitar corchete sin cierre") << "S"
                                                << "[abc"
                                                << "ab";
    QTest::newRow("sin corchetes") << "S"
                                   << "CLIENTES]"
                                   << "CLIENTES]";
    QTest::newRow("carpeta") << "F"
                             << "C:\\datos\\base.mdb"
                             << "C:\\datos";
    QTest::newRow("sin carpeta") << "F"
                                 << "base.mdb"
                                 << "";
    QTest::newRow("carpeta con barra") << "F"
                                       << "/home/vq/base.db"
                                       << "/home/vq";
    QTest::newRow("barras mezcladas") << "F"
                                      << "C:\\datos/sub\\base.mdb"
                                      << "C:\\datos/sub";
    QTest::newRow("barra final") << "F"
                                 << "C:\\datos\\"
                                 << "C:\\datos";
    QTest::newRow("raiz") << "F"
                          << "\\base.mdb"
                          << "";
}

void PruebaLiterales::nombres() {
    QFETCH(QString, funcion);
    QFETCH(QString, nombre);
    QFETCH(QString, esperado);
    QString r;
    if (funcion == "B")
        r = AddBrackets(nombre);
    else if (funcion == "C")
        r = StripConnect(nombre);
    else if (funcion == "S")
        r = StripBrackets(nombre);
    else
        r = StripFileName(nombre);
    QCOMPARE(r, esperado);
}

// StripOwner removes only up to the first dot ("a.b.c" becomes "b.c") and must store the result
// back into the variable. A name without a dot comes back unchanged.
void PruebaLiterales::stripOwnerActualizaLaVariable() {
    QString nombre = QStringLiteral("dbo.CLIENTES");
    QCOMPARE(StripOwner(nombre), QStringLiteral("CLIENTES"));
    QCOMPARE(nombre, QStringLiteral("CLIENTES"));
    nombre = QStringLiteral("a.b.c");
    QCOMPARE(StripOwner(nombre), QStringLiteral("b.c"));
    QCOMPARE(nombre, QStringLiteral("b.c"));
    nombre = QStringLiteral("CLIENTES");
    QCOMPARE(StripOwner(nombre), QStringLiteral("CLIENTES"));
    QCOMPARE(nombre, QStringLiteral("CLIENTES"));
}

// stSTF with false rejects names without a dot, including the empty name. StripConnect rejects an
// arrow at position 0, and StripBrackets rejects a lone "[".
void PruebaLiterales::argumentosInvalidos_data() {
    QTest::addColumn<QString>("funcion");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("stSTF sin punto") << "T"
                                     << "CLIENTES";
    QTest::newRow("stSTF vacio") << "T"
                                 << "";
    QTest::newRow("conexion al principio") << "C"
                                           << "->CONTA";
    QTest::newRow("corchete solo") << "S"
                                   << "[";
}

void PruebaLiterales::argumentosInvalidos() {
    QFETCH(QString, funcion);
    QFETCH(QString, nombre);
    try {
        if (funcion == "T")
            ::stSTF(nombre, false);
        else if (funcion == "C")
            StripConnect(nombre);
        else
            StripBrackets(nombre);
        // Reached only when the call returned normally, which makes the row fail.
        QFAIL("se esperaba un argumento invalido");
    } catch (const ExcepcionVq& e) {
        // An ExcepcionVq with another number fails the comparison. Exceptions of other types are
        // not caught here.
        QCOMPARE(e.error.numero, NumeroError::ArgumentoInvalido);
    }
}

QTEST_GUILESS_MAIN(PruebaLiterales)
#include "test_literales.moc"
