// The editor window: start-up, the proposed code, the origin combo, the empty grid and loading a
// list. VQ_PRUEBA_AMBOS_MOTORES
#include "ApoyoTarifas.h"
#include "platform/Controles.h"
#include "startup/VestirVentana.h"
#include "tariffs/CargaLista.h"
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>

// Each slot builds its own Editor and opens it with ABRIR_EDITOR, so no slot depends on another.
// The window is reached through e.v(), the grid through e.g() and the toolbar through e.barra().
class PruebaVentana : public QObject {
    Q_OBJECT

private slots:
    void arranqueProponeCodigoYLimpiaLaVentana() {
        Editor e;
        ABRIR_EDITOR(e);
        QCOMPARE(e.v().windowTitle(), QStringLiteral("Carga de Tarifas"));
        // Demo codes run from 1 to 9: the next one is proposed.
        QCOMPARE(e.v().txtFields[0]->text(), QStringLiteral("10"));
        // Boxes 1 to 7 must be empty. Box 0 holds the proposed code checked above.
        for (size_t i = 1; i < 8; ++i)
            QVERIFY(e.v().txtFields[i]->text().isEmpty());
        QVERIFY(e.v().OptUM[0]->isChecked());
        QVERIFY(e.v().chkHabVentas->isChecked());
        QVERIFY(!e.v().ChkDomicilio->isChecked());
        QCOMPARE(e.v().lBLIVA->text(),
                 QStringLiteral("Si no se informa una Alicuota, se tomará 21%"));
        // A newly opened window is neither a new list, an existing one nor a deletion. Loading a
        // list sets EsExistente, as cargaUnaListaExistente checks.
        QVERIFY(!e.v().EsNueva && !e.v().EsExistente && !e.v().EsBaja);
        QCOMPARE(QApplication::focusWidget(), e.v().txtFields[0]);
        // Initial toolbar: Grabar and Nuevo off, Borrar on; the code box (a lookup field) has
        // the focus, so Reporte is on.
        QVERIFY(!e.barra().GrabarEnabled());
        QVERIFY(!e.barra().NuevoEnabled());
        QVERIFY(e.barra().BorrarEnabled());
        QVERIFY(e.barra().ReporteEnabled());
        // Boxes sized to their columns.
        QCOMPARE(e.v().txtFields[0]->maxLength(), 4);
        QCOMPARE(e.v().txtFields[1]->maxLength(), 50);
    }

    // The message panel tells a first-time clerk how to open a list, and says when a save went
    // through; a refused save says nothing of the kind.
    void panelDeMensajesGuiaAlOperador() {
        Editor e;
        ABRIR_EDITOR(e);
        // QVERIFY stops the test if the panel keyed MENSAJE is missing, so the text checks after
        // it never dereference null.
        const QLabel* mensaje = PanelBarraEstado(e.v().sbStatusBar, QStringLiteral("MENSAJE"));
        QVERIFY(mensaje);
        QCOMPARE(mensaje->text(), AyudaAbrirLista());
        // Opening a list clears the help text.
        e.abrirLista(QStringLiteral("1"));
        QCOMPARE(mensaje->text(), QString());
        // Row 2, column 0 is a quantity cell, and "x25" is not a number, so F2 is refused. The
        // refusal goes to op().mostrados, and the panel stays empty.
        e.g().SetTextMatrix(2, 0, QStringLiteral("x25"));
        e.tecla(Qt::Key_F2);
        QVERIFY(!e.op().mostrados.empty());
        QCOMPARE(mensaje->text(), QString());
        // Clearing the recorded messages makes the next emptiness check apply only to the second
        // save.
        e.op().mostrados.clear();
        e.g().SetTextMatrix(2, 0, QStringLiteral("10"));
        e.tecla(Qt::Key_F2);
        // On failure, the recorded texts are printed joined with "|" to show what the save
        // complained about.
        QVERIFY2(e.op().mostrados.empty(), qPrintable(e.textos().join(QLatin1Char('|'))));
        QCOMPARE(mensaje->text(), QStringLiteral("Lista 1 grabada."));
    }

