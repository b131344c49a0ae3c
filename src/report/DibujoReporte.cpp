/*
 * Paints one page of a report already laid out: `MaquetaReporte` gives the pages, fonts and
 * heights, `DatosReporte` the grouped rows, and `DefinicionReporte` the templates and columns.
 * `Pintar` is the entry point for each page index; it draws the page header and footer, then each
 * slice (`TramoPagina`) of a group, with its heading and then its table or matrix, then the grand
 * total. Tables and matrices share `PintarFilas` for the shaded rows, and every string goes
 * through `Texto`. `Texto` measures with cached per-character advances and keeps track of the font
 * last set on the painter.
 */
#include "report/DibujoReporte.h"
#include "report/DatosReporte.h"
#include "report/DefinicionReporte.h"
#include "report/FormatoReporte.h"
#include "report/MaquetaReporte.h"
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

using UnidadReporte::Milimetros;

namespace {

// Values match the `alineaciones` arrays below, which are indexed left, centre, right.
enum { AIzquierda = 0, ACentro = 1, ADerecha = 2 };

const QColor ColorTexto(20, 20, 20);
const QColor ColorTitulo(21, 66, 139);
const QColor ColorRegla(110, 125, 145);
const QColor ColorCabecera(221, 230, 242);
const QColor ColorCebra(243, 246, 250);
const QColor ColorSeparador(200, 208, 220);

int AlineacionDe(Alineacion a) {
    return a == Alineacion::Derecha ? ADerecha : a == Alineacion::Centro ? ACentro : AIzquierda;
}

} // namespace

// Character advances per font: the report's texts are short and mostly digits, so a text's width
// is the sum of its characters' (kerning is off in the report's fonts).
struct DibujoReporte::Medidas {
    // Per-font cache: the font, its metrics, and the advance of each character already measured,
    // filled lazily by `Ancho`.
    struct DeFuente {
        QFont fuente;
        QFontMetricsF metricas;
        QHash<char16_t, double> avances;
        explicit DeFuente(const QFont& f) : fuente(f), metricas(f) {}
    };
    // The report uses a handful of fonts: a short list, compared by their shared data first.
    std::vector<std::unique_ptr<DeFuente>> fuentes;

    // Linear search by font equality; an unseen font gets a new entry. The `unique_ptr` keeps each
    // entry at a fixed address when the vector grows.
    DeFuente& De(const QFont& f) {
        for (const auto& d : fuentes)
            if (d->fuente == f) return *d;
        fuentes.push_back(std::make_unique<DeFuente>(f));
        return *fuentes.back();
    }
};

DibujoReporte::DibujoReporte(const DefinicionReporte& definicion, const DatosReporte& datos,
                             const MaquetaReporte& maqueta, const ValoresReporte& valores)
    : d_(definicion), datos_(datos), m_(maqueta), valores_(valores),
      medidas_(std::make_unique<Medidas>()) {}

DibujoReporte::~DibujoReporte() = default;

// Scales the painter from report units to the device's logical resolution. Drawing code then works
// in `UnidadReporte` units; call this before `Pintar`.
void DibujoReporte::Escalar(QPainter& pintor, const QPaintDevice& dispositivo) {
    pintor.scale(dispositivo.logicalDpiX() / UnidadReporte::PorPulgada,
                 dispositivo.logicalDpiY() / UnidadReporte::PorPulgada);
}

// Sums cached advances one character at a time; a character's advance is measured only the first
// time it appears in that font.
double DibujoReporte::Ancho(const QFont& f, const QString& texto) const {
    Medidas::DeFuente& m = medidas_->De(f);
    double ancho = 0;
    for (QChar c : texto) {
        auto it = m.avances.constFind(c.unicode());
        if (it == m.avances.constEnd())
            it = m.avances.insert(c.unicode(), m.metricas.horizontalAdvance(c));
        ancho += it.value();
    }
    return ancho;
}

