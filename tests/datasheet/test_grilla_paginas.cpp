// VQ_PRUEBA_AMBOS_MOTORES
// The paged grid on a real database: the page list and its label, the page statements (the
// family's texts and the native ones give the same rows), navigation by buttons and keys with the
// double press at the page's edge, the page size box, refused statements, a key column the table
// lacks, a page that cannot be read, cancelling a count on the server and answers that arrive
// after a newer request.
#include "ApoyoPlanilla.h"
#include "datasheet/ModeloPaginas.h"
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

Q_DECLARE_METATYPE(VqDbGridUDB::ModoSentencias)

namespace {

// Builds the page label from its prefix, the shown page and the page count; for example,
// etiqueta(3, 3) ends in "3 de 3".
QString etiqueta(int p, int de) {
    return kEtiqueta + QString::number(p) + QStringLiteral(" de ") + QString::number(de);
}

// Returns the integers from desde to hasta inclusive, as text. For example, numeros(1, 50) gives
// 50 entries, "1" to "50". When desde is greater than hasta it gives an empty list.
QStringList numeros(int desde, int hasta) {
    QStringList r;
    for (int i = desde; i <= hasta; ++i)
        r << QString::number(i);
    return r;
}

} // namespace

// Each slot builds its own Planilla with a fresh database and grid, so no state carries from one
// test to the next; most slots wait with p.esperar() after each action, because pages load
// asynchronously.
class PruebaGrillaPaginas : public QObject {
    Q_OBJECT

private slots:
    // Entries are pages of the selector: 101 rows at 50 per page make 3 pages (50, 50, 1) and 100
    // rows make exactly 2. An empty table still offers page 1, shown as a single blank row.
    void paginas_data() {
        QTest::addColumn<int>("filas");
        QTest::addColumn<int>("tamano");
        QTest::addColumn<QStringList>("entradas");
        QTest::addColumn<QStringList>("primeraColumna");
        QTest::newRow("101 en paginas de 50")
            << 101 << 50 << QStringList({"1", "2", "3"}) << numeros(1, 50);
        QTest::newRow("100 en paginas de 50")
            << 100 << 50 << QStringList({"1", "2"}) << numeros(1, 50);
        QTest::newRow("vacia") << 0 << 50 << QStringList({"1"}) << QStringList({""});
    }
    void paginas() {
        QFETCH(int, filas);
        QFETCH(int, tamano);
        QFETCH(QStringList, entradas);
        QFETCH(QStringList, primeraColumna);
        Planilla p(false);
        ABRIR_PLANILLA(p);
        p.crearClientes(filas);
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CODIGO"), tamano);
        QVERIFY(p.cargar());
        QCOMPARE(p.entradasSelector(), entradas);
        // The label counts the same pages as the selector, starting on page 1.
        QCOMPARE(g.lblPaginas->text(), etiqueta(1, static_cast<int>(entradas.size())));
        QCOMPARE(g.TotalRegistros(), filas);
        // Captions are the fields (the key twice: once as a field, once as the paging key).
        QCOMPARE(p.titulos(), QStringList({"ID", "CODIGO", "NOMBRE", "IMPORTE", "ID"}));
        QCOMPARE(p.columna(1), primeraColumna);
        // Numbers stand right-aligned, texts as they come.
        if (filas > 0) {
            QStringList aDerecha;
            // Only cells whose alignment role is set and includes AlignRight are collected, so a
            // column with no alignment counts as left.
            for (int c = 0; c < g.MSFlexGrid1->model()->columnCount(); ++c) {
                const QVariant a = g.MSFlexGrid1->model()->index(0, c).data(Qt::TextAlignmentRole);
                if (a.isValid() && (a.toInt() & Qt::AlignRight)) aDerecha << p.titulos().at(c);
            }
            // The key appears both as ID and as the trailing paging key, and both are numeric.
            // CODIGO and NOMBRE are texts, so they stay unaligned.
            QCOMPARE(aDerecha, QStringList({"ID", "IMPORTE", "ID"}));
        }
        // cargadas records each page number as it is loaded; a fresh load reads only page 1.
        QCOMPARE(p.cargadas, QList<qint32>({1}));
        // After a plain load, no search filter is active, the cancel button is hidden and the
        // progress bar is back at zero.
        QVERIFY(g.FiltroBusqueda().isEmpty());
        QVERIFY(!g.CmdCancel->isVisible());
        QCOMPARE(g.Pbar->value(), 0);
    }

