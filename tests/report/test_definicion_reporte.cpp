// The report definition format: files that are not ours or are badly written are refused with a
// message naming them (and the line), never a crash; a minimal definition prints, and a table
// with totals adds them up. The printing cases run on SQLite and on PostgreSQL
// (VQ_PRUEBA_AMBOS_MOTORES).
#include "ApoyoReporte.h"
#include "SesionDePrueba.h"
#include "platform/ErrorVq.h"
#include "report/DefinicionReporte.h"
#include "report/MaquetaReporte.h"
#include "report/ReporteVq.h"
#include <QTemporaryDir>
#include <QtTest>

using namespace apoyo_reporte;

namespace {

// Every definition text below starts with these two lines, so its own lines count from 3 in the
// expected messages.
const QByteArray Cabecera = "[Informe]\nFormato = VQ-INFORME 1\n";

// Returns the full path, or an empty string when the file cannot be opened. What write returns is
// not checked.
QString Escribir(const QString& carpeta, const QString& nombre, const QByteArray& contenido) {
    const QString ruta = QDir(carpeta).filePath(nombre);
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) return QString();
    f.write(contenido);
    return ruta;
}

// The whole message for a file without the required header, built from the path exactly as the
// reader receives it.
QString NoEsNuestro(const QString& ruta) {
    return QStringLiteral("El archivo ") + ruta +
           QStringLiteral(" no es una definición de informe de este programa: debe comenzar con "
                          "la sección [Informe] y la línea \"Formato = VQ-INFORME 1\".");
}

} // namespace

class PruebaDefinicionReporte : public QObject {
    Q_OBJECT
private slots:
    // With the Argentine Spanish default locale, amounts print with "." for thousands and "," for
    // decimals, as in "16.341,25" at the end.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina)); }

