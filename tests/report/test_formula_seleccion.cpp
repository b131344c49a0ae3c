// The selection formula of a report read into a condition with bound values, and the named
// values of its other formulas.
#include "platform/ErrorVq.h"
#include "report/FormulaSeleccion.h"
#include <QDate>
#include <QtTest>

namespace {

// Fields of the report's table; any other table or field is refused, as the report does.
QString Resolver(const QString& tabla, const QString& campo) {
    // Names match without regard to case and come out as "d." plus the spelling in this list, so
    // "{VT_TarifasEnco.IdTarea}" gives "d.IDTAREA".
    static const QStringList campos = {"IDTAREA", "CANTIDAD_HASTA", "FECHA", "UNIDAD", "A", "B",
                                       "C"};
    // An empty table name, as in "{unidad}", is accepted. Any table other than vt_tarifasenco
    // throws ExcepcionVq with code 5, as an unknown field does below.
    if (!tabla.isEmpty() &&
        tabla.compare(QLatin1String("vt_tarifasenco"), Qt::CaseInsensitive) != 0)
        throw ExcepcionVq(5, QStringLiteral("tabla ") + tabla);
    for (const QString& c : campos)
        if (c.compare(campo, Qt::CaseInsensitive) == 0) return QStringLiteral("d.") + c;
    throw ExcepcionVq(5, QStringLiteral("campo ") + campo);
}

} // namespace

