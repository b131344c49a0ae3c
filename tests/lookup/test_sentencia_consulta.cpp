/*
 * Checks the pure pieces that build lookup statements, with no database: wrapping a condition,
 * choosing the row limit, screening definition columns and the three builders that start from a
 * definition record, from a table's field list or from a caller's own SELECT. Definition rows feed
 * a wrapped condition straight in as the caller's where, and the field-list path first reduces the
 * fields to columns before building. The search field and the where are in-out parameters, so
 * tests check them after the call as well as the returned text.
 */
#include "lookup/SentenciaConsulta.h"

#include <QTest>

// The lookup statements, compared to the blank: from a definition record, from the table's own
// fields and from a caller's SELECT.
class PruebaSentenciaConsulta : public QObject {
    Q_OBJECT
private slots:
    void condicionEnvuelta_data();
    void condicionEnvuelta();
    void limiteDeFilas_data();
    void limiteDeFilas();
    void desdeDefinicion_data();
    void desdeDefinicion();
    void definicionDeUnaColumna();
    void columnasDeDefinicion_data();
    void columnasDeDefinicion();
    void desdeCamposDeLaTabla_data();
    void desdeCamposDeLaTabla();
    void desdeSelect_data();
    void desdeSelect();
};

void PruebaSentenciaConsulta::condicionEnvuelta_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("esperada");
    // A condition is wrapped as ' (' + text + ') ', with leading blanks kept inside, so TITULO =0
    // becomes ' (TITULO =0) '.
    QTest::newRow("condicion") << "TITULO =0"
                               << " (TITULO =0) ";
    QTest::newRow("con blanco delante") << " CHARINDEX('VT',HABILITARPARA)>0"
                                        << " ( CHARINDEX('VT',HABILITARPARA)>0) ";
    // Text already in parentheses, a single character, and empty or blank text all come back
    // unchanged.
    QTest::newRow("ya entre parentesis") << "(A=1)"
                                         << "(A=1)";
    QTest::newRow("un caracter") << "X"
                                 << "X";
    QTest::newRow("vacia") << ""
                           << "";
    QTest::newRow("blancos") << "   "
                             << "   ";
}

void PruebaSentenciaConsulta::condicionEnvuelta() {
    QFETCH(QString, where);
    QFETCH(QString, esperada);
    QCOMPARE(EnvolverCondicion(where), esperada);
}

void PruebaSentenciaConsulta::limiteDeFilas_data() {
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("esperado");
    // Blank, zero and non-numeric values fall back to 1000; positive numbers are used as given,
    // with no upper cap in these rows.
    QTest::newRow("sin clave") << " "
                               << "1000";
    QTest::newRow("cero") << "0"
                          << "1000";
    QTest::newRow("cincuenta") << "50"
                               << "50";
    QTest::newRow("cien mil") << "100000"
                              << "100000";
    QTest::newRow("texto") << "abc"
                           << "1000";
}

void PruebaSentenciaConsulta::limiteDeFilas() {
    QFETCH(QString, clave);
    QFETCH(QString, esperado);
    QCOMPARE(LimiteFilas(clave), esperado);
}

