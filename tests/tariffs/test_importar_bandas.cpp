// "Importar bandas…": how a sheet is read into grid rows (each problem of a sheet, the layouts a
// clerk's sheet may have) and the import through the window from a workbook written by the data
// sheet's export, one written by hand with openpyxl and text files as spreadsheets save them.
#include "ApoyoImportacion.h"
#include "ApoyoTarifas.h"
#include "Captura.h"
#include "CeldasGrilla.h"
#include "Modal.h"
#include "platform/Texto.h"
#include "tariffs/ImportacionBandas.h"
#include "tariffs/VentanaImportacion.h"
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

// Registers QList<QStringList> as a metatype so QTest::addColumn and QFETCH can carry whole sheets
// of rows in the problemas table.
Q_DECLARE_METATYPE(QList<QStringList>)

namespace {

// Joins the description, passed through TextoAncho with 50, and the code, passed through
// FormatoCodigo with 4, with one space between them. lecturaValida uses one of these as a column
// title, so a heading written the way this builds it must be recognised as its destination.
QString cabecera(const QString& descripcion, const QString& codigo) {
    return TextoAncho(descripcion, 50) + QLatin1Char(' ') + FormatoCodigo(codigo, 4);
}

// A grid of five destinations.
QStringList cabeceras() {
    // Five destinations with the codes 2, 3, 4, 9 and 12. lecturaValida names only the first four,
    // so it expects destinosAusentes to hold the code 12 alone, written as "  12".
    return {QStringLiteral("Cant. Hasta"),
            QStringLiteral("A o V"),
            cabecera(QStringLiteral("ROSARIO"), QStringLiteral("2")),
            cabecera(QStringLiteral("CÓRDOBA"), QStringLiteral("3")),
            cabecera(QStringLiteral("MENDOZA"), QStringLiteral("4")),
            cabecera(QStringLiteral("SALTA"), QStringLiteral("9")),
            cabecera(QStringLiteral("AÑATUYA"), QStringLiteral("12"))};
}

// Numbers the rows from 1 and counts empty rows without passing them to Fila, so the row numbers
// in messages match the sheet. In lecturaValida the empty second row still advances the count,
// which makes the title row row 3. Terminar is called once, after the last row.
ResultadoImportacion interpretar(const QList<QStringList>& filas) {
    InterpreteBandas i(cabeceras());
    int numero = 0;
    for (const QStringList& f : filas) {
        ++numero;
        if (!f.isEmpty()) i.Fila(numero, f);
    }
    return i.Terminar();
}

// A workbook a clerk made by hand: a title line, the titles on row 3 (a description, a code typed
// as a number, a description with its code), numbers as numbers and as regional text, rows out
// of order, a letter in lower case and one missing, an empty cell.
const char* const kLibroOpenpyxl = R"py(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Precios"
ws["A1"] = "Lista de precios 2026"
for c, v in enumerate(["Cant. Hasta", "A o V", "Rosario", 3, "MENDOZA (4)"], 1):
    ws.cell(row=3, column=c, value=v)
filas = [[5, "A", 1000, 1100.5, "1.234,56"],
         [10, "a", 1500, None, 1600],
         [2.5, "V", 40.25, 41, 42],
         ["25", None, 50, 51, 52.125]]
for f, fila in enumerate(filas, 4):
    for c, v in enumerate(fila, 1):
        if v is not None:
            ws.cell(row=f, column=c, value=v)
wb.save(sys.argv[1])
)py";

// The one message given when no row can be taken as the title row; it carries no row or column.
// The problemas table shares it.
const QString kSinTitulos =
    QStringLiteral("No se encontró la fila de títulos: ninguna columna nombra un destino de la "
                   "grilla por su código de 4 caracteres o por su descripción.");

} // namespace

