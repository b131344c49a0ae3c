#pragma once
#include <QColor>
#include <QPixmap>
#include <QToolButton>
#include <array>

// The pictures and colours every drawn button of a bar shares (the bar's piece 0 of each set).
struct PiezasBoton {
    std::array<QPixmap, 3> normal;    // left, middle, right
    std::array<QPixmap, 3> resaltado; // the same, highlighted
    QColor colorCaption;
    bool centrado = true; // caption and icon centred vertically (else at the top)
};

// A drawn button of the command toolbar: its theme's left, middle and right pieces (the
// highlighted ones while the bar says so), its icon and its caption. It tells the bar when the
// mouse moves over it, is pressed on it and is released.
class BotonBarra : public QToolButton {
    Q_OBJECT
public:
    BotonBarra(const PiezasBoton& piezas, QWidget* parent = nullptr);

    bool Resaltado() const { return resaltado_; }
    void AsignarResaltado(bool resaltado);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The mouse moved over the button; over a disabled one it counts as the bar's background.
    void MouseSobre();
    void MouseSobreDeshabilitado();
    void Presionado();
    void Soltado();

protected:
    bool event(QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    const PiezasBoton& piezas_;
    bool resaltado_ = false;
};
