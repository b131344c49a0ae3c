// Our own print preview of an exported sheet: the header row on every page, the cells in a ruled
// table scaled to the page's width, the page number at the foot.
#include "datasheet/CeldasHoja.h"
#include "datasheet/ModExportarExcel.h"
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

// Draws the sheet onto the printer's pages. The widths in hoja.anchos are twips (1440 per inch),
// converted with the printer's resolution and shrunk by escala when their sum passes the page
// width. Example: at 96 dpi a 1440-twip column is 96 points; if the columns total 1500 points on a
// 1000-point page, escala is 2/3.
void ImprimirHoja(const HojaImpresa& hoja, QPrinter* impresora) {
    QPainter p(impresora);
    const double ancho = impresora->width();
    const double alto = impresora->height();
    const double puntosPorTwip = impresora->resolution() / 1440.0;
    double total = 0;
    for (int a : hoja.anchos)
        total += a * puntosPorTwip;
    const double escala = total > ancho ? ancho / total : 1.0;
    QFont letra(QStringLiteral("DejaVu Sans"), 8);
    p.setFont(letra);
    const double fila = p.fontMetrics().height() * 1.5;
    const double pie = fila * 1.5;
    // Rows per page leave room for the foot and one header row, and never drop below 1. Example:
    // height 600, fila 20 and pie 30 give 570/20 = 28, minus 1, so 27 rows.
    const int porPagina = qMax(1, static_cast<int>((alto - pie) / fila) - 1);
    const int filas = static_cast<int>(hoja.filas.size());
    // Ceiling division; an empty sheet still prints one page holding just the header.
    const int paginas = qMax(1, (filas + porPagina - 1) / porPagina);
    const double margen = 3 * escala + 2;

    const auto renglon = [&](double y, const QStringList& textos, bool encabezado) {
        double x = 0;
        for (int c = 0; c < hoja.anchos.size(); ++c) {
            const QRectF celda(x, y, hoja.anchos[c] * puntosPorTwip * escala, fila);
            if (encabezado) p.fillRect(celda, QColor(0, 0, 255));
            p.setPen(encabezado ? Qt::white : Qt::black);
            const QString t = textos.value(c);
            // Cells that classify as numbers are right-aligned; header captions never are, and
            // text too wide for the cell is cut with an ellipsis.
            const bool numero = !encabezado && ClasificarCelda(t).tipo == CeldaHoja::Numero;
            const QRectF interior = celda.adjusted(margen, 0, -margen, 0);
            p.drawText(interior, (numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(t.trimmed(), Qt::ElideRight,
                                                  static_cast<int>(interior.width())));
            p.setPen(QColor(160, 160, 160));
            p.drawRect(celda);
            x = celda.right();
        }
    };

    for (int pagina = 0; pagina < paginas; ++pagina) {
        if (pagina) impresora->newPage();
        QFont negrita = letra;
        negrita.setBold(true);
        p.setFont(negrita);
        renglon(0, hoja.titulos, true);
        p.setFont(letra);
        double y = fila;
        for (int i = pagina * porPagina; i < qMin(filas, (pagina + 1) * porPagina); ++i) {
            renglon(y, hoja.filas[static_cast<size_t>(i)], false);
            y += fila;
        }
        p.setPen(Qt::black);
        p.drawText(QRectF(0, alto - pie, ancho, pie), Qt::AlignCenter,
                   QStringLiteral("Página %1 de %2").arg(pagina + 1).arg(paginas));
    }
}

void MostrarVistaPrevia(const HojaImpresa& hoja, QWidget* padre) {
    // The printer is only the preview's target; paintRequested calls ImprimirHoja each time the
    // dialog repaints, so hoja, captured by reference, must stay alive until exec returns.
    QPrinter impresora(QPrinter::ScreenResolution);
    impresora.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog vista(&impresora, padre);
    vista.setObjectName(QStringLiteral("VistaPreviaHoja"));
    vista.setWindowTitle(QStringLiteral("Vista previa de la planilla"));
    QObject::connect(&vista, &QPrintPreviewDialog::paintRequested, &vista,
                     [&hoja](QPrinter* destino) { ImprimirHoja(hoja, destino); });
    vista.resize(1000, 700);
    vista.exec();
}