// Draws one string inside a cell of width `ancho` at baseline `base`, leaving 0.8 mm on each side.
// Right alignment is measured from the right inner edge; centring uses the whole cell.
void DibujoReporte::Texto(QPainter& p, const QFont& f, const QString& texto, double x, double ancho,
                          double base, int alineacion) const {
    // Nothing is drawn for an empty text, so the painter's font and the cached font pointer are
    // left unchanged.
    if (texto.isEmpty()) return;
    const double margen = Milimetros(0.8);
    // The `max` keeps at least one unit of room, so a cell narrower than its margins does not
    // divide by zero or go negative.
    const double disponible = std::max(1.0, ancho - 2 * margen);
    double w = Ancho(f, texto);
    if (w > disponible) {
        // Too wide: condensed to fit rather than cut (a cut amount would be read wrong).
        QFont angosta = f;
        // Example: 20 units of room for text 25 wide gives stretch floor(80) = 80. Below 40 % the
        // text is no longer squeezed and overflows the cell instead.
        angosta.setStretch(std::max(40, static_cast<int>(std::floor(100.0 * disponible / w))));
        p.setFont(angosta);
        w = disponible;
        // The condensed font is a local copy, so the cache is cleared; the next call must set its
        // own font again.
        fuenteActual_ = nullptr;
    } else if (fuenteActual_ != &f) {
        p.setFont(f);
        fuenteActual_ = &f;
    }
    double xt = x + margen;
    if (alineacion == ADerecha)
        xt = x + ancho - margen - w;
    else if (alineacion == ACentro)
        xt = x + (ancho - w) / 2;
    p.drawText(QPointF(xt, base), texto);
}

// Resolves a report value by name, ignoring case. `pagina` is zero-based, so index 0 prints as
// page 1.
QString DibujoReporte::Valor(const QString& nombre, int pagina) const {
    const QString n = nombre.toUpper();
    if (n == QLatin1String("TITULO")) return d_.titulo;
    if (n == QLatin1String("FECHAIMPRESION"))
        return valores_.fechaImpresion.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    if (n == QLatin1String("PAGINA")) return formato_.Numero(pagina + 1, 0);
    if (n == QLatin1String("PAGINAS"))
        return valores_.totalPorConocer ? QStringLiteral("…")
                                        : formato_.Numero(m_.CantidadPaginas(), 0);
    for (int i = 0; i < 3; ++i)
        if (n == QStringLiteral("TEXTO%1").arg(i + 1)) return valores_.textos[i];
    // Formulas are looked up by the upper-cased name, so their keys are expected in upper case. An
    // unknown name yields an empty string.
    const auto it = valores_.formulas.constFind(n);
    return it == valores_.formulas.constEnd() ? QString()
                                              : formato_.Texto(it.value(), FormatoValor::Texto);
}

// An index outside the laid-out pages draws nothing. The painter state is saved and restored, so
// the cached font is cleared at the start.
void DibujoReporte::Pintar(QPainter& p, int indice) const {
    if (indice < 0 || indice >= m_.CantidadPaginas()) return;
    p.save();
    fuenteActual_ = nullptr;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    PintarEncabezadoYPie(p, indice);
    const PaginaReporte& pagina = m_.Paginas()[static_cast<size_t>(indice)];
    for (const TramoPagina& t : pagina.tramos)
        PintarTramo(p, t, indice);
    if (pagina.totalGeneral)
        PintarTotales(p, datos_.TotalesGenerales(), pagina.yTotalGeneral,
                      d_.tituloTotal + QStringLiteral(" general"));
    // With no groups at all, a single message is drawn on the first body line.
    if (datos_.Grupos().empty()) {
        p.setPen(ColorTexto);
        Texto(p, m_.fuenteCuerpo, QStringLiteral("No hay datos para este informe."), m_.Izquierda(),
              m_.Derecha() - m_.Izquierda(), m_.Arriba() + m_.altoLinea, AIzquierda);
    }
    p.restore();
}

