// A report's data source with some tables read from statements instead (a list printed as it was
// on a date): only the tables named after FROM or JOIN change, their alias and the columns
// qualified with it keep working, a lock hint goes with the table, other names stay.
#include "report/DefinicionReporte.h"
#include <QTest>

class PruebaOrigenTablas : public QObject {
    Q_OBJECT

private slots:
    void origen_data() {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<QString>("esperado");
        // With no statement, the source is "SELECT * FROM VT_TARIFASENCO", and the table becomes
        // its replacement statement in parentheses, aliased with the table's own name.
        QTest::newRow("la tabla sola") << "VT_TARIFASENCO"
                                       << ""
                                       << "SELECT * FROM (SELECT 1 AS A) VT_TARIFASENCO";
        // Both tables change and each keeps its own alias; both spellings of the lock hint are
        // dropped along with the table.
        QTest::newRow("alias y bloqueo, dos tablas")
            << "VT_TARIFASENCO"
            << "SELECT v.IDTAREA, t.TasaIVA FROM VT_TARIFASENCO v with(nolock) LEFT JOIN "
               "V_TA_TAREAS t with (NOLOCK) ON t.IdTarea = v.IDTAREA"
            << "SELECT v.IDTAREA, t.TasaIVA FROM (SELECT 1 AS A) v LEFT JOIN (SELECT 2 AS B) t "
               "ON t.IdTarea = v.IDTAREA";
        // The name matches in any case; "as x" loses the AS and keeps x as the alias.
        QTest::newRow("minusculas y AS") << ""
                                         << "select x.a from vt_tarifasenco as x where x.a = 1"
                                         << "select x.a from (SELECT 1 AS A) x where x.a = 1";
        // Only the name after FROM changes. The qualified columns and the string literal keep it
        // and still resolve, because the subquery takes the table's name as its alias.
        QTest::newRow("sin alias, columnas con el nombre de la tabla")
            << ""
            << "SELECT VT_TARIFASENCO.IDTAREA FROM VT_TARIFASENCO WHERE VT_TARIFASENCO.IDTAREA "
               "<> 'VT_TARIFASENCO'"
            << "SELECT VT_TARIFASENCO.IDTAREA FROM (SELECT 1 AS A) VT_TARIFASENCO WHERE "
               "VT_TARIFASENCO.IDTAREA <> 'VT_TARIFASENCO'";
        QTest::newRow("bloqueo sin alias")
            << ""
            << "SELECT * FROM V_TA_TAREAS with(nolock) ORDER BY IdTarea"
            << "SELECT * FROM (SELECT 2 AS B) V_TA_TAREAS ORDER BY IdTarea";
        // Names that merely contain a listed name, as a prefix or a suffix, stay as they are.
        QTest::newRow("otra tabla de nombre parecido")
            << ""
            << "SELECT * FROM VT_TARIFASENCO_2 JOIN XV_TA_TAREAS ON 1 = 1"
            << "SELECT * FROM VT_TARIFASENCO_2 JOIN XV_TA_TAREAS ON 1 = 1";
    }
    void origen() {
        QFETCH(QString, tabla);
        QFETCH(QString, sentencia);
        QFETCH(QString, esperado);
        DefinicionReporte d;
        d.tabla = tabla;
        d.sentencia = sentencia;
        const QHash<QString, QString> tablas{
            {QStringLiteral("VT_TARIFASENCO"), QStringLiteral("SELECT 1 AS A")},
            {QStringLiteral("V_TA_TAREAS"), QStringLiteral("SELECT 2 AS B")}};
        QCOMPARE(OrigenConTablas(d, tablas), esperado);
        // With no replacements, the source is the statement untouched, or "SELECT * FROM" plus the
        // table when there is no statement.
        QCOMPARE(OrigenConTablas(d, {}),
                 sentencia.isEmpty() ? "SELECT * FROM " + tabla : sentencia);
    }
};

QTEST_APPLESS_MAIN(PruebaOrigenTablas)
#include "test_origen_tablas.moc"
