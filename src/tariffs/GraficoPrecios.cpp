/*
 * Draws freight against quantity for the destinations checked in a list, one curve per side for
 * each destination, with at most kMaximoDestinos checked at once. The constructor builds the union
 * of destination codes, grid headers first and then any extra code a side has. For each side it
 * also records the position of every code in that side's bands, or -1. Changing a check goes
 * through marcado, which enforces the limit and redraws. ElegirDestinos sets the checks in bulk
 * with armando_ raised, so the chart is redrawn only once. dibujar rebuilds every series from
 * scratch and sizes both axes to the points drawn.
 */
#include "tariffs/GraficoPrecios.h"
#include "platform/Texto.h"
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScatterSeries>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

// Ten colours that stay apart from one another on white and for most colour-blind readers.
const QColor kColores[GraficoPrecios::kMaximoDestinos] = {
    QColor(0x4e, 0x79, 0xa7), QColor(0xf2, 0x8e, 0x2b), QColor(0xe1, 0x57, 0x59),
    QColor(0x76, 0xb7, 0xb2), QColor(0x59, 0xa1, 0x4f), QColor(0xed, 0xc9, 0x48),
    QColor(0xb0, 0x7a, 0xa1), QColor(0xff, 0x9d, 0xa7), QColor(0x9c, 0x75, 0x5f),
    QColor(0x60, 0x60, 0x60)};

const QString kNota = QStringLiteral(
    "Marque con la barra espaciadora los destinos a dibujar (hasta %1). La línea es el flete sin "
    "IVA de un envío de cada cantidad; pase el puntero sobre un punto para ver su banda.");

// The destination's description and code of a grid header: "CORDOBA (   1)" reads "CORDOBA (1)".
QString nombreDestino(const QString& cabecera) {
    // The header is read as a description followed by a four-character code field. "SALTA   12"
    // gives "SALTA (12)", and a header that is only the code gives the code alone.
    const QString codigo = cabecera.right(4).trimmed();
    const QString descripcion = cabecera.left(cabecera.size() - 4).trimmed();
    return descripcion.isEmpty() ? codigo
                                 : descripcion + QStringLiteral(" (") + codigo + QLatin1Char(')');
}

// Decimals that tell apart the labels of an axis whose ticks are `paso` apart.
int decimalesPara(double paso) {
    // A step that is zero, negative or NaN gives 0 decimals. A step of 0.05 gives ceil(1.30) = 2,
    // a step of 1 gives 0, and a step of 500 is clamped up to 0. The small epsilon keeps an exact
    // power of ten such as 0.1 at 1 decimal rather than 2.
    if (!(paso > 0)) return 0;
    return std::clamp(static_cast<int>(std::ceil(-std::log10(paso) - 1e-9)), 0, 4);
}

void ajustarEje(QValueAxis* eje, double minimo, double maximo) {
    // An empty or inverted range, such as 0 to 0 when nothing is drawn, is widened to one unit so
    // the axis can still be laid out.
    if (!(maximo > minimo)) maximo = minimo + 1;
    eje->setRange(minimo, maximo);
    eje->applyNiceNumbers();
    // The step is taken after the nice rounding. The divisor is at least 1, so a single tick
    // cannot divide by zero.
    const double paso = (eje->max() - eje->min()) / std::max(1, eje->tickCount() - 1);
    eje->setLabelFormat(QStringLiteral("%.%1f").arg(decimalesPara(paso)));
}

// Circles mark aforo bands and triangles the rest. Markers of dashed sides are hollow, with a
// white fill.
QScatterSeries* marcas(bool aforo, const QColor& color, bool hueca) {
    auto* s = new QScatterSeries;
    s->setMarkerShape(aforo ? QScatterSeries::MarkerShapeCircle
                            : QScatterSeries::MarkerShapeTriangle);
    s->setMarkerSize(aforo ? 8 : 10);
    s->setPen(QPen(color, 1.5));
    s->setBrush(hueca ? QBrush(Qt::white) : QBrush(color));
    return s;
}

} // namespace