// Header pieces get report values only, never row fields. The header text starts at the top margin
// minus the header height, and a rule is drawn 1.3 header-font lines below that.
void DibujoReporte::PintarEncabezadoYPie(QPainter& p, int pagina) const {
    const auto valor = [&](const QString& n) { return QVariant(Valor(n, pagina)); };
    const double izq = m_.Izquierda();
    const double ancho = m_.Derecha() - izq;
    const double margen = m_.Arriba() - m_.altoEncabezado;

    const QFontMetricsF me(m_.fuenteEncabezado);
    const double base = margen + me.ascent();
    const QFont& negrita = m_.fuenteEncabezadoNegrita;
    p.setPen(ColorTexto);
    const int alineaciones[3] = {AIzquierda, ACentro, ADerecha};
    // Company and title in bold; each piece aligned across the whole width.
    for (int i = 0; i < 3; ++i)
        Texto(p, i == 2 ? m_.fuenteEncabezado : negrita,
              Rellenar(d_.encabezado[i], valor, formato_), izq, ancho, base, alineaciones[i]);
    const double regla = margen + me.height() * 1.3;
    p.setPen(QPen(ColorRegla, UnidadReporte::PorPunto * 0.8));
    p.drawLine(QPointF(izq, regla), QPointF(m_.Derecha(), regla));

    // The footer rule sits 30 % of the footer height below the bottom of the body, and its text 15
    // % further down.
    const double pie = m_.Abajo() + m_.altoPie * 0.3;
    p.setPen(QPen(ColorRegla, UnidadReporte::PorPunto * 0.5));
    p.drawLine(QPointF(izq, pie), QPointF(m_.Derecha(), pie));
    const double basePie = pie + QFontMetricsF(m_.fuenteCuerpo).ascent() + m_.altoPie * 0.15;
    p.setPen(ColorTexto);
    for (int i = 0; i < 3; ++i) {
        const QString texto = Rellenar(d_.pie[i], valor, formato_);
        Texto(p, m_.fuenteCuerpo, texto, izq, ancho, basePie, alineaciones[i]);
    }
}

// Draws one group's slice on this page: the heading when the layout gave it height, then the body.
void DibujoReporte::PintarTramo(QPainter& p, const TramoPagina& t, int pagina) const {
    const GrupoReporte& g = datos_.Grupos()[static_cast<size_t>(t.grupo)];
    // Template names that are data fields come from the group's heading row; any other name is
    // resolved as a report value.
    const auto valor = [&](const QString& n) {
        const int i = datos_.Campo(n);
        return i >= 0 ? g.cabecera[static_cast<size_t>(i)] : QVariant(Valor(n, pagina));
    };
    double y = t.y;
    const double alto = m_.AltoCabeceraGrupo(t.primero);
    if (alto > 0) {
        QString titulo = Rellenar(d_.tituloGrupo, valor, formato_);
        // A slice that does not start the group repeats the title marked as a continuation,
        // without the group lines.
        if (!t.primero) titulo += QStringLiteral(" (continuación)");
        p.setPen(ColorTitulo);
        const QFontMetricsF mt(m_.fuenteTitulo);
        // The title is shifted left by the 0.8 mm that `Texto` adds back, so it lines up with the
        // table's left edge.
        Texto(p, m_.fuenteTitulo, titulo, m_.Izquierda() - Milimetros(0.8),
              m_.Derecha() - m_.Izquierda(), y + mt.ascent() + (m_.altoTitulo - mt.height()) / 2,
              AIzquierda);
        y += m_.altoTitulo;
        if (t.primero) {
            p.setPen(ColorTexto);
            const double ascenso = QFontMetricsF(m_.fuenteCuerpo).ascent();
            for (const Plantilla& linea : d_.lineasGrupo) {
                Texto(p, m_.fuenteCuerpo, Rellenar(linea, valor, formato_),
                      m_.Izquierda() - Milimetros(0.8), m_.Derecha() - m_.Izquierda(), y + ascenso,
                      AIzquierda);
                y += m_.altoLinea;
            }
        }
        // The body starts at the height the layout computed, however many lines were drawn above.
        y = t.y + alto;
    }
    if (d_.esMatriz)
        PintarMatriz(p, t, g, y);
    else
        PintarTabla(p, t, g, y);
}

