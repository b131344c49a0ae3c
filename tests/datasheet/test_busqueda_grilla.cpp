// VQ_PRUEBA_AMBOS_MOTORES
// Searching and ordering the paged grid: marking cells on the page shown, narrowing every page
// with accumulated conditions (one literal whatever is typed), the date message, the menu marks,
// ordering by one or several columns with the caption colours and the status panel.
#include "ApoyoPlanilla.h"
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>

namespace {

// Background colours the grid uses for matched cells and for the caption of a column ordered
// ascending or descending.
const QColor kEncontrado(192, 232, 232);
const QColor kAscendente(217, 246, 210);
const QColor kDescendente(238, 214, 238);

// Texts in menu order, leading marks such as "» " included.
QStringList textosMenu(QMenu* m) {
    QStringList r;
    for (QAction* a : m->actions())
        r << a->text();
    return r;
}

} // namespace

class PruebaBusquedaGrilla : public QObject {
    Q_OBJECT

    // Types a search into the box and confirms it with Enter.
    static void buscar(Planilla& p, const QString& campo, const QString& texto) {
        VqDbGridUDB& g = *p.grilla;
        // A field missing from the box gives findText -1, which leaves no field selected.
        g.CboFiltroCampo->setCurrentIndex(g.CboFiltroCampo->findText(campo));
        g.txtBuscar->setFocus();
        // Cleared first so an earlier text cannot prefix the new one.
        g.txtBuscar->clear();
        TeclearEn(g.txtBuscar, texto);
        QTest::keyClick(g.txtBuscar, Qt::Key_Return);
    }

private slots:
    void marcas() {
        Planilla p(false);
        ABRIR_PLANILLA(p);
        p.crearClientes(5);
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM CLIENTES"));
        QCOMPARE(textosMenu(g.MenuBuscar),
                 QStringList({"Buscar en Página Actual", "» Buscar en todas las Páginas"}));
        QCOMPARE(textosMenu(g.MenuOrden),
                 QStringList({"» Ordemaniento Individual", "Ordenamiento Múltiple"}));
        // Triggering an entry sets Find or Order and moves the "» " mark to it; triggering the
        // marked entry again changes nothing.
        g.MenuBuscar->actions().at(0)->trigger();
        QCOMPARE(g.Find(), 1);
        QCOMPARE(textosMenu(g.MenuBuscar),
                 QStringList({"» Buscar en Página Actual", "  Buscar en todas las Páginas"}));
        g.MenuBuscar->actions().at(1)->trigger();
        QCOMPARE(g.Find(), 2);
        QCOMPARE(textosMenu(g.MenuBuscar),
                 QStringList({"  Buscar en Página Actual", "» Buscar en todas las Páginas"}));
        g.MenuBuscar->actions().at(1)->trigger();
        QCOMPARE(textosMenu(g.MenuBuscar),
                 QStringList({"  Buscar en Página Actual", "» Buscar en todas las Páginas"}));
        g.MenuOrden->actions().at(1)->trigger();
        QCOMPARE(g.Order(), 2);
        QCOMPARE(textosMenu(g.MenuOrden),
                 QStringList({"  Ordemaniento Individual", "» Ordenamiento Múltiple"}));
        // SetOrder(1) brings back the initial texts exactly, where the multiple entry has no
        // leading spaces.
        g.SetOrder(1);
        QCOMPARE(textosMenu(g.MenuOrden),
                 QStringList({"» Ordemaniento Individual", "Ordenamiento Múltiple"}));
    }