    // The same rows on each page whichever statements are used; page 3 of 50 skips 100 keys.
    void formasDeSentencias_data() {
        QTest::addColumn<VqDbGridUDB::ModoSentencias>("modo");
        QTest::addColumn<QString>("pagina3");
        // The family form skips earlier pages with nested TOP subqueries. Page 3 at 50 rows per
        // page excludes the first (3-1)*50 = 100 keys through NOT IN.
        QTest::newRow("familia")
            << VqDbGridUDB::ModoSentencias::Familia
            << "SELECT  [ID], [CODIGO], [NOMBRE], [IMPORTE], ID  FROM (SELECT "
               "TOP 50 *  FROM CLIENTES WHERE ID NOT IN (SELECT TOP 100 ID FROM "
               "CLIENTES   ORDER BY CODIGO  )   ORDER BY CODIGO  ) AS "
               "Paginacion   ORDER BY CODIGO  ";
        // The native form pages with LIMIT/OFFSET on the same 100-row skip, and it adds ID to the
        // ordering so rows with equal CODIGO keep a stable order across pages.
        QTest::newRow("nativa")
            << VqDbGridUDB::ModoSentencias::Nativa
            << "SELECT [ID], [CODIGO], [NOMBRE], [IMPORTE], ID FROM CLIENTES WHERE "
               "ID IN (SELECT ID FROM CLIENTES  ORDER BY CODIGO  , ID LIMIT 50 "
               "OFFSET 100) ORDER BY CODIGO  , ID";
    }
    void formasDeSentencias() {
        QFETCH(VqDbGridUDB::ModoSentencias, modo);
        QFETCH(QString, pagina3);
        Planilla p(false);
        ABRIR_PLANILLA(p);
        p.crearClientes(101);
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CODIGO"));
        // The mode is set before the first load, so every statement in this test, the first page
        // included, uses it.
        g.pModoSentencias = modo;
        QVERIFY(p.cargar());
        QTest::mouseClick(g.cmdSiguiente, Qt::LeftButton);
        QVERIFY(p.esperar());
        QCOMPARE(p.columna(0), numeros(51, 100));
        QCOMPARE(p.columna(1), numeros(51, 100));
        // Page 2 starts at 51, so its seventh NOMBRE belongs to client 57.
        QCOMPARE(p.columna(3).value(6), QStringLiteral("CLIENTE 57"));
        QTest::mouseClick(g.cmdUltimo, Qt::LeftButton);
        QVERIFY(p.esperar());
        // On failure, the whole statement log is printed so the differing text can be seen.
        QVERIFY2(p.sentencias().contains(pagina3), qPrintable(p.sentencias().join('\n')));
        // The last page holds only the 101st client.
        QCOMPARE(p.columna(1), QStringList({"101"}));
        QCOMPARE(p.columna(4), QStringList({"151,5"}));
        QCOMPARE(g.lblPaginas->text(), etiqueta(3, 3));
        QTest::mouseClick(g.cmdPrimero, Qt::LeftButton);
        QVERIFY(p.esperar());
        // Back on page 1, the seventh name carries an apostrophe and non-ASCII letters, and it
        // must come through unchanged.
        QCOMPARE(p.columna(3).value(6), QStringLiteral("O'BRIEN ÑANDÚ"));
        // Pages 1, 2, 3 and then 1 again were each read, with no extra reads.
        QCOMPARE(p.cargadas, QList<qint32>({1, 2, 3, 1}));
        // The rows are counted by the server, once.
        int cuentas = 0;
        for (const QString& s : p.sentencias())
            cuentas += s.startsWith(QLatin1String("SELECT COUNT(*) FROM (SELECT "));
        // Four page loads share the single count made at the first load.
        QCOMPARE(cuentas, 1);
    }