    // The text of a definition and the start of the message it gets ("" when it is valid).
    void lectura_data() {
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<QString>("mensaje");
        const QByteArray datos = "[Datos]\nTabla = VT_TARIFASENCO\n";
        const QByteArray columna = "[Columna]\nCampo = IDTAREA\n";
        const QString linea =
            QStringLiteral("Error en la definición de informe prueba.rpt, línea %1: ");
        QTest::newRow("minima") << Cabecera + datos + columna << "";
        QTest::newRow("texto cualquiera")
            << QByteArray("Hola, esto no es un informe.\n") << NoEsNuestro("prueba.rpt");
        // The length is given explicitly so the zero bytes stay inside the array instead of ending
        // the literal.
        QTest::newRow("binario de un disenador")
            << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00\x00\x3E\x00", 12)
            << NoEsNuestro("prueba.rpt");
        // Even when it starts with [Informe], this text is refused as not ours, like the one with
        // no Formato line.
        QTest::newRow("latin1 sin marca")
            << QByteArray("[Informe]\nTitulo = A\xF1o\n") << NoEsNuestro("prueba.rpt");
        QTest::newRow("sin Formato")
            << QByteArray("[Informe]\nTitulo = X\n") + datos + columna << NoEsNuestro("prueba.rpt");
        QTest::newRow("otra version") << QByteArray("[Informe]\nFormato = VQ-INFORME 2\n") + datos
                                      << linea.arg(2) + "formato no admitido";
        QTest::newRow("clave desconocida")
            << Cabecera + "Titulo = T\nColor = rojo\n" + datos + columna
            << linea.arg(4) + "clave desconocida \"Color\" en [Informe]";
        QTest::newRow("seccion desconocida") << Cabecera + datos + "[Graficos]\nTipo = torta\n"
                                             << linea.arg(5) + "sección desconocida [Graficos]";
        QTest::newRow("sin datos") << Cabecera + columna << linea.arg(3) + "falta [Datos]";
        QTest::newRow("sin cuerpo") << Cabecera + datos << linea.arg(3) + "falta el cuerpo";
        QTest::newRow("dos cuerpos")
            << Cabecera + datos + columna +
                   "[Matriz]\nFilas = CANTIDAD_HASTA\nColumnas = CODIGO_DESTINO\nValor = VALOR\n"
            << linea.arg(7) + "el cuerpo es [Matriz] o [Columna], no ambos";
        QTest::newRow("matriz sin valor")
            << Cabecera + datos + "[Matriz]\nFilas = CANTIDAD_HASTA\nColumnas = CODIGO_DESTINO\n"
            << linea.arg(5) + "la matriz necesita Filas, Columnas y Valor";
        QTest::newRow("llave sin cerrar")
            << Cabecera + datos + columna + "[Encabezado]\nIzquierda = {NombreEmpresa\n"
            << linea.arg(8) + "falta la llave de cierre";
        QTest::newRow("formato desconocido")
            << Cabecera + datos + columna + "[Pie]\nDerecha = {Pagina:romano}\n"
            << linea.arg(8) + "formato desconocido: romano";
        QTest::newRow("campo con blanco") << Cabecera + datos + "[Columna]\nCampo = ID TAREA\n"
                                          << linea.arg(6) + "nombre de campo no válido: ID TAREA";
        QTest::newRow("sentencia que no es SELECT")
            << Cabecera +
                   "[Datos]\nTabla = VT_TARIFASENCO\nSentencia = DELETE FROM PORTEZONAENCO\n" +
                   columna
            << linea.arg(5) + "la sentencia debe ser un único SELECT";
        // A SELECT followed by ";" and a second statement is refused the same way, so starting
        // with SELECT is not enough.
        QTest::newRow("dos sentencias")
            << Cabecera +
                   "[Datos]\nTabla = VT_TARIFASENCO\nSentencia = SELECT * FROM X; "
                   "DELETE FROM PORTEZONAENCO\n" +
                   columna
            << linea.arg(5) + "la sentencia debe ser un único SELECT";
        QTest::newRow("linea sin igual") << Cabecera + datos + "[Columna]\nCampo IDTAREA\n"
                                         << linea.arg(6) + "se esperaba \"Clave = valor\"";
        QTest::newRow("medida mala") << Cabecera + datos + columna + "Ancho = mucho\n"
                                     << linea.arg(7) + "medida no válida: mucho";
        // Lines starting with ";" or "#" are skipped, and the indented line continues Sentencia.
        // lectura then expects the value joined with a single space.
        QTest::newRow("continuacion de linea y comentarios")
            << Cabecera +
                   "; comentario\n[Datos]\nTabla = VT_TARIFASENCO\nSentencia = SELECT *\n"
                   "   FROM VT_TARIFASENCO\n# otro\n" +
                   columna
            << "";
    }
    void lectura() {
        QFETCH(QByteArray, texto);
        QFETCH(QString, mensaje);
        // An accepted text must yield table VT_TARIFASENCO and the single field IDTAREA. A refused
        // one must throw ExcepcionVq whose description begins with the expected text; only that
        // prefix is compared.
        try {
            const DefinicionReporte d =
                LeerDefinicionReporteTexto(texto, QStringLiteral("prueba.rpt"));
            QVERIFY2(mensaje.isEmpty(), "accepted");
            QCOMPARE(d.tabla, QStringLiteral("VT_TARIFASENCO"));
            QCOMPARE(d.CamposUsados(), QStringList{"IDTAREA"});
            // Among the accepted rows, only the continuation row has a Sentencia, so the check
            // applies just there.
            if (!d.sentencia.isEmpty())
                QCOMPARE(d.sentencia, QStringLiteral("SELECT * FROM VT_TARIFASENCO"));
        } catch (const ExcepcionVq& e) {
            // An exception for a row expected to be valid fails here, showing the description.
            QVERIFY2(!mensaje.isEmpty(), qPrintable(e.error.descripcion));
            QVERIFY2(e.error.descripcion.startsWith(mensaje), qPrintable(e.error.descripcion));
        }
    }

