// VQ_PRUEBA_AMBOS_MOTORES
// Export of the data sheet, read back by an independent reader (openpyxl, Python's csv): the
// header's style and widths, numbers, dates and texts, hidden columns left out, a header-only
// sheet, the .csv form, "Exportar todo" streaming every row of the search (and leaving no file
// when cancelled), showing the file and the print preview.
#include "ApoyoPlanilla.h"
#include "Modal.h"
#include "data/Conexion.h"
#include "datasheet/LecturaFilas.h"
#include "datasheet/ModExportarExcel.h"
#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QToolBar>
#include <cmath>

namespace {

// Reads an exported file with tests/datasheet/leer_libro.py, run by the system's Python (the one
// Debian's python3-openpyxl belongs to).
QJsonObject leer(const QString& ruta) {
    QProcess python;
    const QString interprete = QFile::exists(QStringLiteral("/usr/bin/python3"))
                                   ? QStringLiteral("/usr/bin/python3")
                                   : QStringLiteral("python3");
    python.start(interprete,
                 {QStringLiteral(VQ_RAIZ_FUENTES "/tests/datasheet/leer_libro.py"), ruta});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QJsonObject celda(const QJsonObject& libro, int fila, int columna) {
    for (const QJsonValue v : libro[QStringLiteral("celdas")].toArray()) {
        const QJsonObject c = v.toObject();
        if (c[QStringLiteral("fila")].toInt() == fila &&
            c[QStringLiteral("columna")].toInt() == columna)
            return c;
    }
    return {};
}

QVariant valor(const QJsonObject& libro, int fila, int columna) {
    return celda(libro, fila, columna)[QStringLiteral("valor")].toVariant();
}
QString tipo(const QJsonObject& libro, int fila, int columna) {
    return celda(libro, fila, columna)[QStringLiteral("tipo")].toString();
}

// The width a spreadsheet stores for a column of `ancho` character units (5 pixels of padding
// on a 7-pixel digit).
double anchoGuardado(double ancho) {
    return std::round((std::floor(ancho * 7 + 0.5) + 5) / 7 * 100) / 100;
}

// A grid with fixed texts and widths.
struct GrillaFija : GrillaExportable {
    QStringList titulos;
    QList<int> anchos;
    std::vector<QStringList> filas;
    int Rows() const override { return static_cast<int>(filas.size()) + 1; }
    int Cols() const override { return static_cast<int>(titulos.size()); }
    QString TextArray(int c) const override { return titulos.value(c); }
    int ColWidth(int c) const override { return anchos.value(c); }
    QString TextMatrix(int f, int c) const override {
        return f == 0 ? titulos.value(c) : filas[static_cast<size_t>(f - 1)].value(c);
    }
};

QStringList archivosEn(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class PruebaExportar : public QObject {
    Q_OBJECT

    // EXPORTA: a code, texts with accents, apostrophes and ";", amounts of every sign, a date
    // kept as text and a column the sheet hides.
    static void preparar(Planilla& p) {
        p.base.ejecutar(QStringLiteral(
            "CREATE TABLE EXPORTA (ID integer PRIMARY KEY, CODIGO varchar(4), NOMBRE "
            "varchar(40), IMPORTE numeric(19,4), ALTA varchar(10), OCULTA varchar(10))"));
        p.base.ejecutar(QStringLiteral("INSERT INTO EXPORTA VALUES (1, '   1', 'Ñandú O''Brien; "
                                       "cía.', 12.5, '25/12/2023', 'x'), "
                                       "(2, '  12', 'Córdoba', 0, '01/02/2024', 'y'), (3, 'AB', "
                                       "'Línea \"dos\"', -5, '', 'z')"));
    }

private slots:
    // The worked example: number column, two fields and a hidden one, 20 rows.
    void ejemplo() {
        Planilla p(false);
        ABRIR_PLANILLA(p);
        GrillaFija g;
        g.titulos = {"", "CODIGO", "DESCRIPCION", "OCULTA"};
        g.anchos = {330, 900, 2700, 0};
        for (int i = 1; i <= 20; ++i)
            g.filas.push_back({QString::number(i), QStringLiteral("A%1").arg(i),
                               QStringLiteral("Artículo %1").arg(i), QStringLiteral("no")});
        SalidaExportacion salida;
        salida.carpeta = p.base.carpeta();
        QStringList abiertos;
        salida.abrirArchivo = [&](const QString& r) {
            abiertos << r;
            return true;
        };
        int previas = 0;
        salida.vistaPrevia = [&](const HojaImpresa& h, QWidget*) {
            ++previas;
            QCOMPARE(h.titulos, QStringList({"", "CODIGO", "DESCRIPCION"}));
            QCOMPARE(h.filas.size(), size_t(20));
        };
        const QString ruta =
            ExportarGrilla(p.sesion->ctx, g, true, QString(), QString(), -1, -1, -1, salida);
        QCOMPARE(abiertos, QStringList({ruta}));
        QCOMPARE(previas, 1);
        QVERIFY(ruta.endsWith(QLatin1String(".xlsx")));
        QCOMPARE(archivosEn(p.base.carpeta()).filter(QStringLiteral("Planilla de Datos")).size(),
                 1);
        const QJsonObject libro = leer(ruta);
        QCOMPARE(libro[QStringLiteral("filas")].toInt(), 21);
        const QJsonObject anchos = libro[QStringLiteral("anchos")].toObject();
        QCOMPARE(anchos[QStringLiteral("A")].toDouble(), anchoGuardado(330 / 90.0));
        QCOMPARE(anchos[QStringLiteral("B")].toDouble(), anchoGuardado(10));
        QCOMPARE(anchos[QStringLiteral("C")].toDouble(), anchoGuardado(30));
        QVERIFY(!anchos.contains(QStringLiteral("D")));
        for (int c = 1; c <= 3; ++c) {
            const QJsonObject h = celda(libro, 1, c);
            QVERIFY(h[QStringLiteral("negrita")].toBool());
            QCOMPARE(h[QStringLiteral("letra")].toString(), QStringLiteral("FFFFFFFF"));
            QCOMPARE(h[QStringLiteral("relleno")].toString(), QStringLiteral("FF0000FF"));
            QCOMPARE(h[QStringLiteral("borde")].toString(), QStringLiteral("thin"));
        }
        QCOMPARE(valor(libro, 1, 3).toString(), QStringLiteral("DESCRIPCION"));
        QCOMPARE(valor(libro, 21, 1).toInt(), 20);
        QCOMPARE(valor(libro, 21, 3).toString(), QStringLiteral("Artículo 20"));
        QVERIFY(celda(libro, 2, 4).isEmpty());
        // The progress display steps once per row.
        const QStringList avances = p.sesion->operador.avances;
        QCOMPARE(avances.size(), 20);
        QCOMPARE(avances.value(6), QStringLiteral("Espere Por Favor\n7 de 20"));

        // Only the caption row: a sheet with the header alone.
        g.filas.clear();
        const QJsonObject vacio =
            leer(ExportarGrilla(p.sesion->ctx, g, false, QString(), QString(), -1, -1, -1, salida));
        QCOMPARE(vacio[QStringLiteral("filas")].toInt(), 1);
        QCOMPARE(valor(vacio, 1, 2).toString(), QStringLiteral("CODIGO"));
    }

    // The sheet's page as the grid shows it: typed cells, hidden column left out, dates fitting
    // the columns to their contents.
    void paginaDeLaGrilla() {
        Planilla p(false);
        ABRIR_PLANILLA(p);
        preparar(p);
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM EXPORTA ORDER BY ID"));
        QVERIFY(p.cargar());
        p.g().SetColWidth(6, 0);
        g.ExportarPagina(FormatoExportacion::Xlsx, false);
        const QString ruta = g.UltimoArchivoExportado();
        QCOMPARE(p.abiertos, QStringList({ruta}));
        QVERIFY(g.Panel2->text().contains(QDir::toNativeSeparators(ruta)));
        const QJsonObject libro = leer(ruta);
        QCOMPARE(libro[QStringLiteral("nombre")].toString(), QStringLiteral("Hoja1"));
        QStringList cabecera;
        for (int c = 1; c <= 7; ++c)
            cabecera << valor(libro, 1, c).toString();
        QCOMPARE(cabecera, QStringList({"", "ID", "CODIGO", "NOMBRE", "IMPORTE", "ALTA", "ID"}));
        // Each cell typed by its column's type in the database: the code is the text it is, its
        // leading blanks included; the amount a number; a date kept in a text column a text.
        QCOMPARE(tipo(libro, 2, 2), QStringLiteral("n"));
        QCOMPARE(tipo(libro, 2, 3), QStringLiteral("s"));
        QCOMPARE(valor(libro, 2, 3).toString(), QStringLiteral("   1"));
        QCOMPARE(valor(libro, 2, 4).toString(), QStringLiteral("Ñandú O'Brien; cía."));
        QCOMPARE(tipo(libro, 2, 5), QStringLiteral("n"));
        QCOMPARE(valor(libro, 2, 5).toDouble(), 12.5);
        QCOMPARE(tipo(libro, 2, 6), QStringLiteral("s"));
        QCOMPARE(valor(libro, 2, 6).toString(), QStringLiteral("25/12/2023"));
        // Zero and negative amounts are numbers as well; a code that is not a number a text.
        QCOMPARE(tipo(libro, 3, 5), QStringLiteral("n"));
        QCOMPARE(valor(libro, 3, 5).toDouble(), 0.0);
        QCOMPARE(tipo(libro, 4, 5), QStringLiteral("n"));
        QCOMPARE(valor(libro, 4, 5).toDouble(), -5.0);
        QCOMPARE(valor(libro, 3, 3).toString(), QStringLiteral("  12"));
        QCOMPARE(valor(libro, 4, 3).toString(), QStringLiteral("AB"));
        QCOMPARE(valor(libro, 4, 4).toString(), QStringLiteral("Línea \"dos\""));
        QCOMPARE(valor(libro, 3, 6).toString(), QStringLiteral("01/02/2024"));
        // The hidden column is not there; the widths follow the contents.
        for (int f = 1; f <= 4; ++f)
            QVERIFY(celda(libro, f, 8).isEmpty());
        const QJsonObject anchos = libro[QStringLiteral("anchos")].toObject();
        QVERIFY(anchos[QStringLiteral("D")].toDouble() > anchos[QStringLiteral("C")].toDouble());
    }

    void csv() {
        Planilla p(false);
        ABRIR_PLANILLA(p);
        preparar(p);
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM EXPORTA ORDER BY ID"));
        QVERIFY(p.cargar());
        p.g().SetColWidth(6, 0);
        g.Accion(QStringLiteral("CsvPagina"))->trigger();
        const QString ruta = g.UltimoArchivoExportado();
        QVERIFY(ruta.endsWith(QLatin1String(".csv")));
        const QJsonObject texto = leer(ruta);
        QVERIFY(texto[QStringLiteral("bom")].toBool());
        QVERIFY(texto[QStringLiteral("crlf")].toBool());
        QList<QStringList> filas;
        for (const QJsonValue f : texto[QStringLiteral("filas")].toArray()) {
            QStringList celdas;
            for (const QJsonValue c : f.toArray())
                celdas << c.toString();
            filas << celdas;
        }
        QCOMPARE(filas.size(), 4);
        QCOMPARE(filas[0], QStringList({"", "ID", "CODIGO", "NOMBRE", "IMPORTE", "ALTA", "ID"}));
        QCOMPARE(filas[1],
                 QStringList({"1", "1", "   1", "Ñandú O'Brien; cía.", "12,5", "25/12/2023", "1"}));
        QCOMPARE(filas[2], QStringList({"2", "2", "  12", "Córdoba", "0", "01/02/2024", "2"}));
        QCOMPARE(filas[3], QStringList({"3", "3", "AB", "Línea \"dos\"", "-5", "", "3"}));
    }

    // Cells typed by their column's type in the database, never by how a text looks: codes stay
    // texts, every amount is a number, a date column holds dates (PostgreSQL tells the type;
    // SQLite does not, so its dates are the texts stored). In .csv no text can start a formula.
    void tiposPorColumna_data() {
        QTest::addColumn<int>("formato");
        QTest::addColumn<bool>("todo");
        QTest::newRow("xlsx pagina") << int(FormatoExportacion::Xlsx) << false;
        QTest::newRow("xlsx todo") << int(FormatoExportacion::Xlsx) << true;
        QTest::newRow("csv pagina") << int(FormatoExportacion::Csv) << false;
        QTest::newRow("csv todo") << int(FormatoExportacion::Csv) << true;
    }
    void tiposPorColumna() {
        QFETCH(int, formato);
        QFETCH(bool, todo);
        Planilla p(false);
        ABRIR_PLANILLA(p);
        p.base.ejecutar(QStringLiteral("CREATE TABLE TIPOS (ID integer PRIMARY KEY, CODIGO "
                                       "varchar(10), TEXTO varchar(40), IMPORTE numeric(19,4), "
                                       "FECHA date)"));
        p.base.ejecutar(QStringLiteral(
            "INSERT INTO TIPOS VALUES (1, '0012', '=1+1', 0, '2023-12-25'), (2, '1.000', "
            "' =HYPERLINK(\"http://x\";\"y\")', -5, NULL), (3, '1-2-03', '@SUM(A1)', 1234.5, "
            "'2024-02-29'), (4, '00', '+54 11', 12.25, NULL), (5, '  7', '-x', 3, NULL)"));
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM TIPOS ORDER BY ID"));
        QVERIFY(p.cargar());
        const auto f = FormatoExportacion(formato);
        if (todo)
            g.ExportarTodo(f);
        else
            g.ExportarPagina(f, false);
        const QJsonObject leido = leer(g.UltimoArchivoExportado());
        QVERIFY(!leido.isEmpty());
        const bool pg = p.base.esPostgres();
        const QStringList codigos{"0012", "1.000", "1-2-03", "00", "  7"};
        const QStringList textos{"=1+1", " =HYPERLINK(\"http://x\";\"y\")", "@SUM(A1)", "+54 11",
                                 "-x"};
        const QList<double> importes{0, -5, 1234.5, 12.25, 3};
        if (f == FormatoExportacion::Xlsx) {
            for (int i = 0; i < 5; ++i) {
                const int fila = i + 2;
                QCOMPARE(tipo(leido, fila, 3), QStringLiteral("s"));
                QCOMPARE(valor(leido, fila, 3).toString(), codigos[i]);
                QCOMPARE(tipo(leido, fila, 4), QStringLiteral("s"));
                QCOMPARE(valor(leido, fila, 4).toString(), textos[i]);
                QCOMPARE(tipo(leido, fila, 5), QStringLiteral("n"));
                QCOMPARE(valor(leido, fila, 5).toDouble(), importes[i]);
            }
            QCOMPARE(tipo(leido, 2, 6), pg ? QStringLiteral("d") : QStringLiteral("s"));
            QCOMPARE(valor(leido, 2, 6).toString(), QStringLiteral("2023-12-25"));
            QCOMPARE(valor(leido, 4, 6).toString(), QStringLiteral("2024-02-29"));
            QVERIFY(celda(leido, 3, 6).isEmpty());
        } else {
            QList<QStringList> filas;
            for (const QJsonValue fila : leido[QStringLiteral("filas")].toArray()) {
                QStringList celdas;
                for (const QJsonValue c : fila.toArray())
                    celdas << c.toString();
                filas << celdas;
            }
            QCOMPARE(filas.size(), 6);
            const QStringList fechas{pg ? "25/12/2023" : "2023-12-25", "",
                                     pg ? "29/02/2024" : "2024-02-29", "", ""};
            const QStringList importesCsv{"0", "-5", "1234,5", "12,25", "3"};
            for (int i = 0; i < 5; ++i)
                QCOMPARE(filas[i + 1],
                         QStringList({QString::number(i + 1), QString::number(i + 1), codigos[i],
                                      QLatin1Char('\'') + textos[i], importesCsv[i], fechas[i],
                                      QString::number(i + 1)}));
        }
    }

    // "Exportar todo": every row of the search, in the sheet's order, whatever page is shown;
    // the same sheet as the page export of those rows.
    void exportarTodo() {
        Planilla p(false);
        ABRIR_PLANILLA(p);
        p.crearClientes(101);
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CODIGO"), 5);
        QVERIFY(p.cargar());
        g.CboFiltroCampo->setCurrentIndex(g.CboFiltroCampo->findText(QStringLiteral("NOMBRE")));
        g.txtBuscar->setText(QStringLiteral("cliente 1"));
        g.Buscar();
        QVERIFY(p.esperar());
        QTest::mouseClick(g.cmdSiguiente, Qt::LeftButton);
        QVERIFY(p.esperar());
        p.g().SetCol(3);
        QTest::mouseClick(g.ImgOrdenDesc, Qt::LeftButton);
        QVERIFY(p.esperar());
        g.Accion(QStringLiteral("ExcelTodo"))->trigger();
        const QString todo = g.UltimoArchivoExportado();
        QVERIFY(!todo.isEmpty());
        QVERIFY(p.textos().isEmpty());
        const QJsonObject libro = leer(todo);
        QCOMPARE(libro[QStringLiteral("filas")].toInt(), 14);
        QCOMPARE(valor(libro, 2, 4).toString(), QStringLiteral("CLIENTE 19"));
        QCOMPARE(valor(libro, 14, 4).toString(), QStringLiteral("CLIENTE 1"));
        QCOMPARE(valor(libro, 14, 1).toInt(), 13);
        QVERIFY(p.sentencias().contains(g.SentenciaFiltrada()));

        // The page export of the same rows gives the same cells.
        g.CboRegistros->setCurrentIndex(g.CboRegistros->findText(QStringLiteral("2000")));
        emit g.CboRegistros->activated(g.CboRegistros->currentIndex());
        QVERIFY(p.esperar());
        QCOMPARE(p.g().Rows() - 1, 13);
        g.ExportarPagina(FormatoExportacion::Xlsx, false);
        QCOMPARE(leer(g.UltimoArchivoExportado())[QStringLiteral("celdas")],
                 libro[QStringLiteral("celdas")]);
    }

    // The rows of "Exportar todo" are read as exactly one statement: a text holding a second
    // one is refused before anything runs, on every engine.
    void lecturaDeUnaSentencia() {
        Planilla p(false);
        ABRIR_PLANILLA(p);
        p.crearClientes(3);
        Conexion& cn = p.sesion->db().gCnn();
        int filas = 0;
        QVERIFY_THROWS_EXCEPTION(
            ExcepcionVq,
            LeerFilas(cn, QStringLiteral("SELECT ID FROM CLIENTES; DELETE FROM CLIENTES"),
                      [&](const std::vector<QVariant>&) { return ++filas > 0; }));
        QCOMPARE(filas, 0);
        QCOMPARE(cn.Errores.size(), 1);
        QCOMPARE(p.contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), 3);
        LeerFilas(cn, QStringLiteral("SELECT ID FROM CLIENTES;"),
                  [&](const std::vector<QVariant>&) { return ++filas > 0; });
        QCOMPARE(filas, 3);
    }

    // Cancelled from the progress display: no file, not even a partial one.
    void exportarTodoCancelado() {
        Planilla p(false);
        ABRIR_PLANILLA(p);
        p.crearClientes(60000);
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM CLIENTES ORDER BY CODIGO"), 2000);
        QVERIFY(p.cargar());
        const QStringList antes = archivosEn(p.base.carpeta());
        p.sesion->operador.cancelarEnAvance = 1;
        g.ExportarTodo(FormatoExportacion::Xlsx);
        QVERIFY(g.UltimoArchivoExportado().isEmpty());
        QCOMPARE(archivosEn(p.base.carpeta()), antes);
        QCOMPARE(g.Panel2->text(),
                 QStringLiteral("Exportación cancelada: no se escribió ningún archivo."));
        QCOMPARE(p.sesion->operador.progresosCerrados, 1);
        // The sheet stays usable.
        QTest::mouseClick(g.cmdSiguiente, Qt::LeftButton);
        QVERIFY(p.esperar());
        QCOMPARE(p.columna(0).value(0), QStringLiteral("2001"));
    }

    // Without a program for the file, the person is told where it is; our own print preview.
    void sinProgramaYVistaPrevia() {
        Planilla p(false);
        ABRIR_PLANILLA(p);
        preparar(p);
        VqDbGridUDB& g = p.nueva(QStringLiteral("SELECT * FROM EXPORTA ORDER BY ID"));
        QVERIFY(p.cargar());
        g.salida.abrirArchivo = [](const QString&) { return false; };
        bool vista = false;
        auto espera = AlAbrirseModal([&](QWidget* w) {
            if (qobject_cast<QPrintPreviewDialog*>(w)) {
                vista = true;
                w->resize(1000, 700);
                QTest::qWait(200);
                Capturar(w, QStringLiteral("vista_previa"));
            }
        });
        QTest::mouseClick(qobject_cast<QWidget*>(g.Toolbar1->widgetForAction(g.Accion("Excel"))),
                          Qt::LeftButton);
        QVERIFY(vista);
        const QString ruta = g.UltimoArchivoExportado();
        QCOMPARE(
            p.textos(),
            QStringList({QStringLiteral("La planilla quedó guardada en:\r\n") +
                         QDir::toNativeSeparators(ruta) +
                         QStringLiteral("\r\n\r\nEste equipo no tiene un programa para abrir los "
                                        "archivos xlsx.")}));
        QCOMPARE(p.sesion->operador.mostrados.front().titulo, QStringLiteral("Exportar a Excel"));
    }
};

QTEST_MAIN(PruebaExportar)
#include "test_exportar.moc"