namespace {

// Splits a heading into at most two lines that fit `ancho`, by words.
QStringList DosLineas(const QString& texto, double ancho,
                      const std::function<double(const QString&)>& medir) {
    // Splits a heading by words into at most two lines. Words go onto the first line while it
    // stays within `ancho`; everything left goes onto the second line unmeasured. The first word
    // is always kept even if too wide. Example: "Tarifa base anual", where only "Tarifa base"
    // fits, gives ["Tarifa base", "anual"]. Empty text gives one empty line.
    const QStringList palabras = texto.simplified().split(u' ', Qt::SkipEmptyParts);
    QString primera;
    int i = 0;
    for (; i < palabras.size(); ++i) {
        const QString prueba = primera.isEmpty() ? palabras[i] : primera + u' ' + palabras[i];
        if (!primera.isEmpty() && medir(prueba) > ancho) break;
        primera = prueba;
    }
    QStringList lineas{primera};
    if (i < palabras.size()) lineas << palabras.mid(i).join(u' ');
    return lineas;
}

} // namespace

// Draws the matrix slice: the row-value column, the optional mark column, then the columns from
// `columnaDesde` up to but not including `columnaHasta`. Example: rows 22 mm, no mark, columns 19
// mm, five columns: the matrix spans 22 + 5 × 19 = 117 mm from the left margin.
void DibujoReporte::PintarMatriz(QPainter& p, const TramoPagina& t, const GrupoReporte& g,
                                 double y) const {
    const DefinicionMatriz& dm = d_.matriz;
    const double x0 = m_.Izquierda();
    const double anchoFilas = Milimetros(dm.anchoFilas);
    const double anchoMarca = dm.campoMarca.isEmpty() ? 0.0 : Milimetros(dm.anchoMarca);
    const double anchoCol = Milimetros(dm.anchoColumnas);
    const double xColumnas = x0 + anchoFilas + anchoMarca;
    const int columnas = t.columnaHasta - t.columnaDesde;
    const double x1 = xColumnas + columnas * anchoCol;
    const double pad = Milimetros(0.8);

    // Heading: the row and mark titles, then each column's heading lines (the first may take
    // two lines).
    const double altoCab = m_.altoCabeceraCuerpo;
    p.fillRect(QRectF(x0, y, x1 - x0, altoCab), ColorCabecera);
    p.setPen(ColorTexto);
    const QFontMetricsF mc(m_.fuenteColumnas);
    const double lineaCol = m_.altoLineaColumnas;
    // The row and mark titles sit on the last heading line.
    const double baseUltima = y + altoCab - lineaCol * 0.3 - mc.descent();
    Texto(p, m_.fuenteColumnas, dm.tituloFilas, x0, anchoFilas, baseUltima, ADerecha);
    if (anchoMarca > 0)
        Texto(p, m_.fuenteColumnas, dm.tituloMarca, x0 + anchoFilas, anchoMarca, baseUltima,
              ACentro);
    const size_t lineas = dm.tituloColumnas.size();
    for (int c = t.columnaDesde; c < t.columnaHasta; ++c) {
        // Templates in column headings read fields from that column's own values,
        // `valoresColumna[c]`; other names resolve as on page index 0.
        const auto valor = [&](const QString& n) {
            const int i = datos_.Campo(n);
            return i >= 0 ? g.valoresColumna[static_cast<size_t>(c)][static_cast<size_t>(i)]
                          : QVariant(Valor(n, 0));
        };
        const double x = xColumnas + (c - t.columnaDesde) * anchoCol;
        double base = y + lineaCol * 0.3 + mc.ascent();
        for (size_t l = 0; l < lineas; ++l) {
            const QString texto = Rellenar(dm.tituloColumnas[l], valor, formato_);
            if (l == 0) {
                const QStringList partes =
                    DosLineas(texto, anchoCol - 2 * pad,
                              [&](const QString& s) { return Ancho(m_.fuenteColumnas, s); });
                // A single line sits on the lower of the two.
                if (partes.size() == 1) base += lineaCol;
                for (const QString& parte : partes) {
                    Texto(p, m_.fuenteColumnas, parte, x, anchoCol, base, ACentro);
                    base += lineaCol;
                }
            } else {
                Texto(p, m_.fuenteColumnas, texto, x, anchoCol, base, ACentro);
                base += lineaCol;
            }
        }
    }
    const double yCab = y;
    y = PintarFilas(p, t, x0, x1, y + altoCab, [&](int f, double base) {
        Texto(p, m_.fuenteNegrita, formato_.Texto(g.filas[static_cast<size_t>(f)], dm.formatoFilas),
              x0, anchoFilas, base, ADerecha);
        if (anchoMarca > 0)
            Texto(p, m_.fuenteCuerpo, g.marcas[static_cast<size_t>(f)], x0 + anchoFilas, anchoMarca,
                  base, ACentro);
        // Only cells that `Celda` returns are drawn, so missing combinations stay blank. Without
        // per-column decimals, two decimals are used.
        for (int c = t.columnaDesde; c < t.columnaHasta; ++c)
            if (const QVariant* v = g.Celda(f, c))
                Texto(p, m_.fuenteCuerpo,
                      formato_.Texto(*v, dm.formatoValor,
                                     g.decimalesColumna.empty()
                                         ? 2
                                         : g.decimalesColumna[static_cast<size_t>(c)]),
                      xColumnas + (c - t.columnaDesde) * anchoCol, anchoCol, base, ADerecha);
    });
    // Column rules from the heading down to the last row.
    p.setPen(QPen(ColorSeparador, UnidadReporte::PorPunto * 0.4));
    // Draws `columnas + 1` vertical rules, one at each column edge, from the heading top to below
    // the last row.
    for (int c = 0; c <= columnas; ++c) {
        const double x = xColumnas + c * anchoCol;
        p.drawLine(QPointF(x, yCab), QPointF(x, y));
    }
    p.drawLine(QPointF(x0, y), QPointF(x1, y));
}

