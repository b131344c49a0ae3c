// The tariff report "rp_TARIFASENCO" read back from its PDF: every list with its heading, the
// bands of a small list in their rows and columns, the company, the page numbers; one list or
// every list from the editor's REPORTE; a code with an apostrophe; the print preview. On SQLite
// and on PostgreSQL (VQ_PRUEBA_AMBOS_MOTORES).
#include "../tariffs/ApoyoTarifas.h"
#include "ApoyoReporte.h"
#include "Captura.h"
#include "report/ImpresionTarifas.h"
#include "report/ReporteVq.h"
#include "report/TrabajoReporte.h"
#include "report/VistaPreviaReporte.h"
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace apoyo_reporte;

namespace {

// Code and description of every list that has bands, in code order.
QList<QPair<QString, QString>> ListasConBandas(BaseDePrueba& base) {
    QList<QPair<QString, QString>> listas;
    QSqlQuery q(base.directa());
    q.exec(QStringLiteral("SELECT t.IdTarea, t.Descripcion FROM V_TA_TAREAS t WHERE EXISTS "
                          "(SELECT 1 FROM PORTEZONAENCO p WHERE p.IdTarea = t.IdTarea) "
                          "ORDER BY t.IdTarea"));
    while (q.next())
        listas.append({q.value(0).toString(), q.value(1).toString()});
    return listas;
}

// The line of the text that starts with `primera` (its first word), after line `desde`.
int LineaQueEmpieza(const QStringList& lineas, const QString& primera, int desde) {
    for (int i = desde; i < lineas.size(); ++i) {
        const QStringList p = Palabras(lineas[i]);
        if (!p.isEmpty() && p.first() == primera) return i;
    }
    return -1;
}

} // namespace

class PruebaReporteTarifas : public QObject {
    Q_OBJECT

    std::unique_ptr<Editor> e;
    QTemporaryDir salida;

