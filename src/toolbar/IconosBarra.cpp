/*
 * Draws the toolbar's eight icons with QPainter at any square size and returns them as pixmaps.
 * The coloured set comes first, then the same eight dimmed for a disabled look. Each drawing
 * paints on a 24-unit grid that Dibujar scales to the requested side. The order of Dibujos fixes
 * each icon's index, so the disabled copy of icon i sits at i + 8.
 */
#include "toolbar/IconosBarra.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

constexpr int CantidadIconos = 8;

// Round caps and joins keep line ends and corners rounded at every scale.
QPen Trazo(const QColor& color, qreal ancho) {
    return QPen(color, ancho, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Each drawing works on a 24 x 24 grid; the painter is scaled to the requested side.

void DibujarNuevo(QPainter& p) {
    QPainterPath hoja;
    hoja.moveTo(5, 2);
    hoja.lineTo(14, 2);
    hoja.lineTo(19, 7);
    hoja.lineTo(19, 22);
    hoja.lineTo(5, 22);
    hoja.closeSubpath();
    p.setPen(Trazo(QColor(40, 70, 120), 1.2));
    p.setBrush(Qt::white);
    p.drawPath(hoja);
    p.drawPolyline(QPolygonF({QPointF(14, 2), QPointF(14, 7), QPointF(19, 7)}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 150, 60));
    // The green badge is painted after the page, so it covers the page's lower right corner; its
    // white plus is drawn last, on top.
    p.drawEllipse(QPointF(16.5, 17.5), 5.5, 5.5);
    p.setPen(Trazo(Qt::white, 2));
    p.drawLine(QPointF(16.5, 14.5), QPointF(16.5, 20.5));
    p.drawLine(QPointF(13.5, 17.5), QPointF(19.5, 17.5));
}

void DibujarBorrar(QPainter& p) {
    p.setPen(Trazo(QColor(200, 30, 30), 4));
    p.drawLine(QPointF(5, 5), QPointF(19, 19));
    p.drawLine(QPointF(19, 5), QPointF(5, 19));
}

void DibujarReporte(QPainter& p) {
    p.setPen(Trazo(QColor(60, 60, 60), 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 2.5, 10, 8));
    p.setBrush(QColor(130, 135, 145));
    p.drawRoundedRect(QRectF(2.5, 8.5, 19, 9), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 14.5, 10, 7));
    p.setPen(Trazo(QColor(90, 90, 90), 1));
    p.drawLine(QPointF(9, 17), QPointF(15, 17));
    p.drawLine(QPointF(9, 19.5), QPointF(15, 19.5));
    // The status light is the last thing drawn, so it sits over the printer body's right side.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 200, 80));
    p.drawEllipse(QPointF(18.5, 11), 1.2, 1.2);
}

void DibujarConsultar(QPainter& p) {
    p.setPen(Trazo(QColor(120, 80, 40), 3.5));
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
    p.setPen(Trazo(QColor(40, 70, 120), 2));
    p.setBrush(QColor(190, 220, 250));
    // The lens comes after the handle, so its 2-unit rim overlaps the handle's inner end at (15,
    // 15).
    p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
}

void DibujarPlanilla(QPainter& p) {
    const QRectF marco(2.5, 3.5, 19, 17);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(marco);
    p.setBrush(QColor(40, 140, 70));
    // The header band is filled before the outline and grid lines, so they draw over it. The
    // vertical lines start at y 8, the band's lower edge (3.5 + 4.5).
    p.drawRect(QRectF(2.5, 3.5, 19, 4.5));
    p.setPen(Trazo(QColor(40, 100, 60), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(marco);
    for (qreal y : {12.0, 16.0})
        p.drawLine(QPointF(2.5, y), QPointF(21.5, y));
    for (qreal x : {9.0, 15.0})
        p.drawLine(QPointF(x, 8), QPointF(x, 20.5));
}

void DibujarCancelar(QPainter& p) {
    QPainterPath curva;
    curva.moveTo(19.5, 20);
    curva.cubicTo(20.5, 11, 15, 8, 8.5, 8);
    p.setPen(Trazo(QColor(220, 120, 20), 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curva);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 120, 20));
    // The arrowhead is filled without a pen; its point sits at x 2.5, and its base at x 10 meets
    // the curve's end at (8.5, 8).
    p.drawPolygon(QPolygonF({QPointF(2.5, 8), QPointF(10, 2.5), QPointF(10, 13.5)}));
}

void DibujarGrabar(QPainter& p) {
    p.setPen(Trazo(QColor(20, 40, 90), 1.2));
    p.setBrush(QColor(45, 85, 160));
    p.drawRoundedRect(QRectF(2.5, 2.5, 19, 19), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 2.5, 12, 7.5));
    p.setBrush(QColor(190, 195, 205));
    p.drawRect(QRectF(7, 14, 10, 7.5));
    p.setBrush(QColor(45, 85, 160));
    p.drawRect(QRectF(14, 4, 2.5, 4.5));
}

void DibujarCerrar(QPainter& p) {
    p.setPen(Trazo(QColor(90, 55, 25), 1.2));
    p.setBrush(QColor(170, 110, 60));
    p.drawRect(QRectF(3.5, 2.5, 10, 19));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 220, 120));
    p.drawEllipse(QPointF(11.5, 12.5), 1, 1);
    p.setPen(Trazo(QColor(30, 150, 60), 2.5));
    p.drawLine(QPointF(12, 12), QPointF(19, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 150, 60));
    p.drawPolygon(QPolygonF({QPointF(22.5, 12), QPointF(17, 7), QPointF(17, 17)}));
}

