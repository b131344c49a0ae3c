// Clipboard and undo in the band grid, with the real clipboard and real key presses: a block
// copied and pasted elsewhere, text as spreadsheets put it on the clipboard, a bad cell refused
// with the grid unchanged, undo and redo back to the loaded list.
#include "ApoyoTarifas.h"
#include "Captura.h"
#include "CeldasGrilla.h"
#include "tariffs/PortapapelesGrilla.h"
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QUndoStack>

namespace {

// Every cell of the grid, headers included: a grid's whole state.
QStringList estado(const GrillaTarifas& g) {
    return FilasGrilla(g, 0);
}

QString celdas(const GrillaTarifas& g, int fila, int c0, int c1) {
    QStringList r;
    for (int c = c0; c <= c1; ++c)
        r << g.TextMatrix(fila, c);
    return r.join(QLatin1Char('|'));
}

} // namespace

class PruebaPortapapelesGrilla : public QObject {
    Q_OBJECT

private slots:
    // A cell's text as the clerk may paste it, and what the grid keeps.
    void formasDeNumeros_data() {
        QTest::addColumn<QString>("pegado");
        QTest::addColumn<QString>("celda");
        QTest::newRow("regional con miles") << "1.234,56"
                                            << "1234.56";
        QTest::newRow("coma decimal") << "12,50"
                                      << "12.5";
        QTest::newRow("punto decimal") << "12.5"
                                       << "12.5";
        QTest::newRow("miles con coma") << "1,234.5"
                                        << "1234.5";
        QTest::newRow("blancos alrededor") << " 7 "
                                           << "7";
        QTest::newRow("exponente") << "1,5E3"
                                   << "1500";
        QTest::newRow("vacia") << ""
                               << "";
    }
    void formasDeNumeros() {
        QFETCH(QString, pegado);
        QFETCH(QString, celda);
        const QStringList cabeceras{"Cant. Hasta", "A o V", "ROSARIO   2", "CÓRDOBA   3"};
        // Two amounts, and a quantity.
        const BloquePegado b =
            LeerBloquePegado(pegado + QStringLiteral("\t") + pegado, 1, 2, cabeceras);
        QVERIFY2(b.valido, qPrintable(b.motivo));
        QCOMPARE(b.filas.size(), size_t(1));
        QCOMPARE(b.filas[0], ModeloGrilla::Fila({celda, celda}));
        const BloquePegado q = LeerBloquePegado(pegado + QStringLiteral("\r\n"), 1, 0, cabeceras);
        QVERIFY2(q.valido, qPrintable(q.motivo));
        QCOMPARE(q.filas[0][0], celda);
    }

    // Under the workstation's Spanish form the grid keeps numbers with a decimal comma, as a
    // loaded list shows them, whichever form was pasted.
    void formaRegionalDelPuesto() {
        const QLocale antes;
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        const BloquePegado b =
            LeerBloquePegado(QStringLiteral("2.5\tv\t1.234,56\t12.5\r\n"), 1, 0,
                             {"Cant. Hasta", "A o V", "ROSARIO   2", "CÓRDOBA   3"});
        QLocale::setDefault(antes);
        QVERIFY2(b.valido, qPrintable(b.motivo));
        QCOMPARE(b.filas.size(), size_t(1));
        QCOMPARE(b.filas[0], ModeloGrilla::Fila({"2,5", "V", "1234,56", "12,5"}));
    }

    // Shift+arrows select a block, Ctrl+C copies it, Ctrl+V pastes it elsewhere: the same cells.
    void copiarYPegar() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        GrillaTarifas& g = e.g();
        const QStringList antes = estado(g);
        g.SetCelda(1, 2);
        g.setFocus();
        e.tecla(Qt::Key_Right, Qt::ShiftModifier);
        e.tecla(Qt::Key_Right, Qt::ShiftModifier);
        e.tecla(Qt::Key_Down, Qt::ShiftModifier);
        e.tecla(Qt::Key_C, Qt::ControlModifier);
        const QString copiado = QGuiApplication::clipboard()->text();
        QCOMPARE(copiado, g.TextMatrix(1, 2) + "\t" + g.TextMatrix(1, 3) + "\t" +
                              g.TextMatrix(1, 4) + "\r\n" + g.TextMatrix(2, 2) + "\t" +
                              g.TextMatrix(2, 3) + "\t" + g.TextMatrix(2, 4) + "\r\n");
        Capturar(e.ventana.get(), QStringLiteral("grilla_bloque"));

