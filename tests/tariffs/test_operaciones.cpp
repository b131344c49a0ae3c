// Applying a percentage to the grid's amounts, and the commands that touch no list: Nuevo,
// Cancelar, Cerrar, Consultar, Planilla and Reporte.
#include "ApoyoTarifas.h"
#include "platform/ServiciosEditor.h"
#include "tariffs/OperacionesLista.h"
#include <QPushButton>

// Registers the optional answer as a metatype so that QTest::addColumn and QFETCH can carry it; an
// empty optional stands for a cancelled input box.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The confirmation asked before any amount changes; it is compared character for character, "\r\n"
// included.
const QString kPregunta = QStringLiteral(
    "Este proceso Aplica un porcentaje a los valores indicados\r\nDesea Continuar...");
// Shown only after the percentage has been applied to the grid.
const QString kRecuerde = QStringLiteral("Recuerde Grabar los cambios antes de Salir");
// Shown instead of the reminder when the typed percentage is refused or the input box is
// cancelled.
const QString kSinValor = QStringLiteral("Debe informar un valor");

// A lookup that shows no window: it records each request as "tabla|campo|condicion" and returns
// whatever answer the test set beforehand, where an empty optional acts as a cancelled lookup.
struct ConsultaGuionada : ConsultaCampos {
    std::optional<QString> respuesta;
    QStringList pedidos;
    std::optional<QString> Consultar(const QString& tabla, const QString& campo,
                                     const QString& condicion) override {
        pedidos << tabla + QLatin1Char('|') + campo + QLatin1Char('|') + condicion;
        return respuesta;
    }
};

// Records each statement the editor asks to show as a sheet, in the order asked.
struct PlanillaGuionada : PlanillaDatos {
    QStringList sentencias;
    void Mostrar(const QString& sentencia) override { sentencias << sentencia; }
};

// Records the list code of each report the editor asks to print, in the order asked.
struct ReportesGuionados : ImpresionReportes {
    QStringList codigos;
    void ImprimirTarifas(const QString& codigo) override { codigos << codigo; }
};

} // namespace

class PruebaOperaciones : public QObject {
    Q_OBJECT

private slots:
    // Halves go to the even neighbour: 8.5 gives 8 and 9.5 gives 10, while 7.6 gives 8. Regional
    // form is read, so "1.234,5" is 1234.5 and rounds to the even 1234. The 16-bit range bounds
    // the value: 32767 is accepted, 32768 and -32769 are not.
    void leerPorcentaje_data() {
        QTest::addColumn<std::optional<QString>>("respuesta");
        QTest::addColumn<int>("porcentaje"); // 0: refused
        QTest::newRow("10") << std::optional<QString>(QStringLiteral("10")) << 10;
        QTest::newRow("-10") << std::optional<QString>(QStringLiteral("-10")) << -10;
        QTest::newRow("7.6") << std::optional<QString>(QStringLiteral("7.6")) << 8;
        QTest::newRow("8.5 al par") << std::optional<QString>(QStringLiteral("8.5")) << 8;
        QTest::newRow("9.5 al par") << std::optional<QString>(QStringLiteral("9.5")) << 10;
        QTest::newRow("12,7 coma decimal") << std::optional<QString>(QStringLiteral("12,7")) << 13;
        QTest::newRow("15abc no es un numero")
            << std::optional<QString>(QStringLiteral("15abc")) << 0;
        QTest::newRow("1.234,5 forma regional")
            << std::optional<QString>(QStringLiteral("1.234,5")) << 1234;
        QTest::newRow("letras") << std::optional<QString>(QStringLiteral("abc")) << 0;
        QTest::newRow("vacio") << std::optional<QString>(QString()) << 0;
        QTest::newRow("0.4") << std::optional<QString>(QStringLiteral("0.4")) << 0;
        QTest::newRow("cancelado") << std::optional<QString>() << 0;
        QTest::newRow("32767") << std::optional<QString>(QStringLiteral("32767")) << 32767;
        QTest::newRow("32768") << std::optional<QString>(QStringLiteral("32768")) << 0;
        QTest::newRow("-32769") << std::optional<QString>(QStringLiteral("-32769")) << 0;
        QTest::newRow("1e9") << std::optional<QString>(QStringLiteral("1e9")) << 0;
    }
    // value_or(0) turns a refusal into 0, so a refusal and a percentage that rounds to 0 look the
    // same here.
    void leerPorcentaje() {
        QFETCH(std::optional<QString>, respuesta);
        QFETCH(int, porcentaje);
        const std::optional<qint16> r = LeerPorcentaje(respuesta);
        QCOMPARE(r.value_or(0), porcentaje);
    }