    // Measures that leave no room to print are refused with their line: a margin that leaves no
    // body (once, 352 blank pages), a matrix or table column wider than the body (once, thresholds
    // printed without their amounts). A4 is 209.9 x 297 mm (595 x 842 points).
    void medidas_data() {
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<QString>("mensaje");
        const QByteArray datos = "[Datos]\nTabla = VT_TARIFASENCO\n";
        const QByteArray matriz = "[Matriz]\nFilas = CANTIDAD_HASTA\nColumnas = CODIGO_DESTINO\n"
                                  "Valor = IMPORTE\n";
        const QString linea =
            QStringLiteral("Error en la definición de informe prueba.rpt, línea %1: ");
        const QString margen = QStringLiteral("el margen deja la página sin lugar.");
        const QString columna = QStringLiteral("la columna no cabe en la página.");
        QTest::newRow("margen de 600 mm")
            << Cabecera + "Margen = 600\n" + datos + matriz << linea.arg(3) + margen;
        QTest::newRow("margen que se come el ancho")
            << Cabecera + "Margen = 105\n" + datos + matriz << linea.arg(3) + margen;
        QTest::newRow("margen que se come el alto")
            << Cabecera + "Orientacion = Horizontal\nMargen = 100\n" + datos + matriz
            << linea.arg(4) + margen;
        QTest::newRow("margen holgado") << Cabecera + "Margen = 40\n" + datos + matriz << "";
        QTest::newRow("columnas de la matriz de 1000 mm")
            << Cabecera + datos + matriz + "AnchoColumnas = 1000\n"
            << linea.arg(9) + columna;
        QTest::newRow("columna de filas de la matriz")
            << Cabecera + datos + matriz + "AnchoFilas = 195\n"
            << linea.arg(9) + columna;
        // 100 mm for the rows plus 95 mm for the mark is 195 mm, the same total that AnchoFilas
        // alone is refused with above.
        QTest::newRow("marca de la matriz")
            << Cabecera + datos + matriz + "AnchoFilas = 100\nMarca = AV\nAnchoMarca = 95\n"
            << linea.arg(11) + columna;
        QTest::newRow("matriz justa")
            << Cabecera + datos + matriz + "AnchoFilas = 100\nAnchoColumnas = 89\n"
            << "";
        QTest::newRow("la segunda columna de la tabla se sale")
            << Cabecera + datos + "[Columna]\nCampo = IDTAREA\nAncho = 150\n" +
                   "[Columna]\nCampo = DESTINO\nAncho = 41\n"
            << linea.arg(10) + columna;
        QTest::newRow("columna sin Ancho que no cabe")
            << Cabecera + "Margen = 95\n" + datos + "[Columna]\nCampo = IDTAREA\n"
            << linea.arg(6) + columna;
        QTest::newRow("tabla que casi llena el ancho")
            << Cabecera + datos + "[Columna]\nCampo = IDTAREA\nAncho = 94\n" +
                   "[Columna]\nCampo = DESTINO\nAncho = 95\n"
            << "";
    }
    void medidas() {
        QFETCH(QByteArray, texto);
        QFETCH(QString, mensaje);
        // Reading stays outside the try, so every row here must parse. Only VerificarMedidas may
        // throw, and its whole message must match exactly.
        const DefinicionReporte d = LeerDefinicionReporteTexto(texto, QStringLiteral("prueba.rpt"));
        try {
            MaquetaReporte(d).VerificarMedidas();
            QVERIFY2(mensaje.isEmpty(), "accepted");
        } catch (const ExcepcionVq& e) {
            QCOMPARE(e.error.descripcion, mensaje);
        }
    }

    // The shipped definition reads, with what the tariff report relies on.
    void definicionIncluida() {
        // Without a try, a refusal of the shipped definition or of its measures fails this test.
        const DefinicionReporte d =
            LeerDefinicionReporteTexto(DefinicionIncluida(QStringLiteral("rp_TARIFASENCO")),
                                       QStringLiteral("rp_TARIFASENCO.rpt"));
        QCOMPARE(d.tabla, QStringLiteral("VT_TARIFASENCO"));
        QCOMPARE(d.campoGrupo, QStringLiteral("IDTAREA"));
        QVERIFY(d.esMatriz);
        QCOMPARE(d.matriz.campoFilas, QStringLiteral("CANTIDAD_HASTA"));
        QCOMPARE(d.matriz.campoColumnas, QStringLiteral("CODIGO_DESTINO"));
        QCOMPARE(d.matriz.tituloFilas, QStringLiteral("Cant. Hasta"));
        QCOMPARE(d.matriz.tituloMarca, QStringLiteral("A o V"));
        QVERIFY(d.horizontal);
        QVERIFY(d.sentencia.contains(QStringLiteral("FROM VT_TARIFASENCO v")));
        MaquetaReporte(d).VerificarMedidas();
    }