using Dibujo = void (*)(QPainter&);
// The position in this array is the icon's index in the returned list.
constexpr Dibujo Dibujos[CantidadIconos] = {DibujarNuevo,     DibujarBorrar,   DibujarReporte,
                                            DibujarConsultar, DibujarPlanilla, DibujarCancelar,
                                            DibujarGrabar,    DibujarCerrar};

QImage Dibujar(int indice, int lado) {
    // The image is cleared to transparent first, so everything outside the drawing stays
    // see-through.
    QImage imagen(lado, lado, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    // The factor is lado / 24: with lado 32 it is 1.333, so the point (12, 12) lands at (16, 16).
    // Stroke widths grow by the same factor.
    p.scale(lado / 24.0, lado / 24.0);
    // `indice` is used unchecked, so it must be below CantidadIconos.
    Dibujos[indice](p);
    return imagen;
}

// The disabled look: the same drawing in grey and half transparent.
QImage Apagar(const QImage& original) {
    // The image is converted to non-premultiplied ARGB32 so each pixel can be read and rewritten
    // as a plain QRgb.
    QImage gris = original.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < gris.height(); ++y) {
        auto* linea = reinterpret_cast<QRgb*>(gris.scanLine(y));
        for (int x = 0; x < gris.width(); ++x) {
            const QRgb c = linea[x];
            // Grey is squeezed into 96 to 181, so black becomes 96 and white becomes 96 + 85 =
            // 181. Alpha is scaled by 11/20, so a fully opaque 255 becomes 140.
            const int nivel = 96 + qGray(c) / 3;
            linea[x] = qRgba(nivel, nivel, nivel, qAlpha(c) * 11 / 20);
        }
    }
    return gris;
}

} // namespace

// Each coloured image is drawn once and used for both halves; the list holds 16 pixmaps, coloured
// ones first.
QList<QPixmap> ListaImagenesBarra(int lado) {
    QList<QImage> colores;
    for (int i = 0; i < CantidadIconos; ++i)
        colores.append(Dibujar(i, lado));
    QList<QPixmap> lista;
    for (const QImage& imagen : colores)
        lista.append(QPixmap::fromImage(imagen));
    for (const QImage& imagen : colores)
        lista.append(QPixmap::fromImage(Apagar(imagen)));
    return lista;
}