        // Pasted from the last row on: one row more.
        g.SetCelda(4, 6);
        e.tecla(Qt::Key_V, Qt::ControlModifier);
        QVERIFY2(e.op().mostrados.empty(), qPrintable(e.textos().join(QLatin1Char('|'))));
        QCOMPARE(g.Rows(), 6);
        QCOMPARE(celdas(g, 4, 6, 8), celdas(g, 1, 2, 4));
        QCOMPARE(celdas(g, 5, 6, 8), celdas(g, 2, 2, 4));
        // The pasted block is what is selected now.
        const QItemSelection s = g.selectionModel()->selection();
        QCOMPARE(s.size(), 1);
        QCOMPARE(s.first().top(), 3);
        QCOMPARE(s.first().bottom(), 4);
        QCOMPARE(s.first().left(), 6);
        QCOMPARE(s.first().right(), 8);
        // Nothing else moved.
        const QStringList despues = estado(g);
        for (int f = 0; f < 4; ++f)
            QCOMPARE(despues[f], antes[f]);
        QStringList fila4 = despues[4].split(QLatin1Char('|'));
        const QStringList fila4Antes = antes[4].split(QLatin1Char('|'));
        for (int c = 6; c <= 8; ++c)
            fila4[c] = fila4Antes[c];
        QCOMPARE(fila4, fila4Antes);