    QString Pdf(const QString& nombre) const {
        return salida.filePath(nombre + QStringLiteral(".pdf"));
    }

private slots:
    void initTestCase() {
        // The clerk's regional form of these tests.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    }
    void init() {
        e = std::make_unique<Editor>();
        if (!e->base.disponible()) QSKIP(qPrintable(e->base.motivo()));
        CrearListaPrueba(e->base);
        QVERIFY(InstalarDefinicion(e->base.carpeta()));
    }
    void cleanup() { e.reset(); }

    // Every list: the company, each list's code and description with accents intact, the bands
    // of the fixture list in their rows and columns, and "Página n de m" on each of the m pages.
    void todasLasListas() {
        ABRIR_EDITOR(*e);
        ReporteVq reporte(e->sesion->ctx);
        ImpresionTarifas impresion(e->sesion->ctx, reporte);
        QVERIFY(impresion.ExportarTarifas(QString(), Pdf("todas")));
        QVERIFY2(e->op().mostrados.empty(), qPrintable(e->op().todo()));
        const QString texto = TextoPdf(Pdf("todas"));
        QVERIFY(!texto.isEmpty());

        QVERIFY(texto.contains(QStringLiteral("TRANSPORTES DEL SUR S.A.")));
        QVERIFY(texto.contains(QStringLiteral("Impreso el 12/09/2026 14:05")));
        const auto listas = ListasConBandas(e->base);
        QCOMPARE(listas.size(), 10);
        for (const auto& [codigo, descripcion] : listas)
            QVERIFY2(
                texto.contains(QStringLiteral("Lista %1 - %2").arg(codigo.trimmed(), descripcion)),
                qPrintable(codigo + QLatin1Char(' ') + descripcion));
        // Names of business units with accents, as column headings.
        for (const char* destino : {"CÓRDOBA", "AÑATUYA", "NEUQUÉN"})
            QVERIFY2(texto.contains(QString::fromUtf8(destino)), destino);

        const int paginas = PaginasPdf(Pdf("todas"));
        QVERIFY(paginas >= 2);
        for (int n = 1; n <= paginas; ++n)
            QVERIFY2(texto.contains(QStringLiteral("Página %1 de %2").arg(n).arg(paginas)),
                     qPrintable(QString::number(n)));
        QVERIFY(!texto.contains(QStringLiteral("Página %1 de").arg(paginas + 1)));

        // The fixture list: its heading, then its matrix.
        const QStringList lineas = texto.split(u'\n');
        int i = 0;
        while (i < lineas.size() &&
               !lineas[i].contains(QStringLiteral("Lista 20 - ") + DescripcionPrueba))
            ++i;
        QVERIFY(i < lineas.size());
        QVERIFY(lineas[i + 1].contains(QStringLiteral("Unidad de medida: Kilos")));
        QVERIFY(lineas[i + 1].contains(QStringLiteral("Origen: 3 CÓRDOBA")));
        QVERIFY(lineas[i + 2].contains(QStringLiteral("IVA: 10,50 %")));
        QVERIFY(lineas[i + 2].contains(QStringLiteral("Comisión de origen: 3,00 % y 1.500,00")));
        const int cabecera = LineaQueEmpieza(lineas, QStringLiteral("Cant."), i);
        QVERIFY(cabecera > i);
        QCOMPARE(Palabras(lineas[cabecera]),
                 (QStringList{"Cant.", "Hasta", "A", "o", "V", "2", "7", "12"}));
        const struct {
            const char* cantidad;
            const char* letra;
            QStringList importes;
        } filas[] = {
            {"2,5", "A", {"7,00", "0,00", "15.000,00"}},
            {"10", "A", {"99,00", "0,75", "1.234,50"}},
            {"500", "V", {"1,13", "2.000.000,00", "3,25"}},
        };
        int anterior = cabecera;
        for (const auto& f : filas) {
            const int n = LineaQueEmpieza(lineas, QString::fromLatin1(f.cantidad), anterior + 1);
            // The next row of the matrix (blank lines of the layout apart).
            QVERIFY2(
                n > anterior &&
                    lineas.mid(anterior + 1, n - anterior - 1).join(QString()).trimmed().isEmpty(),
                f.cantidad);
            const QStringList esperado =
                QStringList{QString::fromLatin1(f.cantidad), QString::fromLatin1(f.letra)} +
                f.importes;
            QCOMPARE(Palabras(lineas[n]), esperado);
            anterior = n;
        }
    }

    // Printed prices keep every decimal they hold (up to four, never fewer than two), and each
    // destination column shows its amounts with one count of decimals, so that they stay
    // aligned: demo list 4's unit price of 0.0125 is not printed as "0,01".
    void importesConSusDecimales() {
        e->base.ejecutar(QStringLiteral(
            "INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, TasaIVA, HabilitarPara, ADomicilio, "
            "RetDomicilio, PorUd, HorasEstimadas, SEGUNDOS, PIDEFHPRESENTACION, PIDEFHEMISION, "
            "PIDENROEXP, PIDEFHENTREGA) VALUES ('  21', 'DECIMALES', 10.125, 'VT', 0, 0, 0, 60, "
            "0, 0, 0, 0, 0)"));
        e->base.ejecutar(QStringLiteral(
            "INSERT INTO PORTEZONAENCO (IdTarea, UnidadMedida, IdUnegOrigen, IdUnegDestino, "
            "Cantidad, Banda, Valor) VALUES "
            "('  21', 'KG', '   3', '   2', 1, 0, 0.0125), ('  21', 'KG', '   3', '   2', 5, 0, "
            "1.5), "
            "('  21', 'KG', '   3', '   7', 1, 0, 7), ('  21', 'KG', '   3', '   7', 5, 0, "
            "12.345), "
            "('  21', 'KG', '   3', '  12', 1, 0, 1234.5), ('  21', 'KG', '   3', '  12', 5, 0, "
            "3)"));
        ABRIR_EDITOR(*e);
        ReporteVq reporte(e->sesion->ctx);
        ImpresionTarifas impresion(e->sesion->ctx, reporte);
        QVERIFY(impresion.ExportarTarifas(QStringLiteral("21"), Pdf("decimales")));
        QVERIFY2(e->op().mostrados.empty(), qPrintable(e->op().todo()));
        const QStringList lineas = TextoPdf(Pdf("decimales")).split(u'\n');
        const auto fila = [&](const QString& cantidad) {
            const int n = LineaQueEmpieza(lineas, cantidad, 0);
            return n < 0 ? QStringList() : Palabras(lineas[n]);
        };
        QCOMPARE(fila(QStringLiteral("1")), (QStringList{"1", "V", "0,0125", "7,000", "1.234,50"}));
        QCOMPARE(fila(QStringLiteral("5")), (QStringList{"5", "V", "1,5000", "12,345", "3,00"}));
        QVERIFY(lineas.join(u'\n').contains(QStringLiteral("IVA: 10,125 %")));

        // The demo's list 4: every destination at 0,0125 per unit of declared value.
        QVERIFY(impresion.ExportarTarifas(QStringLiteral("4"), Pdf("lista4")));
        const QStringList lista4 = TextoPdf(Pdf("lista4")).split(u'\n');
        const int n = LineaQueEmpieza(lista4, QStringLiteral("999.999"), 0);
        QVERIFY(n >= 0);
        const QStringList importes = Palabras(lista4[n]).mid(2);
        QVERIFY(!importes.isEmpty());
        for (const QString& importe : importes)
            QCOMPARE(importe, QStringLiteral("0,0125"));
    }

    // One list: only its section.
    void unaLista() {
        ABRIR_EDITOR(*e);
        ReporteVq reporte(e->sesion->ctx);
        ImpresionTarifas impresion(e->sesion->ctx, reporte);
        QVERIFY(impresion.ExportarTarifas(QStringLiteral("20"), Pdf("una")));
        const QString texto = TextoPdf(Pdf("una"));
        QVERIFY(texto.contains(QStringLiteral("Lista 20 - ") + DescripcionPrueba));
        QCOMPARE(texto.count(QStringLiteral("Lista ")), 1);
        QCOMPARE(PaginasPdf(Pdf("una")), 1);
        QVERIFY(texto.contains(QStringLiteral("Página 1 de 1")));
    }

    // A list wider than the page continues in further parts, each with the threshold column,
    // and a list longer than the page on the next page.
    void listaAnchaYLarga() {
        QStringList unidades, bandas;
        for (int d = 17; d <= 40; ++d)
            unidades
                << QStringLiteral("('%1', 'UNIDAD %2')").arg(d, 4, 10, QLatin1Char(' ')).arg(d);
        e->base.ejecutar(
            QStringLiteral("INSERT INTO v_ta_unidadnegocio (Codigo, Descripcion) VALUES ") +
            unidades.join(QLatin1Char(',')));
        e->base.ejecutar(QStringLiteral(
            "INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, TasaIVA, HabilitarPara, ADomicilio, "
            "RetDomicilio, PorUd, HorasEstimadas, SEGUNDOS, PIDEFHPRESENTACION, PIDEFHEMISION, "
            "PIDENROEXP, PIDEFHENTREGA) VALUES ('  30', 'LISTA ANCHA', 21, 'VT', 0, 0, 0, 60, 0, "
            "0, 0, 0, 0)"));
        for (int u = 1; u <= 60; ++u)
            for (int d = 1; d <= 40; ++d)
                bandas << QStringLiteral("('  30', 'KG', '   1', '%1', %2, %3, 0)")
                              .arg(d, 4, 10, QLatin1Char(' '))
                              .arg(u * 10)
                              .arg(u * 100 + d);
        e->base.ejecutar(
            QStringLiteral("INSERT INTO PORTEZONAENCO (IdTarea, UnidadMedida, IdUnegOrigen, "
                           "IdUnegDestino, Cantidad, Banda, Valor) VALUES ") +
            bandas.join(QLatin1Char(',')));
        ABRIR_EDITOR(*e);
        ReporteVq reporte(e->sesion->ctx);
        ImpresionTarifas impresion(e->sesion->ctx, reporte);
        QVERIFY(impresion.ExportarTarifas(QStringLiteral("30"), Pdf("ancha")));
        const QString texto = TextoPdf(Pdf("ancha"));
        // 40 destinations in parts of 16, 60 thresholds in pages: every part starts with its
        // heading and every threshold shows once per part.
        const int partes = texto.count(QStringLiteral("Lista 30 - LISTA ANCHA"));
        QVERIFY(partes >= PaginasPdf(Pdf("ancha")));
        QVERIFY(PaginasPdf(Pdf("ancha")) >= 6);
        QCOMPARE(texto.count(QStringLiteral("Lista 30 - LISTA ANCHA (continuación)")), partes - 1);
        const QStringList lineas = texto.split(u'\n');
        for (const QString& umbral :
             {QStringLiteral("10"), QStringLiteral("300"), QStringLiteral("600")}) {
            int veces = 0;
            for (const QString& l : lineas)
                if (!Palabras(l).isEmpty() && Palabras(l).first() == umbral) ++veces;
            QCOMPARE(veces, 3);
        }
        // The last destination's amount of the last threshold: 60 x 100 + 40.
        QVERIFY(texto.contains(QStringLiteral("6.040,00")));
        if (!qEnvironmentVariableIsEmpty("VQ_CAPTURAS"))
            QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                               QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                               QStringLiteral("3"), Pdf("ancha"),
                               QDir(qEnvironmentVariable("VQ_CAPTURAS"))
                                   .filePath(QStringLiteral("lista_ancha"))});
    }

    // A code with an apostrophe selects its own list, and only it, without an error.
    void apostrofeEnElCodigo() {
        CrearListaPrueba(e->base, QStringLiteral(" O'1"), QStringLiteral("LISTA CON APÓSTROFO"));
        ABRIR_EDITOR(*e);
        ReporteVq reporte(e->sesion->ctx);
        ImpresionTarifas impresion(e->sesion->ctx, reporte);
        const LlamadaReporteTarifas l = ArmarReporteTarifas(e->sesion->ctx, QStringLiteral("O'1"));
        QCOMPARE(l.formulaSeleccion, QStringLiteral("{vt_tarifasenco.idtarea} = ' O''1'"));
        QVERIFY(impresion.ExportarTarifas(QStringLiteral("O'1"), Pdf("apostrofo")));
        QVERIFY2(e->op().mostrados.empty(), qPrintable(e->op().todo()));
        const QString texto = TextoPdf(Pdf("apostrofo"));
        QVERIFY(texto.contains(QStringLiteral("Lista O'1 - LISTA CON APÓSTROFO")));
        QCOMPARE(texto.count(QStringLiteral("Lista ")), 1);

        // A text that would end the literal early is a value, never part of the statement.
        QVERIFY(impresion.ExportarTarifas(QStringLiteral("' OR '1'='1"), Pdf("nada")));
        QVERIFY2(e->op().mostrados.empty(), qPrintable(e->op().todo()));
        QVERIFY(!TextoPdf(Pdf("nada")).contains(QStringLiteral("Lista ")));
    }

    // The company's name with an apostrophe, and none at all (the key missing reads one blank).
    void nombreDeLaEmpresa() {
        e->base.ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET Valor = 'Expreso D''Amico' "
                                        "WHERE Clave = 'EMPRESA'"));
        ABRIR_EDITOR(*e);
        ReporteVq reporte(e->sesion->ctx);
        ImpresionTarifas impresion(e->sesion->ctx, reporte);
        QVERIFY(impresion.ExportarTarifas(QStringLiteral("20"), Pdf("empresa")));
        QVERIFY(TextoPdf(Pdf("empresa")).contains(QStringLiteral("Expreso D'Amico")));

        e->base.ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE Clave = 'EMPRESA'"));
        QCOMPARE(ArmarReporteTarifas(e->sesion->ctx, QString()).formulaEmpresa,
                 QStringLiteral("NombreEmpresa = ' '"));
        QVERIFY(impresion.ExportarTarifas(QStringLiteral("20"), Pdf("sin_empresa")));
        QVERIFY(TextoPdf(Pdf("sin_empresa")).contains(QStringLiteral("Listas de Tarifas")));
        QVERIFY2(e->op().mostrados.empty(), qPrintable(e->op().todo()));
    }

    // REPORTE in the editor: every list while no description is loaded, the loaded list
    // otherwise; the preview reads the rows and lays the pages out.
    void reporteDelEditor() {
        ABRIR_EDITOR(*e);
        ReporteVq reporte(e->sesion->ctx);
        ImpresionTarifas impresion(e->sesion->ctx, reporte);
        e->v().AsignarReportes(&impresion);
        QVariantList valores;
        int paginas = 0;
        QString formula;
        reporte.mostrarVistaPrevia = [&](VistaPreviaReporte& vista) {
            valores = vista.Trabajo().Fuente().Valores();
            QSignalSpy listo(&vista, &VistaPreviaReporte::Listo);
            vista.show();
            QVERIFY(listo.wait(20000));
            paginas = vista.Trabajo().CantidadPaginas();
        };

        // F4 on an empty window: every list.
        QVERIFY(e->v().txtFields[1]->text().isEmpty());
        QVERIFY(e->barra().ReporteEnabled());
        e->tecla(Qt::Key_F4);
        QCOMPARE(valores, QVariantList());
        QVERIFY(paginas >= 2);
        const int todas = paginas;

        // A loaded list: only it.
        QApplication::setActiveWindow(&e->v());
        QVERIFY(QTest::qWaitForWindowActive(&e->v()));
        e->abrirLista(QStringLiteral("20"));
        QCOMPARE(e->v().txtFields[1]->text(), DescripcionPrueba);
        Capturar(&e->v(), QStringLiteral("editor_con_lista"));
        paginas = 0;
        e->v().BotonClick(QStringLiteral("REPORTE"));
        QCOMPARE(valores, QVariantList{CodigoPrueba});
        QCOMPARE(paginas, 1);
        QVERIFY(todas > paginas);
        QVERIFY2(e->op().mostrados.empty(), qPrintable(e->op().todo()));
    }

    // The preview: first page shown, page navigation, zoom, "Guardar PDF"; a picture of it.
    void vistaPrevia() {
        ABRIR_EDITOR(*e);
        ReporteVq reporte(e->sesion->ctx);
        reporte.ventana = &e->v();
        bool visto = false;
        reporte.mostrarVistaPrevia = [&](VistaPreviaReporte& vista) {
            QSignalSpy listo(&vista, &VistaPreviaReporte::Listo);
            QSignalSpy pintadas(vista.Hojas(), &HojasVistaPrevia::PaginaPintada);
            vista.resize(1100, 800);
            vista.show();
            QVERIFY(QTest::qWaitForWindowExposed(&vista));
            QVERIFY2(listo.count() > 0 || listo.wait(20000),
                     qPrintable(vista.lblEstado->text() + e->op().todo()));
            QTRY_VERIFY(!pintadas.isEmpty());
            QCOMPARE(pintadas.first().at(0).toInt(), 0);
            const int n = vista.Trabajo().CantidadPaginas();
            QVERIFY(n >= 2);
            QCOMPARE(vista.lblPaginas->text().trimmed(), QStringLiteral("de %1").arg(n));
            QCOMPARE(vista.PaginaActual(), 0);
            QVERIFY(!vista.accionAnterior->isEnabled());
            Capturar(&vista, QStringLiteral("vista_previa_tarifas"));

            vista.accionUltima->trigger();
            QCOMPARE(vista.PaginaActual(), n - 1);
            QTRY_VERIFY(pintadas.last().at(0).toInt() == n - 1);
            QVERIFY(!vista.accionSiguiente->isEnabled());
            vista.accionPrimera->trigger();
            QCOMPARE(vista.PaginaActual(), 0);
            vista.accionSiguiente->trigger();
            QCOMPARE(vista.PaginaActual(), 1);

            const double escala = vista.Hojas()->Escala();
            vista.accionAcercar->trigger();
            QVERIFY(vista.Hojas()->Escala() > escala);
            vista.accionAlejar->trigger();
            vista.accionAlejar->trigger();
            QVERIFY(vista.Hojas()->Escala() < escala);
            vista.cboZoom->setCurrentIndex(1); // the whole page
            QVERIFY(vista.Hojas()->RectPagina(0).height() <= vista.height());

            // "Guardar PDF" writes the file the operator chose.
            vista.elegirArchivoPdf = [&](const QString& sugerido) -> std::optional<QString> {
                if (sugerido != QLatin1String("rp_TARIFASENCO.pdf")) return std::nullopt;
                return Pdf("guardado");
            };
            vista.accionGuardarPdf->trigger();
            QVERIFY(QFile::exists(Pdf("guardado")));
            QCOMPARE(PaginasPdf(Pdf("guardado")), n);
            QVERIFY(vista.lblEstado->text().startsWith(QStringLiteral("Guardado en ")));
            // Cancelling the choice writes nothing.
            vista.elegirArchivoPdf = [](const QString&) { return std::optional<QString>(); };
            vista.accionGuardarPdf->trigger();
            visto = true;
        };
        QVERIFY(reporte.ImprimirReporte(e->base.carpeta() + QStringLiteral("/rp_TARIFASENCO.rpt"),
                                        {}, QString(), QString(),
                                        QStringLiteral("NombreEmpresa = 'Transportes'")));
        QVERIFY(visto);
        QVERIFY2(e->op().mostrados.empty(), qPrintable(e->op().todo()));
        QVERIFY(
            TextoPdf(Pdf("guardado")).contains(QStringLiteral("Lista 20 - ") + DescripcionPrueba));
    }

    // Printing: the pages of a chosen range on a printer (here one that writes a PDF file).
    void imprimirUnRango() {
        ABRIR_EDITOR(*e);
        ReporteVq reporte(e->sesion->ctx);
        const LlamadaReporteTarifas l = ArmarReporteTarifas(e->sesion->ctx, QString());
        std::unique_ptr<TrabajoReporte> t =
            reporte.Preparar(l.archivo, QString(), {l.formulaEmpresa});
        QVERIFY(t);
        t->LeerTodo();
        QVERIFY(t->CantidadPaginas() >= 3);
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(Pdf("impreso"));
        impresora.setPageLayout(t->Disposicion());
        impresora.setFullPage(true);
        QVERIFY(t->Paginar(impresora, 1, 2));
        QCOMPARE(PaginasPdf(Pdf("impreso")), 2);
        const QString texto = TextoPdf(Pdf("impreso"));
        const int n = t->CantidadPaginas();
        QVERIFY(texto.contains(QStringLiteral("Página 2 de %1").arg(n)));
        QVERIFY(texto.contains(QStringLiteral("Página 3 de %1").arg(n)));
        QVERIFY(!texto.contains(QStringLiteral("Página 1 de")));
        // Stopped after its first page.
        QPrinter otra(QPrinter::HighResolution);
        otra.setOutputFormat(QPrinter::PdfFormat);
        otra.setOutputFileName(Pdf("cortado"));
        int vistas = 0;
        QVERIFY(!t->Paginar(otra, 0, n - 1, [&](int) { return ++vistas <= 1; }));
        QCOMPARE(vistas, 2);
    }

    // The data sheet's filter as a selection formula on the view's columns: the same report,
    // of the rows it chooses; a formula the report cannot read is refused with its message.
    void seleccionDeLaPlanilla() {
        ABRIR_EDITOR(*e);
        ReporteVq reporte(e->sesion->ctx);
        ImpresionTarifas impresion(e->sesion->ctx, reporte);
        QVariantList valores;
        QStringList columnas;
        reporte.mostrarVistaPrevia = [&](VistaPreviaReporte& vista) {
            QSignalSpy listo(&vista, &VistaPreviaReporte::Listo);
            vista.show();
            QVERIFY(listo.count() > 0 || listo.wait(20000));
            valores = vista.Trabajo().Fuente().Valores();
        };
        impresion.ImprimirSeleccion(QStringLiteral(
            "{vt_tarifasenco.codigo_destino} = '  12' and {vt_tarifasenco.cantidad_hasta} <= 10"));
        QCOMPARE(valores, (QVariantList{QStringLiteral("  12"), 10.0}));
        QVERIFY2(e->op().mostrados.empty(), qPrintable(e->op().todo()));

        valores.clear();
        impresion.ImprimirSeleccion(QStringLiteral("{vt_tarifasenco.codigo_destino} like '1%'"));
        QCOMPARE(valores, QVariantList());
        QCOMPARE(e->op().mostrados.size(), size_t(1));
        QVERIFY(e->op().mostrados.front().texto.startsWith(
            QStringLiteral("La fórmula de selección no es válida")));
    }

    // The PDF rendered at 100 dpi, for a person to look at (VQ_CAPTURAS).
    void paginasParaMirar() {
        const QString carpeta = qEnvironmentVariable("VQ_CAPTURAS");
        if (carpeta.isEmpty()) QSKIP("sin VQ_CAPTURAS");
        ABRIR_EDITOR(*e);
        ReporteVq reporte(e->sesion->ctx);
        ImpresionTarifas impresion(e->sesion->ctx, reporte);
        QVERIFY(impresion.ExportarTarifas(QString(), Pdf("demo")));
        QDir().mkpath(carpeta);
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                           Pdf("demo"), QDir(carpeta).filePath(QStringLiteral("reporte_tarifas"))});
    }
};

// VQ_PRUEBA_AMBOS_MOTORES
QTEST_MAIN(PruebaReporteTarifas)
#include "test_reporte_tarifas.moc"
