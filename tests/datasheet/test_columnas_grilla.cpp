// VQ_PRUEBA_AMBOS_MOTORES
// Columns of the paged grid: the fields it finds (long binary left out), the column chooser
// "Seleccionar Columnas" driven by clicks, the saved column list in TA_CONFIG_FORM (per program
// and user, no password in its key) read again by a new grid, closing without applying, applying
// nothing, ticking every column, automatic widths, and row numbers with shading.
#include "ApoyoPlanilla.h"
#include "Modal.h"
#include "datasheet/FrmCampos.h"
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Runs `accion` on the chooser when the "Columnas" button opens it.
void conSelector(Planilla& p, const std::function<void(FrmCampos&)>& accion) {
    // The handler is registered before the click and runs while the chooser is open. pendiente()
    // being false afterwards shows it did run, and esperar() then waits for the grid to reload.
    auto espera = AlAbrirseModal([&](QWidget* w) {
        auto* f = qobject_cast<FrmCampos*>(w);
        QVERIFY(f);
        Capturar(f, QStringLiteral("selector_columnas"));
        accion(*f);
    });
    QTest::mouseClick(p.grilla->cmdColumnas, Qt::LeftButton);
    QVERIFY(!espera.pendiente());
    QVERIFY(p.esperar());
}

// Each entry is shown with a "*" when ticked, so one list checks both order and ticks.
QStringList entradas(const FrmCampos& f) {
    QStringList r;
    for (int i = 0; i < f.LstLista->count(); ++i)
        r << f.LstLista->item(i)->text() + (f.LstLista->item(i)->checkState() == Qt::Checked
                                                ? QStringLiteral("*")
                                                : QString());
    return r;
}

void marcar(FrmCampos& f, const QString& texto) {
    // Every entry with that text is ticked, not only the first.
    for (int i = 0; i < f.LstLista->count(); ++i)
        if (f.LstLista->item(i)->text() == texto) f.LstLista->item(i)->setCheckState(Qt::Checked);
}

// A search over every page, on every column.
void buscarTodas(Planilla& p, const QString& texto) {
    p.grilla->CboFiltroCampo->setCurrentIndex(0);
    p.grilla->txtBuscar->setText(texto);
    p.grilla->Buscar();
    QVERIFY(p.esperar());
}

// Reads each saved row's seven columns trimmed, cells joined by '|' and rows by newlines. The
// result is an empty string when nothing was saved.
QString filasGuardadas(Planilla& p) {
    QSqlQuery q(p.base.directa());
    q.exec(QStringLiteral("SELECT FORMULARIO, USUARIO, TIPOOBJETO, NOMBRE, PROPIEDAD, DATAFIELD, "
                          "VALOR FROM TA_CONFIG_FORM ORDER BY ID"));
    QStringList filas;
    while (q.next()) {
        QStringList celdas;
        for (int i = 0; i < 7; ++i)
            celdas << q.value(i).toString().trimmed();
        filas << celdas.join(QLatin1Char('|'));
    }
    return filas.join(QLatin1Char('\n'));
}

} // namespace

class PruebaColumnasGrilla : public QObject {
    Q_OBJECT

    static void preparar(Planilla& p, int filas = 101) {
        p.crearClientes(filas);
        // The long binary column is added after the clients are created: bytea on PostgreSQL, BLOB
        // on the other engine. SetColumnas(true) shows the column chooser.
        p.base.ejecutar(p.base.esPostgres() ? QStringLiteral("ALTER TABLE CLIENTES ADD FOTO bytea")
                                            : QStringLiteral("ALTER TABLE CLIENTES ADD FOTO BLOB"));
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CODIGO"));
        g.SetColumnas(true);
    }

private slots:
    void campos() {
        Planilla p(false);
        ABRIR_PLANILLA(p);
        preparar(p);
        QVERIFY(p.cargar());
        VqDbGridUDB& g = *p.grilla;
        // FOTO is left out of the fields and the filter. An extra ID is appended after the
        // bracketed fields and also shows as the last title.
        QCOMPARE(g.Campos(), QStringLiteral("[ID], [CODIGO], [NOMBRE], [IMPORTE], ID"));
        QStringList filtro;
        for (int i = 0; i < g.CboFiltroCampo->count(); ++i)
            filtro << g.CboFiltroCampo->itemText(i);
        QCOMPARE(filtro, QStringList({"Todos", "ID", "CODIGO", "NOMBRE", "IMPORTE"}));
        QCOMPARE(p.titulos(), QStringList({"ID", "CODIGO", "NOMBRE", "IMPORTE", "ID"}));
        QVERIFY(g.cmdColumnas->isVisible());
    }

