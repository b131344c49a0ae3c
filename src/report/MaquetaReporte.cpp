/*
 * Works out a report's page geometry and splits it into pages. The constructor derives the fonts
 * and line heights from the definition's letter size, the page size in report units from the
 * paper, and the usable band from the margins, header and footer; for a matrix it also works out
 * how many columns fit beside the fixed ones. VerificarMedidas raises a definition error naming
 * the line at fault when something cannot fit. Paginar then walks the groups and cuts each into
 * TramoPagina parts, by rows and, for a matrix, by column ranges, and places the grand total last.
 */
#include "report/MaquetaReporte.h"
#include "report/DatosReporte.h"
#include <QFontMetricsF>
#include <QPageSize>
#include <algorithm>
#include <cmath>

using UnidadReporte::Milimetros;

namespace {

QFont Fuente(const QString& familia, double puntos, bool negrita) {
    QFont f(familia.isEmpty() ? QStringLiteral("DejaVu Sans") : familia);
    // The pixel size is the point size times PorPunto, rounded. Hinting and kerning are turned
    // off, so measured widths do not depend on either.
    f.setPixelSize(static_cast<int>(std::lround(puntos * UnidadReporte::PorPunto)));
    f.setBold(negrita);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

double Alto(const QFont& f, double factor) {
    // Rounded up to whole units, so stacked lines never overlap.
    return std::ceil(QFontMetricsF(f).height() * factor);
}

// Body rows a matrix part keeps with its heading, when the group has them.
constexpr int FilasConLaCabecera = 2;

} // namespace

MaquetaReporte::MaquetaReporte(const DefinicionReporte& d) : d_(d) {
    const double t = d.tamanoLetra;
    fuenteCuerpo = Fuente(d.letra, t, false);
    fuenteNegrita = Fuente(d.letra, t, true);
    fuenteTitulo = Fuente(d.letra, t + 2, true);
    fuenteEncabezado = Fuente(d.letra, t + 1, false);
    fuenteEncabezadoNegrita = Fuente(d.letra, t + 1, true);
    // One point smaller than the body text, but never below 4 points.
    fuenteColumnas = Fuente(d.letra, std::max(4.0, t - 1), true);
    altoFila = Alto(fuenteCuerpo, 1.3);
    altoLinea = Alto(fuenteCuerpo, 1.25);
    altoTitulo = Alto(fuenteTitulo, 1.35);
    altoLineaColumnas = Alto(fuenteColumnas, 1.1);
    altoEncabezado = Alto(fuenteEncabezado, 1.3) * 2;
    altoPie = Alto(fuenteCuerpo, 1.3) * 1.6;
    separacion = altoLinea;
    // A matrix has one heading line per column-title line plus one; a table has a single heading
    // line.
    const int lineasColumnas =
        d.esMatriz ? static_cast<int>(d.matriz.tituloColumnas.size()) + 1 : 1;
    altoCabeceraCuerpo = lineasColumnas * altoLineaColumnas + altoLineaColumnas * 0.6;

    // With zero margins, fullRectPoints is the whole sheet, converted here from points to report
    // units.
    const QSizeF papel = Disposicion().fullRectPoints().size();
    pagina_ = papel * UnidadReporte::PorPunto;
    const double margen = Milimetros(d.margen);
    izquierda_ = margen;
    derecha_ = pagina_.width() - margen;
    arriba_ = margen + altoEncabezado;
    abajo_ = pagina_.height() - margen - altoPie;

    if (d.esMatriz) {
        const DefinicionMatriz& m = d.matriz;
        const double fijo =
            Milimetros(m.anchoFilas) + (m.campoMarca.isEmpty() ? 0.0 : Milimetros(m.anchoMarca));
        // The 1e-9 keeps a width that fits exactly from being lost to rounding, and at least one
        // column is always kept. For example, 140 units left beside the fixed columns, with
        // columns 35 wide, gives 4 per page.
        columnasPorPagina_ =
            std::max(1, static_cast<int>(std::floor(
                            (derecha_ - izquierda_ - fijo) / Milimetros(m.anchoColumnas) + 1e-9)));
    }
}

void MaquetaReporte::VerificarMedidas() const {
    // A hundredth of a millimetre of slack for widths that fit exactly.
    const double holgura = Milimetros(0.01);
    const double ancho = derecha_ - izquierda_;
    const double alto = abajo_ - arriba_;
    // A page must hold at least a complete group heading, the body heading and one row.
    if (ancho <= 0 || alto < AltoCabeceraGrupo(true) + altoCabeceraCuerpo + altoFila)
        FallarDefinicionReporte(d_.archivo, d_.lineaMargen ? d_.lineaMargen : d_.lineaInforme,
                                QStringLiteral("el margen deja la página sin lugar"));
    const QString noCabe = QStringLiteral("la columna no cabe en la página");
    if (d_.esMatriz) {
        const DefinicionMatriz& m = d_.matriz;
        double x = Milimetros(m.anchoFilas);
        if (x > ancho + holgura)
            FallarDefinicionReporte(d_.archivo, m.lineaAnchoFilas ? m.lineaAnchoFilas : m.linea,
                                    noCabe);
        if (!m.campoMarca.isEmpty()) {
            x += Milimetros(m.anchoMarca);
            if (x > ancho + holgura)
                FallarDefinicionReporte(d_.archivo, m.lineaAnchoMarca ? m.lineaAnchoMarca : m.linea,
                                        noCabe);
        }
        // At least one matrix column must fit after the row and mark columns.
        if (x + Milimetros(m.anchoColumnas) > ancho + holgura)
            FallarDefinicionReporte(d_.archivo,
                                    m.lineaAnchoColumnas ? m.lineaAnchoColumnas : m.linea, noCabe);
        return;
    }
    double x = 0;
    // The widths add up from the left, and the first column that passes the page edge is the one
    // named.
    for (const ColumnaTabla& c : d_.columnas) {
        x += Milimetros(c.ancho);
        if (x > ancho + holgura)
            FallarDefinicionReporte(d_.archivo, c.lineaAncho ? c.lineaAncho : c.linea, noCabe);
    }
}

QPageLayout MaquetaReporte::Disposicion() const {
    QPageSize::PageSizeId id = QPageSize::A4;
    if (d_.papel == QLatin1String("CARTA"))
        id = QPageSize::Letter;
    else if (d_.papel == QLatin1String("OFICIO"))
        id = QPageSize::Legal;
    return QPageLayout(QPageSize(id),
                       d_.horizontal ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

double MaquetaReporte::AltoCabeceraGrupo(bool completa) const {
    // With no group field, no group title and no group lines, a group has no heading at all.
    if (d_.campoGrupo.isEmpty() && d_.tituloGrupo.empty() && d_.lineasGrupo.empty()) return 0;
    // Only the complete heading, the group's first part, includes the group lines; continuation
    // parts repeat only the title.
    return altoTitulo + (completa ? static_cast<double>(d_.lineasGrupo.size()) * altoLinea : 0.0) +
           altoLinea * 0.4;
}

void MaquetaReporte::NuevaPagina() {
    paginas_.emplace_back();
    y_ = arriba_;
}

void MaquetaReporte::Paginar(const DatosReporte& datos) {
    paginas_.clear();
    NuevaPagina();
    const auto& grupos = datos.Grupos();
    for (size_t i = 0; i < grupos.size(); ++i)
        AgregarGrupo(static_cast<int>(i), grupos[i]);
    bool hayTotales = false;
    for (const ColumnaTabla& c : d_.columnas)
        hayTotales = hayTotales || c.total;
    // The grand total is placed only for a table with total columns and at least one group. It
    // moves to a new page when its row does not fit.
    if (!d_.esMatriz && hayTotales && !grupos.empty()) {
        if (y_ + altoFila > abajo_) NuevaPagina();
        paginas_.back().totalGeneral = true;
        paginas_.back().yTotalGeneral = y_;
        y_ += altoFila;
    }
}

void MaquetaReporte::AgregarGrupo(int indice, const GrupoReporte& grupo) {
    bool hayTotales = false;
    for (const ColumnaTabla& c : d_.columnas)
        hayTotales = hayTotales || c.total;
    const int filas = grupo.CantidadFilas();
    // The total line counts as one more row of the last part.
    const int filasConTotal = filas + (hayTotales ? 1 : 0);
    const int columnas = d_.esMatriz ? static_cast<int>(grupo.columnas.size()) : 0;
    // Rounded-up division. For example, 10 columns with 4 per page give 3 parts: columns 0–4, 4–8
    // and 8–10.
    const int tramosColumnas =
        d_.esMatriz ? std::max(1, (columnas + columnasPorPagina_ - 1) / columnasPorPagina_) : 1;

    for (int tc = 0; tc < tramosColumnas; ++tc) {
        int fila = 0;
        bool primero = true;
        // primero makes even a group with no rows produce one part carrying its heading.
        while (primero || fila < filasConTotal) {
            const bool completa = tc == 0 && fila == 0;
            const double cabecera = AltoCabeceraGrupo(completa) + altoCabeceraCuerpo;
            const int juntas = std::min(filasConTotal - fila, FilasConLaCabecera);
            // Keeps the heading together with up to two rows. A new page is started only when the
            // current page already holds something; at the top, a new page would not give any more
            // room.
            if (y_ + cabecera + juntas * altoFila > abajo_ && y_ > arriba_) NuevaPagina();
            TramoPagina t;
            t.grupo = indice;
            t.y = y_;
            t.primero = completa;
            t.columnaDesde = tc * columnasPorPagina_;
            t.columnaHasta = std::min(columnas, t.columnaDesde + columnasPorPagina_);
            y_ += cabecera;
            // At least one row per part, so the loop always advances even when the space left is
            // smaller than a row.
            const int caben =
                std::max(1, static_cast<int>(std::floor((abajo_ - y_) / altoFila + 1e-9)));
            const int n = std::min(caben, filasConTotal - fila);
            t.filaDesde = fila;
            // The extra slot of filasConTotal is the total line, so filaHasta stops at filas. For
            // example, 5 rows with totals make 6 slots. If 4 fit, the first part has rows 0–4 and
            // no total; the next part takes n = 2, ends at row 5, and carries the group total.
            t.filaHasta = std::min(fila + n, filas);
            t.totalGrupo = hayTotales && fila + n == filasConTotal;
            fila += n;
            y_ += n * altoFila;
            paginas_.back().tramos.push_back(t);
            primero = false;
            // Rows remaining means the next part continues on a new page.
            if (fila < filasConTotal) NuevaPagina();
        }
        // A gap follows each column range of the group.
        y_ += separacion;
    }
}