// The table's right edge: the sum of the column widths, clipped at the right margin.
double DibujoReporte::FinTabla() const {
    double x1 = m_.Izquierda();
    for (const ColumnaTabla& c : d_.columnas)
        x1 += Milimetros(c.ancho);
    return std::min(x1, m_.Derecha());
}

// Draws the rule under the heading, then rows `filaDesde` up to but not including `filaHasta`. It
// calls `fila` with each row's index and text baseline, and returns the y below the last row.
// Shading starts from the slice's first row, so every page begins unshaded.
double DibujoReporte::PintarFilas(QPainter& p, const TramoPagina& t, double x0, double x1, double y,
                                  const std::function<void(int, double)>& fila) const {
    // The heading's rule, then the rows on alternate shading.
    p.setPen(QPen(ColorRegla, UnidadReporte::PorPunto * 0.6));
    p.drawLine(QPointF(x0, y), QPointF(x1, y));
    const QFontMetricsF mf(m_.fuenteCuerpo);
    const double alto = m_.altoFila;
    // Centres the text vertically: (row height + ascent − descent) / 2 below the row's top.
    const double desplazamiento = (alto + mf.ascent() - mf.descent()) / 2;
    for (int f = t.filaDesde; f < t.filaHasta; ++f) {
        if ((f - t.filaDesde) % 2 == 1) p.fillRect(QRectF(x0, y, x1 - x0, alto), ColorCebra);
        p.setPen(ColorTexto);
        fila(f, y + desplazamiento);
        y += alto;
    }
    return y;
}