    void elegirYGuardar() {
        Planilla p(false);
        ABRIR_PLANILLA(p);
        preparar(p);
        QVERIFY(p.cargar());
        conSelector(p, [](FrmCampos& f) {
            QCOMPARE(f.Label1->text(), QStringLiteral("Seleccionar Columnas"));
            QCOMPARE(entradas(f), QStringList({"ID", "CODIGO", "NOMBRE", "IMPORTE"}));
            // Row 2 is NOMBRE. ImgSube moves it to row 1, and the current row follows it.
            f.LstLista->setCurrentRow(2);
            QTest::mouseClick(f.ImgSube, Qt::LeftButton);
            QCOMPARE(entradas(f), QStringList({"ID", "NOMBRE", "CODIGO", "IMPORTE"}));
            QCOMPARE(f.LstLista->currentRow(), 1);
            marcar(f, QStringLiteral("NOMBRE"));
            marcar(f, QStringLiteral("CODIGO"));
            QTest::mouseClick(f.CmdAplica, Qt::LeftButton);
        });
        VqDbGridUDB& g = *p.grilla;
        // The ticked entries come in list order, then [ID] and the trailing ID. The sheet's sort
        // is reset to 0.
        QCOMPARE(g.CamposSel(), QStringLiteral("[NOMBRE], [CODIGO], [ID], ID"));
        QCOMPARE(g.OrdinalSel(), QStringLiteral("2|3|"));
        QCOMPARE(p.titulos(), QStringList({"NOMBRE", "CODIGO", "ID", "ID"}));
        // Column 0 is the row number, so column 1 is now NOMBRE.
        QCOMPARE(p.columna(1).value(6), QStringLiteral("O'BRIEN ÑANDÚ"));
        QCOMPARE(g.OrdenSent(), 0);
        const QString guardadas = filasGuardadas(p);
        // The key holds the program and the connection text with an empty password; the user
        // column is empty. The value joins the list with '|'.
        QCOMPARE(guardadas, QStringLiteral("TARIFAS@Server=x; @Password=;||@VqDbGrid|@VQDBGRID|"
                                           "CamposSel|@VqDbGrid|[NOMBRE]|[CODIGO]|[ID]|ID"));
        QVERIFY(!guardadas.contains(QLatin1String("secreta")));

        // Reopened by the same program: the choice comes back from the database.
        VqDbGridUDB& otra = p.nueva(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CODIGO"));
        otra.SetColumnas(true);
        QVERIFY(p.cargar());
        // Read back from the saved row, the list has no blanks after its commas, unlike the one
        // just applied.
        QCOMPARE(otra.CamposSel(), QStringLiteral("[NOMBRE],[CODIGO],[ID],ID"));
        QCOMPARE(p.titulos(), QStringList({"NOMBRE", "CODIGO", "ID", "ID"}));

        // The chooser reopened in the same window shows the choice first, ticked.
        conSelector(p, [](FrmCampos& f) {
            // This check expects the four fields in their original order with none ticked; Cerrar
            // closes without applying.
            QCOMPARE(entradas(f), QStringList({"ID", "CODIGO", "NOMBRE", "IMPORTE"}));
            f.Cerrar();
        });
        conSelector(p, [](FrmCampos& f) {
            marcar(f, QStringLiteral("IMPORTE"));
            QTest::mouseClick(f.CmdAplica, Qt::LeftButton);
        });
        conSelector(p, [](FrmCampos& f) {
            // After IMPORTE is applied, the next opening lists it first and ticked. Closing with
            // ImgCancelar then keeps IMPORTE, ID, ID.
            QCOMPARE(entradas(f), QStringList({"IMPORTE*", "ID", "CODIGO", "NOMBRE"}));
            QTest::mouseClick(f.ImgCancelar, Qt::LeftButton);
        });
        QCOMPARE(p.titulos(), QStringList({"IMPORTE", "ID", "ID"}));
    }

    void cerrarNadaYTodas() {
        Planilla p(false);
        ABRIR_PLANILLA(p);
        preparar(p);
        QVERIFY(p.cargar());
        // Closing with the close picture changes nothing and saves nothing.
        conSelector(p, [](FrmCampos& f) {
            marcar(f, QStringLiteral("CODIGO"));
            QTest::mouseClick(f.ImgCancelar, Qt::LeftButton);
            QVERIFY(f.Cancelar);
        });
        QCOMPARE(p.titulos(), QStringList({"ID", "CODIGO", "NOMBRE", "IMPORTE", "ID"}));
        // Nothing was written to TA_CONFIG_FORM.
        QCOMPARE(filasGuardadas(p), QString());
        // One column, then nothing ticked: every field again.
        conSelector(p, [](FrmCampos& f) {
            marcar(f, QStringLiteral("CODIGO"));
            QTest::mouseClick(f.CmdAplica, Qt::LeftButton);
        });
        QCOMPARE(p.titulos(), QStringList({"CODIGO", "ID", "ID"}));
        conSelector(p, [](FrmCampos& f) {
            QCOMPARE(entradas(f).value(0), QStringLiteral("CODIGO*"));
            f.LstLista->item(0)->setCheckState(Qt::Unchecked);
            QTest::mouseClick(f.CmdAplica, Qt::LeftButton);
        });
        // Applying with nothing ticked lists every field, FOTO included, which the first load at
        // this sheet's start did not show.
        QCOMPARE(p.titulos(), QStringList({"ID", "CODIGO", "NOMBRE", "IMPORTE", "FOTO", "ID"}));
        // "Marcar Todas" ticks every entry, the last one included.
        conSelector(p, [](FrmCampos& f) {
            QTest::mouseClick(f.CmdAll, Qt::LeftButton);
            for (int i = 0; i < f.LstLista->count(); ++i)
                QCOMPARE(f.LstLista->item(i)->checkState(), Qt::Checked);
        });
        // Only the start is checked; what follows IMPORTE in the list is not fixed here.
        QVERIFY(
            p.grilla->CamposSel().startsWith(QLatin1String("[ID], [CODIGO], [NOMBRE], [IMPORTE]")));
    }

    // A column list that reaches the sheet from outside (the saved row, anyone can write it, or
    // a property set before the load) is checked against the statement's fields: a statement
    // pasted into it never runs, and what is not a field is left out with one line in the log.
    void listaAjena_data() {
        QTest::addColumn<bool>("guardada");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("camposSel");
        QTest::addColumn<QStringList>("titulos");
        QTest::addColumn<QString>("descartado");
        // A saved list is split on '|' and a property on commas. A piece holding a pasted
        // statement discards the whole list (CamposSel empty, every title), while an unknown field
        // drops only itself. The log quotes a long piece as its first 40 characters plus "…" and
        // its length: "[ID] FROM CLIENTES; DELETE FROM CLIENTES; --" is 44.
        const QStringList todos{"ID", "CODIGO", "NOMBRE", "IMPORTE", "ID"};
        QTest::newRow("guardada con sentencia pegada")
            << true << "[ID] FROM CLIENTES; DELETE FROM CLIENTES; --|ID"
            << "" << todos << "«[ID] FROM CLIENTES; DELETE FROM CLIENTES…» (44 caracteres)";
        QTest::newRow("guardada con campo desconocido")
            << true << "[NOMBRE]|[NOPE]|[ID]|ID"
            << "[NOMBRE],[ID],ID" << QStringList({"NOMBRE", "ID", "ID"}) << "«[NOPE]»";
        QTest::newRow("propiedad con sentencia pegada")
            << false << "[CODIGO] FROM CLIENTES; DELETE FROM CLIENTES; --, ID"
            << "" << todos << "«[CODIGO] FROM CLIENTES; DELETE FROM CLIE…» (48 caracteres)";
    }
    void listaAjena() {
        QFETCH(bool, guardada);
        QFETCH(QString, valor);
        QFETCH(QString, camposSel);
        QFETCH(QStringList, titulos);
        QFETCH(QString, descartado);
        Planilla p(false);
        ABRIR_PLANILLA(p);
        preparar(p);
        VqDbGridUDB& g = *p.grilla;
        if (guardada)
            p.base.ejecutar(
                QStringLiteral(
                    "INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,"
                    "PROPIEDAD,DATAFIELD,VALOR) VALUES ('TARIFAS@Server=x; "
                    "@Password=;','','@VqDbGrid','@VQDBGRID','CamposSel','@VqDbGrid','") +
                QString(valor).replace(QLatin1Char('\''), QLatin1String("''")) +
                QStringLiteral("')"));
        else
            g.SetCamposSel(valor);
        QVERIFY(p.cargar());
        QCOMPARE(g.CamposSel(), camposSel);
        QCOMPARE(p.titulos(), titulos);
        // NOMBRE is found by its title; the +1 skips the row-number column.
        QCOMPARE(p.columna(p.titulos().indexOf(QStringLiteral("NOMBRE")) + 1).value(6),
                 QStringLiteral("O'BRIEN ÑANDÚ"));
        // The log must hold exactly one line for the discarded pieces.
        const QStringList lineas =
            p.sesion->logAplicacion().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lineas.size(), 1);
        QVERIFY2(lineas.front().contains(QStringLiteral("se descartaron: ") + descartado),
                 qPrintable(lineas.front()));
        // Counting, a search, another page and "Exportar todo" read with the list as checked.
        buscarTodas(p, QStringLiteral("cliente"));
        QTest::mouseClick(g.cmdSiguiente, Qt::LeftButton);
        QVERIFY(p.esperar());
        g.ExportarTodo(FormatoExportacion::Csv);
        QVERIFY(!g.UltimoArchivoExportado().isEmpty());
        // The search, the next page and the export must run no statement with DELETE. The table
        // still has 101 rows, and the log has gained no second line.
        for (const QString& s : p.sentencias())
            QVERIFY2(!s.contains(QLatin1String("DELETE"), Qt::CaseInsensitive), qPrintable(s));
        QCOMPARE(p.contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), 101);
        QCOMPARE(p.sesion->logAplicacion().count(QStringLiteral("\r\n")), 1);
    }

    void anchos() {
        Planilla p(false);
        ABRIR_PLANILLA(p);
        p.base.ejecutar(QStringLiteral("CREATE TABLE ANCHOS (ID integer PRIMARY KEY, LARGO "
                                       "varchar(30), CORTO varchar(5))"));
        p.base.ejecutar(QStringLiteral("INSERT INTO ANCHOS VALUES (1, 'abcdefghijklmnopqrstuvwxy', "
                                       "'ab'), (2, 'x', 'abc')"));
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM ANCHOS"));
        QVERIFY(p.cargar());
        GrillaDatos& grilla = p.g();
        const auto pixeles = [&](int largo, int mas) {
            // Expected widths are in pixels: the twip width of N X's plus an adjustment, divided
            // by TwipsPorPixel.
            return (grilla.AnchoTexto(QString(largo, u'X')) + mas) / GrillaDatos::TwipsPorPixel;
        };
        // LARGO's longest value has 25 characters. CORTO's values reach 3 but its width is that of
        // 5 X's, its declared size.
        QCOMPARE(grilla.ColWidth(2) / GrillaDatos::TwipsPorPixel, pixeles(25, -600));
        QCOMPARE(grilla.ColWidth(3) / GrillaDatos::TwipsPorPixel, pixeles(5, 500));
        // "Ajustar Columnas" fits them again and tells the host.
        grilla.SetColWidth(2, 3000);
        int avisos = 0;
        connect(&g, &VqDbGridUDB::ColumnasAjustadas, &g, [&avisos] { ++avisos; });
        g.Accion(QStringLiteral("AJUSTACOL"))->trigger();
        QCOMPARE(avisos, 1);
        QCOMPARE(grilla.ColWidth(2) / GrillaDatos::TwipsPorPixel, pixeles(25, -600));
    }

    void numeros() {
        Planilla p(false);
        ABRIR_PLANILLA(p);
        p.crearClientes(160);
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CODIGO"));
        g.pColorIntercalado = true;
        QVERIFY(p.cargar());
        // Index 2 is the third page, which shows rows 101 to 150.
        g.cboPagSelect->setCurrentIndex(2);
        QVERIFY(p.esperar());
        QCOMPARE(p.columna(0), numeros(101, 150));
        GrillaDatos& grilla = p.g();
        // With pColorIntercalado, row 2 takes the palette's Button color while rows 1 and 3 have
        // none; shading alternates by row.
        QVERIFY(!grilla.CellBackColor(1, 1).isValid());
        QCOMPARE(grilla.CellBackColor(2, 1), QApplication::palette().color(QPalette::Button));
        QVERIFY(!grilla.CellBackColor(3, 4).isValid());
        // The row-number column is four X's wide.
        QCOMPARE(grilla.ColWidth(0) / GrillaDatos::TwipsPorPixel,
                 grilla.AnchoTexto(QStringLiteral("XXXX")) / GrillaDatos::TwipsPorPixel);
        Capturar(p.ventana.get(), QStringLiteral("grilla_pagina_3"));
    }

private:
    // Both ends are included.
    static QStringList numeros(int desde, int hasta) {
        QStringList r;
        for (int i = desde; i <= hasta; ++i)
            r << QString::number(i);
        return r;
    }
};

// QTEST_MAIN creates the application the widgets and modal dialogs need.
QTEST_MAIN(PruebaColumnasGrilla)
#include "test_columnas_grilla.moc"
