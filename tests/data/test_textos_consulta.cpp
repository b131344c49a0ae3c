/*
 * QTest rows pin down the exact SQL text built by the TextosConsulta helpers: existence checks,
 * single-row lookups, MAX/MIN searches, ALTER TABLE ADD and the numeric key cleanup. Each lookup
 * helper takes a field type code that decides whether the value is quoted, trimmed, wrapped in #
 * or reduced to a number, so most rows vary one code or one form of condition. The expected
 * strings keep every blank the helpers emit, and QCOMPARE demands them character for character.
 */
#include "data/TextosConsulta.h"
#include <QTest>
#include <optional>

// Lets std::optional<QString> be stored in QTest data columns and read back with QFETCH; the
// condicion and porDefecto columns depend on it.
Q_DECLARE_METATYPE(std::optional<QString>)

class PruebaTextosConsulta : public QObject {
    Q_OBJECT

private slots:
    void existeEnTabla_data();
    void existeEnTabla();
    void existeEnTablaST_data();
    void existeEnTablaST();
    void datosTabla_data();
    void datosTabla();
    void maximosYMinimos_data();
    void maximosYMinimos();
    void addField_data();
    void addField();
    void numeroClave_data();
    void numeroClave();
};

namespace {
// A default-constructed, invalid QVariant passed as the type argument. Rows that use it expect the
// value to be inserted exactly as given.
const QVariant kOmitido;
}

void PruebaTextosConsulta::existeEnTabla_data() {
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QVariant>("tipo");
    QTest::addColumn<QString>("condicion");
    QTest::addColumn<QString>("esperado");
    // Type 8 is text: the value is trimmed, apostrophes are doubled, and the field is wrapped in
    // LTRIM(RTRIM()). The query also carries a doubled blank after TOP 1. For example, '  12 '
    // gives ='12' and O'Brien gives ='O''Brien'.
    QTest::newRow("texto recortado")
        << "  12 " << QVariant(8) << ""
        << "SELECT TOP 1  * FROM V_TA_TAREAS with(nolock)  WHERE LTRIM(RTRIM(IdTarea)) ='12'";
    QTest::newRow("texto con apostrofe")
        << "O'Brien" << QVariant(8) << ""
        << "SELECT TOP 1  * FROM V_TA_TAREAS with(nolock)  WHERE LTRIM(RTRIM(IdTarea)) ='O''Brien'";
    // Type 7 is a date and is neither quoted nor reduced to a number.
    QTest::newRow("fecha") << " 01/02/2020 " << QVariant(7) << ""
                           << "SELECT TOP 1 * FROM V_TA_TAREAS with(nolock)  WHERE IdTarea = "
                              "01/02/2020 ";
    // Types 3, 4 and 5 keep only the leading number of the value, as NumeroClave does: 12,5 gives
    // 12, ' 7.25x' gives 7.25 and unreadable text gives 0.
    QTest::newRow("entero") << "12,5" << QVariant(3) << ""
                            << "SELECT TOP 1 * FROM V_TA_TAREAS with(nolock)  WHERE IdTarea = 12";
    QTest::newRow("simple") << " 7.25x" << QVariant(4) << ""
                            << "SELECT TOP 1 * FROM V_TA_TAREAS with(nolock)  WHERE IdTarea = 7.25";
    QTest::newRow("doble ilegible")
        << "abc" << QVariant(5) << ""
        << "SELECT TOP 1 * FROM V_TA_TAREAS with(nolock)  WHERE IdTarea = 0";
    QTest::newRow("tipo omitido")
        << " 12" << kOmitido << ""
        << "SELECT TOP 1 * FROM V_TA_TAREAS with(nolock)  WHERE IdTarea =  12";
    // Code 11 is not treated as text, so its value goes in as an unquoted comparison.
    QTest::newRow("otro tipo")
        << "12" << QVariant(11) << ""
        << "SELECT TOP 1 * FROM V_TA_TAREAS with(nolock)  WHERE IdTarea = 12";
    // The type is read from the QVariant's value, so the string '8' behaves like the integer 8.
    QTest::newRow("tipo en texto") << "12" << QVariant(QStringLiteral("8")) << ""
                                   << "SELECT TOP 1  * FROM V_TA_TAREAS with(nolock)  WHERE "
                                      "LTRIM(RTRIM(IdTarea)) ='12'";
    // A non-blank condition replaces the key comparison. If it already holds WHERE with a blank on
    // each side, in any case, it is appended without another WHERE; otherwise WHERE is put in
    // front, and XWHERE does not count.
    QTest::newRow("condicion sin where")
        << "12" << QVariant(8) << "CODIGO ='1' AND TITULO =0"
        << "SELECT TOP 1 * FROM V_TA_TAREAS with(nolock)  WHERE CODIGO ='1' AND TITULO =0";
    QTest::newRow("condicion con where")
        << "12" << QVariant(8) << " where CODIGO ='1'"
        << "SELECT TOP 1 * FROM V_TA_TAREAS with(nolock)   where CODIGO ='1'";
    QTest::newRow("where sin blancos alrededor no cuenta")
        << "12" << QVariant(8) << "XWHERE Y"
        << "SELECT TOP 1 * FROM V_TA_TAREAS with(nolock)  WHERE XWHERE Y";
    // A condition made only of blanks counts as none, so the key comparison is used.
    QTest::newRow("condicion en blanco es ninguna")
        << "12" << QVariant(3) << "   "
        << "SELECT TOP 1 * FROM V_TA_TAREAS with(nolock)  WHERE IdTarea = 12";
}

