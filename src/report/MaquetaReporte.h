#pragma once
#include "report/DefinicionReporte.h"
#include <QFont>
#include <QPageLayout>
#include <QSizeF>
#include <vector>

class DatosReporte;
struct GrupoReporte;

// Layout of a report on its pages. Positions are in tenths of a point from the paper's top-left
// corner, whatever the device; the painter scales them to the device's resolution.
namespace UnidadReporte {
constexpr double PorPunto = 10.0;
constexpr double PorPulgada = 720.0;
inline double Milimetros(double mm) {
    return mm * PorPulgada / 25.4;
}
} // namespace UnidadReporte

// The part of one group that one page shows.
struct TramoPagina {
    int grupo = 0;
    int columnaDesde = 0, columnaHasta = 0; // matrix columns [desde, hasta)
    int filaDesde = 0, filaHasta = 0;       // body rows [desde, hasta)
    bool primero = false;                   // the group's first part: its heading lines are shown
    bool totalGrupo = false;                // the group's total line follows the rows
    double y = 0;                           // top of the part
};

struct PaginaReporte {
    std::vector<TramoPagina> tramos;
    // The report's grand total line, and where it goes (tables with totals).
    bool totalGeneral = false;
    double yTotalGeneral = 0;
};

class MaquetaReporte {
public:
    explicit MaquetaReporte(const DefinicionReporte& definicion);

    // Raises ExcepcionVq, naming the line of the definition, when its measures leave no room to
    // print: a margin that leaves no body for a group's heading and one row ("el margen deja la
    // página sin lugar"), or a column whose right edge falls beyond the body ("la columna no cabe
    // en la página").
    void VerificarMedidas() const;

    // Paper size and orientation (no margins: the layout keeps its own).
    QPageLayout Disposicion() const;
    QSizeF TamanoPagina() const { return pagina_; }

    // Lays every group out; pages flow: a group starts below the previous one when its heading
    // and its first rows fit, a matrix wider than the page continues in further parts with the
    // row column repeated, and a part longer than the page continues on the next one.
    void Paginar(const DatosReporte& datos);
    const std::vector<PaginaReporte>& Paginas() const { return paginas_; }
    int CantidadPaginas() const { return static_cast<int>(paginas_.size()); }

    // Matrix columns that fit across one page.
    int ColumnasPorPagina() const { return columnasPorPagina_; }
    // Left, right, top and bottom of the body area.
    double Izquierda() const { return izquierda_; }
    double Derecha() const { return derecha_; }
    double Arriba() const { return arriba_; }
    double Abajo() const { return abajo_; }

    // Fonts (sizes in layout units) and heights.
    QFont fuenteCuerpo, fuenteNegrita, fuenteTitulo, fuenteEncabezado, fuenteEncabezadoNegrita,
        fuenteColumnas;
    double altoFila = 0, altoLinea = 0, altoTitulo = 0, altoEncabezado = 0, altoPie = 0,
           altoLineaColumnas = 0, altoCabeceraCuerpo = 0, separacion = 0;

    // Height of a group's heading: complete, or the title alone (a continued part).
    double AltoCabeceraGrupo(bool completa) const;

private:
    void AgregarGrupo(int indice, const GrupoReporte& grupo);
    void NuevaPagina();

    const DefinicionReporte& d_;
    QSizeF pagina_;
    double izquierda_ = 0, derecha_ = 0, arriba_ = 0, abajo_ = 0;
    int columnasPorPagina_ = 1;
    std::vector<PaginaReporte> paginas_;
    double y_ = 0;
};
