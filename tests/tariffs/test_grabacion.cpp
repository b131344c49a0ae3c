// Saving, loading, duplicating and deleting lists through the window, on SQLite and PostgreSQL:
// what reaches the database, in one transaction, and what a failure leaves.
// VQ_PRUEBA_AMBOS_MOTORES
#include "ApoyoTarifas.h"
#include "CeldasGrilla.h"
#include "ReplicacionGrabada.h"
#include "data/DB_Dll.h"
#include "startup/PreparacionAplicacion.h"
#include "tariffs/EscrituraBandas.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

// Lets std::optional<QString> be a QTest column, as used in duplicar_data.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// A trigger that refuses the band with quantity `cantidad` ("falla de prueba").
void crearFalla(BaseDePrueba& base, const QString& momento, int cantidad) {
    // On PostgreSQL one function raises for any DELETE or for a row whose cantidad equals the
    // given value, and the trigger fires BEFORE the given operation. On SQLite a DELETE trigger
    // aborts every delete, and any other momento makes a BEFORE INSERT trigger that aborts only
    // rows with that Cantidad.
    if (base.esPostgres()) {
        base.ejecutar(
            QStringLiteral(
                "CREATE FUNCTION falla_prueba() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                "IF TG_OP = 'DELETE' OR NEW.cantidad = %1 THEN RAISE EXCEPTION 'falla de prueba'; "
                "END IF; RETURN NEW; END $$")
                .arg(cantidad));
        base.ejecutar(QStringLiteral("CREATE TRIGGER falla_prueba BEFORE %1 ON portezonaenco FOR "
                                     "EACH ROW EXECUTE FUNCTION falla_prueba()")
                          .arg(momento));
    } else if (momento == QLatin1String("DELETE")) {
        base.ejecutar(QStringLiteral("CREATE TRIGGER falla_prueba BEFORE DELETE ON PORTEZONAENCO "
                                     "BEGIN SELECT RAISE(ABORT, 'falla de prueba'); END"));
    } else {
        base.ejecutar(QStringLiteral("CREATE TRIGGER falla_prueba BEFORE INSERT ON PORTEZONAENCO "
                                     "WHEN NEW.Cantidad = %1 BEGIN SELECT RAISE(ABORT, 'falla de "
                                     "prueba'); END")
                          .arg(cantidad));
    }
}

} // namespace

// Every test builds its own Editor. Both engines raise the text "falla de prueba", which the tests
// look for in messages and logs.
class PruebaGrabacion : public QObject {
    Q_OBJECT

private slots:
    void grillaDeTresPorCuatroTecleada() {
        // Editor is built with false here so the business units can be inserted before
        // ABRIR_EDITOR; the test is skipped when the database is not available.
        Editor e(false);
        if (!e.base.disponible()) QSKIP(qPrintable(e.base.motivo()));
        e.base.ejecutar(QStringLiteral(
            "INSERT INTO v_ta_unidadnegocio (Codigo, Descripcion) VALUES ('   1', 'UNO'), "
            "('   2', 'DOS'), ('   3', 'TRES'), ('   4', 'CUATRO')"));
        ABRIR_EDITOR(e);
        ReplicacionGrabada replicacion;
        e.v().AsignarReplicacion(&replicacion);
        // Four units give six columns: quantity, letter and four destinations, so 3 rows × 4
        // destinations make the 12 bands checked below.
        QCOMPARE(e.g().Cols(), 6);
        e.abrirLista(QStringLiteral("7"));
        e.teclear(QStringLiteral("TRES POR CUATRO"));
        e.tecla(Qt::Key_Return);
        // Origin "   2", every amount typed in the grid, row after row.
        e.v().cboUnegocio->setCurrentIndex(1);
        e.v().OptUM[1]->setChecked(true);
        e.g().SetCelda(1, 0);
        e.g().setFocus();
        const QStringList filas[3] = {{"5", "A", "100", "200", "300", "400"},
                                      {"10", "v", "1,5", "2.5", "", "4"},
                                      {"20,5", "", "7", "8", "9", "10"}};
        // An empty cell is opened with Space, which keeps the cell's empty text, so Return still
        // confirms it. Return at the end of a row moves to column 0 of the next, so the loop walks
        // every cell in order.
        for (const QStringList& fila : filas)
            for (const QString& celda : fila) {
                if (!celda.isEmpty())
                    e.teclear(celda);
                else
                    e.tecla(Qt::Key_Space);
                e.tecla(Qt::Key_Return);
            }
        QVERIFY2(e.op().mostrados.empty(), qPrintable(e.textos().join(QLatin1Char('|'))));
        // Confirming the last cell opened a fourth, empty row: it is not a band.
        QCOMPARE(e.g().Rows(), 5);
        // Row 3's letter was left blank and was filled from row 2's "v" when its quantity was
        // confirmed.
        QCOMPARE(e.g().TextMatrix(3, 1), QStringLiteral("v"));
        e.tecla(Qt::Key_F2);
        QVERIFY2(e.op().mostrados.empty(), qPrintable(e.textos().join(QLatin1Char('|'))));

        const Bandas b = e.bandas(QStringLiteral("   7"));
        QCOMPARE(b.size(), 12);
        // A missing band returns (-1, -1), so it cannot pass for a saved (0, 0).
        const auto banda = [&](const char* destino, double cantidad) {
            return b.value({QString::fromLatin1(destino), cantidad}, {-1, -1});
        };
        // Letter A stores the amount in Banda, so 100 goes into .first.
        QCOMPARE(banda("   1", 5), qMakePair(100.0, 0.0));
        QCOMPARE(banda("   4", 5), qMakePair(400.0, 0.0));
        // Letter v stores it in Valor (.second). "1,5" and "2.5" are both read as decimals, and
        // the blank cell is saved as (0, 0).
        QCOMPARE(banda("   1", 10), qMakePair(0.0, 1.5));
        QCOMPARE(banda("   2", 10), qMakePair(0.0, 2.5));
        QCOMPARE(banda("   3", 10), qMakePair(0.0, 0.0));
        QCOMPARE(banda("   3", 20.5), qMakePair(0.0, 9.0)); // the letter of the row above: v
        QCOMPARE(
            e.contar(QStringLiteral("SELECT COUNT(*) FROM PORTEZONAENCO WHERE IdTarea = '   7' "
                                    "AND UnidadMedida = 'M3' AND IdUnegOrigen = '   2'")),
            12);
        QCOMPARE(e.cabecera(QStringLiteral("   7"), QStringLiteral("Descripcion")),
                 QStringLiteral("TRES POR CUATRO"));
        // HabilitarPara "VT" and HorasEstimadas "60" were not typed: the save itself writes them
        // for this new list.
        QCOMPARE(e.cabecera(QStringLiteral("   7"), QStringLiteral("HabilitarPara")),
                 QStringLiteral("VT"));
        QCOMPARE(e.cabecera(QStringLiteral("   7"), QStringLiteral("HorasEstimadas")),
                 QStringLiteral("60"));
        // Replication ran once, for the header table, with the padded code in quotes.
        QCOMPARE(replicacion.llamadas, QStringList({"V_TA_TAREAS|1|'   7'"}));
        // Back to an empty list with the next code.
        QCOMPARE(e.v().txtFields[0]->text(), QStringLiteral("8"));
        QVERIFY(!e.v().EsNueva && !e.v().EsExistente);
    }