    // The family's texts to the blank, as the statement hook sees them: a search over every
    // page, an ordering, and the Oracle form.
    void sentenciasDeLaFamilia() {
        Planilla p(false);
        ABRIR_PLANILLA(p);
        p.crearClientes(101);
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CODIGO"));
        g.pModoSentencias = VqDbGridUDB::ModoSentencias::Familia;
        QVERIFY(p.cargar());
        // The count wraps the base statement without its ORDER BY.
        QVERIFY(p.sentencias().contains(
            QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM CLIENTES ) AS Cuenta")));
        g.CboFiltroCampo->setCurrentIndex(g.CboFiltroCampo->findText(QStringLiteral("NOMBRE")));
        g.txtBuscar->setText(QStringLiteral("cliente 1"));
        // The log is emptied so that only the statements caused by the search are checked.
        p.olvidarSentencias();
        QTest::keyClick(g.txtBuscar, Qt::Key_Return);
        QVERIFY(p.esperar());
        // A search restarts at page 1, hence TOP 0. The LIKE filter appears three times, in the
        // skip subquery, the page subquery and the outer query, so every level sees the same rows.
        QVERIFY2(p.sentencias().contains(QStringLiteral(
                     "SELECT  [ID], [CODIGO], [NOMBRE], [IMPORTE], ID  FROM (SELECT TOP 50 *  FROM "
                     "CLIENTES WHERE ID NOT IN (SELECT TOP 0 ID FROM CLIENTES  where  "
                     "CONVERT(NVARCHAR,[NOMBRE]) LIKE '%cliente 1%'  ORDER BY CODIGO  )  and  "
                     "CONVERT(NVARCHAR,[NOMBRE]) LIKE '%cliente 1%'  ORDER BY CODIGO  ) AS "
                     "Paginacion  where  CONVERT(NVARCHAR,[NOMBRE]) LIKE '%cliente 1%'  ORDER BY "
                     "CODIGO  ")),
                 qPrintable(p.sentencias().join('\n')));
        QVERIFY(p.sentencias().contains(
            QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM CLIENTES  where  "
                           "CONVERT(NVARCHAR,[NOMBRE]) LIKE '%cliente 1%') AS Cuenta")));
        // In SQLite, LIKE ignores ASCII case, so 'cliente 1' matches CLIENTE 1, 10–19, 100 and
        // 101: 1 + 10 + 2 = 13 rows.
        QCOMPARE(g.TotalRegistros(), 13);
        // Column 3 of the grid is NOMBRE, so the ascending button orders by that field.
        p.g().SetCol(3);
        p.olvidarSentencias();
        QTest::mouseClick(g.ImgOrdenAsc, Qt::LeftButton);
        QVERIFY(p.esperar());
        // Reordering issues exactly one statement: the page is read again with the new ORDER BY,
        // and there is no recount.
        QCOMPARE(
            p.sentencias(),
            QStringList({"SELECT  [ID], [CODIGO], [NOMBRE], [IMPORTE], ID  FROM (SELECT TOP 50 * "
                         " FROM CLIENTES WHERE ID NOT IN (SELECT TOP 0 ID FROM CLIENTES  where  "
                         "CONVERT(NVARCHAR,[NOMBRE]) LIKE '%cliente 1%'  Order by [NOMBRE] Asc )"
                         "  and  CONVERT(NVARCHAR,[NOMBRE]) LIKE '%cliente 1%'  Order by "
                         "[NOMBRE] Asc ) AS Paginacion  where  CONVERT(NVARCHAR,[NOMBRE]) LIKE "
                         "'%cliente 1%'  Order by [NOMBRE] Asc "}));
        // In name order CLIENTE 1 comes first and CLIENTE 10 second.
        QCOMPARE(p.columna(3).value(1), QStringLiteral("CLIENTE 10"));

        // An Oracle session pages with ROWNUM (which this engine does not know: an empty page).
        g.Toolbar1_ButtonClick(QStringLiteral("ACTUALIZAR"));
        QVERIFY(p.esperar());
        // The provider is switched only after the refresh, so the next page statement is the first
        // one built in the Oracle form.
        g.Sesion().gProveedor = QStringLiteral("OraOLEDB.Oracle.1");
        p.olvidarSentencias();
        QTest::mouseClick(g.cmdUltimo, Qt::LeftButton);
        QVERIFY(p.esperar());
        // No LIKE remains, so the refresh dropped the search while keeping the NOMBRE ordering.
        // The last page, page 3, skips 100 keys with ROWNUM<=100 and takes 50 with ROWNUM<=50.
        QCOMPARE(p.sentencias().value(0),
                 QStringLiteral("SELECT  [ID], [CODIGO], [NOMBRE], [IMPORTE], ID  FROM (SELECT *  "
                                "FROM CLIENTES WHERE ROWNUM<=50 AND ID NOT IN (SELECT ID FROM "
                                "CLIENTES  WHERE  ROWNUM<=100  Order by [NOMBRE] Asc )   Order by "
                                "[NOMBRE] Asc )  Paginacion   Order by [NOMBRE] Asc "));
    }