    // On the page shown: matching cells of the chosen column are coloured; nothing is read.
    void enLaPagina() {
        Planilla p(false);
        ABRIR_PLANILLA(p);
        p.crearClientes(101);
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CODIGO"));
        QVERIFY(p.cargar());
        g.MenuBuscar->actions().at(0)->trigger();
        // Forgotten here so the empty check below covers only the page search.
        p.olvidarSentencias();
        buscar(p, QStringLiteral("NOMBRE"), QStringLiteral("cliente 1"));
        QVERIFY(p.sentencias().isEmpty());
        // Matching ignores case: with 50 rows in CODIGO order row f is client f, so "cliente 1"
        // marks rows 1 and 10 to 19 of NOMBRE (column 3) only, and the current cell ends on the
        // last match, row 19.
        QList<int> filas;
        for (int f = 1; f < p.g().Rows(); ++f) {
            if (p.g().CellBackColor(f, 3) == kEncontrado) filas << f;
            QVERIFY(p.g().CellBackColor(f, 2) != kEncontrado);
        }
        QCOMPARE(filas, QList<int>({1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
        QCOMPARE(p.g().Row(), 19);
        QCOMPARE(p.g().Col(), 3);
        QVERIFY(g.txtBuscar->text().isEmpty());
        // "Todos" with the input box cancelled marks every non-empty cell.
        QTest::mouseClick(g.cmdSiguiente, Qt::LeftButton);
        QVERIFY(p.esperar());
        // A nullopt answer cancels the input box the operator is shown.
        p.sesion->operador.entradas.push_back(std::nullopt);
        buscar(p, QStringLiteral("Todos"), QString());
        QCOMPARE(p.textos(), QStringList({"Campo seleccionado: Todos\r\nIngrese el texto que desea "
                                          "buscar para el campo seleccionado: "}));
        // Page 2 is full, so each of its 50 rows has every column from 1 marked.
        int marcadas = 0;
        for (int f = 1; f < p.g().Rows(); ++f)
            for (int c = 1; c < p.g().Cols(); ++c)
                marcadas += p.g().CellBackColor(f, c) == kEncontrado;
        QCOMPARE(marcadas, 50 * 5);
    }

    // Over every page: each search narrows the last one; "Actualizar" shows every row again.
    void enTodasLasPaginas() {
        Planilla p(false);
        ABRIR_PLANILLA(p);
        p.crearClientes(101);
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CODIGO"), 10);
        QVERIFY(p.cargar());
        // Index 4 selects page 5 of the eleven pages of 10 that 101 rows make.
        g.cboPagSelect->setCurrentIndex(4);
        QVERIFY(p.esperar());
        buscar(p, QStringLiteral("NOMBRE"), QStringLiteral("cliente 1"));
        QVERIFY(p.esperar());
        // 13 rows match (CLIENTE 1, 10 to 19, 100, 101), two pages; the last holds the 11th to
        // 13th in CODIGO order, and column 0 numbers them across pages.
        QCOMPARE(g.FiltroBusqueda(),
                 QStringLiteral(" CONVERT(NVARCHAR,[NOMBRE]) LIKE '%cliente 1%'"));
        QCOMPARE(g.TotalRegistros(), 13);
        // Page 5 no longer exists: the last page is shown.
        QCOMPARE(g.PaginaActual(), 2);
        QCOMPARE(p.columna(2), QStringList({"C019", "C100", "C101"}));
        QCOMPARE(p.columna(0), QStringList({"11", "12", "13"}));
        QVERIFY(g.txtBuscar->text().isEmpty());
        // The new condition is ANDed to the first: of those 13, only C010 to C019 contain "c01",
        // so 10 rows on one page.
        buscar(p, QStringLiteral("CODIGO"), QStringLiteral("c01"));
        QVERIFY(p.esperar());
        QCOMPARE(g.FiltroBusqueda(),
                 QStringLiteral(" CONVERT(NVARCHAR,[NOMBRE]) LIKE '%cliente 1%' and "
                                " CONVERT(NVARCHAR,[CODIGO]) LIKE '%c01%'"));
        QCOMPARE(g.TotalRegistros(), 10);
        QCOMPARE(g.UltimaPagina(), 1);
        QCOMPARE(p.columna(2).value(0), QStringLiteral("C010"));
        // "Todos": every column (as the server writes numbers).
        buscar(p, QStringLiteral("Todos"), QStringLiteral("22.5"));
        QVERIFY(p.esperar());
        QCOMPARE(g.TotalRegistros(), 1);
        QCOMPARE(p.columna(2), QStringList({"C015"}));
        // Actualizar drops the filter: 101 rows, eleven pages again.
        g.Accion(QStringLiteral("ACTUALIZAR"))->trigger();
        QVERIFY(p.esperar());
        QVERIFY(g.FiltroBusqueda().isEmpty());
        QCOMPARE(g.TotalRegistros(), 101);
        QCOMPARE(g.UltimaPagina(), 11);
    }

    // Whatever is typed is one literal: nothing matches and nothing is changed.
    void textoConApostrofos_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("codigos");
        // An empty result still shows one blank row, so its column reads as one empty text.
        QTest::newRow("inyeccion") << "x' or '1'='1" << QStringList({""});
        QTest::newRow("borrado") << "'; DELETE FROM CLIENTES; --" << QStringList({""});
        // Lower-case typing still finds row 7's upper-case name with its apostrophe and accents.
        QTest::newRow("apellido con apostrofo") << "o'brien ñandú" << QStringList({"C007"});
    }
    void textoConApostrofos() {
        QFETCH(QString, texto);
        QFETCH(QStringList, codigos);
        Planilla p(false);
        ABRIR_PLANILLA(p);
        p.crearClientes(101);
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CODIGO"));
        QVERIFY(p.cargar());
        buscar(p, QStringLiteral("NOMBRE"), texto);
        QVERIFY(p.esperar());
        QCOMPARE(p.columna(2), codigos);
        // The table keeps its 101 rows and no message was shown, so the text only served as a
        // search value.
        QCOMPARE(p.contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), 101);
        QVERIFY(p.textos().isEmpty());
        // An empty result keeps its search until "Actualizar": a further search still finds
        // nothing and "Exportar todo" writes no row.
        if (codigos == QStringList({""})) {
            QVERIFY(!g.FiltroBusqueda().isEmpty());
            QCOMPARE(g.lblPaginas->text(), kEtiqueta + QStringLiteral("1 de 1"));
            Capturar(p.ventana.get(), QStringLiteral("busqueda_sin_resultado"));
            // CLIENTE 10, 100 and 101 would match, but the empty filter stays ANDed, so the count
            // is 0.
            buscar(p, QStringLiteral("NOMBRE"), QStringLiteral("cliente 10"));
            QVERIFY(p.esperar());
            QCOMPARE(g.TotalRegistros(), 0);
            QCOMPARE(p.columna(2), codigos);
            g.ExportarTodo(FormatoExportacion::Csv);
            QFile csv(g.UltimoArchivoExportado());
            QVERIFY(csv.open(QIODevice::ReadOnly));
            // A single line break: the file holds one line in all.
            QCOMPARE(csv.readAll().count("\r\n"), 1);
            g.Accion(QStringLiteral("ACTUALIZAR"))->trigger();
            QVERIFY(p.esperar());
            QVERIFY(g.FiltroBusqueda().isEmpty());
            buscar(p, QStringLiteral("NOMBRE"), QStringLiteral("cliente 10"));
            QVERIFY(p.esperar());
            // With the filter gone the same search finds CLIENTE 10, 100 and 101.
            QCOMPARE(g.TotalRegistros(), 3);
        }
    }

    // "%", "_", "!" and "\\" typed in a search are the characters themselves, not wildcards or
    // escapes.
    void comodines_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("codigos");
        QTest::newRow("porcentaje") << "100%" << QStringList({"C003"});
        QTest::newRow("guion bajo") << "a_b" << QStringList({"C005"});
        QTest::newRow("escape") << "x!y" << QStringList({"C008"});
        QTest::newRow("barra invertida") << "a\\b" << QStringList({"C010"});
    }
    void comodines() {
        QFETCH(QString, texto);
        QFETCH(QStringList, codigos);
        Planilla p(false);
        ABRIR_PLANILLA(p);
        p.crearClientes(120);
        // Each target has a decoy that a wildcard or escape reading would also match: row 4 for
        // "100%", row 6 for "a_b", row 9 for "x!y", row 11 for "a\b".
        p.base.ejecutar(QStringLiteral("UPDATE CLIENTES SET NOMBRE = CASE ID WHEN 3 THEN "
                                       "'100% algodón' WHEN 4 THEN '1000 unidades' WHEN 5 THEN "
                                       "'A_B' WHEN 6 THEN 'AXB' WHEN 8 THEN 'x!y' WHEN 9 THEN 'xy' "
                                       "WHEN 10 THEN 'A\\B' WHEN 11 THEN 'AB' ELSE NOMBRE END"));
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CODIGO"));
        QVERIFY(p.cargar());
        // One column and every column are both tried, with Actualizar between them so the two
        // filters do not accumulate.
        for (const QString& campo : {QStringLiteral("NOMBRE"), QStringLiteral("Todos")}) {
            buscar(p, campo, texto);
            QVERIFY(p.esperar());
            QCOMPARE(p.columna(2), codigos);
            // The count matching the codes shows no decoy lies on another page.
            QCOMPARE(g.TotalRegistros(), codigos.size());
            g.Accion(QStringLiteral("ACTUALIZAR"))->trigger();
            QVERIFY(p.esperar());
        }
        QVERIFY(p.textos().isEmpty());
    }