// A Qt Test class: each private slot is a test, and each slot ending in _data supplies the rows
// for the slot of the same name.
class PruebaImportarBandas : public QObject {
    Q_OBJECT

private slots:
    // Every kind of problem, listed with its row and column; nothing is taken.
    void problemas_data() {
        QTest::addColumn<QList<QStringList>>("filas");
        QTest::addColumn<QStringList>("esperados");
        // A title row that every later case shares, for the problems that lie below the titles.
        const QStringList titulos{"Cant. Hasta", "A o V", "ROSARIO"};
        QTest::newRow("destino desconocido")
            << QList<QStringList>{{"Cant. Hasta", "A o V", "ROSARIO", "MORÓN"},
                                  {"5", "A", "1", "2"}}
            << QStringList{"Fila 1, columna D: «MORÓN» no es un destino de la grilla (se espera "
                           "su código de 4 caracteres o su descripción)."};
        // ROSARIO and "  2" both name destination 2, so the repeat is reported at column D and
        // cites column B. This sheet has no A o V column, and "3" is taken as a code.
        QTest::newRow("destino repetido")
            << QList<QStringList>{{"Cant. Hasta", "ROSARIO", "3", "  2"}, {"5", "1", "2", "3"}}
            << QStringList{"Fila 1, columna D: el destino ROSARIO (2) ya está en la columna B."};
        // Rows 2 and 3 both have data under the empty title, but only the first of them is
        // reported. A column without a destination gives one message, not one per row.
        QTest::newRow("columna sin titulo")
            << QList<QStringList>{{"Cant. Hasta", "A o V", "ROSARIO", ""},
                                  {"5", "A", "1", "9"},
                                  {"10", "A", "1", "8"}}
            << QStringList{"Fila 2, columna D: hay datos («9») en una columna sin destino en el "
                           "título."};
        QTest::newRow("umbral no numerico")
            << QList<QStringList>{titulos, {"diez", "A", "1"}}
            << QStringList{"Fila 2, columna A: el umbral «diez» no es un número."};
        // Each threshold that is not above zero gets its own message, so two bad rows give two
        // lines.
        QTest::newRow("umbral cero y negativo")
            << QList<QStringList>{titulos, {"0", "A", "1"}, {"-5", "A", "1"}}
            << QStringList{"Fila 2, columna A: el umbral «0» no es mayor que 0.",
                           "Fila 3, columna A: el umbral «-5» no es mayor que 0."};
        // "5,0" is read with a decimal comma and equals 5. The message cites row 2, where 5 first
        // appeared, and says nothing about row 3.
        QTest::newRow("umbral repetido")
            << QList<QStringList>{titulos, {"5", "A", "1"}, {"10", "A", "1"}, {"5,0", "A", "2"}}
            << QStringList{"Fila 4, columna A: el umbral «5,0» ya está en la fila 2."};
        // Row 3 has an amount but no threshold and is reported. Row 4 has only a letter and no
        // amounts, so it is passed over.
        QTest::newRow("importes sin umbral")
            << QList<QStringList>{titulos, {"5", "A", "1"}, {"", "A", "7"}, {"", "V"}}
            << QStringList{"Fila 3: tiene importes pero no umbral (columna A vacía)."};
        // A trailing character makes the whole cell fail. Amount messages also name the
        // destination of the column.
        QTest::newRow("importe no numerico")
            << QList<QStringList>{titulos, {"5", "A", "12,5x"}}
            << QStringList{"Fila 2, columna C (ROSARIO): «12,5x» no es un número."};
        // A cell of thousands of characters is quoted by its beginning and its length.
        QTest::newRow("importe de mil caracteres")
            << QList<QStringList>{titulos, {"5", "A", QString(1000, u'x')}}
            << QStringList{"Fila 2, columna C (ROSARIO): «xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx…» (1.000 "
                           "caracteres) no es un número."};
        // A negative amount gives a message of its own, different from a cell that is not a
        // number. Zero is accepted, as lecturaValida shows.
        QTest::newRow("importe negativo")
            << QList<QStringList>{titulos, {"5", "A", "-3"}}
            << QStringList{"Fila 2, columna C (ROSARIO): el importe «-3» es negativo."};
        // Only A or V are accepted. Lower case passes, as "v" in lecturaValida shows.
        QTest::newRow("letra invalida")
            << QList<QStringList>{titulos, {"5", "X", "1"}}
            << QStringList{"Fila 2, columna B: la letra «X» no es A (aforo) ni V (valor "
                           "unitario)."};
        QTest::newRow("sin titulos")
            << QList<QStringList>{{"Cant", "Zona 77"}, {"5", "1"}} << QStringList{kSinTitulos};
        // The title line is skipped and the titles are found on row 2. Within row 4 the letter and
        // amount problems come first, and the repeated threshold is reported after them.
        QTest::newRow("todos juntos")
            << QList<QStringList>{{"Lista de precios"},
                                  {"Cant. Hasta", "A o V", "ROSARIO", "MORÓN"},
                                  {"5", "A", "1"},
                                  {"5", "Q", "x"}}
            << QStringList{"Fila 2, columna D: «MORÓN» no es un destino de la grilla (se espera "
                           "su código de 4 caracteres o su descripción).",
                           "Fila 4, columna B: la letra «Q» no es A (aforo) ni V (valor "
                           "unitario).",
                           "Fila 4, columna C (ROSARIO): «x» no es un número.",
                           "Fila 4, columna A: el umbral «5» ya está en la fila 3."};
    }
    // Checks the messages in order, checks that totalProblemas matches their count, and checks
    // that an invalid result carries no rows at all.
    void problemas() {
        QFETCH(QList<QStringList>, filas);
        QFETCH(QStringList, esperados);
        const ResultadoImportacion r = interpretar(filas);
        QStringList textos;
        for (const ProblemaImportacion& p : r.problemas)
            textos << p.texto;
        QCOMPARE(textos, esperados);
        QCOMPARE(r.totalProblemas, int(esperados.size()));
        QVERIFY(!r.valido());
        QVERIFY(r.filas.empty());
    }

