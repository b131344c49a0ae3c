#pragma once
#include "tariffs/EscrituraBandas.h"
#include "tariffs/SeriesPrecios.h"
#include <QStringList>
#include <QWidget>
#include <vector>

class QChart;
class QGraphicsView;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// A chart of prices against quantity with the list of destinations it draws: the clerk checks
// destinations in the list (arrows and the space bar, or the mouse) and the chart shows one line
// per destination and side. Flat (A) and per-unit (V) bands are told apart by their markers at the
// band tops (a circle and a triangle, explained in the legend) and by the line's shape (level or
// rising); pointing at a marker shows the band. Numbers on the axes and in the markers' texts are
// in the clerk's regional form.
//
// Files named Grafico* are the only ones that speak to Qt Charts (see the top CMakeLists.txt).
class GraficoPrecios : public QWidget {
    Q_OBJECT
public:
    // A list's bands as one side of the chart: the list on screen, or the before or after of a
    // comparison.
    struct Lado {
        QString nombre; // "" for a lone side; "antes", "ahora" in a comparison
        ListaBandas bandas;
        bool porUnidad = false; // "Multiplicar el importe por la unidad de medida"
        bool trazos = false;    // drawn dashed, with hollow markers
    };
    // One line drawn: a destination of a side.
    struct Serie {
        QString nombre; // legend text
        int lado = 0;   // index into the sides
        CurvaPrecios curva;
    };

    // How many destinations the chart draws at once, at most: beyond that it is unreadable.
    static constexpr int kMaximoDestinos = 10;

    // `cabeceras`: the grid's destination headers (description, one blank, 4-character code),
    // which name and order the destinations; a destination of a side without one is listed by its
    // code after them. `unidad`: the caption of the list's unit of measure, for the quantity axis.
    GraficoPrecios(std::vector<Lado> lados, const QStringList& cabeceras, const QString& unidad,
                   QWidget* padre = nullptr);

    // Checks exactly the destinations `codigos` (4-character codes; those beyond the most drawn
    // at once and unknown ones are left out) and draws them.
    void ElegirDestinos(const QStringList& codigos);
    // The codes of the destinations checked, in the list's order.
    QStringList DestinosElegidos() const;
    // What the chart draws now, in drawing order.
    const std::vector<Serie>& Series() const { return series_; }

    QListWidget* lstDestinos = nullptr;
    QPushButton* CmdNinguno = nullptr;
    QLabel* lblNota = nullptr;
    QGraphicsView* vista = nullptr; // the chart's view (its axes, legend and lines are its items)

private:
    void marcado(QListWidgetItem* item);
    void dibujar();

    std::vector<Lado> lados_;
    QStringList codigos_;                      // every destination listed, in the list's order
    std::vector<std::vector<int>> posiciones_; // per side, per listed destination: its position in
                                               // the side's bands, -1 when absent
    std::vector<Serie> series_;
    QChart* grafico_ = nullptr;
    QString unidad_;
    bool armando_ = false;
};