class PruebaFormulaSeleccion : public QObject {
    Q_OBJECT
private slots:
    // "ERROR" as the statement: the formula is refused.
    void condicion_data() {
        // Each row holds a formula, the expected SQL with one "?" for each literal, and the values
        // to bind in that order.
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("valores");
        // The "ERROR" marker in the sql column tells condicion to expect an exception.
        const QString e = QStringLiteral("ERROR");
        // Empty or blank formulas give empty SQL and no values.
        QTest::newRow("vacia") << ""
                               << "" << QVariantList();
        QTest::newRow("blancos") << "   "
                                 << "" << QVariantList();
        // A string literal is bound as it stands, leading blanks included.
        QTest::newRow("la del editor") << "{vt_tarifasenco.idtarea} = '   1'"
                                       << "(d.IDTAREA = ?)" << QVariantList{"   1"};
        QTest::newRow("mayusculas y sin blancos") << "{VT_TarifasEnco.IdTarea}='12'"
                                                  << "(d.IDTAREA = ?)" << QVariantList{"12"};
        QTest::newRow("campo sin tabla") << "{unidad} = 'KG'"
                                         << "(d.UNIDAD = ?)" << QVariantList{"KG"};
        // Inside apostrophes a doubled apostrophe reads as one. Inside double quotes a doubled
        // double quote reads as one, and an apostrophe is an ordinary character.
        QTest::newRow("apostrofe doblado") << "{vt_tarifasenco.idtarea} = 'O''1'"
                                           << "(d.IDTAREA = ?)" << QVariantList{"O'1"};
        QTest::newRow("comillas dobles") << "{vt_tarifasenco.idtarea} = \"A\"\"B'\""
                                         << "(d.IDTAREA = ?)" << QVariantList{"A\"B'"};
        QTest::newRow("acentos") << "{unidad} = 'AÑATUYA – Córdoba'"
                                 << "(d.UNIDAD = ?)"
                                 << QVariantList{QStringLiteral("AÑATUYA – Córdoba")};
        // Numbers are read in the regional form, a point grouping thousands and a comma marking
        // decimals: "1.000,5" binds 1000.5. Every number is bound as a double, so -3 binds -3.0.
        QTest::newRow("numero con miles y coma")
            << "{vt_tarifasenco.cantidad_hasta} >= 1.000,5"
            << "(d.CANTIDAD_HASTA >= ?)" << QVariantList{1000.5};
        QTest::newRow("numero con coma") << "{a} < 12,25"
                                         << "(d.A < ?)" << QVariantList{12.25};
        QTest::newRow("entero negativo") << "{a} <> -3"
                                         << "(d.A <> ?)" << QVariantList{-3.0};
        QTest::newRow("miles sin decimales") << "{a} <= 1.234.567"
                                             << "(d.A <= ?)" << QVariantList{1234567.0};
        // "#dd/mm/yyyy#" and "Date(y, m, d)" both bind a QDate.
        QTest::newRow("fecha entre numerales")
            << "{fecha} > #31/12/2026#"
            << "(d.FECHA > ?)" << QVariantList{QDate(2026, 12, 31)};
        QTest::newRow("fecha con Date") << "{fecha} = Date(2027, 1, 5)"
                                        << "(d.FECHA = ?)" << QVariantList{QDate(2027, 1, 5)};
        QTest::newRow("verdadero") << "{a} = true"
                                   << "(d.A = ?)" << QVariantList{true};
        // "not" binds tightest, then "and", then "or". Each comparison and each operation is
        // wrapped in parentheses, and keywords match in any case ("OR", "And").
        QTest::newRow("and antes que or")
            << "{a} = 1 or {b} = 2 and not {c} = 3"
            << "((d.A = ?) OR ((d.B = ?) AND (NOT (d.C = ?))))" << QVariantList{1.0, 2.0, 3.0};
        QTest::newRow("parentesis")
            << "({a} = 1 OR {b} = 2) And {c} = 'x'"
            << "(((d.A = ?) OR (d.B = ?)) AND (d.C = ?))" << QVariantList{1.0, 2.0, "x"};
        // Refused: anything but a field compared with a literal.
        QTest::newRow("literal a la izquierda") << "'1' = {a}" << e << QVariantList();
        // Here "'1'='1'" starts with a literal, not a field, so the whole formula fails rather
        // than adding a term.
        QTest::newRow("intento de colar SQL")
            << "{vt_tarifasenco.idtarea} = '1' OR '1'='1'" << e << QVariantList();
        QTest::newRow("punto y coma")
            << "{a} = '1'; DROP TABLE PORTEZONAENCO" << e << QVariantList();
        QTest::newRow("apostrofe sin doblar")
            << "{vt_tarifasenco.idtarea} = 'O'1'" << e << QVariantList();
        QTest::newRow("texto sin cerrar") << "{a} = 'abc" << e << QVariantList();
        // A point only groups thousands, as "1.234.567" shows, so "12.5" is not a valid number.
        QTest::newRow("punto decimal") << "{a} = 12.5" << e << QVariantList();
        // A date that does not exist, such as 31 February, is refused.
        QTest::newRow("fecha imposible") << "{fecha} = #31/02/2026#" << e << QVariantList();
        QTest::newRow("sin operador") << "{a} '1'" << e << QVariantList();
        QTest::newRow("operador desconocido") << "{a} like '1%'" << e << QVariantList();
        QTest::newRow("parentesis sin cerrar") << "({a} = 1" << e << QVariantList();
        QTest::newRow("otra tabla") << "{portezonaenco.idtarea} = '1'" << e << QVariantList();
        QTest::newRow("campo desconocido") << "{vt_tarifasenco.clave} = '1'" << e << QVariantList();
        QTest::newRow("nombre de campo raro") << "{a b} = 1" << e << QVariantList();
        QTest::newRow("sobra texto") << "{a} = 1 {b}" << e << QVariantList();
        QTest::newRow("and colgado") << "{a} = 1 and" << e << QVariantList();
        // Nesting: a few levels read, thousands are refused (instead of exhausting the stack).
        QTest::newRow("diez parentesis") << QString(10, u'(') + "{a} = 1" + QString(10, u')')
                                         << "(d.A = ?)" << QVariantList{1.0};
        QTest::newRow("cien mil parentesis")
            << QString(100000, u'(') + "{a} = 1" + QString(100000, u')') << e << QVariantList();
        QTest::newRow("cien mil not")
            << QStringLiteral("not ").repeated(100000) + "{a} = 1" << e << QVariantList();
    }
    // A refused formula that still returns a condition fails the test and shows the SQL produced.
    // A thrown ExcepcionVq must carry a description.
    void condicion() {
        QFETCH(QString, formula);
        QFETCH(QString, sql);
        QFETCH(QVariantList, valores);
        if (sql == QLatin1String("ERROR")) {
            try {
                const CondicionSeleccion c = LeerFormulaSeleccion(formula, Resolver);
                QFAIL(qPrintable(QStringLiteral("accepted as ") + c.sql));
            } catch (const ExcepcionVq& e) {
                QVERIFY(!e.error.descripcion.isEmpty());
            }
            return;
        }
        // An accepted formula must match both the SQL text and the bound values.
        const CondicionSeleccion c = LeerFormulaSeleccion(formula, Resolver);
        QCOMPARE(c.sql, sql);
        QCOMPARE(c.valores, valores);
        // Nothing of the values reached the statement.
        for (const QVariant& v : valores)
            if (v.typeId() == QMetaType::QString) QVERIFY(!c.sql.contains(v.toString()));
    }