    // The layouts a sheet may have: a title line, destinations by code, description or both,
    // regional and plain numbers, rows out of order, letters missing or in lower case.
    void lecturaValida() {
        // The titles are on row 3, after a title line and an empty row. Destinations are given by
        // padded code, by a description in lower case, by a full heading and by a description with
        // its code in brackets.
        const ResultadoImportacion r = interpretar(
            {{"Tarifas 2026"},
             {},
             {"Cant. Hasta", "A o V", "  2", "córdoba", cabecera("MENDOZA", "4"), "SALTA (9)"},
             {"10", "", "1.234,56", "12.5", "7", ""},
             {"5", "v", "1,5", "", "0", "3"},
             {"2,5", "", "1e2"}});
        // On failure, shows the first problem's text so the cause is visible in the test log.
        QVERIFY2(r.valido(), qPrintable(r.problemas.empty() ? QString() : r.problemas[0].texto));
        // Four of the five grid destinations were matched. The fifth is listed as absent on the
        // next line.
        QCOMPARE(r.destinos, 4);
        QCOMPARE(r.destinosAusentes, QStringList{"  12"});
        // True because the sheet has an A o V column.
        QVERIFY(r.conLetra);
        QStringList filas;
        for (const auto& f : r.filas)
            filas << QStringList(f.begin(), f.end()).join(QLatin1Char('|'));
        // In threshold order; a row without a letter takes the one above it in the sheet.
        QCOMPARE(filas, QStringList({"2.5|V|100||||", "5|V|1.5||0|3|", "10|A|1234.56|12.5|7||"}));

        // Without an A/V column the rows are "A" from the first on.
        const ResultadoImportacion sin =
            interpretar({{"Cant. Hasta", "2", "3"}, {"1", "10", "11"}, {"2", "20", "21"}});
        // Here "2" and "3" are read as destination codes, and there is no letter column.
        QVERIFY(sin.valido());
        QVERIFY(!sin.conLetra);
        QCOMPARE(sin.filas.size(), size_t(2));
        // Row index 1 is threshold 2. Index 1 is its letter and index 3 is destination 3's amount,
        // "21".
        QCOMPARE(sin.filas[1][1], QStringLiteral("A"));
        QCOMPARE(sin.filas[1][3], QStringLiteral("21"));
    }