    // A date field takes only a date; the message leaves everything as it was.
    void fecha() {
        Planilla p(false);
        ABRIR_PLANILLA(p);
        p.base.ejecutar(QStringLiteral("CREATE TABLE ALTAS (ID integer PRIMARY KEY, ALTA date)"));
        p.base.ejecutar(QStringLiteral(
            "INSERT INTO ALTAS VALUES (1, '2023-12-25'), (2, '2024-01-05'), (3, '2023-12-25')"));
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM ALTAS ORDER BY ID"));
        QVERIFY(p.cargar());
        if (!p.base.esPostgres()) QSKIP("SQLite no informa el tipo fecha de sus columnas");
        // Dates are shown day first, as dd/MM/yyyy.
        QCOMPARE(p.columna(2), QStringList({"25/12/2023", "05/01/2024", "25/12/2023"}));
        buscar(p, QStringLiteral("ALTA"), QStringLiteral("x"));
        QVERIFY(p.esperar());
        // An invalid date gets only this message: the text stays in the box, no filter is set and
        // all 3 rows remain.
        QCOMPARE(p.textos(), QStringList({"Debe Ingresar un Formato de Fecha Válido."}));
        QCOMPARE(p.sesion->operador.mostrados.front().titulo, QStringLiteral("Aviso al Usuario"));
        QCOMPARE(g.txtBuscar->text(), QStringLiteral("x"));
        QVERIFY(g.FiltroBusqueda().isEmpty());
        QCOMPARE(g.TotalRegistros(), 3);
        // A valid date filters: rows 1 and 3 share 25/12/2023.
        buscar(p, QStringLiteral("ALTA"), QStringLiteral("25/12/2023"));
        QVERIFY(p.esperar());
        QCOMPARE(g.TotalRegistros(), 2);
        QCOMPARE(p.columna(1), QStringList({"1", "3"}));
    }

