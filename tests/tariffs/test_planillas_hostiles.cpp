// Spreadsheets made to hurt the reader of "Importar bandas…": cells and texts longer than a
// spreadsheet cell holds, runs of blanks and tags that would be held whole, references beyond the
// last column, entities, a part that says it is huge, cells the reader cannot read as what they
// show; and a cancel seen at the row it is asked at. Workbooks are built part by part with libzip.
#include "ApoyoImportacion.h"
#include "platform/Citas.h"
#include "platform/Texto.h"
#include "tariffs/ImportacionBandas.h"
#include "tariffs/LecturaPlanilla.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <zip.h>

namespace {

const QByteArray kLibro =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"Hoja1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";

QByteArray relaciones(bool conTextos) {
    QByteArray r = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                   "<Relationships "
                   "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                   "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                   "officeDocument/2006/relationships/worksheet\" "
                   "Target=\"worksheets/sheet1.xml\"/>";
    if (conTextos)
        r += "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/"
             "officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    return r + "</Relationships>";
}

// A sheet part around `filas` (the <row> elements), with `antes` before the root element (a
// document type declaration).
QByteArray hoja(const QByteArray& filas, const QByteArray& antes = {}) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + antes +
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<sheetData>" +
           filas + "</sheetData></worksheet>";
}

QByteArray textos(const QByteArray& items, const QByteArray& antes = {}) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + antes +
           "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + items +
           "</sst>";
}