    // A workbook and a text file written by the data sheet's export of the editor's grid, read
    // back into a new list: the same grid; nothing saved before F2, the same bands after it.
    void exportacionIdaYVuelta_data() {
        // The export format travels as an int and is cast back to FormatoExportacion when
        // ExportarGrilla is called.
        QTest::addColumn<int>("formato");
        QTest::newRow("xlsx") << int(FormatoExportacion::Xlsx);
        QTest::newRow("csv") << int(FormatoExportacion::Csv);
    }
    void exportacionIdaYVuelta() {
        QFETCH(int, formato);
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        // One amount with decimals, to see it come back.
        e.g().SetTextMatrix(4, 3, QStringLiteral("190.25"));
        // This snapshot includes the edited cell, so the import must bring back 190.25 exactly.
        const QStringList original = FilasGrilla(e.g());
        QTemporaryDir carpeta;
        SalidaExportacion salida;
        salida.carpeta = carpeta.path();
        // Returning true without doing anything keeps the export from opening the written file.
        salida.abrirArchivo = [](const QString&) { return true; };
        const GrillaBandasExportable exportable(e.g());
        const QString archivo =
            ExportarGrilla(e.sesion->ctx, exportable, false, QString(), QString(), -1, -1, -1,
                           salida, FormatoExportacion(formato), e.ventana.get());
        QVERIFY(QFile::exists(archivo));

        // Cancelling leaves list 1, so the edited grid is not kept. List 40 is then opened as a
        // new list.
        e.barra().BotonClick(QStringLiteral("CANCELAR"));
        e.abrirLista(QStringLiteral("40"));
        QVERIFY(e.v().EsNueva);
        // Clears the earlier messages so that the count below covers only the import.
        e.op().mostrados.clear();
        // This is the file the next open-file request returns.
        e.op().archivos.push_back(archivo);
        QTest::mouseClick(e.v().CmdImportar, Qt::LeftButton);
        QCOMPARE(FilasGrilla(e.g()), original);
        // Exactly one message reports the count of thresholds and destinations taken.
        QCOMPARE(Mensajes(e.op()).size(), 1);
        QVERIFY2(
            Mensajes(e.op()).at(0).startsWith(QStringLiteral("Se importaron 4 umbrales para 16 "
                                                             "destinos desde ")),
            qPrintable(Mensajes(e.op()).at(0)));
        // Importing only fills the grid; list 40 has no stored bands until F2.
        QVERIFY(e.bandas(QStringLiteral("  40")).isEmpty());

        e.op().mostrados.clear();
        // F2 saves with no message. The stored bands then equal list 1's stored bands, with the
        // edited cell's value for destination 2 at threshold 100.
        e.tecla(Qt::Key_F2);
        QVERIFY2(Mensajes(e.op()).isEmpty(), qPrintable(Mensajes(e.op()).join(QLatin1Char('|'))));
        Bandas esperadas = e.bandas(QStringLiteral("   1"));
        esperadas[{QStringLiteral("   2"), 100.0}] = {0.0, 190.25};
        QCOMPARE(e.bandas(QStringLiteral("  40")), esperadas);
    }

    // A workbook written by hand (openpyxl: shared strings, numbers and texts, a title line, a
    // code typed as a number, rows out of order, an empty cell).
    void libroDeOpenpyxl() {
        Editor e;
        ABRIR_EDITOR(e);
        QTemporaryDir carpeta;
        const QString libro = carpeta.filePath(QStringLiteral("tarifas de Juan.xlsx"));
        // Runs the Python script with the workbook's path as its argument, and fails the test if
        // the script fails.
        QVERIFY(CorrerPython(QString::fromUtf8(kLibroOpenpyxl), {libro}));
        e.abrirLista(QStringLiteral("41"));
        e.op().archivos.push_back(libro);
        QTest::mouseClick(e.v().CmdImportar, Qt::LeftButton);
        // One title row plus the four data rows.
        QCOMPARE(e.g().Rows(), 5);
        // Reads the threshold, the letter and destinations 2 to 5. Destination 5 is not in the
        // workbook, so its cell stays empty.
        const auto fila = [&](int f) {
            return QStringList{e.g().TextMatrix(f, 0),
                               e.g().TextMatrix(f, 1),
                               e.g().TextMatrix(f, e.columnaDe(QStringLiteral("   2"))),
                               e.g().TextMatrix(f, e.columnaDe(QStringLiteral("   3"))),
                               e.g().TextMatrix(f, e.columnaDe(QStringLiteral("   4"))),
                               e.g().TextMatrix(f, e.columnaDe(QStringLiteral("   5")))};
        };
        // Rows come out sorted 2.5, 5, 10, 25. The number 3 typed as a title matches destination
        // 3. Row 25 has no letter and takes V from the row 2.5 above it in the sheet. "a" becomes
        // A, and the text "1.234,56" becomes 1234.56.
        QCOMPARE(fila(1), QStringList({"2.5", "V", "40.25", "41", "42", ""}));
        QCOMPARE(fila(2), QStringList({"5", "A", "1000", "1100.5", "1234.56", ""}));
        QCOMPARE(fila(3), QStringList({"10", "A", "1500", "", "1600", ""}));
        QCOMPARE(fila(4), QStringList({"25", "V", "50", "51", "52.125", ""}));
        // The message lists the destinations left empty by the import, beginning with 1, 5 and 6.
        QVERIFY(Mensajes(e.op()).at(0).contains(QStringLiteral("quedaron vacíos: 1, 5, 6,")));
        QVERIFY(e.bandas(QStringLiteral("  41")).isEmpty());
    }