void PruebaTextosConsulta::existeEnTabla() {
    QFETCH(QString, valor);
    QFETCH(QVariant, tipo);
    QFETCH(QString, condicion);
    QFETCH(QString, esperado);
    QCOMPARE(TextoExisteEnTabla("V_TA_TAREAS", valor, "IdTarea", tipo, condicion), esperado);
}

void PruebaTextosConsulta::existeEnTablaST_data() {
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QVariant>("tipo");
    QTest::addColumn<QString>("condicion");
    QTest::addColumn<QString>("esperado");
    // The ST variant never trims text and drops both TOP 1 and LTRIM(RTRIM()). It still doubles
    // apostrophes and applies the same number cleanup.
    QTest::newRow("texto sin recortar") << "  12" << QVariant(8) << ""
                                        << "SELECT * FROM T with(nolock)   WHERE C ='  12'";
    QTest::newRow("texto con apostrofe") << "a'b" << QVariant(8) << ""
                                         << "SELECT * FROM T with(nolock)   WHERE C ='a''b'";
    QTest::newRow("fecha") << " 1/2/2020" << QVariant(7) << ""
                           << "SELECT * FROM T with(nolock)   WHERE C = 1/2/2020 ";
    QTest::newRow("numero") << "12,5" << QVariant(5) << ""
                            << "SELECT * FROM T with(nolock)   WHERE C = 12";
    QTest::newRow("otro") << "x" << kOmitido << ""
                          << "SELECT * FROM T with(nolock)   WHERE C = x";
    QTest::newRow("condicion") << "x" << QVariant(8) << "A = 1"
                               << "SELECT * FROM T with(nolock)   WHERE A = 1";
    // Here a WHERE preceded by a blank is enough for the condition to be appended as given.
    QTest::newRow("condicion con where") << "x" << QVariant(8) << "X WHERE A = 1"
                                         << "SELECT * FROM T with(nolock)   X WHERE A = 1";
}

void PruebaTextosConsulta::existeEnTablaST() {
    QFETCH(QString, valor);
    QFETCH(QVariant, tipo);
    QFETCH(QString, condicion);
    QFETCH(QString, esperado);
    QCOMPARE(TextoExisteEnTablaST("T", valor, "C", tipo, condicion), esperado);
}

