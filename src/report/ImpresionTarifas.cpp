#include "report/ImpresionTarifas.h"
#include "platform/Texto.h"
#include "report/FormulaSeleccion.h"
#include "report/ReporteVq.h"
#include "startup/ClavesConfiguracion.h"
#include "startup/Contexto.h"
#include "startup/Reportes.h"

LlamadaReporteTarifas ArmarReporteTarifas(Contexto& ctx, const QString& codigo,
                                          const QString& nombre) {
    LlamadaReporteTarifas llamada;
    llamada.archivo = NombreReporte(ctx, nombre, QString());
    const QString lista = FormatoCodigo(codigo.trimmed(), 4);
    if (!lista.isEmpty())
        llamada.formulaSeleccion =
            QStringLiteral("{vt_tarifasenco.idtarea} = ") + LiteralFormula(lista);
    llamada.formulaEmpresa =
        QStringLiteral("NombreEmpresa = ") + LiteralFormula(Cfg(ctx, QStringLiteral("empresa")));
    return llamada;
}

void ImpresionTarifas::ImprimirTarifas(const QString& codigo) {
    const LlamadaReporteTarifas l = ArmarReporteTarifas(ctx_, codigo);
    reporte_.ImprimirReporte(l.archivo, {}, l.formulaSeleccion, ctx_.sesion.gCadenaDSN,
                             l.formulaEmpresa);
}

void ImpresionTarifas::ImprimirSeleccion(const QString& formula) {
    const LlamadaReporteTarifas l = ArmarReporteTarifas(ctx_, QString());
    reporte_.ImprimirReporte(l.archivo, {}, formula, ctx_.sesion.gCadenaDSN, l.formulaEmpresa);
}

bool ImpresionTarifas::ExportarTarifas(const QString& codigo, const QString& destino) {
    const LlamadaReporteTarifas l = ArmarReporteTarifas(ctx_, codigo);
    return reporte_.ExportarPdf(l.archivo, l.formulaSeleccion, {l.formulaEmpresa}, destino);
}