    // Text files as spreadsheets save them.
    void textos_data() {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<QStringList>("esperadas"); // threshold|letter|dest 2|dest 3 per row
        // Comma-separated. The quoted "1,234.5" uses a comma for thousands, and the quoted "3" in
        // the titles is a destination code.
        QTest::newRow("coma y punto decimal") << QByteArray("Cant. Hasta,A o V,ROSARIO,\"3\"\r\n"
                                                            "5,A,\"1,234.5\",12.5\r\n"
                                                            "10,V,0.5,1e2\r\n")
                                              << QStringList{"5|A|1234.5|12.5", "10|V|0.5|100"};
        // Semicolons and a decimal comma. CÓRDOBA comes before "   2" in the file, so each
        // expected row shows destination 2's amount first. Row 10 has an empty CÓRDOBA cell, so it
        // ends in an empty field.
        QTest::newRow("punto y coma y coma decimal, Windows-1252")
            << QByteArray("\"Cant. Hasta\";\"A o V\";\"C\xd3RDOBA\";\"   2\"\r\n"
                          "5;A;1.234,56;12,5\r\n"
                          "10;A;;7\r\n")
            << QStringList{"5|A|12.5|1234.56", "10|A|7|"};
        // The last cell doubles its quotes, so it is read as a text holding quotes. "FALLA" marks
        // that a report is expected instead of rows.
        QTest::newRow("UTF-8 con marca, fin de linea LF, celdas entre comillas")
            << QByteArray("\xef\xbb\xbf\"Cant. Hasta\";\"A o V\";\"ROSARIO\";\"C\xc3\x93RDOBA\"\n"
                          "\"1,5\";\"v\";\"2\";\"\"\"3\"\"\"\n")
            << QStringList{"FALLA"};
        QTest::newRow("tabuladores")
            << QByteArray("Cant. Hasta\tA o V\t2\t3\n1\tA\t10\t11\n") << QStringList{"1|A|10|11"};
    }
    // Writes the bytes to a file and imports it. It then compares either the messages in the
    // report or the grid's rows.
    void textos() {
        QFETCH(QByteArray, contenido);
        QFETCH(QStringList, esperadas);
        Editor e;
        ABRIR_EDITOR(e);
        QTemporaryDir carpeta;
        const QString archivo = carpeta.filePath(QStringLiteral("bandas.csv"));
        QVERIFY(EscribirArchivo(archivo, contenido));
        e.abrirLista(QStringLiteral("42"));
        e.op().archivos.push_back(archivo);
        QStringList problemas;
        // If the import opens the report window, collects the third column of each problem row,
        // which holds the message text.
        auto espera = AlAbrirseModal([&](QWidget* w) {
            if (auto* v = qobject_cast<VentanaInformeImportacion*>(w))
                for (int f = 0; f < v->tblProblemas->rowCount(); ++f)
                    problemas << v->tblProblemas->item(f, 2)->text();
        });
        QTest::mouseClick(e.v().CmdImportar, Qt::LeftButton);
        if (esperadas == QStringList{"FALLA"}) {
            // A quoted cell holding quotes is a text: "3" between quotes is not an amount.
            QCOMPARE(problemas, QStringList{"Fila 2, columna D (CÓRDOBA): «\"3\"» no es un "
                                            "número."});
            return;
        }
        // Any report here fails the test, showing all its messages.
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(QLatin1Char('\n'))));
        QStringList filas;
        // Starts at 1 because row 0 of the grid holds the titles.
        for (int f = 1; f < e.g().Rows(); ++f)
            filas << QStringList{e.g().TextMatrix(f, 0), e.g().TextMatrix(f, 1),
                                 e.g().TextMatrix(f, e.columnaDe(QStringLiteral("   2"))),
                                 e.g().TextMatrix(f, e.columnaDe(QStringLiteral("   3")))}
                         .join(QLatin1Char('|'));
        QCOMPARE(filas, esperadas);
    }

    // A sheet with problems: the report lists them all, the grid stays as it was, nothing is
    // saved; a file that is not a workbook is refused with its reason.
    void informe() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        const QStringList antes = FilasGrilla(e.g());
        QTemporaryDir carpeta;
        const QString archivo = carpeta.filePath(QStringLiteral("precios nuevos.csv"));
        // Row 1 is a title line and row 2 holds the titles. MORÓN is unknown, and "2" repeats
        // ROSARIO. Row 4 has letter O in place of zeros, and row 5 repeats threshold 10 with a
        // negative amount. Row 6 has no threshold and row 7 has threshold 0, which gives seven
        // problems.
        QVERIFY(EscribirArchivo(archivo, QByteArray("Lista 1 de Juan\r\n"
                                                    "Cant. Hasta;A o V;ROSARIO;MORÓN;CÓRDOBA;2\r\n"
                                                    "5;A;1.000;;1.100\r\n"
                                                    "10;A;1.500;;1.6OO\r\n"
                                                    "10;V;-20;;30\r\n"
                                                    ";;40;;50\r\n"
                                                    "0;A;1;;1\r\n")));
        e.op().archivos.push_back(archivo);
        QString resumen;
        QStringList lineas;
        // Fails unless the window that opens is the import report. Records its summary and each
        // problem row as row|column|text, then captures the window.
        auto espera = AlAbrirseModal([&](QWidget* w) {
            auto* v = qobject_cast<VentanaInformeImportacion*>(w);
            QVERIFY(v);
            resumen = v->lblResumen->text();
            for (int f = 0; f < v->tblProblemas->rowCount(); ++f)
                lineas << v->tblProblemas->item(f, 0)->text() + QLatin1Char('|') +
                              v->tblProblemas->item(f, 1)->text() + QLatin1Char('|') +
                              v->tblProblemas->item(f, 2)->text();
            Capturar(v, QStringLiteral("importar_informe"));
        });
        QTest::mouseClick(e.v().CmdImportar, Qt::LeftButton);
        QCOMPARE(resumen, QStringLiteral("No se importó nada: precios nuevos.csv tiene 7 "
                                         "problemas. La grilla quedó como estaba. Corrija la "
                                         "planilla y vuelva a importarla."));
        QCOMPARE(lineas,
                 QStringList({"2|D|Fila 2, columna D: «MORÓN» no es un destino de la grilla (se "
                              "espera su código de 4 caracteres o su descripción).",
                              "2|F|Fila 2, columna F: el destino ROSARIO (2) ya está en la "
                              "columna C.",
                              "4|E|Fila 4, columna E (CÓRDOBA): «1.6OO» no es un número.",
                              "5|C|Fila 5, columna C (ROSARIO): el importe «-20» es negativo.",
                              "5|A|Fila 5, columna A: el umbral «10» ya está en la fila 4.",
                              "6|A|Fila 6: tiene importes pero no umbral (columna A vacía).",
                              "7|A|Fila 7, columna A: el umbral «0» no es mayor que 0."}));
        // A rejected sheet leaves the grid as it was and shows no message besides the report.
        QCOMPARE(FilasGrilla(e.g()), antes);
        QVERIFY(Mensajes(e.op()).isEmpty());

        const QString roto = carpeta.filePath(QStringLiteral("roto.xlsx"));
        // The file has a workbook's extension but not a workbook's content, so it is refused with
        // one message.
        QVERIFY(EscribirArchivo(roto, QByteArray("esto no es un libro")));
        e.op().archivos.push_back(roto);
        QTest::mouseClick(e.v().CmdImportar, Qt::LeftButton);
        QCOMPARE(Mensajes(e.op()).size(), 1);
        QVERIFY2(
            Mensajes(e.op()).at(0).startsWith(QStringLiteral("No se pudo leer roto.xlsx: no es un "
                                                             "libro .xlsx")),
            qPrintable(Mensajes(e.op()).at(0)));
        QCOMPARE(FilasGrilla(e.g()), antes);
        // Cancelling the file dialog does nothing.
        e.op().archivos.push_back(std::nullopt);
        // The open-file request returns nothing here, so no message is added.
        QTest::mouseClick(e.v().CmdImportar, Qt::LeftButton);
        QCOMPARE(Mensajes(e.op()).size(), 1);
        // After all three attempts, list 1's stored bands are still 64.
        QCOMPARE(e.bandas(QStringLiteral("   1")).size(), 64);
    }
};

// VQ_PRUEBA_AMBOS_MOTORES
QTEST_MAIN(PruebaImportarBandas)
#include "test_importar_bandas.moc"