void PruebaTextosConsulta::datosTabla_data() {
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QVariant>("tipo");
    QTest::addColumn<QString>("condicion");
    QTest::addColumn<bool>("usaTrim");
    QTest::addColumn<QString>("esperado");
    // Common prefix of every DatosTabla row. Unlike the other helpers, this one joins a condition
    // to the key comparison with AND rather than letting it replace the comparison.
    const QString c = QStringLiteral("SELECT TOP 1 * FROM ta_usuarios with(nolock)  WHERE ");
    // usaTrim turns on both trimming and LTRIM(RTRIM()) for text, and a blank condition adds no
    // AND.
    QTest::newRow("texto recortado con condicion")
        << " pepe " << QVariant(8) << "ACTIVO = 1" << true
        << c + "LTRIM(RTRIM(nombre)) ='pepe'  AND ACTIVO = 1";
    QTest::newRow("texto recortado sin condicion")
        << " pepe " << QVariant(8) << "" << true << c + "LTRIM(RTRIM(nombre)) ='pepe' ";
    QTest::newRow("condicion en blanco")
        << "pepe" << QVariant(8) << "  " << true << c + "LTRIM(RTRIM(nombre)) ='pepe' ";
    QTest::newRow("texto sin recortar")
        << " pepe " << QVariant(8) << "" << false << c + "nombre =' pepe ' ";
    QTest::newRow("texto con apostrofes")
        << "d'Ar'c" << QVariant(8) << "" << false << c + "nombre ='d''Ar''c' ";
    // In this helper a date is trimmed and wrapped in # marks: ' 01/02/2020 ' gives #01/02/2020#.
    QTest::newRow("fecha") << " 01/02/2020 " << QVariant(7) << "" << true
                           << c + "nombre = #01/02/2020# ";
    QTest::newRow("numero con condicion")
        << "12,5" << QVariant(3) << "B = 2" << true << c + "nombre = 12 AND B = 2";
    // With the type omitted, the value goes in untouched, quotes included.
    QTest::newRow("otro") << "'x'" << kOmitido << "" << true << c + "nombre = 'x'";
}

void PruebaTextosConsulta::datosTabla() {
    QFETCH(QString, valor);
    QFETCH(QVariant, tipo);
    QFETCH(QString, condicion);
    QFETCH(bool, usaTrim);
    QFETCH(QString, esperado);
    QCOMPARE(TextoDatosTabla("ta_usuarios", valor, "nombre", tipo, condicion, usaTrim), esperado);
}

// funcion: X BuscaMaximo, U BuscaUltimoCodigo, N BuscaMinimo.
void PruebaTextosConsulta::maximosYMinimos_data() {
    QTest::addColumn<QString>("funcion");
    QTest::addColumn<std::optional<QString>>("condicion");
    QTest::addColumn<QString>("esperado");
    // An empty optional means no condition at all, as opposed to an empty or blank string.
    const std::optional<QString> ninguna;
    QTest::newRow("maximo sin condicion")
        << "X" << ninguna << "SELECT MAX(IdTarea) AS MAYOR FROM T";
    // BuscaMaximo trims the condition, and adds no WHERE when the condition is empty or missing.
    QTest::newRow("maximo con condicion recortada")
        << "X" << std::optional<QString>(" substring(ltrim(idarticulo),1,1)<>'0' ")
        << "SELECT MAX(IdTarea) AS MAYOR FROM T WHERE substring(ltrim(idarticulo),1,1)<>'0'";
    QTest::newRow("maximo con condicion vacia")
        << "X" << std::optional<QString>("") << "SELECT MAX(IdTarea) AS MAYOR FROM T";
    // BuscaUltimoCodigo builds the same MAX query but keeps the blanks of the condition, which
    // gives a doubled blank after WHERE. A condition of blanks only adds nothing.
    QTest::newRow("ultimo codigo sin recortar")
        << "U" << std::optional<QString>(" substring(idtarea,1,1) = ' '")
        << "SELECT MAX(IdTarea) AS MAYOR FROM T WHERE  substring(idtarea,1,1) = ' '";
    QTest::newRow("ultimo codigo sin condicion")
        << "U" << std::optional<QString>("  ") << "SELECT MAX(IdTarea) AS MAYOR FROM T";
    // BuscaMinimo adds with(nolock) to the table and trims its condition.
    QTest::newRow("minimo sin condicion")
        << "N" << ninguna << "SELECT MIN(IdTarea) AS MENOR FROM T  with(nolock) ";
    QTest::newRow("minimo con condicion")
        << "N" << std::optional<QString>(" A = 1 ")
        << "SELECT MIN(IdTarea) AS MENOR FROM T  with(nolock)  WHERE A = 1";
}