    // caja indexes txtFields and guardado is what e.cabecera returns for the column. An empty
    // description comes back as "<null>", a long one is cut to 50 characters, numeric boxes accept
    // a decimal comma, dot thousands and exponents, and an empty VAT is saved as 0.
    void camposDeCabecera_data() {
        QTest::addColumn<int>("caja");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("columna");
        QTest::addColumn<QString>("guardado");
        QTest::newRow("descripcion con apostrofes") << 1 << "O'BRIEN'S \"EXPRESS\""
                                                    << "Descripcion"
                                                    << "O'BRIEN'S \"EXPRESS\"";
        QTest::newRow("descripcion larga")
            << 1 << QString(80, QLatin1Char('x')) << "Descripcion" << QString(50, QLatin1Char('x'));
        QTest::newRow("descripcion vacia") << 1 << ""
                                           << "Descripcion"
                                           << "<null>";
        QTest::newRow("comision 12,50") << 4 << "12,50"
                                        << "ComisionPorc"
                                        << "12.5";
        QTest::newRow("comision 1.234,56") << 5 << "1.234,56"
                                           << "ComisionImporte"
                                           << "1234.56";
        QTest::newRow("comision 1e2") << 6 << "1e2"
                                      << "ComisionPorcDest"
                                      << "100";
        QTest::newRow("iva vacio") << 2 << ""
                                   << "TasaIVA"
                                   << "0";
        QTest::newRow("iva 10,5") << 2 << "10,5"
                                  << "TasaIVA"
                                  << "10.5";
        QTest::newRow("cuenta") << 3 << "4.1.02"
                                << "CuentaContable"
                                << "4.1.02";
    }
    void camposDeCabecera() {
        QFETCH(int, caja);
        QFETCH(QString, texto);
        QFETCH(QString, columna);
        QFETCH(QString, guardado);
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("30"));
        e.v().txtFields[static_cast<size_t>(caja)]->setText(texto);
        // One quantity makes one band row, and it is saved as 16 bands, one per destination
        // column.
        e.v().MSFlexGrid1->SetTextMatrix(1, 0, QStringLiteral("1"));
        e.tecla(Qt::Key_F2);
        QVERIFY2(e.op().mostrados.empty(), qPrintable(e.textos().join(QLatin1Char('|'))));
        QString valor = e.cabecera(QStringLiteral("  30"), columna);
        if (columna != QLatin1String("Descripcion") && columna != QLatin1String("CuentaContable"))
            valor = QString::number(valor.toDouble());
        QCOMPARE(valor, guardado);
        QCOMPARE(e.bandas(QStringLiteral("  30")).size(), 16);
    }

    // Typed codes are right-justified to four characters with blanks, keeping apostrophes and
    // inner blanks: "O'1" becomes " O'1".
    void codigosConApostrofeOBlancos_data() {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("guardado");
        QTest::newRow("apostrofe") << "O'1"
                                   << " O'1";
        QTest::newRow("blanco interior") << "1 2"
                                         << " 1 2";
        QTest::newRow("letras") << "ab"
                                << "  ab";
    }
    void codigosConApostrofeOBlancos() {
        QFETCH(QString, tecleado);
        QFETCH(QString, guardado);
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(tecleado);
        QVERIFY(e.v().EsNueva);
        e.v().MSFlexGrid1->SetTextMatrix(1, 0, QStringLiteral("3"));
        e.v().MSFlexGrid1->SetTextMatrix(1, 2, QStringLiteral("77"));
        e.tecla(Qt::Key_F2);
        QVERIFY2(e.op().mostrados.empty(), qPrintable(e.textos().join(QLatin1Char('|'))));
        QCOMPARE(e.cabecera(guardado, QStringLiteral("IdTarea")), guardado);
        const Bandas b = e.bandas(guardado);
        QCOMPARE(b.size(), 16);
        QCOMPARE(b.value({QStringLiteral("   1"), 3.0}), qMakePair(77.0, 0.0));
        // The same code opens the list again.
        e.abrirLista(tecleado);
        QVERIFY(e.v().EsExistente);
        QCOMPARE(e.g().TextMatrix(1, 2), QStringLiteral("77"));
    }

    // Row 2 has amounts without a quantity, row 3 has quantity 0 and row 4 has -5. None of them
    // gives a band, so their amounts would be lost.
    void filasSinCantidadYLetraMinuscula() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("40"));
        GrillaTarifas& g = e.g();
        g.SetTextMatrix(1, 0, QStringLiteral("10"));
        g.SetTextMatrix(1, 1, QStringLiteral("a"));
        g.SetTextMatrix(1, 2, QStringLiteral("500"));
        g.AddItem();
        g.SetTextMatrix(2, 2, QStringLiteral("999")); // amounts without a quantity
        g.AddItem();
        g.SetTextMatrix(3, 0, QStringLiteral("0"));
        g.SetTextMatrix(3, 2, QStringLiteral("888"));
        g.AddItem();
        g.SetTextMatrix(4, 0, QStringLiteral("-5"));
        g.SetTextMatrix(4, 2, QStringLiteral("777"));
        e.tecla(Qt::Key_F2);
        // Amounts under no valid quantity would be lost: the save is refused on the first row.
        QCOMPARE(e.textos(),
                 QStringList({"La fila 2 tiene importes (destino BUENOS AIRES - CASA CENTRAL (1)) "
                              "pero no «Cant. Hasta»: no se grabarían.\r\nInforme la cantidad o "
                              "borre la fila."}));
        QVERIFY(e.bandas(QStringLiteral("  40")).isEmpty());
        // Without their amounts those rows are left out of the save.
        for (int r = 2; r <= 4; ++r)
            g.SetTextMatrix(r, 2, QString());
        e.op().mostrados.clear();
        e.tecla(Qt::Key_F2);
        QVERIFY2(e.op().mostrados.empty(), qPrintable(e.textos().join(QLatin1Char('|'))));
        const Bandas b = e.bandas(QStringLiteral("  40"));
        // Only row 1 is saved, 16 bands. Its lowercase "a" stores 500 in Banda, and an empty
        // destination cell is saved as (0, 0).
        QCOMPARE(b.size(), 16);
        QCOMPARE(b.value({QStringLiteral("   1"), 10.0}), qMakePair(500.0, 0.0));
        QCOMPARE(b.value({QStringLiteral("   2"), 10.0}), qMakePair(0.0, 0.0));
    }

    // "x25" in row 3 stops the save before any write: one message, the cursor on row 3,
    // CampoInvalido set, the code box still "   1" and the edited cell kept.
    void cantidadNoNumericaDetieneLaGrabacion() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        const Bandas antes = e.bandas(QStringLiteral("   1"));
        GrillaTarifas& g = e.g();
        g.SetTextMatrix(1, 2, QStringLiteral("1"));
        g.SetTextMatrix(3, 0, QStringLiteral("x25"));
        e.tecla(Qt::Key_F2);
        QCOMPARE(e.textos(), QStringList({"El campo debe ser numerico"}));
        QCOMPARE(g.Row(), 3);
        QVERIFY(e.v().CampoInvalido);
        QCOMPARE(e.v().txtFields[0]->text(), QStringLiteral("   1"));
        QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("1"));
        QCOMPARE(e.bandas(QStringLiteral("   1")), antes);
    }

    // Saving an existing list without changes must leave its bands and the twelve header columns
    // as they were, and reopening must show the same grid, origin and unit.
    void idaYVueltaSinCambios_data() {
        QTest::addColumn<QString>("codigo");
        for (const char* c : {"1", "2", "4", "5", "6", "8"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void idaYVueltaSinCambios() {
        QFETCH(QString, codigo);
        Editor e;
        ABRIR_EDITOR(e);
        // Keys are the code padded to four characters, e.g. "1" is read as "   1".
        const QString clave = codigo.rightJustified(4, QLatin1Char(' '));
        const Bandas antes = e.bandas(clave);
        QStringList columnas{"Descripcion",     "TasaIVA",       "CuentaContable", "ComisionPorc",
                             "ComisionImporte", "ModificaValor", "Exento",         "PideDatosAdic",
                             "HabilitarPara",   "ADomicilio",    "RetDomicilio",   "PorUd"};
        QStringList cabeceraAntes;
        for (const QString& c : columnas)
            cabeceraAntes << e.cabecera(clave, c);
        e.abrirLista(codigo);
        const QStringList grilla = CeldasGrilla(e.g());
        const QString origen = e.v().cboUnegocio->currentText();
        const QString unidad = e.v().UnidadSeleccionada();
        e.tecla(Qt::Key_F2);
        QVERIFY2(e.op().mostrados.empty(), qPrintable(e.textos().join(QLatin1Char('|'))));
        QCOMPARE(e.bandas(clave), antes);
        QStringList cabeceraDespues;
        for (const QString& c : columnas)
            cabeceraDespues << e.cabecera(clave, c);
        QCOMPARE(cabeceraDespues, cabeceraAntes);
        e.abrirLista(codigo);
        QCOMPARE(CeldasGrilla(e.g()), grilla);
        QCOMPARE(e.v().cboUnegocio->currentText(), origen);
        QCOMPARE(e.v().UnidadSeleccionada(), unidad);
    }

    // A saved list comes back in the clerk's regional form, whatever form was typed; the stored
    // values stay plain numbers.
    void reabiertaEnFormaRegional_data() {
        QTest::addColumn<QString>("sistema");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("sin locale propio") << "C"
                                           << "12,5"
                                           << "12,5";
        QTest::newRow("es_AR") << "es_AR"
                               << "12.5"
                               << "12,5";
        QTest::newRow("en_US") << "en_US"
                               << "12,5"
                               << "12.5";
    }
    void reabiertaEnFormaRegional() {
        QFETCH(QString, sistema);
        QFETCH(QString, tecleado);
        QFETCH(QString, mostrado);
        // LocalDelPuesto turns the system locale into the one the window uses; the guard sets the
        // default back to C so the other tests are not affected.
        QLocale::setDefault(LocalDelPuesto(QLocale(sistema)));
        const auto restaurar = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("30"));
        // 10,5 is one of the VAT rates the demo configuration allows.
        const auto iva = [](QString t) {
            return t.replace(QStringLiteral("12"), QStringLiteral("10"));
        };
        e.v().txtFields[2]->setText(iva(tecleado));
        e.g().SetTextMatrix(1, 0, tecleado);
        e.g().SetTextMatrix(1, 2, QStringLiteral("42,25"));
        e.g().SetTextMatrix(1, 3, tecleado);
        // The quantity and the column 3 amount get the same typed text, so both must come back in
        // the locale's form.
        e.tecla(Qt::Key_F2);
        QVERIFY2(e.op().mostrados.empty(), qPrintable(e.textos().join(QLatin1Char('|'))));
        QCOMPARE(e.cabecera(QStringLiteral("  30"), QStringLiteral("TasaIVA")).toDouble(), 10.5);
        e.abrirLista(QStringLiteral("30"));
        // The expected decimal separator comes from the expected display, so the typed "42,25"
        // must come back as 42,25 or 42.25.
        const QString coma =
            mostrado.contains(QLatin1Char(',')) ? QStringLiteral(",") : QStringLiteral(".");
        QCOMPARE(e.v().txtFields[2]->text(), iva(mostrado));
        QCOMPARE(e.g().TextMatrix(1, 0), mostrado);
        QCOMPARE(e.g().TextMatrix(1, 2), QStringLiteral("42") + coma + QStringLiteral("25"));
        QCOMPARE(e.g().TextMatrix(1, 3), mostrado);
    }

    void origenTodosYUnidadDesconocida() {
        Editor e;
        ABRIR_EDITOR(e);
        e.base.ejecutar(
            QStringLiteral("UPDATE PORTEZONAENCO SET UnidadMedida = 'ZZ' WHERE IdTarea = '   4'"));
        e.abrirLista(QStringLiteral("4"));
        QCOMPARE(e.v().cboUnegocio->currentText(), QStringLiteral("**** TODOS"));
        QVERIFY(e.v().OptUM[6]->isChecked());
        QCOMPARE(e.g().TextMatrix(1, 1), QStringLiteral("V"));
        QCOMPARE(e.g().TextMatrix(1, 2), QStringLiteral("0.0125"));
        e.tecla(Qt::Key_F2);
        QCOMPARE(
            e.contar(QStringLiteral("SELECT COUNT(*) FROM PORTEZONAENCO WHERE IdTarea = '   4' "
                                    "AND UnidadMedida = 'OT' AND IdUnegOrigen = '****'")),
            16);
    }

    // Row 1 is quantity 5 and row 3 is quantity 25. A band missing from the database shows as an
    // empty cell, while an all-zero row shows "0" amounts and no letter.
    void bandasFaltantesYCeros() {
        Editor e;
        ABRIR_EDITOR(e);
        // Destination 2 has no band for 5; destination 3 is all zeros at 5.
        e.base.ejecutar(QStringLiteral("DELETE FROM PORTEZONAENCO WHERE IdTarea = '   1' AND "
                                       "IdUnegDestino = '   2' AND Cantidad = 5"));
        e.base.ejecutar(
            QStringLiteral("UPDATE PORTEZONAENCO SET Banda = 0, Valor = 0 WHERE IdTarea "
                           "= '   1' AND Cantidad = 25"));
        e.abrirLista(QStringLiteral("1"));
        GrillaTarifas& g = e.g();
        QCOMPARE(g.TextMatrix(1, e.columnaDe(QStringLiteral("   2"))), QString());
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("A"));
        QCOMPARE(g.TextMatrix(3, 1), QString()); // every band 0: no letter
        QCOMPARE(g.TextMatrix(3, 2), QStringLiteral("0"));
    }

    // The letter comes from the last destination column with an amount. v3 gives destination 3 a
    // Valor of 7. Alone, later columns still hold Banda amounts, so the letter is "A"; with resto
    // zeroing them, "V"; a negative Banda in destination 16 does not count, so still "V".
    void letraLaDecideLaUltimaColumnaConImporte_data() {
        QTest::addColumn<QStringList>("cambios");
        QTest::addColumn<QString>("letra");
        const QString v3 =
            QStringLiteral("UPDATE PORTEZONAENCO SET Banda = 0, Valor = 7 WHERE IdTarea "
                           "= '   1' AND Cantidad = 5 AND IdUnegDestino = '   3'");
        const QString resto = QStringLiteral(
            "UPDATE PORTEZONAENCO SET Banda = 0, Valor = 0 WHERE IdTarea = '   1' AND Cantidad = "
            "5 AND IdUnegDestino > '   3'");
        const QString negativo = QStringLiteral(
            "UPDATE PORTEZONAENCO SET Banda = -4, Valor = 0 WHERE IdTarea = '   1' AND Cantidad = "
            "5 AND IdUnegDestino = '  16'");
        QTest::newRow("una V en medio") << QStringList({v3}) << "A";
        QTest::newRow("la V es la ultima con importe") << QStringList({v3, resto}) << "V";
        QTest::newRow("un negativo no decide") << QStringList({v3, resto, negativo}) << "V";
    }
    void letraLaDecideLaUltimaColumnaConImporte() {
        QFETCH(QStringList, cambios);
        QFETCH(QString, letra);
        Editor e;
        ABRIR_EDITOR(e);
        for (const QString& c : cambios)
            e.base.ejecutar(c);
        e.abrirLista(QStringLiteral("1"));
        QCOMPARE(e.g().TextMatrix(1, 1), letra);
        QCOMPARE(e.g().TextMatrix(1, e.columnaDe(QStringLiteral("   3"))), QStringLiteral("7"));
    }

    // Opening list 2 with no bands keeps the origin and unit chosen before, leaves one empty band
    // row and opens no progress dialog.
    void listaSinBandasConservaOrigenYUnidad() {
        Editor e;
        ABRIR_EDITOR(e);
        e.base.ejecutar(QStringLiteral("DELETE FROM PORTEZONAENCO WHERE IdTarea = '   2'"));
        e.v().cboUnegocio->setCurrentIndex(5);
        e.v().OptUM[4]->setChecked(true);
        const QString origen = e.v().cboUnegocio->currentText();
        e.abrirLista(QStringLiteral("2"));
        QVERIFY(e.v().EsExistente);
        QCOMPARE(e.g().Rows(), 2);
        QCOMPARE(e.v().cboUnegocio->currentText(), origen);
        QVERIFY(e.v().OptUM[4]->isChecked());
        QCOMPARE(e.op().progresosAbiertos, 0);
    }

    // Cancelling at progress step 3 stops the load with two band rows read, quantities 5 and 10.
    // The list still counts as loaded, Grabar stays enabled and the progress is closed once.
    void cancelarLaCargaDejaLasFilasLeidas() {
        Editor e;
        ABRIR_EDITOR(e);
        e.op().cancelarEnAvance = 3;
        e.abrirLista(QStringLiteral("1"));
        QCOMPARE(e.g().Rows(), 3);
        QCOMPARE(e.g().TextMatrix(2, 0), QStringLiteral("10"));
        QVERIFY(e.v().EsExistente);
        QVERIFY(e.barra().GrabarEnabled());
        QCOMPARE(e.op().progresosCerrados, 1);
    }

    // The trigger refuses the band at quantity 25. The header and all band writes share one
    // transaction, so the refusal must undo the new description too, and replication must not run.
    void fallaEnUnaBandaNoDejaNadaAMedias() {
        Editor e;
        ABRIR_EDITOR(e);
        ReplicacionGrabada replicacion;
        e.v().AsignarReplicacion(&replicacion);
        crearFalla(e.base, QStringLiteral("INSERT"), 25);
        const Bandas antes = e.bandas(QStringLiteral("   1"));
        e.abrirLista(QStringLiteral("1"));
        e.v().txtFields[1]->setText(QStringLiteral("DESCRIPCION CAMBIADA"));
        e.g().SetTextMatrix(1, 2, QStringLiteral("4321"));
        const QStringList grilla = CeldasGrilla(e.g());
        e.tecla(Qt::Key_F2);

        // Nothing changed in the database: neither the header nor any band.
        QCOMPARE(e.cabecera(QStringLiteral("   1"), QStringLiteral("Descripcion")),
                 QStringLiteral("ENCOMIENDAS POR KILO"));
        QCOMPARE(e.bandas(QStringLiteral("   1")), antes);
        QVERIFY(replicacion.llamadas.isEmpty());
        // The server's message, as the family shows it.
        QCOMPARE(e.op().mostrados.size(), size_t(1));
        const auto& m = e.op().mostrados.front();
        QCOMPARE(m.titulo, QStringLiteral("Aviso al Operador!"));
        QCOMPARE(m.botones, Botones::Aceptar | Botones::Critico);
        QVERIFY2(m.texto.contains(QStringLiteral(" : ")) &&
                     m.texto.contains(QStringLiteral("falla de prueba")) &&
                     m.texto.endsWith(QStringLiteral("\r\n")),
                 qPrintable(m.texto));
        // The screen as the person left it.
        QVERIFY(e.v().CampoInvalido);
        QCOMPARE(e.v().txtFields[0]->text(), QStringLiteral("   1"));
        QCOMPARE(e.v().txtFields[1]->text(), QStringLiteral("DESCRIPCION CAMBIADA"));
        QCOMPARE(CeldasGrilla(e.g()), grilla);
        // Logged: a line of VQERR.LOG and a row of AUX_ERR.
        QVERIFY2(e.sesion->logAplicacion().contains(QStringLiteral("Rutina: - ActualizarDatos")) &&
                     e.sesion->logAplicacion().contains(QStringLiteral("falla de prueba")),
                 qPrintable(e.sesion->logAplicacion()));
        // One AUX_ERR row carries the error text under process TARIFAS.
        QCOMPARE(e.contar(QStringLiteral("SELECT COUNT(*) FROM AUX_ERR WHERE Descripcion LIKE "
                                         "'%falla de prueba%' AND Proceso = 'TARIFAS'")),
                 1);
        // The bands went by the engine's bulk path, which the log names.
        QCOMPARE(e.contar(QStringLiteral("SELECT COUNT(*) FROM AUX_ERR WHERE SQL LIKE '%1'")
                              .arg(e.base.esPostgres() ? "%COPY portezonaenco (64 filas)"
                                                       : "%INSERT INTO PORTEZONAENCO (64 filas)")),
                 1);

        // Without the fault the same screen saves.
        e.base.ejecutar(e.base.esPostgres()
                            ? QStringLiteral("DROP TRIGGER falla_prueba ON portezonaenco")
                            : QStringLiteral("DROP TRIGGER falla_prueba"));
        e.op().mostrados.clear();
        e.tecla(Qt::Key_F2);
        QVERIFY2(e.op().mostrados.empty(), qPrintable(e.textos().join(QLatin1Char('|'))));
        QCOMPARE(e.cabecera(QStringLiteral("   1"), QStringLiteral("Descripcion")),
                 QStringLiteral("DESCRIPCION CAMBIADA"));
        QCOMPARE(e.bandas(QStringLiteral("   1")).value({QStringLiteral("   1"), 5.0}).first,
                 4321.0);
    }

    // The partial unique index allows one row with Valor 12345. Writing it into two destination
    // cells of row 1 breaks it during the save, and nothing of the list may change.
    void clavesDuplicadasSeRevierten() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("2"));
        const Bandas antes = e.bandas(QStringLiteral("   2"));
        // A key the grid does not check: at most one band of 12345. (Two rows for one quantity
        // are refused before the save, by the grid's checks.)
        e.base.ejecutar(QStringLiteral(
            "CREATE UNIQUE INDEX prueba_unica ON PORTEZONAENCO (Valor) WHERE Valor = 12345"));
        e.g().SetTextMatrix(1, 2, QStringLiteral("12345"));
        e.g().SetTextMatrix(1, 3, QStringLiteral("12345"));
        e.tecla(Qt::Key_F2);
        QCOMPARE(e.op().mostrados.size(), size_t(1));
        // Both engines are expected to report the violation with the code 2627 in front.
        QVERIFY2(e.op().mostrados.front().texto.startsWith(QStringLiteral("2627 : ")),
                 qPrintable(e.op().mostrados.front().texto));
        QCOMPARE(e.bandas(QStringLiteral("   2")), antes);
    }

    // The callback reads the list back while replication runs. The new description and all 48
    // bands are already visible, so the commit comes before replication.
    void replicacionDespuesDeConfirmar() {
        Editor e;
        ABRIR_EDITOR(e);
        ReplicacionGrabada replicacion;
        QStringList visto;
        replicacion.alLlamar = [&] {
            visto << e.cabecera(QStringLiteral("   3"), QStringLiteral("Descripcion")) +
                         QLatin1Char('/') +
                         QString::number(e.bandas(QStringLiteral("   3")).size());
        };
        e.v().AsignarReplicacion(&replicacion);
        e.abrirLista(QStringLiteral("3"));
        e.v().txtFields[1]->setText(QStringLiteral("BULTOS NUEVOS"));
        e.tecla(Qt::Key_F2);
        // Another connection already sees the committed list when replication runs.
        QCOMPARE(visto, QStringList({"BULTOS NUEVOS/48"}));
    }

    // Each replication call records "/0": the header and the bands are both gone before the first
    // call.
    void borrar() {
        Editor e;
        ABRIR_EDITOR(e);
        ReplicacionGrabada replicacion;
        QStringList visto;
        replicacion.alLlamar = [&] {
            visto << e.cabecera(QStringLiteral("   5"), QStringLiteral("IdTarea")) +
                         QLatin1Char('/') +
                         QString::number(e.bandas(QStringLiteral("   5")).size());
        };
        e.v().AsignarReplicacion(&replicacion);
        // No list loaded: nothing asked, nothing done.
        e.tecla(Qt::Key_F10);
        QVERIFY(e.op().mostrados.empty());

        e.abrirLista(QStringLiteral("5"));
        // Answering No keeps all 48 bands and the loaded list.
        e.op().respuestas = {Respuesta::No};
        e.tecla(Qt::Key_F10);
        QCOMPARE(e.textos(), QStringList({"Esta seguro de Borrar la lista    5"}));
        QCOMPARE(e.op().mostrados.front().titulo, QStringLiteral("Atención"));
        QCOMPARE(e.op().mostrados.front().botones, Botones::SiNo | Botones::Pregunta);
        QCOMPARE(e.bandas(QStringLiteral("   5")).size(), 48);
        QVERIFY(e.v().EsExistente);

        e.op().mostrados.clear();
        // With the queued No used up, the second question goes ahead and deletes the header and
        // the bands. Replication is then called for the header table and the band table.
        e.tecla(Qt::Key_F10);
        QCOMPARE(e.textos(), QStringList({"Esta seguro de Borrar la lista    5"}));
        QCOMPARE(e.cabecera(QStringLiteral("   5"), QStringLiteral("IdTarea")), QString());
        QCOMPARE(e.bandas(QStringLiteral("   5")).size(), 0);
        QCOMPARE(replicacion.llamadas,
                 QStringList({"V_TA_TAREAS|3|'   5'", "portezonaenco|3|'   5'"}));
        QCOMPARE(visto, QStringList({"/0", "/0"}));
        QVERIFY(!e.v().EsExistente && !e.v().EsBaja);
        QCOMPARE(e.v().txtFields[0]->text(), QStringLiteral("10"));
    }

    // The DELETE trigger fails the deletion after the question: two messages, and the header, all
    // 32 bands and the loaded list stay.
    void borradoFallidoNoDejaNadaAMedias() {
        Editor e;
        ABRIR_EDITOR(e);
        crearFalla(e.base, QStringLiteral("DELETE"), 0);
        e.abrirLista(QStringLiteral("6"));
        e.tecla(Qt::Key_F10);
        QCOMPARE(e.op().mostrados.size(), size_t(2));
        QCOMPARE(e.op().mostrados.back().titulo, QStringLiteral("Aviso al Operador!"));
        QCOMPARE(e.cabecera(QStringLiteral("   6"), QStringLiteral("IdTarea")),
                 QStringLiteral("   6"));
        QCOMPARE(e.bandas(QStringLiteral("   6")).size(), 32);
        QVERIFY(e.v().EsExistente);
        QCOMPARE(e.v().txtFields[0]->text(), QStringLiteral("   6"));
    }

    // nuevo is what the code dialog returns; an empty optional stands for a cancelled dialog. An
    // existing list such as 3 is overwritten by the copy. The reserved code 9 and a cancelled
    // dialog still show the final message, yet copy nothing.
    void duplicar_data() {
        QTest::addColumn<std::optional<QString>>("nuevo");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QStringList>("mensajes");
        QTest::addColumn<bool>("copiada");
        const QString pregunta = QStringLiteral(
            "Este proceso Genera un duplicado de la lista de Tarifas actual, con un nuevo "
            "codigo\r\nDesea Continuar...");
        const QString listo = QStringLiteral("Se ha duplicado la lista informada...");
        QTest::newRow("codigo nuevo")
            << std::optional<QString>(QStringLiteral("50")) << "  50"
            << QStringList({pregunta, "Ingrese el Nuevo Codigo", listo}) << true;
        QTest::newRow("lista existente")
            << std::optional<QString>(QStringLiteral("3")) << "   3"
            << QStringList({pregunta, "Ingrese el Nuevo Codigo", listo}) << true;
        QTest::newRow("codigo reservado")
            << std::optional<QString>(QStringLiteral("9")) << "   9"
            << QStringList(
                   {pregunta, "Ingrese el Nuevo Codigo",
                    "Este codigo esta reservado (Ver Archivos,Maestros,Tareas), utilice otro!",
                    listo})
            << false;
        QTest::newRow("cancelado") << std::optional<QString>() << ""
                                   << QStringList({pregunta, "Ingrese el Nuevo Codigo",
                                                   " Debe informar el Codigo!", listo})
                                   << false;
    }
    void duplicar() {
        QFETCH(std::optional<QString>, nuevo);
        QFETCH(QString, clave);
        QFETCH(QStringList, mensajes);
        QFETCH(bool, copiada);
        Editor e;
        ABRIR_EDITOR(e);
        // List 8's bands are read before the unsaved edit, so comparing them afterwards shows list
        // 8 is never written.
        const Bandas fuente = e.bandas(QStringLiteral("   8"));
        const Bandas destinoAntes = clave.isEmpty() ? Bandas() : e.bandas(clave);
        e.abrirLista(QStringLiteral("8"));
        e.g().SetTextMatrix(1, 2, QStringLiteral("1111")); // an edit not saved in list 8
        e.op().entradas = {nuevo};
        QTest::mouseClick(e.v().CmdDuplicar, Qt::LeftButton);
        QCOMPARE(e.textos(), mensajes);
        QCOMPARE(e.bandas(QStringLiteral("   8")), fuente);
        if (!copiada) {
            if (!clave.isEmpty()) QCOMPARE(e.bandas(clave), destinoAntes);
            return;
        }
        // The duplicate is made from the grid: row 1 is quantity 10 with letter A, so the unsaved
        // 1111 lands in Banda for destination 1.
        Bandas esperadas = fuente;
        esperadas[{QStringLiteral("   1"), 10.0}] = {1111.0, 0.0};
        QCOMPARE(e.bandas(clave), esperadas);
        QCOMPARE(e.cabecera(clave, QStringLiteral("Descripcion")),
                 QStringLiteral("ENCOMIENDAS DESDE CÓRDOBA"));
        // The copy keeps list 8's origin "   3" and unit KG on all 48 bands.
        QCOMPARE(e.contar(QStringLiteral("SELECT COUNT(*) FROM PORTEZONAENCO WHERE IdTarea = '%1' "
                                         "AND IdUnegOrigen = '   3' AND UnidadMedida = 'KG'")
                              .arg(clave)),
                 48);
    }

    // The same grid is written to "  70" by Script and to "  71" by Automatico, each in its own
    // transaction, and both must give identical bands.
    void escrituraPorSentenciasIgualQueMasiva() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("8"));
        e.g().SetTextMatrix(2, 3, QStringLiteral("12,3456"));
        DB_Dll& db = e.sesion->db();
        Bandas escritas[2];
        const ModoEscritura modos[2] = {ModoEscritura::Script, ModoEscritura::Automatico};
        for (int i = 0; i < 2; ++i) {
            const QString codigo = QStringLiteral("  7") + QString::number(i);
            const ListaBandas b =
                BandasDeGrilla(e.g(), codigo, QStringLiteral("KG"), QStringLiteral("   3"));
            db.gCnn().IniciarTransaccion();
            EscribirBandas(db, b, modos[i]);
            db.gCnn().ConfirmarTransaccion();
            escritas[i] = e.bandas(codigo);
        }
        QCOMPARE(escritas[0].size(), 48);
        QCOMPARE(escritas[1], escritas[0]);
        // "12,3456" at (2, 3) is destination 2 at quantity 30, kept with its four decimals.
        QCOMPARE(escritas[1].value({QStringLiteral("   2"), 30.0}).first, 12.3456);
    }

    // F2 never deletes bands the grid does not show: a destination no longer among the business
    // units, or no destination column at all (the units could not be read).
    void bandasFueraDeLaGrillaNoSeBorran_data() {
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QString>("mensaje");
        // Removing units 15 and 16 leaves bands for destinations with no column, so the save is
        // refused with a message that lists them. Renaming the table leaves no destination column
        // at all.
        QTest::newRow("unidades dadas de baja")
            << "DELETE FROM v_ta_unidadnegocio WHERE Codigo IN ('  15', '  16')"
            << "tiene bandas grabadas para destinos que no son columnas de la grilla: 15, 16.";
        QTest::newRow("tabla de unidades ilegible")
            << "ALTER TABLE v_ta_unidadnegocio RENAME TO v_ta_unidadnegocio_fuera"
            << "La grilla no tiene columnas de destino";
    }
    void bandasFueraDeLaGrillaNoSeBorran() {
        QFETCH(QString, cambio);
        QFETCH(QString, mensaje);
        Editor e;
        ABRIR_EDITOR(e);
        const Bandas antes = e.bandas(QStringLiteral("   1"));
        QCOMPARE(antes.size(), 64);
        e.base.ejecutar(cambio);
        e.abrirLista(QStringLiteral("1"));
        QVERIFY(e.v().EsExistente);
        e.op().mostrados.clear();
        e.tecla(Qt::Key_F2);
        QCOMPARE(e.op().mostrados.size(), size_t(1));
        QVERIFY2(e.textos().first().contains(mensaje), qPrintable(e.textos().first()));
        // All 64 bands of list 1 are untouched after the refused save.
        QCOMPARE(e.bandas(QStringLiteral("   1")), antes);
        // The window stays on the list; the clerk can still cancel.
        QVERIFY(e.v().EsExistente);
        QVERIFY(e.barra().CancelarEnabled());
    }

    // The engine's message of several lines (PostgreSQL's detail and hint) is one line of the log.
    void errorDeVariasLineasEsUnaLineaDelRegistro() {
        Editor e;
        ABRIR_EDITOR(e);
        // The PostgreSQL trigger adds a detail and a hint to the error, and the SQLite one puts a
        // newline in its text, so both give a message of several lines.
        if (e.base.esPostgres()) {
            e.base.ejecutar(QStringLiteral(
                "CREATE FUNCTION falla_lineas() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                "RAISE EXCEPTION 'falla de prueba' USING DETAIL = 'detalle de la falla', "
                "HINT = 'pista de la falla'; END $$"));
            e.base.ejecutar(QStringLiteral("CREATE TRIGGER falla_lineas BEFORE DELETE ON "
                                           "portezonaenco FOR EACH ROW EXECUTE FUNCTION "
                                           "falla_lineas()"));
        } else {
            e.base.ejecutar(QStringLiteral("CREATE TRIGGER falla_lineas BEFORE DELETE ON "
                                           "PORTEZONAENCO BEGIN SELECT RAISE(ABORT, 'falla de "
                                           "prueba\ndetalle de la falla'); END"));
        }
        e.abrirLista(QStringLiteral("1"));
        e.tecla(Qt::Key_F2);
        QCOMPARE(e.op().mostrados.size(), size_t(1));
        const QString log = e.sesion->logAplicacion();
        // One "\r\n" and one '\n' means the only line break in the log is a single CRLF, while
        // both parts of the error text are still there.
        QCOMPARE(log.count(QStringLiteral("\r\n")), 1);
        QCOMPARE(log.count(QLatin1Char('\n')), 1);
        QVERIFY2(log.contains(QStringLiteral("falla de prueba")) &&
                     log.contains(QStringLiteral("detalle de la falla")),
                 qPrintable(log));
    }

    // Answering No to the duplicate question shows only that question and leaves list 8 loaded.
    void duplicarRespondiendoNoNoHaceNada() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("8"));
        e.op().respuestas = {Respuesta::No};
        QTest::mouseClick(e.v().CmdDuplicar, Qt::LeftButton);
        QCOMPARE(e.op().mostrados.size(), size_t(1));
        QVERIFY(e.v().EsExistente);
        QCOMPARE(e.v().txtFields[0]->text(), QStringLiteral("   8"));
    }
};

// Runs every private slot of PruebaGrabacion; the .moc include supplies the meta-object code for
// the class declared in this file.
QTEST_MAIN(PruebaGrabacion)
#include "test_grabacion.moc"