    void ordenUnaColumna() {
        Planilla p(false);
        ABRIR_PLANILLA(p);
        p.crearClientes(101);
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CODIGO"));
        QVERIFY(p.cargar());
        // Before any ordering the panel shows the query's own ORDER BY.
        QCOMPARE(g.Panel1->text(), QStringLiteral(" Orden:  ORDER BY CODIGO  "));
        p.g().SetCol(3);
        QTest::mouseClick(g.ImgOrdenAsc, Qt::LeftButton);
        QVERIFY(p.esperar());
        QCOMPARE(g.OrderBy(), QStringLiteral(" Order by [NOMBRE] Asc "));
        QCOMPARE(g.Panel1->text(), QStringLiteral(" Orden:  Order by [NOMBRE] Asc "));
        // Names sort as text, so CLIENTE 10, 100 and 101 come before CLIENTE 11.
        QCOMPARE(p.columna(3).mid(0, 4),
                 QStringList({"CLIENTE 1", "CLIENTE 10", "CLIENTE 100", "CLIENTE 101"}));
        QCOMPARE(p.g().CellBackColor(0, 3), kAscendente);
        QCOMPARE(p.g().Col(), 3);
        // The order holds on the next page.
        QTest::mouseClick(g.cmdSiguiente, Qt::LeftButton);
        QVERIFY(p.esperar());
        QCOMPARE(g.OrderBy(), QStringLiteral(" Order by [NOMBRE] Asc "));
        // Page 1 holds 50 names in text order: 13 starting "CLIENTE 1", 11 each for 2, 3 and 4,
        // then 5, 50, 51, 52; so page 2 opens with CLIENTE 53.
        QCOMPARE(p.columna(3).value(0), QStringLiteral("CLIENTE 53"));
        p.g().SetCol(2);
        // Descending CODIGO keeps page 2: C101 down to C052 fill page 1, so it starts with C051,
        // and NOMBRE's caption loses its colour.
        QTest::mouseClick(g.ImgOrdenDesc, Qt::LeftButton);
        QVERIFY(p.esperar());
        QCOMPARE(g.OrderBy(), QStringLiteral(" Order by [CODIGO] Desc "));
        QCOMPARE(p.g().CellBackColor(0, 2), kDescendente);
        QVERIFY(!p.g().CellBackColor(0, 3).isValid());
        QCOMPARE(p.columna(2).value(0), QStringLiteral("C051"));
        // The query's order returns while page 2 stays, which again starts with C051, the 51st
        // code.
        QTest::mouseClick(g.ImgOrdenN, Qt::LeftButton);
        QVERIFY(p.esperar());
        QCOMPARE(g.OrderBy(), QStringLiteral(" ORDER BY CODIGO  "));
        QVERIFY(!p.g().CellBackColor(0, 2).isValid());
        QCOMPARE(p.columna(2).value(0), QStringLiteral("C051"));
    }

