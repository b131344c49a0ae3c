// Amounts, rates and commissions typed by the clerk: a text that does not read as a number is
// refused where it is typed and again at F2, with the entry selected, and never stored as 0.
#include "ApoyoTarifas.h"
#include "platform/NumeroTecleado.h"
#include <QScopeGuard>

namespace {

// The refusal text every refused entry must produce, both when confirmed where typed and again at
// F2; an accepted entry must produce no text at all.
const QString kNoNumerico = QStringLiteral("El campo debe ser numerico");

// Where the text is typed: a destination cell of the grid, the VAT rate or a commission box.
enum Lugar { Celda = 0, Iva = 2, Comision = 4 };

} // namespace

// Checks typed numbers in three layers: the bare reading by LeerNumeroTecleado and
// NumeroAceptable, the same texts typed into the editor window and saved with F2, and thousands
// under an Argentine Spanish locale.
class PruebaImportesTecleados : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the text, the expected state as an int (the enum cast so it fits a table
    // column) and the value; refused and empty texts both expect 0.0, so only the state column
    // tells them apart.
    void lectura_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("estado"); // NumeroTecleado::Estado
        QTest::addColumn<double>("valor");
        const int vacio = int(NumeroTecleado::Estado::Vacio);
        const int numero = int(NumeroTecleado::Estado::Numero);
        const int rechazado = int(NumeroTecleado::Estado::Rechazado);
        // One dot before a comma reads as thousands then decimals: 1.234,56 gives 1234.56; a lone
        // dot before two digits (12.5) is a decimal, while repeated groups of three (1.234.567)
        // are thousands.
        QTest::newRow("regional") << "1.234,56" << numero << 1234.56;
        QTest::newRow("coma decimal") << "12,50" << numero << 12.5;
        QTest::newRow("punto decimal") << "12.5" << numero << 12.5;
        QTest::newRow("exponente") << "1e5" << numero << 100000.0;
        QTest::newRow("miles con punto") << "1.234.567" << numero << 1234567.0;
        QTest::newRow("negativo con blancos") << " -3 " << numero << -3.0;
        // Empty and all-blank texts are Vacio rather than Rechazado, so NumeroAceptable still
        // accepts them.
        QTest::newRow("vacio") << "" << vacio << 0.0;
        QTest::newRow("blancos") << "   " << vacio << 0.0;
        QTest::newRow("letra O") << "125O" << rechazado << 0.0;
        QTest::newRow("blanco interior") << "1 250" << rechazado << 0.0;
        QTest::newRow("signo pesos") << "$100" << rechazado << 0.0;
        QTest::newRow("signo al final") << "100-" << rechazado << 0.0;
        QTest::newRow("dos puntos") << "12.5.0" << rechazado << 0.0;
        QTest::newRow("dos signos") << "--5" << rechazado << 0.0;
        QTest::newRow("sentencia") << "21; DROP TABLE x" << rechazado << 0.0;
        // Ten thousand nines and 1e300 must be refused rather than read as huge values.
        QTest::newRow("diez mil cifras") << QString(10000, QLatin1Char('9')) << rechazado << 0.0;
        QTest::newRow("fuera de rango") << "1e300" << rechazado << 0.0;
    }
    void lectura() {
        QFETCH(QString, texto);
        QFETCH(int, estado);
        QFETCH(double, valor);
        const NumeroTecleado n = LeerNumeroTecleado(texto);
        QCOMPARE(int(n.estado), estado);
        QCOMPARE(n.valor, valor);
        // NumeroAceptable must agree with the reading: true for Vacio and Numero, false only for
        // Rechazado.
        QCOMPARE(NumeroAceptable(texto), estado != int(NumeroTecleado::Estado::Rechazado));
    }

    // Typed, confirmed with Enter, then saved with F2: refused both times (nothing stored), or
    // stored as the number it reads.
    void enLaVentana_data() {
        QTest::addColumn<int>("lugar");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("guardado"); // "" when refused
        // An empty guardado marks a refused text; an empty typed text is not refused and saves as
        // 0.
        const struct {
            const char* texto;
            const char* guardado;
        } celdas[] = {{"125O", ""},
                      {"1 250", ""},
                      {"$100", ""},
                      {"100-", ""},
                      {"12.5.0", ""},
                      {"--5", ""},
                      {"1.234,56", "1234.56"},
                      {"12,50", "12.5"},
                      {"12.5", "12.5"},
                      {"1e5", "100000"},
                      {"", "0"}};
        for (const auto& c : celdas)
            QTest::newRow(qPrintable(QStringLiteral("celda ") + QString::fromLatin1(c.texto)))
                << int(Celda) << QString::fromLatin1(c.texto) << QString::fromLatin1(c.guardado);
        QTest::newRow("celda diez mil cifras")
            << int(Celda) << QString(10000, QLatin1Char('9')) << "";
        QTest::newRow("iva abc") << int(Iva) << "abc"
                                 << "";
        QTest::newRow("iva sentencia") << int(Iva) << "21; DROP TABLE x"
                                       << "";
        QTest::newRow("iva 21") << int(Iva) << "21"
                                << "21";
        QTest::newRow("comision abc") << int(Comision) << "abc"
                                      << "";
        QTest::newRow("comision sentencia") << int(Comision) << "21; DROP TABLE x"
                                            << "";
        QTest::newRow("comision 12,5") << int(Comision) << "12,5"
                                       << "12.5";
    }
    void enLaVentana() {
        QFETCH(int, lugar);
        QFETCH(QString, texto);
        QFETCH(QString, guardado);
        const bool rechazado = guardado.isEmpty();
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("30"));
        // Row 1 gets threshold 10, the key the saved band is looked up under at the end.
        e.escribirCelda(1, 0, QStringLiteral("10"));
        const int destino = 2;
        if (lugar == Celda) {
            e.g().SetCelda(1, destino);
            e.g().setFocus();
            // Space opens the cell editor, the text goes into TxtEdit and Return confirms it.
            e.tecla(Qt::Key_Space);
            e.v().TxtEdit->setText(texto);
            e.tecla(Qt::Key_Return);
            // A refused entry keeps the editor open on its cell.
            QCOMPARE(e.v().EditorVisible(), rechazado);
            QCOMPARE(e.g().Row(), 1);
            if (rechazado) QCOMPARE(e.g().Col(), destino);
        } else {
            // Lugar values 2 and 4 index txtFields: a refused box keeps the focus, an accepted one
            // passes it to the next box (3 or 5).
            e.confirmarCaja(lugar, texto);
            QCOMPARE(QApplication::focusWidget(),
                     e.v().txtFields[static_cast<size_t>(rechazado ? lugar : lugar + 1)]);
        }
        QCOMPARE(e.textos(), rechazado ? QStringList{kNoNumerico} : QStringList());

        // At F2 the text, wherever it got to, is refused again and selected.
        e.op().mostrados.clear();
        if (lugar == Celda) {
            // The editor is closed without confirming and the raw text is put straight into the
            // grid, so F2 meets the text Enter refused; the cursor is moved to column 0 so F2 must
            // bring it back to the offending cell.
            e.v().CerrarEditor(false);
            e.g().SetTextMatrix(1, destino, texto);
            e.g().SetCelda(1, 0);
        }
        e.tecla(Qt::Key_F2);
        if (rechazado) {
            QCOMPARE(e.textos(), QStringList{kNoNumerico});
            // The id is padded to four characters; no header row and no bands for it shows that
            // the refused save wrote nothing.
            QCOMPARE(e.contar(QStringLiteral("SELECT COUNT(*) FROM V_TA_TAREAS WHERE IdTarea = "
                                             "'  30'")),
                     0);
            QCOMPARE(e.bandas(QStringLiteral("  30")).size(), 0);
            if (lugar == Celda) {
                QCOMPARE(e.g().Row(), 1);
                QCOMPARE(e.g().Col(), destino);
                QCOMPARE(e.g().TextMatrix(1, destino), texto);
            } else {
                QLineEdit* caja = e.v().txtFields[static_cast<size_t>(lugar)];
                QCOMPARE(QApplication::focusWidget(), caja);
                QCOMPARE(caja->selectedText(), texto);
            }
            return;
        }
        // On failure the shown texts, joined by |, become the failure message.
        QVERIFY2(e.op().mostrados.empty(), qPrintable(e.textos().join(QLatin1Char('|'))));
        if (lugar == Celda) {
            // The last four characters of the destination's header cell are its key in the band
            // map.
            const QString dest = e.g().TextMatrix(0, destino).right(4);
            // Row 1 took the letter "A": the amount is a Banda.
            QCOMPARE(e.bandas(QStringLiteral("  30")).value({dest, 10.0}).first,
                     guardado.toDouble());
        } else {
            const QString columna =
                lugar == Iva ? QStringLiteral("TasaIVA") : QStringLiteral("ComisionPorc");
            QCOMPARE(e.cabecera(QStringLiteral("  30"), columna).toDouble(), guardado.toDouble());
        }
    }

    // Under Spanish conventions a quantity, an amount and a commission typed with thousands are
    // saved as thousands; an amount with five decimals is refused as such where it is typed.
    void milesEnFormaEspanola() {
        const QLocale antes;
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        // QCOMPARE returns early on failure, so the guard is what restores the default locale for
        // the tests that follow.
        const auto restaurar = qScopeGuard([&] { QLocale::setDefault(antes); });
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("30"));
        // Box 5 reads 1.500 as 1500 and saves it as ComisionImporte.
        e.confirmarCaja(5, QStringLiteral("1.500"));
        e.escribirCelda(1, 0, QStringLiteral("1.500"));
        e.escribirCelda(1, 2, QStringLiteral("2.000,5"));
        QCOMPARE(e.textos(), QStringList());
        // Five decimals are refused with the decimal-limit message and the editor stays open;
        // closing it unconfirmed leaves only the accepted values for F2.
        e.escribirCelda(1, 3, QStringLiteral("0,00001"));
        QCOMPARE(e.textos(), QStringList{QStringLiteral("El campo admite hasta 4 decimales")});
        QVERIFY(e.v().EditorVisible());
        e.v().CerrarEditor(false);
        e.op().mostrados.clear();
        e.tecla(Qt::Key_F2);
        QVERIFY2(e.op().mostrados.empty(), qPrintable(e.textos().join(QLatin1Char('|'))));
        const QString dest = e.g().TextMatrix(0, 2).right(4);
        // Threshold 1.500 gave key 1500.0 and 2.000,5 gave amount 2000.5.
        QCOMPARE(e.bandas(QStringLiteral("  30")).value({dest, 1500.0}).first, 2000.5);
        QCOMPARE(e.cabecera(QStringLiteral("  30"), QStringLiteral("ComisionImporte")).toDouble(),
                 1500.0);
    }
};

QTEST_MAIN(PruebaImportesTecleados)
#include "test_importes_tecleados.moc"