    void teclas() {
        Planilla p(false);
        ABRIR_PLANILLA(p);
        p.crearClientes(101);
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CODIGO"));
        QVERIFY(p.cargar());
        GrillaDatos& grilla = p.g();
        // After loading, focus goes to the grid, so key presses reach it without a click.
        QCOMPARE(QApplication::focusWidget(), &grilla);
        // Row 0 holds the captions, so the first data row is 1.
        QCOMPARE(grilla.Row(), 1);
        // Page Down and Page Up move a page.
        QTest::keyClick(&grilla, Qt::Key_PageDown);
        QVERIFY(p.esperar());
        QCOMPARE(g.PaginaActual(), 2);
        QTest::keyClick(&grilla, Qt::Key_PageUp);
        QVERIFY(p.esperar());
        QCOMPARE(g.PaginaActual(), 1);
        // On the last row one Down does nothing, the second loads the next page.
        grilla.SetRow(50);
        QTest::keyClick(&grilla, Qt::Key_Down);
        QVERIFY(p.esperar());
        QCOMPARE(g.PaginaActual(), 1);
        QCOMPARE(grilla.Row(), 50);
        QTest::keyClick(&grilla, Qt::Key_Down);
        QVERIFY(p.esperar());
        QCOMPARE(g.PaginaActual(), 2);
        QCOMPARE(p.columna(0).value(0), QStringLiteral("51"));
        QCOMPARE(grilla.Row(), 1);
        // On row 1 the same with Up; an Up in between resets the Down count.
        QTest::keyClick(&grilla, Qt::Key_Up);
        QCOMPARE(g.PaginaActual(), 2);
        QTest::keyClick(&grilla, Qt::Key_Up);
        QVERIFY(p.esperar());
        QCOMPARE(g.PaginaActual(), 1);
        // Down, Up, Down on row 50: the Up clears the pending Down, so the second Down counts as a
        // first press again and the page stays the same.
        grilla.SetRow(50);
        QTest::keyClick(&grilla, Qt::Key_Down);
        QTest::keyClick(&grilla, Qt::Key_Up);
        QTest::keyClick(&grilla, Qt::Key_Down);
        QVERIFY(p.esperar());
        QCOMPARE(g.PaginaActual(), 1);
        // The host hears every key before the grid acts on it.
        QList<int> oidas;
        // The signal passes the key code by reference, so the host can see it, and could alter it,
        // before the grid reacts.
        connect(&g, &VqDbGridUDB::GridKeyDown, &g,
                [&oidas](qint16& codigo, qint16&) { oidas << codigo; });
        QTest::keyClick(&grilla, Qt::Key_PageDown);
        QVERIFY(p.esperar());
        // Exactly one key was heard, and Page Down arrives as code 34.
        QCOMPARE(oidas, QList<int>({34}));
    }