void DibujoReporte::PintarTabla(QPainter& p, const TramoPagina& t, const GrupoReporte& g,
                                double y) const {
    const double x0 = m_.Izquierda();
    const double x1 = FinTabla();
    const double altoCab = m_.altoCabeceraCuerpo;
    p.fillRect(QRectF(x0, y, x1 - x0, altoCab), ColorCabecera);
    p.setPen(ColorTexto);
    const QFontMetricsF mc(m_.fuenteColumnas);
    const double baseCab = y + (altoCab + mc.ascent() - mc.descent()) / 2;
    double x = x0;
    // Column titles use the same widths and alignments as the cells, so headings line up with
    // values.
    for (const ColumnaTabla& c : d_.columnas) {
        Texto(p, m_.fuenteColumnas, c.titulo, x, Milimetros(c.ancho), baseCab,
              AlineacionDe(c.alineacion));
        x += Milimetros(c.ancho);
    }
    y = PintarFilas(p, t, x0, x1, y + altoCab, [&](int f, double base) {
        // Each record holds values in column order: value `i` belongs to column `i`, formatted
        // with that column's decimals.
        const std::vector<QVariant>& registro = g.registros[static_cast<size_t>(f)];
        double xc = x0;
        for (size_t i = 0; i < d_.columnas.size(); ++i) {
            const ColumnaTabla& c = d_.columnas[i];
            Texto(p, m_.fuenteCuerpo,
                  formato_.Texto(registro[i], c.formato, datos_.DecimalesTabla()[i]), xc,
                  Milimetros(c.ancho), base, AlineacionDe(c.alineacion));
            xc += Milimetros(c.ancho);
        }
    });
    // The group total is drawn only on the slice the layout marked as ending the group.
    if (t.totalGrupo) PintarTotales(p, g.totales, y, d_.tituloTotal);
}

// Draws one total line below a rule at `y`, using the table's column positions.
void DibujoReporte::PintarTotales(QPainter& p, const std::vector<double>& totales, double y,
                                  const QString& titulo) const {
    const double x0 = m_.Izquierda();
    const double x1 = FinTabla();
    p.setPen(QPen(ColorRegla, UnidadReporte::PorPunto * 0.6));
    p.drawLine(QPointF(x0, y), QPointF(x1, y));
    p.setPen(ColorTexto);
    const QFontMetricsF mf(m_.fuenteNegrita);
    const double base = y + (m_.altoFila + mf.ascent() - mf.descent()) / 2;
    // The title takes the columns before the first total.
    double x = x0;
    double anchoTitulo = 0;
    size_t i = 0;
    // The title takes the width of the columns before the first total column. Example: widths 30,
    // 20 and 25 with a total on the third give 50 mm.
    for (; i < d_.columnas.size() && !d_.columnas[i].total; ++i)
        anchoTitulo += Milimetros(d_.columnas[i].ancho);
    Texto(p, m_.fuenteNegrita, titulo, x,
          std::max(anchoTitulo, Ancho(m_.fuenteNegrita, titulo) + Milimetros(2)), base, AIzquierda);
    x += anchoTitulo;
    for (; i < d_.columnas.size(); ++i) {
        const ColumnaTabla& c = d_.columnas[i];
        if (c.total)
            Texto(
                p, m_.fuenteNegrita,
                formato_.Texto(totales[i],
                               c.formato == FormatoValor::Texto ? FormatoValor::Numero : c.formato,
                               datos_.DecimalesTabla()[i]),
                x, Milimetros(c.ancho), base, AlineacionDe(c.alineacion));
        x += Milimetros(c.ancho);
    }
}