void PruebaSentenciaConsulta::desdeDefinicion_data() {
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("columnas");
    QTest::addColumn<QString>("condicion");
    QTest::addColumn<QString>("limite");
    QTest::addColumn<QString>("campoBusqueda");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("esperada");
    QTest::addColumn<QString>("busquedaEsperada");

    // Trailing blanks of the table name are dropped before '  with(nolock)  ', the pipes become
    // commas, and the first column is both the ORDER BY and the search field written back.
    QTest::newRow("servicios del editor")
        << "V_TA_Tareas  "
        << "|Descripcion|IdTarea| "
        << ""
        << "1000"
        << "" << EnvolverCondicion(QStringLiteral(" CHARINDEX('VT',HABILITARPARA)>0"))
        << "SELECT TOP 1000 Descripcion,IdTarea FROM V_TA_Tareas  with(nolock)  WHERE  ( "
           "CHARINDEX('VT',HABILITARPARA)>0)  ORDER BY Descripcion"
        << "Descripcion";
    QTest::newRow("limite configurado")
        << "MA_CUENTAS"
        << "|DESCRIPCION|CODIGO|"
        << ""
        << "50"
        << ""
        << ""
        << "SELECT TOP 50 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  ORDER BY DESCRIPCION"
        << "DESCRIPCION";
    // The definition's own condition wins: the caller's (TITULO =0) is ignored and TITULO = 1
    // appears trimmed after WHERE.
    QTest::newRow("condicion propia sobre la del llamador")
        << "MA_CUENTAS"
        << "|DESCRIPCION|CODIGO|"
        << " TITULO = 1 "
        << "1000"
        << ""
        << " (TITULO =0) "
        << "SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  WHERE TITULO = 1 "
           "ORDER BY DESCRIPCION"
        << "DESCRIPCION";
    // A search field given by the caller sets the ORDER BY and is kept.
    QTest::newRow("columna de busqueda del llamador")
        << "MA_CUENTAS"
        << "|DESCRIPCION|CODIGO|"
        << ""
        << "1000"
        << "CODIGO"
        << ""
        << "SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  ORDER BY CODIGO"
        << "CODIGO";
    // VT_CLIENTES gets Dada_De_Baja = 0 when neither the definition nor the caller sets a
    // condition.
    QTest::newRow("clientes sin condicion")
        << "VT_CLIENTES"
        << "|RAZON_SOCIAL|CODIGO|CONTACTO|"
        << ""
        << "1000"
        << ""
        << ""
        << "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  with(nolock)  WHERE "
           "Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL"
        << "RAZON_SOCIAL";
    // With a caller condition, VT_PROVEEDORES shows that condition alone.
    QTest::newRow("proveedores con la condicion del llamador")
        << "VT_PROVEEDORES"
        << "|RAZON_SOCIAL|CODIGO|"
        << ""
        << "1000"
        << ""
        << " (X=1) "
        << "SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES  with(nolock)  WHERE  (X=1)  "
           "ORDER BY RAZON_SOCIAL"
        << "RAZON_SOCIAL";
    // V_MA_ARTICULOS is queried through VT_MA_ARTICULOS, with SUSPENDIDO = 0 added.
    QTest::newRow("articulos por su vista de consulta")
        << "V_MA_ARTICULOS"
        << "|DESCRIPCION|IDARTICULO|"
        << ""
        << "1000"
        << ""
        << ""
        << "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS  with(nolock)  WHERE "
           "SUSPENDIDO = 0 ORDER BY DESCRIPCION"
        << "DESCRIPCION";
}

void PruebaSentenciaConsulta::desdeDefinicion() {
    QFETCH(QString, tabla);
    QFETCH(QString, columnas);
    QFETCH(QString, condicion);
    QFETCH(QString, limite);
    QFETCH(QString, campoBusqueda);
    QFETCH(QString, where);
    QFETCH(QString, esperada);
    QFETCH(QString, busquedaEsperada);
    const DefinicionConsulta d{QStringLiteral("T"), tabla, columnas, condicion};
    // campoBusqueda is passed in and rewritten, so the fetched value is compared after the call.
    const auto sentencia = SentenciaDesdeDefinicion(d, limite, campoBusqueda, where);
    QVERIFY(sentencia.has_value());
    QCOMPARE(*sentencia, esperada);
    QCOMPARE(campoBusqueda, busquedaEsperada);
}

void PruebaSentenciaConsulta::definicionDeUnaColumna() {
    // One column, an empty list and blanks alike give no statement, and the search field is left
    // empty.
    for (const char* columnas : {"|CODIGO|", "", "  "}) {
        QString busqueda;
        const DefinicionConsulta d{QStringLiteral("T"), QStringLiteral("MA_CUENTAS"),
                                   QString::fromLatin1(columnas), QString()};
        QVERIFY2(!SentenciaDesdeDefinicion(d, QStringLiteral("1000"), busqueda, QString()),
                 columnas);
        QCOMPARE(busqueda, QString());
    }
}