    // Each row gives what is typed, the warning expected (empty for none), and the resulting size
    // and page count over 101 rows.
    void tamanoDePagina_data() {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<int>("tamano");
        QTest::addColumn<int>("paginas");
        // A size of 0 is raised to 1 per page, which gives 101 pages.
        QTest::newRow("0")
            << "0"
            << "El tamaño de la página en registos no puede ser menor a 1 por página." << 1 << 101;
        // 2500 is cut to 2000, and one page holds all 101 rows.
        QTest::newRow("2500") << "2500"
                              << "El tamaño de la página en registros no puede superar los 2000 "
                                 "por página."
                              << 2000 << 1;
        // The letter does not enter the box, so the size is 25: 101/25 rounds up to 5 pages.
        QTest::newRow("letras no entran") << "2x5"
                                          << "" << 25 << 5;
        // 101/30 rounds up to 4 pages.
        QTest::newRow("30") << "30"
                            << "" << 30 << 4;
    }
    void tamanoDePagina() {
        QFETCH(QString, tecleado);
        QFETCH(QString, mensaje);
        QFETCH(int, tamano);
        QFETCH(int, paginas);
        Planilla p(false);
        ABRIR_PLANILLA(p);
        p.crearClientes(101);
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CODIGO"));
        QVERIFY(p.cargar());
        QLineEdit* caja = g.CboRegistros->lineEdit();
        caja->setFocus();
        caja->selectAll();
        for (QChar c : tecleado)
            QTest::keyClick(caja, c.toLatin1());
        QTest::keyClick(caja, Qt::Key_Backspace);
        QTest::keyClick(caja, Qt::Key_Return);
        QVERIFY(p.esperar());
        QCOMPARE(p.textos(), mensaje.isEmpty() ? QStringList() : QStringList({mensaje}));
        if (!mensaje.isEmpty())
            QCOMPARE(p.sesion->operador.mostrados.front().titulo,
                     QStringLiteral("Aviso al Usuario"));
        // The size actually used, the page count, and the box showing the corrected value must all
        // agree.
        QCOMPARE(g.PageSize(), tamano);
        QCOMPARE(g.UltimaPagina(), paginas);
        QCOMPARE(g.CboRegistros->currentText(), QString::number(tamano));
        // Focus returns to the grid whether or not a warning was shown.
        QCOMPARE(QApplication::focusWidget(), &p.g());
    }

    // With page 5 shown, a size that leaves 3 pages shows page 3; the count is not repeated.
    void tamanoDejaMenosPaginas() {
        Planilla p(false);
        ABRIR_PLANILLA(p);
        p.crearClientes(101);
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CODIGO"), 10);
        QVERIFY(p.cargar());
        // 101 rows at 10 per page round up to 11 pages.
        QCOMPARE(g.UltimaPagina(), 11);
        // Index 4 of the selector is page 5, whose first CODIGO is 41.
        g.cboPagSelect->setCurrentIndex(4);
        QVERIFY(p.esperar());
        QCOMPARE(p.columna(1).value(0), QStringLiteral("41"));
        p.olvidarSentencias();
        const int cincuenta = g.CboRegistros->findText(QStringLiteral("50"));
        g.CboRegistros->setCurrentIndex(cincuenta);
        // setCurrentIndex does not emit activated, which fires only on user choice, so the test
        // emits it to act as the user.
        emit g.CboRegistros->activated(cincuenta);
        QVERIFY(p.esperar());
        // At 50 per page only 3 pages exist, so page 5 falls back to the last one, page 3.
        QCOMPARE(g.PaginaActual(), 3);
        QCOMPARE(g.lblPaginas->text(), etiqueta(3, 3));
        QCOMPARE(p.columna(1), QStringList({"101"}));
        // Changing the page size reuses the known row count instead of counting again.
        for (const QString& s : p.sentencias())
            QVERIFY2(!s.contains(QLatin1String("COUNT(*)")), qPrintable(s));
    }