GraficoPrecios::GraficoPrecios(std::vector<Lado> lados, const QStringList& cabeceras,
                               const QString& unidad, QWidget* padre)
    : QWidget(padre), lados_(std::move(lados)), unidad_(unidad.simplified()) {
    setObjectName(QStringLiteral("GraficoPrecios"));
    lstDestinos = new QListWidget(this);
    lstDestinos->setObjectName(QStringLiteral("lstDestinos"));
    // The destinations of the grid, then any other a side has.
    QStringList nombres;
    for (const QString& c : cabeceras) {
        // Grid codes are padded to four characters so they compare equal with the codes the sides
        // hold.
        codigos_ << FormatoCodigo(c.right(4), 4);
        nombres << nombreDestino(c);
    }
    for (const Lado& l : lados_)
        for (const QString& d : l.bandas.destinos)
            if (!codigos_.contains(d, Qt::CaseInsensitive)) {
                codigos_ << d;
                nombres << d.trimmed();
            }
    for (const Lado& l : lados_) {
        std::vector<int> p;
        p.reserve(static_cast<size_t>(codigos_.size()));
        for (const QString& c : codigos_) {
            // An exact match is tried first, and a search that ignores case only when that fails;
            // -1 means the side has no such destination.
            qsizetype i = l.bandas.destinos.indexOf(c);
            if (i < 0)
                for (qsizetype j = 0; j < l.bandas.destinos.size() && i < 0; ++j)
                    if (l.bandas.destinos.at(j).compare(c, Qt::CaseInsensitive) == 0) i = j;
            p.push_back(static_cast<int>(i));
        }
        posiciones_.push_back(std::move(p));
    }
    for (const QString& n : nombres) {
        auto* item = new QListWidgetItem(n, lstDestinos);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Every item starts unchecked, so the first drawing is empty.
        item->setCheckState(Qt::Unchecked);
    }
    if (lstDestinos->count() > 0) lstDestinos->setCurrentRow(0);
    auto* titulo = new QLabel(QStringLiteral("&Destinos"), this);
    titulo->setBuddy(lstDestinos);
    CmdNinguno = new QPushButton(QStringLiteral("&Ninguno"), this);
    CmdNinguno->setObjectName(QStringLiteral("CmdNinguno"));
    CmdNinguno->setToolTip(QStringLiteral("Quita todos los destinos del gráfico"));

    grafico_ = new QChart;
    grafico_->setLocale(QLocale());
    grafico_->setLocalizeNumbers(true);
    grafico_->legend()->setAlignment(Qt::AlignRight);
    grafico_->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    grafico_->setMargins(QMargins(4, 4, 4, 4));
    auto* ejeX = new QValueAxis;
    ejeX->setObjectName(QStringLiteral("ejeCantidad"));
    ejeX->setTitleText(unidad_.isEmpty()
                           ? QStringLiteral("Cantidad")
                           : QStringLiteral("Cantidad (") + unidad_ + QLatin1Char(')'));
    auto* ejeY = new QValueAxis;
    ejeY->setObjectName(QStringLiteral("ejeImporte"));
    ejeY->setTitleText(QStringLiteral("Flete sin IVA"));
    grafico_->addAxis(ejeX, Qt::AlignBottom);
    grafico_->addAxis(ejeY, Qt::AlignLeft);
    auto* vistaGrafico = new QChartView(grafico_, this);
    vistaGrafico->setObjectName(QStringLiteral("vistaGrafico"));
    vistaGrafico->setRenderHint(QPainter::Antialiasing);
    vistaGrafico->setFocusPolicy(Qt::NoFocus);
    vistaGrafico->setMinimumSize(480, 320);
    vista = vistaGrafico;

    lblNota = new QLabel(kNota.arg(kMaximoDestinos), this);
    lblNota->setObjectName(QStringLiteral("lblNota"));
    lblNota->setWordWrap(true);

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(titulo);
    izquierda->addWidget(lstDestinos, 1);
    izquierda->addWidget(CmdNinguno, 0, Qt::AlignLeft);
    auto* arriba = new QHBoxLayout;
    arriba->addLayout(izquierda);
    arriba->addWidget(vistaGrafico, 1);
    lstDestinos->setFixedWidth(260);
    auto* vertical = new QVBoxLayout(this);
    vertical->setContentsMargins(0, 0, 0, 0);
    vertical->addLayout(arriba, 1);
    vertical->addWidget(lblNota);

    // Every check change reaches marcado, including changes made by code; armando_ tells those
    // apart.
    connect(lstDestinos, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { marcado(item); });
    connect(CmdNinguno, &QPushButton::clicked, this, [this] { ElegirDestinos({}); });
    dibujar();
}

