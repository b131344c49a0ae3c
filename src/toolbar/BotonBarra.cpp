#include "toolbar/BotonBarra.h"
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int MargenHorizontal = 9;
constexpr int MargenVertical = 5;
constexpr int EntreIconoYTexto = 2;

// A piece drawn at the button's height, its width scaled in proportion.
int AnchoPieza(const QPixmap& pieza, int alto) {
    if (pieza.isNull() || pieza.height() == 0) return 0;
    return std::max(1, pieza.width() * alto / pieza.height());
}

} // namespace

BotonBarra::BotonBarra(const PiezasBoton& piezas, QWidget* parent)
    : QToolButton(parent), piezas_(piezas) {
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, true);
}

void BotonBarra::AsignarResaltado(bool resaltado) {
    if (resaltado == resaltado_) return;
    resaltado_ = resaltado;
    update();
}

QSize BotonBarra::sizeHint() const {
    const QFontMetrics fm(font());
    const QSize texto = fm.size(Qt::TextShowMnemonic, text());
    const int ancho = std::max(iconSize().width(), texto.width()) + 2 * MargenHorizontal;
    const int alto = iconSize().height() + EntreIconoYTexto + texto.height() + 2 * MargenVertical;
    return QSize(ancho, alto);
}

void BotonBarra::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    const auto& piezas = resaltado_ ? piezas_.resaltado : piezas_.normal;
    const int izq = AnchoPieza(piezas[0], r.height());
    const int der = AnchoPieza(piezas[2], r.height());
    if (!piezas[0].isNull()) p.drawPixmap(QRect(0, 0, izq, r.height()), piezas[0]);
    if (!piezas[1].isNull())
        p.drawPixmap(QRect(izq, 0, std::max(0, r.width() - izq - der), r.height()), piezas[1]);
    if (!piezas[2].isNull()) p.drawPixmap(QRect(r.width() - der, 0, der, r.height()), piezas[2]);

    // Icon above the caption, the pair centred (or at the top) in the button.
    const QFontMetrics fm(font());
    const QSize texto = fm.size(Qt::TextShowMnemonic, text());
    const QSize icono = iconSize();
    const int alto = icono.height() + EntreIconoYTexto + texto.height();
    int y = piezas_.centrado ? (r.height() - alto) / 2 : MargenVertical;
    if (isDown()) y += 1;
    const QPixmap imagen = icon().pixmap(icono, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    p.drawPixmap((r.width() - icono.width()) / 2, y, imagen);
    QColor color = piezas_.colorCaption;
    if (!isEnabled()) color.setAlpha(110);
    p.setPen(color);
    p.setFont(font());
    p.drawText(QRect(0, y + icono.height() + EntreIconoYTexto, r.width(), texto.height()),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, text());
}

bool BotonBarra::event(QEvent* evento) {
    // A disabled widget hears no mouse move of its own; the bar still has to know.
    if (!isEnabled() &&
        (evento->type() == QEvent::MouseMove || evento->type() == QEvent::Enter ||
         evento->type() == QEvent::HoverEnter || evento->type() == QEvent::HoverMove))
        emit MouseSobreDeshabilitado();
    return QToolButton::event(evento);
}

void BotonBarra::mouseMoveEvent(QMouseEvent* evento) {
    QToolButton::mouseMoveEvent(evento);
    emit MouseSobre();
    // Moving over a button is not moving over the bar's background.
    evento->accept();
}

void BotonBarra::mousePressEvent(QMouseEvent* evento) {
    if (evento->button() == Qt::LeftButton) emit Presionado();
    QToolButton::mousePressEvent(evento);
}

void BotonBarra::mouseReleaseEvent(QMouseEvent* evento) {
    // The highlight goes before the click is reported, as the bar may be rebuilt by the command.
    if (evento->button() == Qt::LeftButton) emit Soltado();
    QToolButton::mouseReleaseEvent(evento);
}
