// VQ_PRUEBA_AMBOS_MOTORES
// The data-sheet window as the editor opens it with F6: every band of the demonstration lists,
// pages of 2000, shaded rows, the column chooser on; driven by keys and clicks (page size, search,
// order, columns), opened again from scratch; the statement flattened to one line; the place for
// one more toolbar action.
#include "../tariffs/ApoyoTarifas.h"
#include "Captura.h"
#include "Modal.h"
#include "datasheet/FrmCampos.h"
#include "datasheet/GrillaDatos.h"
#include "datasheet/VqDbGridUDB.h"
#include "datasheet/frmPlanillaDatos.h"
#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMutex>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace {

// The statement the F6 window loads. The grid's SQL() returns it with two blanks appended, so the
// comparisons add them.
const QString kSentencia = QStringLiteral(
    "SELECT * FROM VT_TARIFASENCO ORDER BY IDTAREA,CODIGO_ORIGEN,CODIGO_DESTINO,CANTIDAD_HASTA");

// Waits for the grid's current load. It first gives pending events a chance to run before
// Cargando() is read, then polls every 5 ms. It returns false after 30000 ms, so a load that never
// ends fails the QVERIFY around it instead of hanging the run. The last processEvents lets the
// finished load reach the widgets.
bool esperar(VqDbGridUDB& g) {
    QElapsedTimer t;
    t.start();
    QCoreApplication::processEvents();
    while (g.Cargando()) {
        if (t.elapsed() > 30000) return false;
        QTest::qWait(5);
    }
    QCoreApplication::processEvents();
    return true;
}

// Collects the header captions from column 1 to the last. Column 0 is skipped because it holds the
// record number, as the "51" read there on the second page of 50 shows.
QStringList titulos(VqDbGridUDB& g) {
    QStringList r;
    for (int c = 1; c < g.MsFlexGrid->Cols(); ++c)
        r << g.MsFlexGrid->TextArray(c);
    return r;
}

} // namespace

class PruebaPlanilla : public QObject {
    Q_OBJECT