    void ordenVariasColumnas() {
        Planilla p(false);
        ABRIR_PLANILLA(p);
        p.crearClientes(30);
        // IMPORTE becomes 0, 1 or 2, leaving many ties for CODIGO to break.
        p.base.ejecutar(QStringLiteral("UPDATE CLIENTES SET IMPORTE = ID % 3"));
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM CLIENTES"), 10);
        QVERIFY(p.cargar());
        // Multiple ordering: each click adds its column to OrderBy.
        g.MenuOrden->actions().at(1)->trigger();
        p.g().SetCol(4);
        QTest::mouseClick(g.ImgOrdenDesc, Qt::LeftButton);
        QVERIFY(p.esperar());
        p.g().SetCol(2);
        QTest::mouseClick(g.ImgOrdenAsc, Qt::LeftButton);
        QVERIFY(p.esperar());
        QCOMPARE(g.OrderBy(), QStringLiteral(" Order by [IMPORTE] Desc , [CODIGO] Asc "));
        // IMPORTE 2 belongs to IDs 2, 5, 8 and so on, so C002, C005, C008 come first.
        QCOMPARE(p.columna(2).mid(0, 3), QStringList({"C002", "C005", "C008"}));
        p.g().SetCol(4);
        // Ordering a column already in the list removes it and appends it with the new direction,
        // so CODIGO leads and C001 to C003 come first.
        QTest::mouseClick(g.ImgOrdenAsc, Qt::LeftButton);
        QVERIFY(p.esperar());
        QCOMPARE(g.OrderBy(), QStringLiteral(" Order by  [CODIGO] Asc , [IMPORTE] Asc "));
        QCOMPARE(p.columna(2).mid(0, 3), QStringList({"C001", "C002", "C003"}));
    }
};

QTEST_MAIN(PruebaBusquedaGrilla)
#include "test_busqueda_grilla.moc"
