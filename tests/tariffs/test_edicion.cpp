// Editing the band grid with the keyboard: the floating editor, the keys that confirm and move,
// the row keys, Escape, and the header boxes' confirm-then-move.
#include "ApoyoTarifas.h"
#include "toolbar/UtilVq.h"
#include <QLabel>

namespace {

// Lista 1 de la demostración, fila 1, destino 1: Banda 1200 + 50.
const QString kPrimeraCelda = QStringLiteral("1250");

} // namespace

// Each slot builds its own Editor and opens it with ABRIR_EDITOR, so no grid or toolbar state
// carries from one test to the next; keys go through e.tecla and e.teclear, and every message box
// shown is recorded in e.op().mostrados instead of blocking.
class PruebaEdicion : public QObject {
    Q_OBJECT

private slots:
    // Each row names how the editor is opened, the text it must show and where its cursor must
    // sit. A typed character replaces the cell's text, so "7" with the cursor at 1. Space, a
    // double click and Enter keep "1250", with the cursor at 4, its length.
    void teclearReemplazaEspacioYDobleClicConservan_data() {
        QTest::addColumn<QString>("apertura");
        QTest::addColumn<QString>("textoEditor");
        QTest::addColumn<int>("cursor");
        QTest::newRow("caracter") << "7"
                                  << "7" << 1;
        QTest::newRow("espacio") << " " << kPrimeraCelda << 4;
        QTest::newRow("doble clic") << "doble" << kPrimeraCelda << 4;
        QTest::newRow("enter") << "enter" << kPrimeraCelda << 4;
    }
    void teclearReemplazaEspacioYDobleClicConservan() {
        QFETCH(QString, apertura);
        QFETCH(QString, textoEditor);
        QFETCH(int, cursor);
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        GrillaTarifas& g = e.g();
        // Row 0 is the header and columns 0 and 1 hold the quantity and the letter, so (1, 2) is
        // the first band row under the first destination.
        g.SetCelda(1, 2);
        g.setFocus();
        QCOMPARE(g.TextMatrix(1, 2), kPrimeraCelda);
        if (apertura == QLatin1String("doble")) {
            // The model's row 0 is the grid's row 1 here: the click on index(0, 2) must open the
            // editor over cell (1, 2).
            const QRect r = g.visualRect(g.Modelo().index(0, 2));
            // A real double click: press and release, then the double click.
            QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
            QTest::mouseDClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        } else if (apertura == QLatin1String("enter")) {
            e.tecla(Qt::Key_Return);
        } else {
            e.teclear(apertura);
        }
        QVERIFY(e.v().EditorVisible());
        QCOMPARE(QApplication::focusWidget(), e.v().TxtEdit);
        QCOMPARE(e.v().TxtEdit->text(), textoEditor);
        QCOMPARE(e.v().TxtEdit->cursorPosition(), cursor);
        // The editor lies over the cell.
        const QRect celda = g.RectCelda(1, 2, e.v().FrmDetalle);
        QCOMPARE(e.v().TxtEdit->geometry(), celda);
        // The cell changes only when the editor closes.
        e.teclear(QStringLiteral("5"));
        QCOMPARE(g.TextMatrix(1, 2), kPrimeraCelda);
        e.tecla(Qt::Key_Return);
        QVERIFY(!e.v().EditorVisible());
        // The typed "5" is appended to what the editor showed: "75" after a typed "7", "12505" in
        // the other rows. Return then moves one column right on the same row and gives focus back
        // to the grid.
        QCOMPARE(g.TextMatrix(1, 2), textoEditor + QStringLiteral("5"));
        QCOMPARE(g.Row(), 1);
        QCOMPARE(g.Col(), 3);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&g));
    }

    // List "20" is new, so the grid holds the header and one empty band row (Rows() is 2).
    // escribirCelda on the column before the last leaves the cursor on the last one, where Return
    // appends a row and moves to its column 0.
    void enterAvanzaYAbreFilaAlFinal() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("20"));
        QVERIFY(e.v().EsNueva);
        GrillaTarifas& g = e.g();
        QCOMPARE(g.Rows(), 2);
        const int ultima = g.Cols() - 1;
        e.escribirCelda(1, ultima - 1, QStringLiteral("10"));
        QCOMPARE(g.Col(), ultima);
        e.teclear(QStringLiteral("20"));
        e.tecla(Qt::Key_Return);
        QCOMPARE(g.TextMatrix(1, ultima), QStringLiteral("20"));
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(g.Row(), 2);
        QCOMPARE(g.Col(), 0);
        // Enter again on a middle row moves right without adding rows.
        e.escribirCelda(1, 0, QStringLiteral("5"));
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(g.Row(), 1);
        QCOMPARE(g.Col(), 1);
    }

    // Both arrows confirm the typed text before moving. Up keeps the column, (2, 3) to (1, 3),
    // while Down goes to column 0 of the next row, (1, 3) to (2, 0).
    void flechasConfirmanYMueven() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        GrillaTarifas& g = e.g();
        g.SetCelda(2, 3);
        g.setFocus();
        e.teclear(QStringLiteral("9"));
        e.tecla(Qt::Key_Up);
        QCOMPARE(g.TextMatrix(2, 3), QStringLiteral("9"));
        QCOMPARE(g.Row(), 1);
        QCOMPARE(g.Col(), 3);
        e.teclear(QStringLiteral("8"));
        e.tecla(Qt::Key_Down);
        QCOMPARE(g.TextMatrix(1, 3), QStringLiteral("8"));
        QCOMPARE(g.Row(), 2);
        QCOMPARE(g.Col(), 0);
        // Up on the first band row confirms and stays.
        g.SetCelda(1, 4);
        e.teclear(QStringLiteral("7"));
        e.tecla(Qt::Key_Up);
        QCOMPARE(g.TextMatrix(1, 4), QStringLiteral("7"));
        QCOMPARE(g.Row(), 1);
    }

    void escapeDescartaLaEntrada() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        // Without Cancelar and Cerrar the toolbar leaves Escape to the editor.
        e.barra().setCancelarEnabled(false);
        e.barra().setCerrarEnabled(false);
        e.barra().setGrabarEnabled(false);
        GrillaTarifas& g = e.g();
        g.SetCelda(1, 2);
        g.setFocus();
        e.teclear(QStringLiteral("999"));
        e.tecla(Qt::Key_Escape);
        // Escape closes the editor without writing: the cell keeps "1250", the grid gets focus
        // back and the list stays loaded.
        QVERIFY(!e.v().EditorVisible());
        QCOMPARE(g.TextMatrix(1, 2), kPrimeraCelda);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&g));
        QVERIFY(e.v().EsExistente);
    }

    // With Cancelar enabled the same Escape reaches the window: the list is unloaded, the code box
    // shows "10", the description is emptied and the grid is left with a single blank band row.
    void escapeConCancelarReiniciaLaVentana() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        QVERIFY(e.barra().CancelarEnabled());
        GrillaTarifas& g = e.g();
        g.SetCelda(1, 2);
        g.setFocus();
        e.teclear(QStringLiteral("999"));
        e.tecla(Qt::Key_Escape);
        QVERIFY(!e.v().EditorVisible());
        QVERIFY(!e.v().EsExistente);
        QCOMPARE(e.v().txtFields[0]->text(), QStringLiteral("10"));
        QVERIFY(e.v().txtFields[1]->text().isEmpty());
        QCOMPARE(g.Rows(), 2);
        for (int c = 0; c < g.Cols(); ++c)
            QVERIFY(g.TextMatrix(1, c).isEmpty());
        // Nothing reached the database.
        QCOMPARE(e.bandas(QStringLiteral("   1")).value({QStringLiteral("   1"), 5.0}).first,
                 1250.0);
    }

    // List 1 has four band rows with quantities 5, 10, 25 and 100. Delete removes the current row,
    // except row 1, which is blanked and kept. Insert adds an empty row under the current one, and
    // works on the last row as well.
    void teclasDeFila_data() {
        QTest::addColumn<int>("filas");
        QTest::addColumn<int>("fila");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("filasDespues");
        QTest::addColumn<QStringList>("cantidades");
        QTest::newRow("suprimir fila 2")
            << 4 << 2 << int(Qt::Key_Delete) << 3 << QStringList({"5", "25", "100"});
        QTest::newRow("suprimir fila 1 la blanquea")
            << 4 << 1 << int(Qt::Key_Delete) << 4 << QStringList({"", "10", "25", "100"});
        QTest::newRow("insertar debajo")
            << 4 << 2 << int(Qt::Key_Insert) << 5 << QStringList({"5", "10", "", "25", "100"});
        QTest::newRow("insertar en la ultima")
            << 4 << 4 << int(Qt::Key_Insert) << 5 << QStringList({"5", "10", "25", "100", ""});
    }
    void teclasDeFila() {
        QFETCH(int, filas);
        QFETCH(int, fila);
        QFETCH(int, tecla);
        QFETCH(int, filasDespues);
        QFETCH(QStringList, cantidades);
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        GrillaTarifas& g = e.g();
        // Rows() counts the header, hence the -1 on both sides.
        QCOMPARE(g.Rows() - 1, filas);
        g.SetCelda(fila, 3);
        g.setFocus();
        e.tecla(static_cast<Qt::Key>(tecla));
        QCOMPARE(g.Rows() - 1, filasDespues);
        QStringList obtenidas;
        for (int r = 1; r < g.Rows(); ++r)
            obtenidas << g.TextMatrix(r, 0);
        QCOMPARE(obtenidas, cantidades);
        // The row keys act on the grid directly and must not leave the editor open.
        QVERIFY(!e.v().EditorVisible());
    }

    // With a single band row, Delete blanks every cell instead of removing the row, so the grid
    // keeps its header and one row.
    void suprimirEnLaUnicaFilaLaBlanquea() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("20"));
        GrillaTarifas& g = e.g();
        g.SetTextMatrix(1, 0, QStringLiteral("10"));
        g.SetTextMatrix(1, 1, QStringLiteral("A"));
        g.SetTextMatrix(1, 5, QStringLiteral("300"));
        g.SetCelda(1, 5);
        g.setFocus();
        e.tecla(Qt::Key_Delete);
        QCOMPARE(g.Rows(), 2);
        for (int c = 0; c < g.Cols(); ++c)
            QVERIFY(g.TextMatrix(1, c).isEmpty());
    }

    // No list is opened: End on the grid moves focus to another widget, and the test only checks
    // that focus left the grid.
    void finPasaAlControlSiguiente() {
        Editor e;
        ABRIR_EDITOR(e);
        e.g().setFocus();
        e.tecla(Qt::Key_End);
        QVERIFY(QApplication::focusWidget() != static_cast<QWidget*>(&e.g()));
    }

    // Confirming a quantity fills an empty letter cell: "A" on row 1, otherwise the letter of the
    // row above with its case kept, so "a" stays lowercase.
    void letraDeLaFilaAlConfirmarCantidad_data() {
        QTest::addColumn<QString>("letraAnterior");
        QTest::addColumn<int>("fila");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("primera fila") << "" << 1 << "A";
        QTest::newRow("copia la de arriba V") << "V" << 2 << "V";
        QTest::newRow("copia la de arriba a") << "a" << 2 << "a";
    }
    void letraDeLaFilaAlConfirmarCantidad() {
        QFETCH(QString, letraAnterior);
        QFETCH(int, fila);
        QFETCH(QString, esperada);
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("20"));
        GrillaTarifas& g = e.g();
        // For row 2 a first row with quantity 10 and the given letter is filled in, and AddItem
        // appends the row whose quantity is typed.
        if (fila == 2) {
            g.SetTextMatrix(1, 0, QStringLiteral("10"));
            g.SetTextMatrix(1, 1, letraAnterior);
            g.AddItem();
        }
        e.escribirCelda(fila, 0, QStringLiteral("50"));
        QCOMPARE(g.TextMatrix(fila, 1), esperada);
        // A letter already there stays.
        g.SetTextMatrix(fila, 1, QStringLiteral("V"));
        e.escribirCelda(fila, 0, QStringLiteral("60"));
        QCOMPARE(g.TextMatrix(fila, 1), QStringLiteral("V"));
    }

    // Quantities must be numeric, and "1-2" is rejected as well. The letter column takes A or V in
    // either case, so "x" brings the two-choice message.
    void entradasRechazadasDejanElEditorAbierto_data() {
        QTest::addColumn<int>("columna");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("cantidad con letras") << 0 << "abc"
                                             << "El campo debe ser numerico";
        QTest::newRow("cantidad 1-2") << 0 << "1-2"
                                      << "El campo debe ser numerico";
        QTest::newRow("letra X") << 1 << "x"
                                 << "Debe informar A para Aforo \r\no\r\nV para Valor Unitario";
    }
    void entradasRechazadasDejanElEditorAbierto() {
        QFETCH(int, columna);
        QFETCH(QString, texto);
        QFETCH(QString, mensaje);
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        GrillaTarifas& g = e.g();
        const QString antes = g.TextMatrix(2, columna);
        e.escribirCelda(2, columna, texto);
        // Exactly one warning is shown, with title "Atención" and Aceptar with the exclamation
        // icon. The editor stays open with the rejected text, the cursor stays on the cell and the
        // cell keeps its old value.
        QCOMPARE(e.op().mostrados.size(), size_t(1));
        QCOMPARE(e.op().mostrados.back().texto, mensaje);
        QCOMPARE(e.op().mostrados.back().titulo, QStringLiteral("Atención"));
        QCOMPARE(e.op().mostrados.back().botones, Botones::Aceptar | Botones::Exclamacion);
        QVERIFY(e.v().EditorVisible());
        QCOMPARE(e.v().TxtEdit->text(), texto);
        QCOMPARE(g.Row(), 2);
        QCOMPARE(g.Col(), columna);
        QCOMPARE(g.TextMatrix(2, columna), antes);
    }

    void letrasAceptadas_data() {
        QTest::addColumn<QString>("texto");
        QTest::newRow("A") << "A";
        QTest::newRow("a") << "a";
        QTest::newRow("v") << "v";
    }
    // A, a and v are accepted without a message, stored as typed, and the cursor moves on to
    // column 2.
    void letrasAceptadas() {
        QFETCH(QString, texto);
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        e.escribirCelda(2, 1, texto);
        QVERIFY(e.op().mostrados.empty());
        QCOMPARE(e.g().TextMatrix(2, 1), texto);
        QCOMPARE(e.g().Col(), 2);
        e.g().SetCelda(2, 1);
        // The letter editor keeps one character: typing "AV" leaves "A".
        e.teclear(QStringLiteral("AV"));
        QCOMPARE(e.v().TxtEdit->text(), QStringLiteral("A"));
    }

    // On a new list focus starts in the description box, txtFields[1], and IndiceCampo follows the
    // focused box. Return confirms and moves to the next box, and Up moves back.
    void cajasConfirmanYPasanALaSiguiente() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("20"));
        QCOMPARE(QApplication::focusWidget(), e.v().txtFields[1]);
        QCOMPARE(e.v().IndiceCampo, 1);
        e.teclear(QStringLiteral("LISTA NUEVA"));
        e.tecla(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), e.v().txtFields[2]);
        // A lookup field enables Reporte; the others do not.
        QVERIFY(!e.barra().ReporteEnabled());
        e.tecla(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), e.v().txtFields[1]);
        e.v().txtFields[3]->setFocus();
        // txtFields[3] enables Reporte, unlike txtFields[2] above.
        QVERIFY(e.barra().ReporteEnabled());
        QCOMPARE(e.v().IndiceCampo, 3);
        // Focus in the grid or its editor: Reporte off.
        e.g().setFocus();
        e.g().SetCelda(1, 2);
        QVERIFY(!e.barra().ReporteEnabled());
    }
};

// QTEST_MAIN builds the application and runs every private slot in order; the .moc include is
// needed because a Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(PruebaEdicion)
#include "test_edicion.moc"