    // Printing: a foreign or broken file gives its message and no PDF; a minimal one prints;
    // totals add up per group and for the report.
    void impresion() {
        // When the base's engine cannot be reached, the test is skipped with the reason the base
        // gives.
        BaseDePrueba base;
        if (!base.disponible()) QSKIP(qPrintable(base.motivo()));
        // List "  20" and its nine bands are inserted before the session opens.
        CrearListaPrueba(base);
        SesionDePrueba s(base);
        QVERIFY(s.abrir());
        ReporteVq reporte(s.ctx);
        QTemporaryDir salida;
        const QString pdf = salida.filePath(QStringLiteral("salida.pdf"));

        // A file with the same leading bytes as the binary row above, padded with 600 zero bytes.
        const QString ajeno =
            Escribir(base.carpeta(), QStringLiteral("ajeno.rpt"),
                     QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\0'));
        // The refusal shows one critical notice titled "Aviso al Operador", and no PDF is created.
        QVERIFY(!reporte.ExportarPdf(ajeno, QString(), {}, pdf));
        QCOMPARE(s.operador.mostrados.size(), size_t(1));
        QCOMPARE(s.operador.mostrados.back().texto, NoEsNuestro(ajeno));
        QCOMPARE(s.operador.mostrados.back().titulo, QStringLiteral("Aviso al Operador"));
        QCOMPARE(s.operador.mostrados.back().botones, Botones::Aceptar | Botones::Critico);
        QVERIFY(!QFile::exists(pdf));

        // A missing file gets its own message, not the one for files that are not ours.
        const QString falta = QDir(base.carpeta()).filePath(QStringLiteral("no_existe.rpt"));
        QVERIFY(!reporte.ExportarPdf(falta, QString(), {}, pdf));
        QCOMPARE(s.operador.mostrados.back().texto,
                 QStringLiteral("No se encuentra el archivo de informe %1.").arg(falta));

        // A field the data do not have.
        const QString sinCampo = Escribir(base.carpeta(), QStringLiteral("sin_campo.rpt"),
                                          Cabecera + "[Datos]\nTabla = VT_TARIFASENCO\n"
                                                     "[Columna]\nCampo = PRECIO\n");
        // A field the data lack is reported with the field and the file's path.
        QVERIFY(!reporte.ExportarPdf(sinCampo, QString(), {}, pdf));
        QCOMPARE(
            s.operador.mostrados.back().texto,
            QStringLiteral("El campo PRECIO no está en los datos del informe %1.").arg(sinCampo));
        // A formula on another table.
        const QString minima = Escribir(base.carpeta(), QStringLiteral("minima.rpt"),
                                        Cabecera + "[Datos]\nTabla = VT_TARIFASENCO\n"
                                                   "[Columna]\nCampo = IDTAREA\n");
        // The formula names portezonaenco, not the definition's table, so the export is refused
        // and no PDF appears.
        QVERIFY(
            !reporte.ExportarPdf(minima, QStringLiteral("{portezonaenco.idtarea} = '1'"), {}, pdf));
        QVERIFY(s.operador.mostrados.back().texto.startsWith(
            QStringLiteral("La fórmula de selección nombra la tabla portezonaenco")));
        QVERIFY(!QFile::exists(pdf));
        // The count of notices so far. The successful exports below must add none.
        const size_t avisos = s.operador.mostrados.size();

        QVERIFY(reporte.ExportarPdf(minima, QStringLiteral("{vt_tarifasenco.idtarea} = '  20'"), {},
                                    pdf));
        QCOMPARE(s.operador.mostrados.size(), avisos);
        QCOMPARE(PaginasPdf(pdf), 1);
        const QStringList lineas = TextoPdf(pdf).split(u'\n', Qt::SkipEmptyParts);
        // Nine lines holding only "20", one for each of the nine BandasPrueba rows, with the code
        // printed without its leading blanks.
        QCOMPARE(lineas.filter(QRegularExpression(QStringLiteral("^\\s*20\\s*$"))).size(), 9);

        // The rows are grouped by IDTAREA under a title built from the padded code and the
        // NombreEmpresa parameter. BANDA is printed as an amount and totalled.
        const QString totales = Escribir(
            base.carpeta(), QStringLiteral("totales.rpt"),
            Cabecera +
                "TituloTotal = Suma\n[Datos]\nTabla = VT_TARIFASENCO\nOrden = CANTIDAD_HASTA\n"
                "[Grupo]\nCampo = IDTAREA\nTitulo = Lista {IDTAREA:codigo} de {NombreEmpresa}\n"
                "[Columna]\nCampo = CODIGO_DESTINO\nTitulo = Destino\nAncho = 30\n"
                "[Columna]\nCampo = BANDA\nTitulo = Banda\nFormato = importe\n"
                "Alineacion = Derecha\nTotal = Si\n");
        // Two lists are selected. NombreEmpresa comes in as a parameter and fills the group
        // titles.
        QVERIFY(reporte.ExportarPdf(totales,
                                    QStringLiteral("{idtarea} = '  20' or {idtarea} = '   4'"),
                                    {QStringLiteral("NombreEmpresa = 'ACME'")}, pdf));
        QCOMPARE(s.operador.mostrados.size(), avisos);
        const QString texto = TextoPdf(pdf);
        QVERIFY(texto.contains(QStringLiteral("Lista 4 de ACME")));
        QVERIFY(texto.contains(QStringLiteral("Lista 20 de ACME")));
        // List 20's BANDA total is 1234.5 + 99 + 0.75 + 15000 + 7 = 16341.25 (the other four bands
        // are 0), printed as "16.341,25" on the first "Suma" line after "Lista 20".
        QCOMPARE(Palabras(texto.section(QStringLiteral("Lista 20"), 1)
                              .split(u'\n')
                              .filter(QStringLiteral("Suma"))
                              .first()),
                 (QStringList{"Suma", "16.341,25"}));
        // The grand total equals list 20's own, so list 4's rows add nothing to BANDA here.
        QVERIFY(texto.contains(QRegularExpression(QStringLiteral("Suma general\\s+16.341,25"))));
    }
};

// VQ_PRUEBA_AMBOS_MOTORES
QTEST_MAIN(PruebaDefinicionReporte)
#include "test_definicion_reporte.moc"