    int contar(Editor& e, const QString& sql) { return e.contar(sql); }

private slots:
    // Drives the window from the editor. The PlanillaVentana is attached to the editor's view, and
    // F6 opens it as a modal dialog whose checks run inside the AlAbrirseModal handler. A second
    // F6 shows what was kept between openings. Every statement the grid runs is recorded in
    // enviadas; each append and the final read take the mutex.
    void desdeElEditor() {
        Editor e;
        ABRIR_EDITOR(e);
        PlanillaVentana planilla(e.sesion->ctx, e.ventana.get());
        e.v().AsignarPlanilla(&planilla);
        QMutex mutex;
        QStringList enviadas;
        // Runs for each new window, so both openings get the same output folder, command line,
        // statement hook and extra toolbar action.
        planilla.alCrear = [&](frmPlanillaDatos& v) {
            v.VqDbGridUDB1->salida.carpeta = e.base.carpeta();
            v.VqDbGridUDB1->LineaComando = QStringLiteral("@Server=demo;");
            v.VqDbGridUDB1->alEjecutar = [&](const QString& s) {
                QMutexLocker bloqueo(&mutex);
                enviadas << s;
            };
            // Parented to the window, so it is deleted with it. The check on Toolbar1's last
            // action expects AgregarAccion to have put it there.
            auto* reporte = new QAction(QStringLiteral("Reporte"), &v);
            reporte->setObjectName(QStringLiteral("REPORTE"));
            v.AgregarAccion(reporte);
        };
        // Expected totals read straight from the database. More than 300 bands means several pages
        // of 50, so PageDown has a page 2 to reach. At least one ROSARIO row keeps the search from
        // passing on an empty grid.
        const int bandas = e.contar(QStringLiteral("SELECT COUNT(*) FROM PORTEZONAENCO"));
        const int rosario = e.contar(
            QStringLiteral("SELECT COUNT(*) FROM VT_TARIFASENCO WHERE DESTINO = 'ROSARIO'"));
        QVERIFY(bandas > 300);
        QVERIFY(rosario > 0);

        bool visto = false;
        // Registered before F6 is pressed, and runs once the modal window opens. pendiente()
        // turning false afterwards shows it ran, and reject() at its end lets the F6 call return.
        auto espera = AlAbrirseModal([&](QWidget* w) {
            auto* v = qobject_cast<frmPlanillaDatos*>(w);
            QVERIFY(v);
            VqDbGridUDB& g = *v->VqDbGridUDB1;
            QVERIFY(esperar(g));
            QCOMPARE(v->windowTitle(), QStringLiteral("Planilla de Datos"));
            QCOMPARE(g.SQL(), kSentencia + QStringLiteral("  "));
            QCOMPARE(g.PageSize(), 2000);
            QVERIFY(g.pColorIntercalado);
            QVERIFY(g.cmdColumnas->isVisible());
            QCOMPARE(g.PrimaryKey(), QStringLiteral("ID"));
            QCOMPARE(g.TotalRegistros(), bandas);
            // Row 0 is the header, so there is one row per band; this holds only while every band
            // fits on the first page of 2000.
            QCOMPARE(g.MsFlexGrid->Rows() - 1, bandas);
            // ID appears twice: once as the statement's own column and once as the key the grid
            // appends last.
            QCOMPARE(titulos(g),
                     QStringList({"ID", "IDTAREA", "DESCRIPCION", "UNIDAD", "CODIGO_ORIGEN",
                                  "ORIGEN", "CODIGO_DESTINO", "DESTINO", "CANTIDAD_HASTA", "BANDA",
                                  "VALOR", "ID"}));
            QCOMPARE(g.MsFlexGrid->TextMatrix(1, 2), QStringLiteral("   1"));
            QCOMPARE(g.Toolbar1->actions().last()->objectName(), QStringLiteral("REPORTE"));
            v->resize(1280, 800);
            QCoreApplication::processEvents();
            Capturar(v, QStringLiteral("planilla_demo"));

            // Pages of 50, by the keyboard.
            QLineEdit* tamano = g.CboRegistros->lineEdit();
            tamano->setFocus();
            tamano->selectAll();
            QTest::keyClicks(tamano, QStringLiteral("50"));
            QTest::keyClick(tamano, Qt::Key_Return);
            QVERIFY(esperar(g));
            // The last page is the ceiling of bandas / 50: with 301 bands, (301 + 49) / 50 = 7.
            QCOMPARE(g.UltimaPagina(), (bandas + 49) / 50);
            QTest::keyClick(g.MsFlexGrid, Qt::Key_PageDown);
            QVERIFY(esperar(g));
            QCOMPARE(g.MsFlexGrid->TextMatrix(1, 0), QStringLiteral("51"));

            // A search over every page on the destination.
            g.CboFiltroCampo->setCurrentIndex(
                g.CboFiltroCampo->findText(QStringLiteral("DESTINO")));
            g.txtBuscar->setFocus();
            QTest::keyClicks(g.txtBuscar, QStringLiteral("rosario"));
            QTest::keyClick(g.txtBuscar, Qt::Key_Return);
            QVERIFY(esperar(g));
            QCOMPARE(g.TotalRegistros(), rosario);
            // Column 8 is DESTINO in the caption list above. Only the rows of the current page are
            // checked.
            for (int f = 1; f < g.MsFlexGrid->Rows(); ++f)
                QCOMPARE(g.MsFlexGrid->TextMatrix(f, 8), QStringLiteral("ROSARIO"));
            // Ordered by amount, descending.
            g.MsFlexGrid->SetCol(11);
            QTest::mouseClick(g.ImgOrdenDesc, Qt::LeftButton);
            QVERIFY(esperar(g));
            const double primero = g.MsFlexGrid->TextMatrix(1, 11).replace(',', '.').toDouble();
            const double segundo = g.MsFlexGrid->TextMatrix(2, 11).replace(',', '.').toDouble();
            QVERIFY(primero >= segundo);
            Capturar(v, QStringLiteral("planilla_busqueda"));

            // Three columns, kept for the next opening.
            auto selector = AlAbrirseModal([](QWidget* s) {
                auto* f = qobject_cast<FrmCampos*>(s);
                QVERIFY(f);
                for (int i = 0; i < f->LstLista->count(); ++i) {
                    const QString t = f->LstLista->item(i)->text();
                    if (t == QLatin1String("IDTAREA") || t == QLatin1String("DESTINO") ||
                        t == QLatin1String("VALOR"))
                        f->LstLista->item(i)->setCheckState(Qt::Checked);
                }
                QTest::mouseClick(f->CmdAplica, Qt::LeftButton);
            });
            QTest::mouseClick(g.cmdColumnas, Qt::LeftButton);
            QVERIFY(!selector.pendiente());
            QVERIFY(esperar(g));
            // The three ticked fields in list order, then ID twice: the bracketed key field and
            // the appended key.
            QCOMPARE(titulos(g), QStringList({"IDTAREA", "DESTINO", "VALOR", "ID", "ID"}));
            visto = true;
            v->reject();
        });
        e.tecla(Qt::Key_F6);
        QVERIFY(!espera.pendiente());
        QVERIFY(visto);

        // Opened again: page 1, pages of 2000, the columns read from the database.
        visto = false;
        auto otra = AlAbrirseModal([&](QWidget* w) {
            auto* v = qobject_cast<frmPlanillaDatos*>(w);
            QVERIFY(v);
            VqDbGridUDB& g = *v->VqDbGridUDB1;
            QVERIFY(esperar(g));
            QCOMPARE(g.PaginaActual(), 1);
            QCOMPARE(g.PageSize(), 2000);
            QVERIFY(g.FiltroBusqueda().isEmpty());
            QCOMPARE(g.TotalRegistros(), bandas);
            QCOMPARE(titulos(g), QStringList({"IDTAREA", "DESTINO", "VALOR", "ID", "ID"}));
            visto = true;
            v->reject();
        });
        e.tecla(Qt::Key_F6);
        QVERIFY(visto);
        // No message was shown in either opening.
        QVERIFY(e.textos().isEmpty());
        QMutexLocker bloqueo(&mutex);
        // This is the native count form with no order, the same text the cuenta test's "sin orden"
        // row expects for CLIENTES.
        QVERIFY(
            enviadas.contains(QStringLiteral("SELECT COUNT(*) FROM (SELECT ID FROM VT_TARIFASENCO  "
                                             "LIMIT 9223372036854775807) AS Cuenta")));
    }