void GraficoPrecios::ElegirDestinos(const QStringList& codigos) {
    // armando_ keeps marcado from redrawing on each change, so the chart is drawn once at the end.
    // Asked codes are padded before matching. With a limit of 10 and 12 matching codes, the first
    // 10 in list order are checked.
    armando_ = true;
    int marcados = 0;
    for (int i = 0; i < lstDestinos->count(); ++i) {
        bool elegido = false;
        for (const QString& c : codigos)
            elegido =
                elegido || FormatoCodigo(c, 4).compare(codigos_.at(i), Qt::CaseInsensitive) == 0;
        elegido = elegido && marcados < kMaximoDestinos;
        marcados += elegido ? 1 : 0;
        lstDestinos->item(i)->setCheckState(elegido ? Qt::Checked : Qt::Unchecked);
    }
    armando_ = false;
    lblNota->setText(kNota.arg(kMaximoDestinos));
    dibujar();
}

QStringList GraficoPrecios::DestinosElegidos() const {
    QStringList r;
    for (int i = 0; i < lstDestinos->count(); ++i)
        if (lstDestinos->item(i)->checkState() == Qt::Checked) r << codigos_.at(i);
    return r;
}

void GraficoPrecios::marcado(QListWidgetItem* item) {
    if (armando_) return;
    // The item is already checked when this runs, so a count above the limit means this check went
    // one over. It is undone with armando_ raised, so the undo does not come back through here.
    if (item->checkState() == Qt::Checked && DestinosElegidos().size() > kMaximoDestinos) {
        armando_ = true;
        item->setCheckState(Qt::Unchecked);
        armando_ = false;
        lblNota->setText(QStringLiteral("El gráfico muestra hasta %1 destinos a la vez: quite uno "
                                        "para agregar otro.")
                             .arg(kMaximoDestinos));
        return;
    }
    lblNota->setText(kNota.arg(kMaximoDestinos));
    dibujar();
}