        // A whole column by a click on its header, a whole row by a click on its own, a block by
        // dragging the mouse: each copied as it shows.
        const auto copiarConTeclas = [&] {
            e.tecla(Qt::Key_C, Qt::ControlModifier);
            return QGuiApplication::clipboard()->text();
        };
        QHeaderView* columnas = g.horizontalHeader();
        QTest::mouseClick(
            columnas->viewport(), Qt::LeftButton, {},
            QPoint(columnas->sectionViewportPosition(3) + columnas->sectionSize(3) / 2,
                   columnas->height() / 2));
        QStringList columna3;
        for (int f = 1; f < g.Rows(); ++f)
            columna3 << g.TextMatrix(f, 3) + "\r\n";
        QCOMPARE(copiarConTeclas(), columna3.join(QString()));
        QHeaderView* filas = g.verticalHeader();
        QTest::mouseClick(filas->viewport(), Qt::LeftButton, {},
                          QPoint(filas->width() / 2,
                                 filas->sectionViewportPosition(1) + filas->sectionSize(1) / 2));
        QStringList fila2;
        for (int c = 0; c < g.Cols(); ++c)
            fila2 << g.TextMatrix(2, c);
        QCOMPARE(copiarConTeclas(), fila2.join(QLatin1Char('\t')) + "\r\n");
        const auto centro = [&](int fila, int col) {
            return g.visualRect(g.Modelo().index(fila - 1, col)).center();
        };
        QTest::mousePress(g.viewport(), Qt::LeftButton, {}, centro(2, 0));
        QTest::mouseMove(g.viewport(), centro(3, 2));
        QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, centro(3, 2));
        QCOMPARE(copiarConTeclas(),
                 celdas(g, 2, 0, 2).replace(QLatin1Char('|'), QLatin1Char('\t')) + "\r\n" +
                     celdas(g, 3, 0, 2).replace(QLatin1Char('|'), QLatin1Char('\t')) + "\r\n");
    }

    // Text as a spreadsheet puts it on the clipboard: tabs, CR LF, a last line end, cells
    // between quotes; regional and plain numbers; a new row without letter takes the one above.
    void pegarDeUnaPlanilla() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        GrillaTarifas& g = e.g();
        QGuiApplication::clipboard()->setText(
            QStringLiteral("150\t\t1.234,56\t\"12,5\"\r\n\"200\"\tv\t3.5\t\r\n"));
        g.SetCelda(4, 0);
        g.setFocus();
        e.tecla(Qt::Key_V, Qt::ControlModifier);
        // From the last row on: one row more. The letter left empty takes the one above.
        QCOMPARE(e.textos(), QStringList());
        QCOMPARE(g.Rows(), 6);
        QCOMPARE(celdas(g, 4, 0, 3), QStringLiteral("150|A|1234.56|12.5"));
        QCOMPARE(celdas(g, 5, 0, 4), QStringLiteral("200|V|3.5||"));
        // Saved as pasted.
        e.tecla(Qt::Key_F2);
        QVERIFY2(e.op().mostrados.empty(), qPrintable(e.textos().join(QLatin1Char('|'))));
        QCOMPARE(e.bandas(QStringLiteral("   1")).value({QStringLiteral("   1"), 150.0}),
                 qMakePair(1234.56, 0.0));
    }

    // A cell that does not fit its column refuses the whole block: the cell marked, a message,
    // the grid as it was.
    void rechazos_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("fila");
        QTest::addColumn<int>("columna");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<int>("marcadaFila");
        QTest::addColumn<int>("marcadaColumna");
        QTest::newRow("importe no numerico")
            << "10\t20\r\n30\tabc\r\n"
            << 1 << 2 << "No se pegó nada: «abc» no es un número (fila 2, destino ROSARIO (2))."
            << 2 << 3;
        QTest::newRow("letra")
            << "5\tX\t1\r\n"
            << 3 << 0
            << "No se pegó nada: «X» no es A (aforo) ni V (valor unitario) (fila 3, A o V)." << 3
            << 1;
        QTest::newRow("cantidad")
            << "5\r\n6\r\n7\r\nocho\r\n"
            << 2 << 0 << "No se pegó nada: «ocho» no es un número (fila 5, Cant. Hasta)." << 4 << 0;
        QTest::newRow("celda de mil caracteres")
            << "10\t" + QString(1000, u'x') + "\r\n"
            << 1 << 2
            << "No se pegó nada: «xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx…» (1.000 caracteres) no es un "
               "número (fila 1, destino ROSARIO (2))."
            << 1 << 3;
        // Refused as soon as the cell passes what a spreadsheet cell holds, whatever follows.
        QTest::newRow("celda de un millon de caracteres")
            << "10\t20\r\n30\t" + QString(1000000, u'x') + "\t\r\nabc\r\n"
            << 2 << 2
            << "No se pegó nada: una celda tiene un texto demasiado largo: una celda de planilla "
               "lleva a lo más 32.767 caracteres (fila 3, destino ROSARIO (2))."
            << 3 << 3;
        QTest::newRow("demasiado ancho")
            << "1\t2\t3\t4\t5\r\n"
            << 1 << 15
            << "No se pegó nada: el bloque tiene 5 columnas y desde la columna destino SEVILLA "
               "(14) caben 3."
            << 1 << 17;
    }
    void rechazos() {
        QFETCH(QString, texto);
        QFETCH(int, fila);
        QFETCH(int, columna);
        QFETCH(QString, mensaje);
        QFETCH(int, marcadaFila);
        QFETCH(int, marcadaColumna);
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        GrillaTarifas& g = e.g();
        const QStringList antes = estado(g);
        QGuiApplication::clipboard()->setText(texto);
        g.SetCelda(fila, columna);
        g.setFocus();
        e.tecla(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e.textos(), QStringList{mensaje});
        QCOMPARE(e.op().mostrados.front().titulo, QStringLiteral("Pegar"));
        QCOMPARE(g.Row(), marcadaFila);
        QCOMPARE(g.Col(), marcadaColumna);
        QCOMPARE(estado(g), antes);
        QCOMPARE(e.v().PilaDeshacer().count(), 0);
    }

    // Every kind of change undone back to the list as loaded, and redone to the end.
    void deshacerYRehacer() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        GrillaTarifas& g = e.g();
        const QStringList cargada = estado(g);
        // A typed cell, a deleted row, an inserted row, a paste and a percentage.
        e.escribirCelda(1, 2, QStringLiteral("999"));
        g.SetCelda(2, 0);
        g.setFocus();
        e.tecla(Qt::Key_Delete);
        e.tecla(Qt::Key_Insert);
        QGuiApplication::clipboard()->setText(QStringLiteral("300\tA\t1\r\n400\tV\t2\r\n"));
        g.SetCelda(4, 0);
        e.tecla(Qt::Key_V, Qt::ControlModifier);
        e.op().respuestas = {Respuesta::Si};
        e.op().entradas = {QStringLiteral("10")};
        QTest::mouseClick(e.v().CmdPorcenajeValor, Qt::LeftButton);
        QCOMPARE(e.textos().last(), QStringLiteral("Recuerde Grabar los cambios antes de Salir"));
        const QStringList final = estado(g);
        QVERIFY(final != cargada);
        const int pasos = e.v().PilaDeshacer().count();
        QCOMPARE(pasos, 5);

        g.setFocus();
        int deshechos = 0;
        while (e.v().PilaDeshacer().canUndo()) {
            e.tecla(Qt::Key_Z, Qt::ControlModifier);
            ++deshechos;
            QVERIFY(deshechos <= pasos);
        }
        QCOMPARE(deshechos, pasos);
        QCOMPARE(estado(g), cargada);
        // Nothing before the loaded list.
        e.tecla(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(estado(g), cargada);

        for (int i = 0; i < pasos; ++i)
            e.tecla(i % 2 ? Qt::Key_Y : Qt::Key_Z,
                    i % 2 ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(estado(g), final);

        // A change after an undo drops what could have been redone.
        e.tecla(Qt::Key_Z, Qt::ControlModifier);
        e.escribirCelda(1, 3, QStringLiteral("5"));
        QVERIFY(!e.v().PilaDeshacer().canRedo());
        QVERIFY(e.v().PilaDeshacer().canUndo());

        // "Cancelar" starts over: nothing to undo.
        e.tecla(Qt::Key_Escape);
        QCOMPARE(e.v().PilaDeshacer().count(), 0);
    }

    // Undo of an import gives back the list as it was.
    void deshacerImportacion() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("2"));
        const QStringList cargada = estado(e.g());
        e.v().ReemplazarBandas({{QStringLiteral("1"), QStringLiteral("A")}},
                               QStringLiteral("Importar bandas"));
        QCOMPARE(e.g().Rows(), 2);
        QCOMPARE(e.v().PilaDeshacer().undoText(), QStringLiteral("Importar bandas"));
        e.g().setFocus();
        e.tecla(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(estado(e.g()), cargada);
    }
};

// VQ_PRUEBA_AMBOS_MOTORES
QTEST_MAIN(PruebaPortapapelesGrilla)
#include "test_portapapeles_grilla.moc"