void PruebaSentenciaConsulta::desdeCamposDeLaTabla_data() {
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QStringList>("campos");
    QTest::addColumn<QString>("campoBusqueda");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("esperada");
    QTest::addColumn<QString>("busquedaEsperada");

    // Columns come out in reverse field order, here PRECIO,DESCRIPCION,CODIGO, and DESCRIPCION
    // becomes the search field; no with(nolock) is added on this path.
    QTest::newRow("codigo, descripcion, precio")
        << "MA_PRECIOS" << QStringList{"CODIGO", "DESCRIPCION", "PRECIO"} << ""
        << ""
        << "SELECT TOP 1000 PRECIO,DESCRIPCION,CODIGO FROM MA_PRECIOS  ORDER BY DESCRIPCION"
        << "DESCRIPCION";
    // ID and the FECHAHORA_ fields are left out, the mixed-case Detalle is kept as spelled, and
    // the caller's condition follows WHERE.
    QTest::newRow("campos de auditoria fuera")
        << "MA_ZONAS"
        << QStringList{"ID", "ZONA", "FECHAHORA_GRABACION", "Detalle", "FECHAHORA_MODIFICACION"}
        << ""
        << " (ACTIVA=1) "
        << "SELECT TOP 1000 Detalle,ZONA FROM MA_ZONAS WHERE   (ACTIVA=1)  ORDER BY Detalle"
        << "Detalle";
    // For this table ID is kept and chosen as the search field over NOMBRE.
    QTest::newRow("tablas que buscan por id")
        << "v_mv_mutuales" << QStringList{"NOMBRE", "ID"} << ""
        << ""
        << "SELECT TOP 1000 ID,NOMBRE FROM v_mv_mutuales  ORDER BY ID"
        << "ID";
    // Of NOMBRE and DESCRIPCION, the later one in the field list becomes the search field.
    QTest::newRow("la ultima descriptiva gana")
        << "MA_X" << QStringList{"NOMBRE", "CODIGO", "DESCRIPCION"} << ""
        << ""
        << "SELECT TOP 1000 DESCRIPCION,CODIGO,NOMBRE FROM MA_X  ORDER BY DESCRIPCION"
        << "DESCRIPCION";
    QTest::newRow("columna del llamador")
        << "MA_PRECIOS" << QStringList{"CODIGO", "DESCRIPCION"} << "CODIGO"
        << ""
        << "SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_PRECIOS  ORDER BY CODIGO"
        << "CODIGO";
    // With only ID there is nothing to show: the list becomes ' * ', ORDER BY is left bare and the
    // search field stays empty.
    QTest::newRow("solo auditoria") << "MA_VACIA" << QStringList{"ID"} << ""
                                    << ""
                                    << "SELECT TOP 1000  *  FROM MA_VACIA  ORDER BY "
                                    << "";
    // V_TA_DEPOSITO ignores the empty field list and uses its fixed columns, ordered by IDDEPOSITO
    // in upper case.
    QTest::newRow("depositos con columnas fijas")
        << "V_TA_DEPOSITO" << QStringList{} << ""
        << ""
        << "SELECT TOP 1000 Descripcion,IdDeposito,UnidadNegocio FROM V_TA_DEPOSITO  ORDER BY "
           "IDDEPOSITO"
        << "IDDEPOSITO";
}

void PruebaSentenciaConsulta::desdeCamposDeLaTabla() {
    QFETCH(QString, tabla);
    QFETCH(QStringList, campos);
    QFETCH(QString, campoBusqueda);
    QFETCH(QString, where);
    QFETCH(QString, esperada);
    QFETCH(QString, busquedaEsperada);
    // campoBusqueda goes through both calls, so its final value is checked after SentenciaDeTabla.
    const QString columnas = ColumnasDeTabla(tabla, campos, campoBusqueda);
    QCOMPARE(SentenciaDeTabla(tabla, columnas, QStringLiteral("1000"), campoBusqueda, where),
             esperada);
    QCOMPARE(campoBusqueda, busquedaEsperada);
}