    // When the editor is built with false, it proposes code 1, and the grid and origin combo hold
    // no business unit.
    void sinCodigosConBlancoSeProponeUno() {
        Editor e(false);
        ABRIR_EDITOR(e);
        QCOMPARE(e.v().txtFields[0]->text(), QStringLiteral("1"));
        // No business units: only the quantity and letter columns, and the origin "**** TODOS".
        QCOMPARE(e.g().Cols(), 2);
        QCOMPARE(e.v().cboUnegocio->count(), 1);
        QCOMPARE(e.v().cboUnegocio->itemText(0), QStringLiteral("**** TODOS"));
    }

    // usuario is set as the logged-in user before Inicializa rebuilds the combo. primero is the
    // item expected at index 0. repeticiones is how many times it may appear: 1 in every row, so
    // the user's unit is listed first without being repeated.
    void comboDeOrigen_data() {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("primero");
        QTest::addColumn<int>("repeticiones");
        QTest::newRow("con unidad") << "ANA"
                                    << "   3 CÓRDOBA" << 1;
        QTest::newRow("sin unidad") << "PEDRO"
                                    << "   1 BUENOS AIRES - CASA CENTRAL" << 1;
        // An unknown user, whose name contains a quote, gets the same first item as a user without
        // a unit.
        QTest::newRow("desconocido") << "O'HARA"
                                     << "   1 BUENOS AIRES - CASA CENTRAL" << 1;
    }
    void comboDeOrigen() {
        QFETCH(QString, usuario);
        QFETCH(QString, primero);
        QFETCH(int, repeticiones);
        Editor e;
        ABRIR_EDITOR(e);
        // The user is changed before Inicializa because the combo is rebuilt from the session's
        // user.
        e.sesion->ctx.sesion.gUsuarioLogeado = usuario;
        e.v().Inicializa();
        QComboBox* c = e.v().cboUnegocio;
        QCOMPARE(c->count(), 17);
        QCOMPARE(c->currentIndex(), 0);
        QCOMPARE(c->itemText(0), primero);
        QCOMPARE(c->itemText(c->count() - 1), QStringLiteral("**** TODOS"));
        int veces = 0;
        for (int i = 0; i < c->count(); ++i)
            veces += c->itemText(i) == primero;
        QCOMPARE(veces, repeticiones);
        // After the first, the units follow in code order.
        QStringList codigos;
        for (int i = 1; i < c->count() - 1; ++i)
            codigos << c->itemText(i).left(4);
        QStringList ordenados = codigos;
        std::sort(ordenados.begin(), ordenados.end());
        QCOMPARE(codigos, ordenados);
    }