    // Each amount becomes amount plus amount times p over 100. With 10, 250 gives 275 and
    // "1.234,56" is read as 1234.56, giving 1358.016. The results are written with a point, not in
    // regional form. "0", "" and "abc" stay as they are.
    void porcentajeSobreLaGrilla_data() {
        QTest::addColumn<QString>("respuesta");
        QTest::addColumn<QStringList>("antes");
        QTest::addColumn<QStringList>("despues");
        QTest::addColumn<QStringList>("mensajes");
        const QStringList antes{"250", "0", "", "abc", "12,5", "1.234,56"};
        QTest::newRow("10") << "10" << antes
                            << QStringList({"275", "0", "", "abc", "13.75", "1358.016"})
                            << QStringList({kPregunta, "Ingrese el Porcentaje", kRecuerde});
        QTest::newRow("-10") << "-10" << antes
                             << QStringList({"225", "0", "", "abc", "11.25", "1111.104"})
                             << QStringList({kPregunta, "Ingrese el Porcentaje", kRecuerde});
        // "7.6" is applied as 8: 250 gives 270 and 1234.56 gives 1333.3248.
        QTest::newRow("7.6") << "7.6" << antes
                             << QStringList({"270", "0", "", "abc", "13.5", "1333.3248"})
                             << QStringList({kPregunta, "Ingrese el Porcentaje", kRecuerde});
        QTest::newRow("letras") << "abc" << antes << antes
                                << QStringList({kPregunta, "Ingrese el Porcentaje", kSinValor});
        // 40000 is beyond the 16-bit range, so it is refused like letters and leaves every cell
        // unchanged.
        QTest::newRow("fuera de rango")
            << "40000" << antes << antes
            << QStringList({kPregunta, "Ingrese el Porcentaje", kSinValor});
    }
    // Row 1 gets quantity 100, letter A and the amounts from column 2 on. The scripted operator
    // types `respuesta` at the percentage prompt. The confirmation has no scripted reply and, as
    // the expected messages show, goes on.
    void porcentajeSobreLaGrilla() {
        QFETCH(QString, respuesta);
        QFETCH(QStringList, antes);
        QFETCH(QStringList, despues);
        QFETCH(QStringList, mensajes);
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("60"));
        GrillaTarifas& g = e.g();
        g.SetTextMatrix(1, 0, QStringLiteral("100"));
        g.SetTextMatrix(1, 1, QStringLiteral("A"));
        for (int i = 0; i < antes.size(); ++i)
            g.SetTextMatrix(1, 2 + i, antes.at(i));
        e.op().entradas = {respuesta};
        QTest::mouseClick(e.v().CmdPorcenajeValor, Qt::LeftButton);
        QCOMPARE(e.textos(), mensajes);
        QStringList obtenidos;
        for (int i = 0; i < despues.size(); ++i)
            obtenidos << g.TextMatrix(1, 2 + i);
        QCOMPARE(obtenidos, despues);
        // Quantity and letter untouched; nothing written.
        QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("100"));
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("A"));
        // The list code is kept right-justified to four characters; applying the percentage
        // changes only the grid, so no band is saved.
        QCOMPARE(e.bandas(QStringLiteral("  60")).size(), 0);
    }

    // The grid shows the new amounts before the reminder appears: its viewport has painted
    // since the amounts changed, and the cells read the new values then.
    void porcentajePintadoAntesDelAviso() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        GrillaTarifas& g = e.g();
        // Lets the opened list paint once before the count starts, so paints from opening are not
        // taken for paints after the change.
        QTest::qWait(50);
        const QString antes = g.TextMatrix(1, 2);
        QVERIFY(!antes.isEmpty());
        // Counts the viewport's paint events without consuming them: returning false lets each one
        // paint.
        struct ContadorPintura : QObject {
            int pinturas = 0;
            bool eventFilter(QObject*, QEvent* ev) override {
                if (ev->type() == QEvent::Paint) ++pinturas;
                return false;
            }
        } contador;
        g.viewport()->installEventFilter(&contador);
        int pinturasAlCambiar = -1;
        // Notes how many paints had happened when the model announced the new amounts.
        QObject::connect(&g.Modelo(), &QAbstractItemModel::dataChanged, &contador,
                         [&] { pinturasAlCambiar = contador.pinturas; });
        int pinturasAlAviso = -1;
        QString celdaAlAviso;
        // Called as each message is shown; only the reminder matters, and at that moment the paint
        // count and the visible cell are captured.
        e.op().alMostrar = [&](const OperadorGuionado::Mostrado& m) {
            if (m.texto != kRecuerde) return;
            pinturasAlAviso = contador.pinturas;
            celdaAlAviso = g.TextMatrix(1, 2);
        };
        e.op().entradas = {QStringLiteral("10")};
        QTest::mouseClick(e.v().CmdPorcenajeValor, Qt::LeftButton);
        QCOMPARE(e.textos(), QStringList({kPregunta, "Ingrese el Porcentaje", kRecuerde}));
        QVERIFY(pinturasAlCambiar >= 0);
        // At least one paint must fall between the model change and the reminder.
        QVERIFY2(pinturasAlAviso > pinturasAlCambiar,
                 "la grilla no se pintó entre el cambio de los importes y el aviso");
        // The cell read at the reminder already holds the new value, the same one it keeps
        // afterwards.
        QVERIFY(celdaAlAviso != antes);
        QCOMPARE(celdaAlAviso, g.TextMatrix(1, 2));
    }

    // Answering No stops at the question. Once the shown messages are cleared, a cancelled input
    // ends with kSinValor. The amount 1250 of list 1 is untouched either way.
    void porcentajeCanceladoORespondidoNo() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        e.op().respuestas = {Respuesta::No};
        QTest::mouseClick(e.v().CmdPorcenajeValor, Qt::LeftButton);
        QCOMPARE(e.textos(), QStringList({kPregunta}));
        e.op().mostrados.clear();
        e.op().entradas = {std::nullopt};
        QTest::mouseClick(e.v().CmdPorcenajeValor, Qt::LeftButton);
        QCOMPARE(e.textos(), QStringList({kPregunta, "Ingrese el Porcentaje", kSinValor}));
        QCOMPARE(e.g().TextMatrix(1, 2), QStringLiteral("1250"));
    }

    // F3 marks the list as new and not existing, leaves two grid rows and puts the focus in the
    // code box.
    void nuevoReiniciaYMarcaListaNueva() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        e.tecla(Qt::Key_F3);
        QVERIFY(e.v().EsNueva);
        QVERIFY(!e.v().EsExistente);
        QCOMPARE(e.v().txtFields[0]->text(), QStringLiteral("10"));
        QVERIFY(e.v().txtFields[1]->text().isEmpty());
        QCOMPARE(e.g().Rows(), 2);
        QCOMPARE(QApplication::focusWidget(), e.v().txtFields[0]);
        // Nuevo is off again, so F3 now does nothing.
        QVERIFY(!e.barra().NuevoEnabled());
    }

    // Closing hides the window and ends by throwing FinDelProceso with code 0, which the test
    // catches, rather than ending the test process.
    void cerrarTerminaElProceso() {
        Editor e;
        ABRIR_EDITOR(e);
        bool termino = false;
        try {
            e.v().BotonClick(QStringLiteral("CERRAR"));
        } catch (const FinDelProceso& f) {
            termino = f.codigo == 0;
        }
        QVERIFY(termino);
        QVERIFY(!e.v().isVisible());
    }

    // F5 asks only from a box that has a lookup. An accepted code marks the list as existing,
    // fills its description and moves the focus on. An account code is kept exactly as returned.
    void consultarDevuelveElValorYLoConfirma() {
        Editor e;
        ABRIR_EDITOR(e);
        ConsultaGuionada consulta;
        e.v().AsignarConsulta(&consulta);
        // Without a lookup field focused nothing is asked.
        e.v().txtFields[1]->setFocus();
        e.tecla(Qt::Key_F5);
        QVERIFY(consulta.pedidos.isEmpty());
        consulta.respuesta = QStringLiteral("   2 ");
        e.v().txtFields[0]->setFocus();
        e.tecla(Qt::Key_F5);
        QCOMPARE(consulta.pedidos,
                 QStringList({"V_TA_TAREAS|IDTAREA| CHARINDEX('VT',HABILITARPARA)>0"}));
        QVERIFY(e.v().EsExistente);
        QCOMPARE(e.v().txtFields[1]->text(), QStringLiteral("CARGAS POR METRO CÚBICO"));
        QCOMPARE(QApplication::focusWidget(), e.v().txtFields[1]);
        consulta.respuesta = QStringLiteral("4.1.03");
        e.v().txtFields[3]->setFocus();
        e.tecla(Qt::Key_F5);
        QCOMPARE(consulta.pedidos.last(), QStringLiteral("MA_CUENTAS|Codigo|TITULO =0"));
        QCOMPARE(e.v().txtFields[3]->text(), QStringLiteral("4.1.03"));
        QCOMPARE(QApplication::focusWidget(), e.v().txtFields[4]);
        // A cancelled lookup empties the box and the validation says so.
        consulta.respuesta.reset();
        e.v().txtFields[0]->setFocus();
        e.tecla(Qt::Key_F5);
        QCOMPARE(e.textos(), QStringList({" Debe informar el Codigo!"}));
    }

    // F6 shows the whole table in a fixed order. F4 sends an empty code before any list is open
    // and the padded code "   3" after list 3 is opened.
    void planillaYReporte() {
        Editor e;
        ABRIR_EDITOR(e);
        PlanillaGuionada planilla;
        ReportesGuionados reportes;
        e.v().AsignarPlanilla(&planilla);
        e.v().AsignarReportes(&reportes);
        e.tecla(Qt::Key_F6);
        QCOMPARE(planilla.sentencias,
                 QStringList({"SELECT * FROM VT_TARIFASENCO ORDER BY "
                              "IDTAREA,CODIGO_ORIGEN,CODIGO_DESTINO,CANTIDAD_HASTA"}));
        // Reporte is on while the code box has the focus: without a description, every list.
        e.tecla(Qt::Key_F4);
        e.abrirLista(QStringLiteral("3"));
        e.v().txtFields[0]->setFocus();
        e.tecla(Qt::Key_F4);
        QCOMPARE(reportes.codigos, QStringList({"", "   3"}));
    }

    // With no lookup, sheet or report service assigned, these keys show no message and leave the
    // code box at "10".
    void sinServiciosLosComandosNoHacenNada() {
        Editor e;
        ABRIR_EDITOR(e);
        for (Qt::Key k : {Qt::Key_F4, Qt::Key_F5, Qt::Key_F6})
            e.tecla(k);
        QVERIFY(e.op().mostrados.empty());
        QCOMPARE(e.v().txtFields[0]->text(), QStringLiteral("10"));
    }
};

// QTEST_MAIN rather than the GUI-less form, because the tests click buttons, move focus and paint
// widgets, which need a QApplication.
QTEST_MAIN(PruebaOperaciones)
#include "test_operaciones.moc"