void PruebaSentenciaConsulta::desdeSelect_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("esperada");
    QTest::addColumn<QString>("whereEsperado");
    // A SELECT without a condition comes back untouched.
    QTest::newRow("sin condicion") << "select a,b from T order by a"
                                   << ""
                                   << "select a,b from T order by a"
                                   << "";
    // A condition without its own WHERE gets ' WHERE ' in front and is appended, and the prefixed
    // form is written back into where.
    QTest::newRow("condicion agregada") << "SELECT A FROM T"
                                        << " (B=1) "
                                        << "SELECT A FROM T WHERE  (B=1) "
                                        << " WHERE  (B=1) ";
    // A condition that already starts with where is appended as it is.
    QTest::newRow("condicion con su where") << "SELECT A FROM T"
                                            << " where B=1"
                                            << "SELECT A FROM T where B=1"
                                            << " where B=1";
    // Every mention of V_MA_ARTICULOS, in any case, is replaced by VT_MA_ARTICULOS.
    QTest::newRow("articulos por su vista") << "Select * from v_ma_articulos a, V_MA_ARTICULOS b"
                                            << ""
                                            << "Select * from VT_MA_ARTICULOS a, VT_MA_ARTICULOS b"
                                            << "";
}

void PruebaSentenciaConsulta::desdeSelect() {
    QFETCH(QString, sql);
    QFETCH(QString, where);
    QFETCH(QString, esperada);
    QFETCH(QString, whereEsperado);
    QCOMPARE(SentenciaDesdeSelect(sql, where), esperada);
    QCOMPARE(where, whereEsperado);
}

void PruebaSentenciaConsulta::columnasDeDefinicion_data() {
    QTest::addColumn<QString>("columnas");
    QTest::addColumn<QString>("conservadas");
    QTest::addColumn<QStringList>("descartadas");
    // Kept entries come back framed by pipes, and an empty list stays empty; plain, qualified and
    // bracketed names all stay.
    QTest::newRow("nombres") << "|DESCRIPCION|IDARTICULO|"
                             << "|DESCRIPCION|IDARTICULO|" << QStringList();
    // Blanks around the list are trimmed, while accented letters and underscores count as name
    // characters.
    QTest::newRow("blancos y acentos") << " |Descripción|Nombre_y_Apellido| "
                                       << "|Descripción|Nombre_y_Apellido|" << QStringList();
    QTest::newRow("calificado y entre corchetes")
        << "|t.CODIGO|dbo.T.NOMBRE|[Razon Social]|"
        << "|t.CODIGO|dbo.T.NOMBRE|[Razon Social]|" << QStringList();
    // A subquery is dropped whole and reported in fuera, and the names on either side close up.
    QTest::newRow("subconsulta") << "|CODIGO|(SELECT 1) AS X|NOMBRE|"
                                 << "|CODIGO|NOMBRE|" << QStringList({"(SELECT 1) AS X"});
    QTest::newRow("segunda sentencia")
        << "|CODIGO FROM T; DELETE FROM U; --|NOMBRE|"
        << "|NOMBRE|" << QStringList({"CODIGO FROM T; DELETE FROM U; --"});
    // The malformed bracketed name is dropped whole, together with everything after it up to the
    // next pipe.
    QTest::newRow("corchete que no cierra") << "|[A]]; DROP TABLE T|B|"
                                            << "|B|" << QStringList({"[A]]; DROP TABLE T"});
    QTest::newRow("vacia") << ""
                           << "" << QStringList();
}

void PruebaSentenciaConsulta::columnasDeDefinicion() {
    QFETCH(QString, columnas);
    QFETCH(QString, conservadas);
    QFETCH(QStringList, descartadas);
    QStringList fuera;
    QCOMPARE(ColumnasDeDefinicion(columnas, fuera), conservadas);
    QCOMPARE(fuera, descartadas);
}

QTEST_GUILESS_MAIN(PruebaSentenciaConsulta)
#include "test_sentencia_consulta.moc"