    // CR LF and a bare LF each become one blank before the grid loads, and the grid appends its
    // two blanks. With ORDER BY ID, the first row's ID is 1.
    void sentenciaEnUnaLinea() {
        Editor e;
        ABRIR_EDITOR(e);
        frmPlanillaDatos v(e.sesion->ctx);
        v.SQL = QStringLiteral("SELECT *\r\nFROM VT_TARIFASENCO\nORDER BY ID");
        v.Form_Load();
        QVERIFY(esperar(*v.VqDbGridUDB1));
        QCOMPARE(v.VqDbGridUDB1->SQL(),
                 QStringLiteral("SELECT * FROM VT_TARIFASENCO ORDER BY ID  "));
        QCOMPARE(v.VqDbGridUDB1->MsFlexGrid->TextMatrix(1, 1), QStringLiteral("1"));
    }

    // A statement the grid refuses leaves an empty, disabled grid in the window.
    void sentenciaRechazada() {
        Editor e;
        ABRIR_EDITOR(e);
        frmPlanillaDatos v(e.sesion->ctx);
        // The join is refused by the keyword check. Form_Load then leaves only the header row,
        // disables the grid and shows exactly one message.
        v.SQL = QStringLiteral("SELECT * FROM PORTEZONAENCO p inner join V_TA_TAREAS t on 1 = 1");
        v.Form_Load();
        QVERIFY(!v.VqDbGridUDB1->isEnabled());
        QCOMPARE(v.VqDbGridUDB1->MsFlexGrid->Rows(), 1);
        QCOMPARE(e.textos().size(), 1);
    }
};

// QTEST_MAIN builds the application object the widgets need.
QTEST_MAIN(PruebaPlanilla)
#include "test_planilla.moc"