    // The message starts with fixed text naming position 7 and ends with the whole formula.
    void mensajeNombraLaPosicion() {
        try {
            LeerFormulaSeleccion(QStringLiteral("{a} = 12.5"), Resolver);
            QFAIL("accepted");
        } catch (const ExcepcionVq& e) {
            QVERIFY2(e.error.descripcion.startsWith(
                         QStringLiteral("La fórmula de selección no es válida (posición 7")),
                     qPrintable(e.error.descripcion));
            QVERIFY(e.error.descripcion.endsWith(QStringLiteral("{a} = 12.5")));
        }
    }

    // LeerFormulaValor reads "Name = literal" into a name and a value. An empty name marks a
    // formula that must throw.
    void valorNombrado_data() {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QVariant>("valor");
        QTest::newRow("empresa") << "NombreEmpresa = 'TRANSPORTES DEL SUR S.A.'"
                                 << "NombreEmpresa" << QVariant("TRANSPORTES DEL SUR S.A.");
        QTest::newRow("apostrofe") << "NombreEmpresa = 'Expreso D''Amico'"
                                   << "NombreEmpresa" << QVariant("Expreso D'Amico");
        // A lone blank is kept as " " and not trimmed to empty.
        QTest::newRow("un blanco (clave ausente)") << "NombreEmpresa = ' '"
                                                   << "NombreEmpresa" << QVariant(" ");
        // Numbers take the regional comma here too, so "2,5" gives 2.5.
        QTest::newRow("numero") << "Recargo = 2,5"
                                << "Recargo" << QVariant(2.5);
        QTest::newRow("sin valor") << "NombreEmpresa ="
                                   << "" << QVariant();
        QTest::newRow("sin igual") << "NombreEmpresa 'x'"
                                   << "" << QVariant();
        QTest::newRow("apostrofe sin doblar") << "NombreEmpresa = 'D'Amico'"
                                              << "" << QVariant();
    }
    void valorNombrado() {
        QFETCH(QString, formula);
        QFETCH(QString, nombre);
        QFETCH(QVariant, valor);
        if (nombre.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(ExcepcionVq, LeerFormulaValor(formula));
            return;
        }
        // LeerFormulaValor returns a pair: the name first, then the value (.second below).
        const auto [n, v] = LeerFormulaValor(formula);
        QCOMPARE(n, nombre);
        QCOMPARE(v, valor);
        // The literal a caller writes reads back as the text it came from.
        if (valor.typeId() == QMetaType::QString)
            QCOMPARE(
                LeerFormulaValor(nombre + QStringLiteral(" = ") + LiteralFormula(valor.toString()))
                    .second,
                valor);
    }
};

// QTEST_MAIN builds main and runs each slot, with the rows of its _data slot.
QTEST_MAIN(PruebaFormulaSeleccion)
#include "test_formula_seleccion.moc"