// A workbook of one sheet; `compartidos` empty: no shared strings part.
bool escribirLibro(const QString& ruta, const QByteArray& hojaXml,
                   const QByteArray& compartidos = {}) {
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) return false;
    const QByteArray rels = relaciones(!compartidos.isEmpty());
    const std::vector<std::pair<const char*, const QByteArray*>> partes{
        {"xl/workbook.xml", &kLibro},
        {"xl/_rels/workbook.xml.rels", &rels},
        {"xl/worksheets/sheet1.xml", &hojaXml},
        {"xl/sharedStrings.xml", &compartidos}};
    for (const auto& [nombre, datos] : partes) {
        if (datos->isEmpty()) continue;
        zip_source_t* fuente =
            zip_source_buffer(z, datos->constData(), static_cast<zip_uint64_t>(datos->size()), 0);
        if (!fuente || zip_file_add(z, nombre, fuente, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(fuente);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

// A cell with an inline string.
QByteArray texto(const char* ref, const QByteArray& t) {
    return QByteArray("<c r=\"") + ref + "\" t=\"inlineStr\"><is><t>" + t + "</t></is></c>";
}

QByteArray numero(const char* ref, const char* v) {
    return QByteArray("<c r=\"") + ref + "\"><v>" + v + "</v></c>";
}

// The titles of a small band sheet (Cant. Hasta, A o V, ROSARIO) and a band row 2 whose
// column C is `celda`.
QByteArray hojaConCelda(const QByteArray& celda, const QByteArray& antes = {}) {
    return hoja("<row r=\"1\">" + texto("A1", "Cant. Hasta") + texto("B1", "A o V") +
                    texto("C1", "ROSARIO") + "</row><row r=\"2\">" + numero("A2", "5") +
                    texto("B2", "A") + celda + "</row>",
                antes);
}

// What the reader gives: "fila: A=texto B!problema ..." per row, or "error: ..." at the end.
QStringList leer(const QString& ruta, int cancelarEnFila = 0) {
    QStringList r;
    std::atomic<bool> cancelar{false};
    std::atomic<int> avance{0};
    const ResultadoLectura lectura = LeerPlanilla(
        ruta,
        [&](int fila, const CeldasFila& celdas) {
            QStringList partes;
            for (const CeldaPlanilla& c : celdas)
                partes << LetraColumna(c.columna + 1) + (c.problema.isEmpty()
                                                             ? QLatin1Char('=') + c.texto
                                                             : QLatin1Char('!') + c.problema);
            r << QString::number(fila) + QStringLiteral(": ") + partes.join(QLatin1Char(' '));
            if (fila == cancelarEnFila) cancelar = true;
        },
        ControlLectura{&cancelar, &avance});
    if (lectura.cancelada) r << QStringLiteral("cancelada");
    if (!lectura.leida && !lectura.cancelada) r << QStringLiteral("error: ") + lectura.error;
    return r;
}

const QString kLargo = QStringLiteral("tiene un texto demasiado largo: una celda de planilla "
                                      "lleva a lo más 32.767 caracteres");

} // namespace

class PruebaPlanillasHostiles : public QObject {
    Q_OBJECT

private slots:
    // A cell quoted in a message: whole when short, its first characters and its length when
    // long, never a character cut in half, line ends as blanks.
    void citas_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("cita");
        QTest::newRow("corta") << "12,5x"
                               << "«12,5x»";
        QTest::newRow("justo el largo") << QString(30, u'A') << "«" + QString(30, u'A') + "»";
        QTest::newRow("una de mas")
            << QString(31, u'A') << "«" + QString(30, u'A') + "…» (31 caracteres)";
        QTest::newRow("enorme") << QString(1234567, u'x')
                                << "«" + QString(30, u'x') + "…» (1.234.567 caracteres)";
        // 29 letters and a character of two code units across the cut.
        const QString risa = QString::fromUtf8("\xF0\x9F\x98\x80");
        QTest::newRow("par sustituto en el corte")
            << QString(29, u'a') + risa + QStringLiteral("bbbb")
            << "«" + QString(29, u'a') + "…» (35 caracteres)";
        QTest::newRow("fines de linea") << "uno\r\ndos\ttres"
                                        << "«uno  dos tres»";
    }
    void citas() {
        QFETCH(QString, texto);
        QFETCH(QString, cita);
        QCOMPARE(CitaCelda(texto), cita);
    }

    // Sheets the reader stops with their reason, and sheets it reads in spite of their layout.
    void lectura_data() {
        QTest::addColumn<QByteArray>("hojaXml");
        QTest::addColumn<QByteArray>("compartidos");
        QTest::addColumn<QStringList>("esperado");
        const QByteArray titulos = "<row r=\"1\">" + texto("A1", "x") + "</row>";
        QTest::newRow("columna mas alla de XFD")
            << hoja(titulos + "<row r=\"2\">" + numero("BDWGM2", "1") + "</row>") << QByteArray()
            << QStringList{"1: A=x", "error: la celda «BDWGM2» está más allá de la última columna "
                                     "de una planilla (XFD): el libro está dañado"};
        QTest::newRow("fila mas alla de la ultima")
            << hoja("<row r=\"1048577\">" + numero("A1048577", "1") + "</row>") << QByteArray()
            << QStringList{"error: la fila «1048577» está más allá de la última de una planilla "
                           "(1.048.576): el libro está dañado"};
        // The last column is a column: a row holds only the cells it has.
        QTest::newRow("celda en XFD")
            << hoja("<row r=\"3\">" + numero("A3", "7") + numero("XFD3", "8") + "</row>")
            << QByteArray() << QStringList{"3: A=7 XFD=8"};
        QTest::newRow("blancos entre filas")
            << hoja(titulos + QByteArray(2 << 20, ' ') + "<row r=\"2\">" + numero("A2", "1") +
                    "</row>")
            << QByteArray()
            << QStringList{"1: A=x", "error: la parte xl/worksheets/sheet1.xml tiene más de "
                                     "1.048.576 blancos seguidos: el libro está dañado"};
        QTest::newRow("etiqueta enorme")
            << hoja(titulos + "<row r=\"2\" x=\"" + QByteArray(2 << 20, 'y') + "\"></row>")
            << QByteArray()
            << QStringList{"1: A=x", "error: la parte xl/worksheets/sheet1.xml tiene una etiqueta "
                                     "de más de 1.048.576 bytes: el libro está dañado"};
        QTest::newRow("texto de una celda de mas de 32767")
            << hoja(titulos + "<row r=\"2\">" + texto("B2", QByteArray(32768, 'z')) + "</row>")
            << QByteArray() << QStringList{"1: A=x", "error: la celda B2 " + kLargo};
        QTest::newRow("valor de varios megas")
            << hoja(titulos + "<row r=\"2\"><c r=\"C2\"><v>" + QByteArray(3 << 20, '9') +
                    "</v></c></row>")
            << QByteArray() << QStringList{"1: A=x", "error: la celda C2 " + kLargo};
        QTest::newRow("texto compartido de mas de 32767")
            << hoja("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>")
            << textos("<si><t>" + QByteArray(40000, 'A') + "</t></si>")
            << QStringList{"error: el texto compartido número 0 del libro " + kLargo};
        QTest::newRow("texto compartido de varios megas")
            << hoja("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c></row>")
            << textos("<si><t>a</t></si><si><t>" + QByteArray(3 << 20, 'A') + "</t></si>")
            << QStringList{"error: el texto compartido número 1 del libro " + kLargo};
        // Entities that expand into one another: a few bytes that would become gigabytes.
        QByteArray risas = "<!DOCTYPE worksheet [<!ENTITY a \"jajajajaja\">";
        for (char e = 'b'; e <= 'j'; ++e)
            risas += QByteArray("<!ENTITY ") + e + " \"" + QByteArray("&") + char(e - 1) + ";" +
                     QByteArray("&") + char(e - 1) + ";\">";
        risas += "]>";
        QTest::newRow("entidades encadenadas")
            << hoja(titulos + "<row r=\"2\"><c r=\"A2\" t=\"str\"><v>&j;</v></c></row>", risas)
            << QByteArray()
            << QStringList{"error: la parte xl/worksheets/sheet1.xml declara entidades que "
                           "remiten a otras (DOCTYPE): el libro no se lee"};
        QTest::newRow("entidad en una etiqueta")
            << hoja(titulos + "<row r=\"2\"><c r=\"A2\" t=\"&e;\"><v>1</v></c></row>",
                    "<!DOCTYPE worksheet [<!ENTITY e \"s\">]>")
            << QByteArray()
            << QStringList{"error: la parte xl/worksheets/sheet1.xml usa una entidad dentro de "
                           "una etiqueta: el libro está dañado"};
        // XML's own entities and character references are read as always.
        QTest::newRow("entidades propias")
            << hoja("<row r=\"1\">" + texto("A1", "A &amp; V &lt;&#233;&#x41;&gt;") + "</row>")
            << QByteArray() << QStringList{"1: A=A & V <éA>"};
        // Cells in any order, one repeated: in column order, the last one kept.
        QTest::newRow("celdas desordenadas")
            << hoja("<row r=\"4\">" + numero("C4", "3") + numero("A4", "1") + numero("C4", "9") +
                    "</row>")
            << QByteArray() << QStringList{"4: A=1 C=9"};
    }
    void lectura() {
        QFETCH(QByteArray, hojaXml);
        QFETCH(QByteArray, compartidos);
        QFETCH(QStringList, esperado);
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("libro.xlsx"));
        QVERIFY(escribirLibro(ruta, hojaXml, compartidos));
        QCOMPARE(leer(ruta), esperado);
    }

    // A part whose size, as the container gives it, passes what a sheet holds is refused before
    // a byte of it is decompressed.
    void parteQueDiceSerEnorme() {
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("bomba.xlsx"));
        QVERIFY(escribirLibro(ruta, hoja("<row r=\"1\">" + numero("A1", "1") + "</row>")));
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray datos = f.readAll();
        // The central directory's entry of the sheet: its uncompressed size made 3 GB.
        const QByteArray nombre = "xl/worksheets/sheet1.xml";
        qsizetype i = -1;
        for (qsizetype p = datos.indexOf("PK\x01\x02"); p >= 0;
             p = datos.indexOf("PK\x01\x02", p + 4))
            if (datos.mid(p + 46, nombre.size()) == nombre) i = p;
        QVERIFY(i >= 0);
        const quint32 tres = 3000000000u;
        for (int b = 0; b < 4; ++b)
            datos[i + 24 + b] = static_cast<char>((tres >> (8 * b)) & 0xFF);
        QVERIFY(f.seek(0));
        QCOMPARE(f.write(datos), datos.size());
        f.close();
        QCOMPARE(leer(ruta),
                 QStringList{"error: la parte xl/worksheets/sheet1.xml pasa de 1.024 MB "
                             "descomprimida, más de lo que lleva una planilla"});
    }

    // A part in UTF-16 (its declaration says so) is read as well as one in UTF-8.
    void parteEnUtf16() {
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("utf16.xlsx"));
        const QString xml = QString::fromUtf8(hoja("<row r=\"1\">" + texto("A1", "Año &amp; mes") +
                                                   numero("B1", "2,5") + "</row>"))
                                .replace(QStringLiteral("UTF-8"), QStringLiteral("UTF-16"));
        QByteArray utf16("\xFF\xFE", 2);
        utf16.append(reinterpret_cast<const char*>(xml.utf16()), xml.size() * 2);
        QVERIFY(escribirLibro(ruta, utf16));
        QCOMPARE(leer(ruta), QStringList{QStringLiteral("1: A=Año & mes B=2,5")});
    }

    // A cancel is seen at the row it was asked at, in a workbook and in a text file.
    void cancelarEnLaFila() {
        QTemporaryDir carpeta;
        QByteArray filas, csv;
        for (int f = 1; f <= 50; ++f) {
            const QByteArray n = QByteArray::number(f);
            filas +=
                "<row r=\"" + n + "\">" + numero(("A" + n).constData(), n.constData()) + "</row>";
            csv += n + ";1\r\n";
        }
        const QString libro = carpeta.filePath(QStringLiteral("filas.xlsx"));
        QVERIFY(escribirLibro(libro, hoja(filas)));
        const QString texto = carpeta.filePath(QStringLiteral("filas.csv"));
        QVERIFY(EscribirArchivo(texto, csv));
        QCOMPARE(leer(libro, 3), QStringList({"1: A=1", "2: A=2", "3: A=3", "cancelada"}));
        QCOMPARE(leer(texto, 3),
                 QStringList({"1: A=1 B=1", "2: A=2 B=1", "3: A=3 B=1", "cancelada"}));
    }

    // A text file: a cell longer than a spreadsheet cell stops the reading at its place; a
    // device is not read at all.
    void textoPlanoHostil() {
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("largo.csv"));
        QVERIFY(EscribirArchivo(ruta, "Cant. Hasta;A o V;ROSARIO\r\n5;A;\"" +
                                          QByteArray(1 << 20, 'A') + "\"\r\n"));
        QCOMPARE(leer(ruta), QStringList({"1: A=Cant. Hasta B=A o V C=ROSARIO",
                                          "error: la celda C2 " + kLargo}));
        const QString enlace = carpeta.filePath(QStringLiteral("cero.csv"));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), enlace));
        QCOMPARE(leer(enlace), QStringList{"error: no es un archivo común"});
    }

    // Cells the reader cannot read as what they show are problems of their cell in the import's
    // report, and nothing is imported; the entity is not resolved.
    void celdasIlegibles_data() {
        QTest::addColumn<QByteArray>("hojaXml");
        QTest::addColumn<QByteArray>("compartidos");
        QTest::addColumn<QString>("problema");
        const QString lugar = QStringLiteral("Fila 2, columna C (ROSARIO): la celda ");
        QTest::newRow("texto compartido inexistente")
            << hojaConCelda("<c r=\"C2\" t=\"s\"><v>7</v></c>") << textos("<si><t>x</t></si>")
            << lugar + "remite al texto compartido «7», que el libro no tiene.";
        QTest::newRow("formula sin resultado")
            << hojaConCelda("<c r=\"C2\"><f>SUM(A1:A2)</f></c>") << QByteArray()
            << lugar + "es una fórmula guardada sin su resultado (ábrala y guárdela con su "
                       "programa de planillas).";
        QTest::newRow("verdadero")
            << hojaConCelda("<c r=\"C2\" t=\"b\"><v>1</v></c>") << QByteArray()
            << lugar + "es un valor lógico (VERDADERO), no un número.";
        QTest::newRow("falso") << hojaConCelda("<c r=\"C2\" t=\"b\"><v>0</v></c>") << QByteArray()
                               << lugar + "es un valor lógico (FALSO), no un número.";
        QTest::newRow("entidad externa en la hoja")
            << hojaConCelda("<c r=\"C2\"><v>&secreto;</v></c>",
                            "<!DOCTYPE worksheet [<!ENTITY secreto SYSTEM \"SECRETO\">]>")
            << QByteArray() << lugar + "usa la entidad «secreto», que no se lee.";
        QTest::newRow("entidad externa en un texto compartido")
            << hojaConCelda("<c r=\"C2\" t=\"s\"><v>0</v></c>")
            << textos("<si><t>1&secreto;</t></si>",
                      "<!DOCTYPE sst [<!ENTITY secreto SYSTEM \"SECRETO\">]>")
            << lugar + "usa la entidad «secreto», que no se lee.";
        QTest::newRow("entidad interna")
            << hojaConCelda("<c r=\"C2\" t=\"str\"><v>&cien;</v></c>",
                            "<!DOCTYPE worksheet [<!ENTITY cien \"100\">]>")
            << QByteArray() << lugar + "usa la entidad «cien», que no se lee.";
    }
    void celdasIlegibles() {
        QFETCH(QByteArray, hojaXml);
        QFETCH(QByteArray, compartidos);
        QFETCH(QString, problema);
        QTemporaryDir carpeta;
        // The file an external entity names holds an amount: it must not become one.
        const QString secreto = carpeta.filePath(QStringLiteral("secreto.txt"));
        QVERIFY(EscribirArchivo(secreto, "777"));
        const QByteArray url = QUrl::fromLocalFile(secreto).toEncoded();
        const QString ruta = carpeta.filePath(QStringLiteral("libro.xlsx"));
        QVERIFY(escribirLibro(ruta, QByteArray(hojaXml).replace("SECRETO", url),
                              QByteArray(compartidos).replace("SECRETO", url)));
        const QStringList cabeceras{QStringLiteral("Cant. Hasta"), QStringLiteral("A o V"),
                                    TextoAncho(QStringLiteral("ROSARIO"), 50) +
                                        QStringLiteral("    2")};
        const Importacion i = ImportarPlanilla(ruta, cabeceras);
        QVERIFY2(i.lectura.leida, qPrintable(i.lectura.error));
        QStringList textosProblemas;
        for (const ProblemaImportacion& p : i.resultado.problemas)
            textosProblemas << p.texto;
        QCOMPARE(textosProblemas, QStringList{problema});
        QCOMPARE(i.resultado.problemas.front().tipo, ProblemaImportacion::CeldaIlegible);
        QCOMPARE(i.resultado.problemas.front().columna, 3);
        QVERIFY(!i.resultado.valido());
        QVERIFY(i.resultado.filas.empty());
    }
};

QTEST_MAIN(PruebaPlanillasHostiles)
#include "test_planillas_hostiles.moc"