    void rechazos_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("palabra");
        QTest::newRow("join") << "SELECT * FROM CLIENTES c inner join CLIENTES d on c.ID = d.ID"
                              << "JOIN";
        QTest::newRow("group by") << "SELECT CODIGO FROM CLIENTES group by CODIGO"
                                  << "GROUP BY";
        // The table name JOINTS contains "JOIN" but is not the keyword, so it must not be refused.
        QTest::newRow("JOINTS") << "SELECT * FROM JOINTS"
                                << "";
    }
    void rechazos() {
        QFETCH(QString, sql);
        QFETCH(QString, palabra);
        Planilla p(false);
        ABRIR_PLANILLA(p);
        p.crearClientes(3);
        p.base.ejecutar(QStringLiteral("CREATE TABLE JOINTS (ID integer PRIMARY KEY, X integer)"));
        p.base.ejecutar(QStringLiteral("INSERT INTO JOINTS VALUES (1, 10)"));
        VqDbGridUDB& g = p.nueva(sql);
        QVERIFY(p.cargar());
        // An accepted statement loads normally, shows no message, and shows X's value in the grid.
        if (palabra.isEmpty()) {
            QVERIFY(g.isEnabled());
            QVERIFY(p.textos().isEmpty());
            QCOMPARE(p.columna(2), QStringList({"10"}));
            return;
        }
        // A refused statement disables the whole control.
        QVERIFY(!g.isEnabled());
        QCOMPARE(p.sesion->operador.mostrados.size(), size_t(1));
        const auto& m = p.sesion->operador.mostrados.front();
        // The message names the offending keyword between doubled single quotes.
        QVERIFY(m.texto.contains(QStringLiteral("''") + palabra + QStringLiteral("''")));
        QCOMPARE(m.titulo, QStringLiteral("Aviso al Usuario"));
        QCOMPARE(m.botones, 64);
        // Only the caption row remains.
        QCOMPARE(p.g().Rows(), 1);
    }

    // A key column the table lacks: the page falls back to the base statement, unpaged.
    void claveInexistente_data() {
        QTest::addColumn<VqDbGridUDB::ModoSentencias>("modo");
        QTest::addColumn<int>("filas");
        QTest::newRow("familia") << VqDbGridUDB::ModoSentencias::Familia << 101;
        QTest::newRow("nativa") << VqDbGridUDB::ModoSentencias::Nativa << 101;
    }
    void claveInexistente() {
        QFETCH(VqDbGridUDB::ModoSentencias, modo);
        QFETCH(int, filas);
        Planilla p(false);
        ABRIR_PLANILLA(p);
        p.crearClientes(101);
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT ID, CODIGO FROM CLIENTES ORDER BY CODIGO"));
        // NUMERO is not a column of the table.
        g.SetPrimaryKey(QStringLiteral("NUMERO"));
        g.pModoSentencias = modo;
        g.LoadVqDBGrid();
        QVERIFY(p.esperar());
        // All 101 rows appear at once, with no paging, although the default page size is smaller.
        QCOMPARE(p.g().Rows() - 1, filas);
        QCOMPARE(p.columna(2).value(0), QStringLiteral("C001"));
        // The fallback shows no message to the user.
        QVERIFY(p.textos().isEmpty());
    }

    // A page that cannot be read for another reason: an empty page, and the failure logged.
    void paginaQueFalla() {
        Planilla p(false);
        ABRIR_PLANILLA(p);
        p.crearClientes(101);
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CODIGO"));
        QVERIFY(p.cargar());
        // Dropping the table after page 1 is shown makes the read of page 2 fail.
        p.base.ejecutar(QStringLiteral("DROP TABLE CLIENTES"));
        QTest::mouseClick(g.cmdSiguiente, Qt::LeftButton);
        QVERIFY(p.esperar());
        // One caption row plus one blank data row.
        QCOMPARE(p.g().Rows(), 2);
        QCOMPARE(p.columna(2), QStringList({""}));
        // The captions from the earlier load stay in place.
        QCOMPARE(p.titulos().value(1), QStringLiteral("CODIGO"));
        // The failure is written to the application log rather than shown to the user.
        QVERIFY(p.textos().isEmpty());
        QVERIFY2(p.sesion->logAplicacion().contains(QLatin1String("CargarGrid")),
                 qPrintable(p.sesion->logAplicacion()));
        // Page 2 is still recorded as the page asked for.
        QCOMPARE(p.cargadas.last(), 2);
    }

    // "Cancelar carga..." stops the count on the server: the control is free again at once, where
    // the count would take much longer than the test waits.
    void cancelarCuenta() {
        Planilla p(false);
        ABRIR_PLANILLA(p);
        // The recursive view counts to 2,000,000,000, so COUNT over it runs far longer than the
        // test waits.
        p.base.ejecutar(QStringLiteral(
            "CREATE VIEW LENTA AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
            "WHERE x < 2000000000) SELECT x AS ID, x AS VALOR FROM n"));
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM LENTA"));
        g.LoadVqDBGrid();
        // The wait lets the load, with its count, get under way before the test checks for it.
        QTest::qWait(300);
        QVERIFY(g.Cargando());
        // QTRY_VERIFY polls until the cancel button appears, since it shows up only while the
        // count runs.
        QTRY_VERIFY(g.CmdCancel->isVisible());
        QTest::mouseClick(g.CmdCancel, Qt::LeftButton);
        QElapsedTimer t;
        t.start();
        QVERIFY(p.esperar(8000));
        // Passing the wait is not enough, so the elapsed time is checked as well, to show the
        // cancel took effect well before the limit.
        QVERIFY2(t.elapsed() < 8000, qPrintable(QString::number(t.elapsed())));
        QVERIFY(!g.CmdCancel->isVisible());
        // A cancelled count leaves the total at 0, shows no message and resets the progress bar.
        QCOMPARE(g.TotalRegistros(), 0);
        QVERIFY2(p.textos().isEmpty(), qPrintable(p.textos().join('|')));
        QCOMPARE(g.Pbar->value(), 0);
    }

    // Pages asked for one after another: only the newest is shown, whatever order the answers
    // come in.
    void respuestasViejas() {
        Planilla p(false);
        ABRIR_PLANILLA(p);
        // 500 rows at 20 per page make 25 pages.
        p.crearClientes(500);
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CODIGO"), 20);
        QVERIFY(p.cargar());
        // Cleared so that only the loads caused by the key presses are recorded.
        p.cargadas.clear();
        // Six Page Downs are sent without waiting, so requests for pages 2 to 7 are all pending at
        // once.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(&p.g(), Qt::Key_PageDown);
        QVERIFY(p.esperar());
        QCOMPARE(g.PaginaActual(), 7);
        QCOMPARE(p.cargadas.last(), 7);
        // Page 7 starts at 6 * 20 + 1 = 121.
        QCOMPARE(p.columna(1).value(0), QStringLiteral("121"));
        QCOMPARE(p.columna(0).value(0), QStringLiteral("121"));
    }
};

// Creates the application object and runs every private slot of the class as a test.
QTEST_MAIN(PruebaGrillaPaginas)
#include "test_grilla_paginas.moc"