void GraficoPrecios::dibujar() {
    // Removing all series also deletes them. The axes stay and are fetched again below.
    grafico_->removeAllSeries();
    series_.clear();
    auto* ejeX = static_cast<QValueAxis*>(grafico_->axes(Qt::Horizontal).value(0));
    auto* ejeY = static_cast<QValueAxis*>(grafico_->axes(Qt::Vertical).value(0));
    const auto agregar = [&](QAbstractSeries* s, bool enLeyenda) {
        grafico_->addSeries(s);
        s->attachAxis(ejeX);
        s->attachAxis(ejeY);
        if (!enLeyenda)
            for (QLegendMarker* m : grafico_->legend()->markers(s))
                m->setVisible(false);
    };
    double maxX = 0, minY = 0, maxY = 0;
    bool hayAforo = false, hayValor = false, hayAforoPorUnidad = false;
    std::vector<int> elegidos;
    for (int i = 0; i < lstDestinos->count(); ++i)
        if (lstDestinos->item(i)->checkState() == Qt::Checked) elegidos.push_back(i);
    // Each side's bands are gone through once for all the destinations drawn.
    std::vector<std::vector<CurvaPrecios>> curvas;
    // CurvasPrecios is called once per side for all chosen destinations; curvas[l][k] is then
    // taken as the curve of the k-th chosen destination on side l.
    for (size_t l = 0; l < lados_.size(); ++l) {
        std::vector<int> posiciones;
        for (int i : elegidos)
            posiciones.push_back(posiciones_[l][static_cast<size_t>(i)]);
        curvas.push_back(CurvasPrecios(lados_[l].bandas, posiciones, lados_[l].porUnidad));
    }
    for (size_t k = 0; k < elegidos.size(); ++k) {
        const int i = elegidos[k];
        // The colour follows the order among the chosen destinations, not the list position, so
        // every side of a destination shares one colour.
        const QColor color = kColores[k % kMaximoDestinos];
        for (size_t l = 0; l < lados_.size(); ++l) {
            const Lado& lado = lados_[l];
            Serie serie;
            serie.lado = static_cast<int>(l);
            // The side first: a long destination name is cut at the legend's end.
            serie.nombre =
                (lado.nombre.isEmpty() ? QString() : lado.nombre + QStringLiteral(": ")) +
                lstDestinos->item(i)->text();
            serie.curva = std::move(curvas[l][k]);
            serie.curva.destino = codigos_.at(i);
            // Dashed sides are drawn with a thinner pen.
            QPen pluma(color, lado.trazos ? 1.6 : 2.2);
            if (lado.trazos) pluma.setStyle(Qt::DashLine);
            // The legend names the side once, on its first piece of line (or on an empty line
            // when the side has no price for the destination).
            bool primera = true;
            for (const std::vector<QPointF>& tramo : serie.curva.tramos) {
                auto* linea = new QLineSeries;
                linea->setName(serie.nombre);
                linea->setPen(pluma);
                QList<QPointF> puntos(tramo.begin(), tramo.end());
                linea->replace(puntos);
                // Only the first piece of a curve keeps its legend entry; later pieces are hidden
                // from it.
                agregar(linea, primera);
                primera = false;
                for (const QPointF& p : tramo) {
                    maxX = std::max(maxX, p.x());
                    // maxX, minY and maxY all start at 0, so both axes always include zero.
                    minY = std::min(minY, p.y());
                    maxY = std::max(maxY, p.y());
                }
            }
            if (primera) {
                auto* vacia = new QLineSeries;
                vacia->setName(serie.nombre + QStringLiteral(" (sin precios)"));
                vacia->setPen(pluma);
                agregar(vacia, true);
            }
            for (bool aforo : {true, false}) {
                QList<QPointF> puntos;
                std::vector<TopeBanda> topes;
                for (const TopeBanda& t : serie.curva.topes)
                    if (t.aforo == aforo) {
                        puntos << QPointF(t.cantidad, t.importe);
                        topes.push_back(t);
                    }
                if (puntos.isEmpty()) continue;
                (aforo ? (lado.porUnidad ? hayAforoPorUnidad : hayAforo) : hayValor) = true;
                QScatterSeries* s = marcas(aforo, color, lado.trazos);
                s->replace(puntos);
                agregar(s, false);
                const QString nombre = serie.nombre;
                const bool porUnidad = lado.porUnidad;
                connect(s, &QXYSeries::hovered, this,
                        [this, nombre, topes, porUnidad](const QPointF& p, bool dentro) {
                            if (!dentro) {
                                QToolTip::hideText();
                                return;
                            }
                            const TopeBanda* mas = nullptr;
                            // The tooltip describes the band whose quantity is closest to the
                            // hovered point's x.
                            for (const TopeBanda& t : topes)
                                if (!mas ||
                                    std::abs(t.cantidad - p.x()) < std::abs(mas->cantidad - p.x()))
                                    mas = &t;
                            if (mas)
                                QToolTip::showText(
                                    QCursor::pos(),
                                    nombre + QLatin1Char('\n') + TextoTope(*mas, porUnidad), vista);
                        });
            }
            series_.push_back(std::move(serie));
        }
    }
    // The key of the markers, in grey, in the legend.
    const QColor gris(0x70, 0x70, 0x70);
    // The key series have no points and exist only to show a marker and its text in the legend.
    if (hayAforo) {
        QScatterSeries* s = marcas(true, gris, false);
        s->setName(QStringLiteral("Aforo (A): importe fijo de la banda"));
        agregar(s, true);
    }
    if (hayAforoPorUnidad) {
        QScatterSeries* s = marcas(true, gris, false);
        s->setName(QStringLiteral("Aforo (A) por unidad: importe × cantidad"));
        agregar(s, true);
    }
    if (hayValor) {
        QScatterSeries* s = marcas(false, gris, false);
        s->setName(QStringLiteral("Valor unitario (V): precio × cantidad"));
        agregar(s, true);
    }
    ajustarEje(ejeX, 0, maxX);
    // The top gets 4% of headroom, so a highest charge of 1,000 asks for a range up to 1,040
    // before nice rounding.
    ajustarEje(ejeY, minY, maxY * 1.04);
}
