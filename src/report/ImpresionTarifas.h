#pragma once
#include "platform/ServiciosEditor.h"
#include <QString>

class Contexto;
class ReporteVq;

// The tariff-list report "rp_TARIFASENCO": the file TA_REPORTES chooses for it, the selection of
// one list (or of every list) and the company's name for the page header.
struct LlamadaReporteTarifas {
    QString archivo;
    QString formulaSeleccion;
    QString formulaEmpresa;
};

// What the editor's "REPORTE" passes for list `codigo` (every list when it is empty): the file
// (NombreReporte, which may warn about a missing one), "{vt_tarifasenco.idtarea} = 'code'" with
// the code in its four-character form, and "NombreEmpresa = 'company'" with the "empresa"
// configuration key. Apostrophes inside the code and the company's name are doubled, so they stay
// inside their literal. `nombre` is the report's name.
LlamadaReporteTarifas ArmarReporteTarifas(Contexto& ctx, const QString& codigo,
                                          const QString& nombre = QStringLiteral("rp_TARIFASENCO"));

// The editor's report service, on the process's report object.
class ImpresionTarifas : public ImpresionReportes {
public:
    ImpresionTarifas(Contexto& ctx, ReporteVq& reporte) : ctx_(ctx), reporte_(reporte) {}

    void ImprimirTarifas(const QString& codigo) override;

    // The same report of the rows a selection formula on the columns of VT_TARIFASENCO chooses
    // ("{vt_tarifasenco.codigo_destino} = '   3' and {vt_tarifasenco.cantidad_hasta} <= 100"):
    // what the data sheet prints for its current filter. An empty formula prints every list.
    void ImprimirSeleccion(const QString& formula);

    // Both, to a PDF file instead of the preview. False when it could not be written (the
    // operator was told why).
    bool ExportarTarifas(const QString& codigo, const QString& destino);

private:
    Contexto& ctx_;
    ReporteVq& reporte_;
};