void PruebaTextosConsulta::maximosYMinimos() {
    QFETCH(QString, funcion);
    QFETCH(std::optional<QString>, condicion);
    QFETCH(QString, esperado);
    QString r;
    // The one-letter code picks the helper, and any code other than X or U runs BuscaMinimo.
    // BuscaUltimoCodigo takes a plain string, so an empty optional reaches it as an empty string.
    if (funcion == "X")
        r = TextoBuscaMaximo("T", "IdTarea", condicion);
    else if (funcion == "U")
        r = TextoBuscaUltimoCodigo("T", "IdTarea", condicion.value_or(""));
    else
        r = TextoBuscaMinimo("T", "IdTarea", condicion);
    QCOMPARE(r, esperado);
}

void PruebaTextosConsulta::addField_data() {
    QTest::addColumn<bool>("nulos");
    QTest::addColumn<std::optional<QString>>("porDefecto");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("esperado");
    // Nullability writes Null or Not Null. A default value adds a DF_<table>_<field> constraint
    // holding the value in parentheses exactly as given, so a text default brings its own quotes.
    QTest::newRow("con nulos, sin valor") << true << std::optional<QString>() << "T"
                                          << "ALTER TABLE dbo.T ADD C varchar(50) Null ";
    QTest::newRow("sin nulos, valor 0")
        << false << std::optional<QString>("0") << "T"
        << "ALTER TABLE dbo.T ADD C varchar(50) Not Null  CONSTRAINT DF_T_C DEFAULT (0)";
    QTest::newRow("valor de texto con sus comillas")
        << true << std::optional<QString>("'N'") << "T"
        << "ALTER TABLE dbo.T ADD C varchar(50) Null  CONSTRAINT DF_T_C DEFAULT ('N')";
    // The blanks around the table name stay after dbo. but are gone from the constraint name,
    // which comes out as DF_T_C.
    QTest::newRow("tabla con blancos")
        << false << std::optional<QString>("1") << " T "
        << "ALTER TABLE dbo. T  ADD C varchar(50) Not Null  CONSTRAINT DF_T_C DEFAULT (1)";
}

void PruebaTextosConsulta::addField() {
    QFETCH(bool, nulos);
    QFETCH(std::optional<QString>, porDefecto);
    QFETCH(QString, tabla);
    QFETCH(QString, esperado);
    QCOMPARE(TextoAddField(tabla, "C", "varchar(50)", nulos, porDefecto), esperado);
}

void PruebaTextosConsulta::numeroClave_data() {
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("esperado");
    // NumeroClave trims the text and keeps only its leading number. A comma ends the number, a
    // leading dot gains a zero, and leading zeros and the sign of zero are dropped. Text with no
    // number, empty text included, gives 0.
    QTest::newRow("coma decimal") << "12,5"
                                  << "12";
    QTest::newRow("punto decimal") << "12.5"
                                   << "12.5";
    QTest::newRow("blancos") << "   7 "
                             << "7";
    QTest::newRow("negativo") << "-3.25abc"
                              << "-3.25";
    QTest::newRow("texto") << "abc"
                           << "0";
    QTest::newRow("vacio") << ""
                           << "0";
    QTest::newRow("cero negativo") << "-0"
                                   << "0";
    QTest::newRow("sin entero") << ".5"
                                << "0.5";
    QTest::newRow("ceros a la izquierda") << "0012"
                                          << "12";
    // Anything after the number is dropped, so SQL text that follows it never reaches the query.
    QTest::newRow("inyeccion") << "1; DROP TABLE T"
                               << "1";
}

void PruebaTextosConsulta::numeroClave() {
    QFETCH(QString, valor);
    QFETCH(QString, esperado);
    QCOMPARE(NumeroClave(valor), esperado);
}

QTEST_GUILESS_MAIN(PruebaTextosConsulta)
#include "test_textos_consulta.moc"
