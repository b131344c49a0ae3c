#pragma once
#include "report/FormatoReporte.h"
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class DatosReporte;
class MaquetaReporte;
class QPainter;
class QPaintDevice;
struct DefinicionReporte;
struct GrupoReporte;
struct TramoPagina;

// What a report is given besides its rows: the named values of its formulas ("NombreEmpresa"),
// the three free texts and the moment it is printed.
struct ValoresReporte {
    QHash<QString, QVariant> formulas; // by upper-case name
    QString textos[3];
    QDateTime fechaImpresion;
    // The pages are shown before the report is whole: the page count is not known yet.
    bool totalPorConocer = false;
};

// Paints the pages of a laid-out report. Each page is painted on its own, on any device (the
// preview's page, a printer, a PDF writer): nothing of one page is kept for the next.
class DibujoReporte {
public:
    DibujoReporte(const DefinicionReporte& definicion, const DatosReporte& datos,
                  const MaquetaReporte& maqueta, const ValoresReporte& valores);
    ~DibujoReporte();

    // Paints page `indice` (from 0) with a painter whose coordinates are layout units (see
    // Escalar).
    void Pintar(QPainter& pintor, int indice) const;

    // Scales a painter on `dispositivo` to layout units (tenths of a point).
    static void Escalar(QPainter& pintor, const QPaintDevice& dispositivo);

private:
    struct Medidas;
    QString Valor(const QString& nombre, int pagina) const;
    void PintarEncabezadoYPie(QPainter& p, int pagina) const;
    void PintarTramo(QPainter& p, const TramoPagina& t, int pagina) const;
    void PintarMatriz(QPainter& p, const TramoPagina& t, const GrupoReporte& g, double y) const;
    void PintarTabla(QPainter& p, const TramoPagina& t, const GrupoReporte& g, double y) const;
    // The heading's rule and the part's rows from `y`, each painted by `fila` at its baseline;
    // returns the bottom of the last row.
    double PintarFilas(QPainter& p, const TramoPagina& t, double x0, double x1, double y,
                       const std::function<void(int fila, double base)>& fila) const;
    // Right edge of a table's columns.
    double FinTabla() const;
    void PintarTotales(QPainter& p, const std::vector<double>& totales, double y,
                       const QString& titulo) const;
    // Text at a baseline, aligned inside [x, x + ancho); numbers too wide are condensed to fit.
    void Texto(QPainter& p, const QFont& f, const QString& texto, double x, double ancho,
               double base, int alineacion) const;
    double Ancho(const QFont& f, const QString& texto) const;

    const DefinicionReporte& d_;
    const DatosReporte& datos_;
    const MaquetaReporte& m_;
    const ValoresReporte& valores_;
    FormatoRegional formato_;
    std::unique_ptr<Medidas> medidas_;
    // The font last given to the painter by Texto (null: another one).
    mutable const QFont* fuenteActual_ = nullptr;
};