    void grillaVaciaConUnaColumnaPorUnidad() {
        Editor e;
        ABRIR_EDITOR(e);
        GrillaTarifas& g = e.g();
        // One header row plus one empty row gives 2 rows. 18 columns are the quantity, the letter
        // and 16 units.
        QCOMPARE(g.Rows(), 2);
        QCOMPARE(g.Cols(), 18);
        QCOMPARE(g.TextMatrix(0, 0), QStringLiteral("Cant. Hasta"));
        QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("A o V"));
        // A unit header is its description padded or cut to 50 characters, then a space, then the
        // four-character code.
        QCOMPARE(g.TextMatrix(0, 2), TextoAnchoPrueba("BUENOS AIRES - CASA CENTRAL", "   1"));
        QCOMPARE(g.TextMatrix(0, 13), TextoAnchoPrueba("AÑATUYA", "  12"));
        // Widths are integer quotients: 1400/15 is 93 and 500/15 is 33. Column 17, the last unit,
        // stays at the base width.
        QCOMPARE(g.columnWidth(0), 1400 / 15);
        QCOMPARE(g.columnWidth(1), 500 / 15);
        QCOMPARE(g.columnWidth(17), 1400 / 15);
        // A long unit name widens its column rather than being cut off.
        for (int c = 2; c < g.Cols(); ++c)
            QVERIFY2(g.CabeceraCompleta(c), qPrintable(g.TextMatrix(0, c)));
        QVERIFY(g.columnWidth(2) > 1400 / 15);
        // Built again under a larger header font, the names are measured again.
        const int antes = g.columnWidth(2);
        QFont grande = g.horizontalHeader()->font();
        grande.setPointSizeF(grande.pointSizeF() * 1.5);
        g.horizontalHeader()->setFont(grande);
        // The grid is rebuilt with Inicializa so that the new header font is used when the widths
        // are measured again.
        e.v().Inicializa();
        for (int c = 2; c < g.Cols(); ++c)
            QVERIFY2(g.CabeceraCompleta(c), qPrintable(g.TextMatrix(0, c)));
        QVERIFY(g.columnWidth(2) > antes);
    }

    void cargaUnaListaExistente() {
        Editor e;
        ABRIR_EDITOR(e);
        // abrirLista takes the bare code "1". The stored key that bandas reads is the padded "
        // 1".
        e.abrirLista(QStringLiteral("1"));
        QVERIFY(e.v().EsExistente);
        QVERIFY(!e.v().EsNueva);
        QCOMPARE(e.v().txtFields[1]->text(), QStringLiteral("ENCOMIENDAS POR KILO"));
        QCOMPARE(e.v().txtFields[2]->text(), QStringLiteral("21"));
        QCOMPARE(e.v().txtFields[3]->text(), QStringLiteral("4.1.01"));
        QCOMPARE(e.v().txtFields[4]->text(), QStringLiteral("10"));
        QVERIFY(e.v().ChkMultiplica->isChecked());
        QVERIFY(!e.v().ChkDomicilio->isChecked());
        QVERIFY(e.v().chkHabVentas->isChecked());
        QVERIFY(e.v().OptUM[0]->isChecked());
        QCOMPARE(e.v().cboUnegocio->currentText().left(4), QStringLiteral("   1"));
        QVERIFY(e.barra().GrabarEnabled());
        QVERIFY(e.barra().NuevoEnabled());

        // Every band shown where it belongs, one row per quantity, in order.
        const Bandas b = e.bandas(QStringLiteral("   1"));
        // 64 bands fill 16 unit columns by 4 quantity rows, which is why the grid has 5 rows with
        // the header.
        QCOMPARE(b.size(), 64);
        GrillaTarifas& g = e.g();
        QCOMPARE(g.Rows(), 5);
        QStringList cantidades;
        for (int r = 1; r < g.Rows(); ++r)
            cantidades << g.TextMatrix(r, 0);
        QCOMPARE(cantidades, QStringList({"5", "10", "25", "100"}));
        // Each band key is a (unit code, quantity) pair. Its value is a pair of numbers, and the
        // cell shows the second number unless it is 0, in which case it shows the first.
        for (auto it = b.begin(); it != b.end(); ++it) {
            const int c = e.columnaDe(it.key().first);
            QVERIFY(c >= 2);
            int fila = -1;
            for (int r = 1; r < g.Rows(); ++r)
                if (g.TextMatrix(r, 0).toDouble() == it.key().second) fila = r;
            QVERIFY(fila > 0);
            const double esperado = it.value().second != 0 ? it.value().second : it.value().first;
            QCOMPARE(g.TextMatrix(fila, c).toDouble(), esperado);
        }
        // Column 1 shows "A" on the first quantity row and "V" on the last.
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("A"));
        QCOMPARE(g.TextMatrix(4, 1), QStringLiteral("V"));
        // One progress step per grid row.
        QCOMPARE(e.op().avances.size(), 4);
        QCOMPARE(e.op().avances.first(), QStringLiteral("Leyendo, espere por Favor..."));
        // Exactly one progress dialog is opened and closed around the whole load.
        QCOMPARE(e.op().progresosAbiertos, 1);
        QCOMPARE(e.op().progresosCerrados, 1);
    }

private:
    // leftJustified with truncation pads to exactly 50 characters or cuts longer text. For
    // example, "AÑATUYA" gets 43 spaces, then a space and "  12" follow, 55 characters in all.
    static QString TextoAnchoPrueba(const char* descripcion, const char* codigo) {
        return QString::fromUtf8(descripcion).leftJustified(50, u' ', true) + QLatin1Char(' ') +
               QString::fromLatin1(codigo);
    }
};

// Creates the application and runs every private slot, each data-driven test once per row.
QTEST_MAIN(PruebaVentana)
#include "test_ventana.moc"
